/*
 * Declares the transport queries an effect may make: tempo, meter, play state, tick, loop and
 * sample positions, bar-beat position, timeline selection and time code. Each answer is written
 * through pointer out-parameters while the AAX_Result return carries the call's status, so an
 * output is meaningful only after the result has been checked.
 */
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

// The host's transport, as the effect sees it. Every query is read-only.
class AAX_ITransport
{
public:
    virtual ~AAX_ITransport() = default;

    virtual AAX_Result GetCurrentTempo (double* tempo) const = 0;
    virtual AAX_Result GetCurrentMeter (int32_t* meterNumerator, int32_t* meterDenominator) const = 0;
    virtual AAX_Result IsTransportPlaying (bool* isPlaying) const = 0;
    virtual AAX_Result GetCurrentTickPosition (int64_t* tickPosition) const = 0;
    // Fills three outputs in one call: whether looping is on and the loop's start and end ticks.
    virtual AAX_Result GetCurrentLoopPosition (bool* bLooping, int64_t* loopStartTick, int64_t* loopEndTick) const = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation (int64_t* sampleLocation) const = 0;
    // Takes a sample location as input and returns the tick position for it, whereas
    // GetCurrentTickPosition takes no location.
    virtual AAX_Result GetCustomTickPosition (int64_t* oTickPosition, int64_t iSampleLocation) const = 0;
    // Splits the position at sampleLocation into bars, beats and display ticks.
    virtual AAX_Result GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t sampleLocation) const = 0;
    virtual AAX_Result ForwardV1Ninth (int32_t* value) const = 0;
    virtual AAX_Result ForwardV1Tenth (int32_t* value) const = 0;
    virtual AAX_Result GetTimelineSelectionStartPosition (int64_t* oSampleLocation) const = 0;
    // Frame rate plus a 32-bit offset; QueryHighResolutionTimeCode gives the same pair with a
    // 64-bit offset.
    virtual AAX_Result GetTimeCodeInfo (AAX_EFrameRate* oFrameRate, int32_t* oOffset) const = 0;
    virtual AAX_Result ForwardV2Third (int64_t* value) const = 0;
    virtual AAX_Result ForwardV2Fourth (int64_t* value) const = 0;
    virtual AAX_Result QueryHighResolutionTimeCode (AAX_EFrameRate* oFrameRate, int64_t* oOffset) const = 0;
    virtual AAX_Result ForwardAuxFirst (int64_t* value) const = 0;
    virtual AAX_Result ForwardAuxSecond (int64_t* value) const = 0;
    virtual AAX_Result ForwardV4First (bool* value) const = 0;
    virtual AAX_Result ForwardV5First (bool* value) const = 0;
};
