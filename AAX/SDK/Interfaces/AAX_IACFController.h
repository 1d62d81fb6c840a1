/*
 * Declares three versions of the host's per-instance controller, each with its own interface ID.
 * Each version derives from the previous one, so V2 and V3 add their operations after all of V1's,
 * and a newer pointer also works wherever an older one is expected. Getters write their answer
 * through an out-pointer and return only an AAX_Result status. The protected destructors prevent
 * deletion through any of these interface pointers.
 */
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "IACFUnknown.h"

// {9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E}
inline constexpr acfUID IID_IAAXControllerV1 { 0x9D5E3E3D, 0x52DC, 0x5EFB, { 0x20, 0x18, 0xDE, 0x1D, 0xE2, 0xE6, 0x3F, 0x4E } };
// {4C59AA0E-D7C0-4205-8B6C-32468D42D202}
inline constexpr acfUID IID_IAAXControllerV2 { 0x4C59AA0E, 0xD7C0, 0x4205, { 0x8B, 0x6C, 0x32, 0x46, 0x8D, 0x42, 0xD2, 0x02 } };
// {DD6F168C-DA86-44F8-B864-D6CD221926E7}
inline constexpr acfUID IID_IAAXControllerV3 { 0xDD6F168C, 0xDA86, 0x44F8, { 0xB8, 0x64, 0xD6, 0xCD, 0x22, 0x19, 0x26, 0xE7 } };

// The host's per-instance controller. Operations the module never calls keep neutral names.
class AAX_IACFController : public IACFUnknown
{
public:
    virtual AAX_Result HostOp1 (AAX_CTypeID* oEffectID) = 0;
    // The rate is written to *oSampleRate, and the return value reports only success or failure.
    virtual AAX_Result GetSampleRate (AAX_CSampleRate* oSampleRate) = 0;
    virtual AAX_Result GetInputStemFormat (AAX_EStemFormat* oStemFormat) = 0;
    virtual AAX_Result GetOutputStemFormat (AAX_EStemFormat* oStemFormat) = 0;
    virtual AAX_Result HostOp5 (int32_t* oSamples) = 0;
    virtual AAX_Result HostOp6 (int32_t* oSamples) = 0;
    virtual AAX_Result HostOp7 (int32_t* oSamples) = 0;
    virtual AAX_Result SetSignalLatency (int32_t iNumSamples) = 0;
    virtual AAX_Result HostOp9 (int32_t iNumSamples) = 0;
    // Sends iPayloadSize bytes starting at iPayloadP for the given field. The field index is a
    // uint32_t here, while AAX_IController declares it as AAX_CFieldIndex.
    virtual AAX_Result PostPacket (uint32_t iFieldIndex, const void* iPayloadP, uint32_t iPayloadSize) = 0;
    virtual AAX_Result HostOp11 (AAX_CTypeID iMeterID, float* oMeterPeak) = 0;
    virtual AAX_Result HostOp12 (AAX_CTypeID iMeterID, float* oMeterClip) = 0;
    virtual AAX_Result HostOp13 (AAX_CTypeID iMeterID) = 0;
    virtual AAX_Result HostOp14 (int32_t* oNumSamples) = 0;
    virtual AAX_Result HostOp15 (int32_t* oState) = 0;
    virtual AAX_Result HostOp16 (int32_t* oMeterCount) = 0;
    virtual AAX_Result HostOp17 (float* oLevel) = 0;

protected:
    ~AAX_IACFController() = default;
};

class AAX_IACFController_V2 : public AAX_IACFController
{
public:
    // The notification type is an AAX_CTypeID, such as the four-character codes in
    // AAX_ENotificationEvent. The data pointer and byte size describe the payload.
    virtual AAX_Result SendNotification (AAX_CTypeID iNotificationType, const void* iNotificationData, uint32_t iNotificationDataSize) = 0;
    virtual AAX_Result HostV2Op2 (int32_t* oNumSamples) = 0;
    virtual AAX_Result HostV2Op3 (int64_t* oLocation, int32_t iIndex) = 0;
    virtual AAX_Result HostV2Op4 (int32_t* oLocation) = 0;

protected:
    ~AAX_IACFController_V2() = default;
};

class AAX_IACFController_V3 : public AAX_IACFController_V2
{
public:
    virtual AAX_Result HostV3Op1 (int32_t* oValue) = 0;
    // The flag is written through oIsAudioSuite as an AAX_CBoolean.
    virtual AAX_Result GetIsAudioSuite (AAX_CBoolean* oIsAudioSuite) = 0;

protected:
    ~AAX_IACFController_V3() = default;
};
