/*
 * Plays a host's running transport for tests that drive audio blocks. The host sets tempo, play
 * state and sample rate between blocks and calls advance after each one, while the effect's
 * queries on the audio thread read these values directly. Tick and bar positions are worked out
 * from sample, rate and tempo at 960000 ticks per beat, in a fixed 4/4. Queries it does not model
 * answer AAX_ERROR_UNIMPLEMENTED.
 */
#pragma once

#include "AAX_Errors.h"
#include "AAX_IACFTransport.h"
#include "FakeHostObject.h"

#include <atomic>
#include <cmath>

namespace kestrane::aaxtest
{
    /*  The transport of a host that runs audio: tempo and play state that the host
        changes between blocks, and a sample position that moves on while it plays.
        It is read on the audio thread, so it answers from atomics and neither logs,
        locks nor allocates; it only counts how often tempo and play state are read.
    */
    class HostTransport final : public AAX_IACFTransport_V5, public AAX_IACFTransportAux, public FakeHostObject
    {
    public:
        HostTransport() : FakeHostObject ("HostTransport")
        {
            // Every transport version IID gets the same V5 base pointer, while the Aux IID gets
            // the other base.
            for (const auto& iid : { IID_IAAXTransportV1, IID_IAAXTransportV2, IID_IAAXTransportV3, IID_IAAXTransportV4, IID_IAAXTransportV5 })
                offer (iid, static_cast<AAX_IACFTransport_V5*> (this));

            offer (IID_IAAXTransportAux, static_cast<AAX_IACFTransportAux*> (this));
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        // The host's side, used between blocks.
        void setTempo (double newBpm)                       { bpm = newBpm; }
        void setPlaying (bool shouldPlay)                   { playing = shouldPlay; }
        void setSampleRate (double rate)                    { sampleRate = rate; }

        // Called by the host after each block it ran.
        void advance (int numSamples)
        {
            // The position stands still while stopped. For example, two 512-sample blocks while
            // playing move it from 0 to 1024, but while stopped they leave it at 0.
            if (playing)
                samplePosition += numSamples;
        }

        int tempoReads() const noexcept                     { return tempoQueries; }
        int playStateReads() const noexcept                 { return playingQueries; }

        AAX_Result GetCurrentTempo (double* tempo) override
        {
            // The read is counted before the null check, so a call with a null pointer still
            // counts.
            ++tempoQueries;

            if (tempo == nullptr)
                return AAX_ERROR_NULL_ARGUMENT;

            *tempo = bpm;
            return AAX_SUCCESS;
        }

        // The meter is fixed at 4/4, which matches the four beats per bar used by
        // GetBarBeatPosition; meter reads are not counted.
        AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) override
        {
            if (numerator != nullptr) *numerator = 4;
            if (denominator != nullptr) *denominator = 4;
            return AAX_SUCCESS;
        }

        AAX_Result IsTransportPlaying (bool* isPlaying) override
        {
            ++playingQueries;

            if (isPlaying == nullptr)
                return AAX_ERROR_NULL_ARGUMENT;

            *isPlaying = playing;
            return AAX_SUCCESS;
        }

        AAX_Result GetCurrentTickPosition (int64_t* ticks) override          { return ticksAt (samplePosition, ticks); }
        AAX_Result GetCustomTickPosition (int64_t* ticks, int64_t sample) override   { return ticksAt (sample, ticks); }

        // Reports no loop, with start and end both 0.
        AAX_Result GetCurrentLoopPosition (bool* looping, int64_t* start, int64_t* end) override
        {
            if (looping != nullptr) *looping = false;
            if (start != nullptr) *start = 0;
            if (end != nullptr) *end = 0;
            return AAX_SUCCESS;
        }

        // Both return the current sample position, so the selection start is not modelled
        // separately.
        AAX_Result GetCurrentNativeSampleLocation (int64_t* sample) override  { return position (sample); }
        AAX_Result GetTimelineSelectionStartPosition (int64_t* sample) override { return position (sample); }

        // Bars and beats are 1-based with four beats per bar. At 48000 Hz and 120 BPM, sample
        // 48000 is one second, two beats and 1920000 ticks, giving bar 1, beat 3 and display ticks
        // 0. Sample 96000 is four beats, giving bar 2, beat 1.
        AAX_Result GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t sample) override
        {
            int64_t ticks = 0;
            // The pointer here is never null, so the result needs no check.
            ticksAt (sample, &ticks);
            const auto beatsSoFar = ticks / ticksPerBeat;

            if (bars != nullptr) *bars = (int32_t) (beatsSoFar / 4 + 1);
            if (beats != nullptr) *beats = (int32_t) (beatsSoFar % 4 + 1);
            if (displayTicks != nullptr) *displayTicks = ticks % ticksPerBeat;
            return AAX_SUCCESS;
        }

        // These write nothing and report AAX_ERROR_UNIMPLEMENTED, so a caller must not read their
        // outputs.
        AAX_Result GetTimeCodeInfo (AAX_EFrameRate*, int32_t*) override        { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetHDTimeCodeInfo (AAX_EFrameRate*, int64_t*) override      { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result HostOp9 (int32_t*) override                                 { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result HostOp10 (int32_t*) override                                { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result HostV2Op3 (int64_t*) override                               { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result HostV2Op4 (int64_t*) override                               { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result HostV4Op1 (bool*) override                                  { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result HostV5Op1 (bool*) override                                  { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result HostAuxOp1 (int64_t*) override                              { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result HostAuxOp2 (int64_t*) override                              { return AAX_ERROR_UNIMPLEMENTED; }

    private:
        static constexpr int64_t ticksPerBeat = 960000;

        AAX_Result position (int64_t* sample) const
        {
            if (sample == nullptr)
                return AAX_ERROR_NULL_ARGUMENT;

            *sample = samplePosition;
            return AAX_SUCCESS;
        }

        AAX_Result ticksAt (int64_t sample, int64_t* ticks) const
        {
            if (ticks == nullptr)
                return AAX_ERROR_NULL_ARGUMENT;

            // Converts samples to seconds, then to beats at the current tempo. A sample rate of 0
            // makes this infinite or NaN. The check below then gives 0 ticks instead of converting
            // a non-finite double to int64_t, which C++ leaves undefined.
            const auto beats = (double) sample / sampleRate * bpm / 60.0;
            *ticks = std::isfinite (beats) ? (int64_t) (beats * (double) ticksPerBeat) : 0;
            return AAX_SUCCESS;
        }

        // Atomics let the host's setters and advance run between blocks while the audio thread
        // reads, without a lock, and each value is read whole.
        std::atomic<double> bpm { 120.0 }, sampleRate { 48000.0 };
        std::atomic<bool> playing { true };
        std::atomic<int64_t> samplePosition { 0 };
        std::atomic<int> tempoQueries { 0 }, playingQueries { 0 };
    };
}
