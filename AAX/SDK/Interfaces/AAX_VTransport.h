/*
 * Declares the wrapper through which a plug-in reads the host's transport, behind AAX_ITransport.
 * Every getter is const, reports through pointer out-parameters and returns an AAX_Result. The
 * wrapper holds one counted reference per version of the host's transport interface, each in its
 * own ACFPtr.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFTransport.h"
#include "AAX_ITransport.h"

// The host's transport: tempo, meter, play state and positions.
class AAX_VTransport : public AAX_ITransport
{
public:
    // Explicit, so a bare host pointer is never turned into a wrapper by implicit conversion.
    explicit AAX_VTransport (IACFUnknown* hostUnknown);
    // Each ACFPtr member releases its own reference as the wrapper is destroyed.
    ~AAX_VTransport() override;

    // Copying is removed, as it is for the ACFPtr members, since each owns one reference that must
    // be released exactly once.
    AAX_VTransport (const AAX_VTransport&) = delete;
    AAX_VTransport& operator= (const AAX_VTransport&) = delete;

    AAX_Result GetCurrentTempo (double* tempo) const override;
    AAX_Result GetCurrentMeter (int32_t* meterNumerator, int32_t* meterDenominator) const override;
    AAX_Result IsTransportPlaying (bool* isPlaying) const override;
    AAX_Result GetCurrentTickPosition (int64_t* tickPosition) const override;
    AAX_Result GetCurrentLoopPosition (bool* bLooping, int64_t* loopStartTick, int64_t* loopEndTick) const override;
    AAX_Result GetCurrentNativeSampleLocation (int64_t* sampleLocation) const override;
    // Unlike GetCurrentTickPosition, this takes a sample location as input and reports a tick
    // position for it.
    AAX_Result GetCustomTickPosition (int64_t* oTickPosition, int64_t iSampleLocation) const override;
    AAX_Result GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t sampleLocation) const override;
    AAX_Result ForwardV1Ninth (int32_t* value) const override;
    AAX_Result ForwardV1Tenth (int32_t* value) const override;
    AAX_Result GetTimelineSelectionStartPosition (int64_t* oSampleLocation) const override;
    AAX_Result GetTimeCodeInfo (AAX_EFrameRate* oFrameRate, int32_t* oOffset) const override;
    AAX_Result ForwardV2Third (int64_t* value) const override;
    AAX_Result ForwardV2Fourth (int64_t* value) const override;
    AAX_Result QueryHighResolutionTimeCode (AAX_EFrameRate* oFrameRate, int64_t* oOffset) const override;
    AAX_Result ForwardAuxFirst (int64_t* value) const override;
    AAX_Result ForwardAuxSecond (int64_t* value) const override;
    AAX_Result ForwardV4First (bool* value) const override;
    AAX_Result ForwardV5First (bool* value) const override;

private:
    // An empty pointer tests false through ACFPtr's operator bool.
    ACFPtr<AAX_IACFTransport> mITransport;
    ACFPtr<AAX_IACFTransport_V2> mITransportV2;
    ACFPtr<AAX_IACFTransport_V3> mITransportV3;
    ACFPtr<AAX_IACFTransport_V4> mITransportV4;
    ACFPtr<AAX_IACFTransport_V5> mITransportV5;
    ACFPtr<AAX_IACFTransportAux> mITransportAux;
};
