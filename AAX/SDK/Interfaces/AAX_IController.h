/*
 * Declares the host controller as the effect code sees it, flattening the operations of
 * AAX_IACFController V1 to V3 into a single abstract class. Getters are const and write through
 * out-pointers. SendNotification comes in two overloads: one with only the type, and one with a
 * data block. The four CopyPageTable calls take the same leading arguments as the CopyTable calls
 * of AAX_IACFPageTableController, but return an AAX_IPageTable* instead of filling an object
 * passed in. The destructor is public and virtual, so implementations can be deleted through this
 * base.
 */
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

class AAX_IPageTable;

// The host's per-instance controller, as the effect sees it.
class AAX_IController
{
public:
    virtual ~AAX_IController() = default;

    virtual AAX_Result ForwardV1First (AAX_CTypeID* oEffectID) const = 0;
    virtual AAX_Result GetSampleRate (AAX_CSampleRate* oSampleRate) const = 0;
    virtual AAX_Result GetInputStemFormat (AAX_EStemFormat* oStemFormat) const = 0;
    virtual AAX_Result GetOutputStemFormat (AAX_EStemFormat* oStemFormat) const = 0;
    virtual AAX_Result ForwardV1Fifth (int32_t* oSamples) const = 0;
    virtual AAX_Result ForwardV1Sixth (int32_t* oSamples) const = 0;
    virtual AAX_Result ForwardV1Seventh (int32_t* oSamples) const = 0;
    virtual AAX_Result SetSignalLatency (int32_t iNumSamples) = 0;
    virtual AAX_Result ForwardV1Ninth (int32_t iNumSamples) = 0;
    // The field index is an AAX_CFieldIndex here, while AAX_IACFController::PostPacket takes a
    // uint32_t.
    virtual AAX_Result PostPacket (AAX_CFieldIndex iFieldIndex, const void* iPayloadP, uint32_t iPayloadSize) = 0;
    // Sends a notification with no data block. The overload below adds a data pointer and its
    // size.
    virtual AAX_Result SendNotification (AAX_CTypeID iNotificationType) = 0;
    virtual AAX_Result SendNotification (AAX_CTypeID iNotificationType, const void* iNotificationData, uint32_t iNotificationDataSize) = 0;
    virtual AAX_Result ForwardV1Eleventh (AAX_CTypeID iMeterID, float* oMeterPeak) const = 0;
    virtual AAX_Result ForwardV1Twelfth (AAX_CTypeID iMeterID, float* oMeterClip) const = 0;
    virtual AAX_Result ForwardV1Thirteenth (AAX_CTypeID iMeterID) = 0;
    virtual AAX_Result ForwardV1Sixteenth (int32_t* oMeterCount) const = 0;
    virtual AAX_Result ForwardV1Fourteenth (int32_t* oNumSamples) const = 0;
    virtual AAX_Result ForwardV1Fifteenth (int32_t* oState) const = 0;
    virtual AAX_Result ForwardV1Seventeenth (float* oLevel) const = 0;
    virtual AAX_Result ForwardV2Second (int32_t* oNumSamples) const = 0;
    virtual AAX_Result ForwardV2Third (int64_t* oLocation, int32_t iIndex) const = 0;
    virtual AAX_Result ForwardV2Fourth (int32_t* oLocation) const = 0;
    virtual AAX_Result ForwardV3First (int32_t* oValue) const = 0;
    virtual AAX_Result GetIsAudioSuite (AAX_CBoolean* oIsAudioSuite) const = 0;
    // Has the same arguments as CopyTable1, minus the out-object; the table comes back as the
    // return value.
    virtual AAX_IPageTable* CopyPageTable1 (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) const = 0;
    virtual AAX_IPageTable* CopyPageTable2 (const void* a, const void* b, int32_t c, int32_t d) const = 0;
    virtual AAX_IPageTable* CopyPageTable3 (const void* a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) const = 0;
    // Has the same arguments as CopyTable4, minus the out-object.
    virtual AAX_IPageTable* CopyPageTable4 (const void* a, int32_t b, const void* c, int32_t d, int32_t e) const = 0;
};
