/*
 * Declares the module-side wrapper for the host's per-instance controller. It holds three
 * controller interface versions, two page-table controller versions and the host's component
 * factory, and implements AAX_IController queries on sample rate, stem formats, latency, packets,
 * notifications, meters and AudioSuite mode. Two private helpers split page-table work:
 * CreatePageTable makes a host object for the host to fill, and WrapFilledPageTable takes the
 * host's result and that object afterwards, so they are used in that order.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFController.h"
#include "AAX_IACFPageTableController.h"
#include "AAX_IController.h"
#include "IACFComponentFactory.h"

// The host's per-instance controller, with its page-table controller.
class AAX_VController : public AAX_IController
{
public:
    // Explicit, so a raw IACFUnknown pointer never converts to a controller implicitly.
    explicit AAX_VController (IACFUnknown* hostUnknown);
    ~AAX_VController() override;

    // Copying is disallowed, so only one wrapper holds these host pointers.
    AAX_VController (const AAX_VController&) = delete;
    AAX_VController& operator= (const AAX_VController&) = delete;

    AAX_Result ForwardV1First (AAX_CTypeID* oEffectID) const override;
    AAX_Result GetSampleRate (AAX_CSampleRate* oSampleRate) const override;
    AAX_Result GetInputStemFormat (AAX_EStemFormat* oStemFormat) const override;
    AAX_Result GetOutputStemFormat (AAX_EStemFormat* oStemFormat) const override;
    AAX_Result ForwardV1Fifth (int32_t* oSamples) const override;
    AAX_Result ForwardV1Sixth (int32_t* oSamples) const override;
    AAX_Result ForwardV1Seventh (int32_t* oSamples) const override;
    AAX_Result SetSignalLatency (int32_t iNumSamples) override;
    AAX_Result ForwardV1Ninth (int32_t iNumSamples) override;
    // Sends iPayloadSize bytes starting at iPayloadP to the field at iFieldIndex.
    AAX_Result PostPacket (AAX_CFieldIndex iFieldIndex, const void* iPayloadP, uint32_t iPayloadSize) override;
    AAX_Result SendNotification (AAX_CTypeID iNotificationType) override;
    // The overload above carries no payload; this one adds a data pointer and its byte size.
    AAX_Result SendNotification (AAX_CTypeID iNotificationType, const void* iNotificationData, uint32_t iNotificationDataSize) override;
    AAX_Result ForwardV1Eleventh (AAX_CTypeID iMeterID, float* oMeterPeak) const override;
    AAX_Result ForwardV1Twelfth (AAX_CTypeID iMeterID, float* oMeterClip) const override;
    AAX_Result ForwardV1Thirteenth (AAX_CTypeID iMeterID) override;
    AAX_Result ForwardV1Sixteenth (int32_t* oMeterCount) const override;
    AAX_Result ForwardV1Fourteenth (int32_t* oNumSamples) const override;
    AAX_Result ForwardV1Fifteenth (int32_t* oState) const override;
    AAX_Result ForwardV1Seventeenth (float* oLevel) const override;
    AAX_Result ForwardV2Second (int32_t* oNumSamples) const override;
    AAX_Result ForwardV2Third (int64_t* oLocation, int32_t iIndex) const override;
    AAX_Result ForwardV2Fourth (int32_t* oLocation) const override;
    AAX_Result ForwardV3First (int32_t* oValue) const override;
    AAX_Result GetIsAudioSuite (AAX_CBoolean* oIsAudioSuite) const override;
    // Each of the four CopyPageTable forms returns a raw AAX_IPageTable pointer, so callers should
    // test it for null.
    AAX_IPageTable* CopyPageTable1 (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) const override;
    AAX_IPageTable* CopyPageTable2 (const void* a, const void* b, int32_t c, int32_t d) const override;
    AAX_IPageTable* CopyPageTable3 (const void* a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) const override;
    AAX_IPageTable* CopyPageTable4 (const void* a, int32_t b, const void* c, int32_t d, int32_t e) const override;

private:
    // A new host page-table object for the host to fill, or empty when none could be made.
    ACFPtr<IACFUnknown> CreatePageTable() const;

    // Wraps a page table the host filled; empty results and host failures give null.
    static AAX_IPageTable* WrapFilledPageTable (AAX_Result hostResult, ACFPtr<IACFUnknown>& pageTable);

    // One ACFPtr per interface version.
    ACFPtr<AAX_IACFController> mIController;
    ACFPtr<AAX_IACFController_V2> mIControllerV2;
    ACFPtr<AAX_IACFController_V3> mIControllerV3;
    ACFPtr<AAX_IACFPageTableController> mIPageTableController;
    ACFPtr<AAX_IACFPageTableController_V2> mIPageTableControllerV2;
    ACFPtr<IACFComponentFactory> mComponentFactory;
};
