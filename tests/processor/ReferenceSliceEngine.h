/*
 * A plain reimplementation of the slice engine's per-sample arithmetic, run beside SliceEngine so
 * the two can be compared bit for bit. At each period restart, process resizes and zeroes the
 * slice and recomputes the period. It then records the first sliceLength samples of the period and
 * replays them for the rest of it. Filter sweep, fade, stereo width and edge fades apply only when
 * the slice is shorter than the period. The indices of params must match
 * SliceEngine::ParameterIndex, because the comparison test writes into it by those indices, and
 * prepare must run before process.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <vector>

/**
    A deliberately plain second implementation of the slice engine's arithmetic,
    written straight from the formulas (allocating coefficients every sample, a
    vector per channel), against which the real engine is compared sample for sample.
*/
struct ReferenceSliceEngine
{
    using Channels = std::vector<std::vector<float>>;

    float sampleRate = 44100.0f;
    int numChannels = 0;
    float tempoBpm = 120.0f;
    /* The defaults turn sync on at indices 2 and 5, with divisions 11 and 13, which are 3/4 and 1
       beat in the table below. At 120 BPM and 44.1 kHz that gives a slice of 16537 samples and a
       period of 22050 samples. */
    std::array<float, 15> params { 200, 11, 1, 200, 13, 1, 0, 100, 0, 8000, 0, -12, 0, 0, 0 };

    Channels slice;
    int sliceLength = 0;
    /* refreshLength and refreshCounter both start at 0, so the first playing sample triggers a
       restart. */
    int writePosition = 0, readPosition = 0, refreshLength = 0, refreshCounter = 0, fadeLength = 0;

    juce::dsp::IIR::Filter<float> rise[2], fall[2];
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delay;
    /* widthGain keeps its last value while stereoMix is 0. */
    float fadeInGain = 0, fadeOutGain = 0, widthGain = 0;

    /* Beat fractions, indexed by the tempo-synced division parameters. */
    static constexpr float beats[20] { 1.0f / 24, 1.0f / 16, 3.0f / 32, 1.0f / 12, 1.0f / 8, 3.0f / 16,
                                       1.0f / 6, 1.0f / 4, 3.0f / 8, 1.0f / 3, 1.0f / 2, 3.0f / 4,
                                       2.0f / 3, 1, 3.0f / 2, 4.0f / 3, 2, 3, 4, 8 };

    static float clamp (float x)       { return x < -1.0f ? -1.0f : std::min (x, 1.0f); }
    /* Anything at or below -100 dB is treated as silence rather than a tiny gain. */
    static float dbToGain (float db)   { return db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f; }

    /* Computes 1.5x - 0.5x^3 on the clamped input in double precision, then clamps again. For
       example, 0.5 gives 0.75 - 0.0625 = 0.6875. */
    static float softClip (float x)
    {
        const double d = clamp (x);
        return clamp ((float) (1.5 * d - 0.5 * d * d * d));
    }

    /* The three arguments are params indices: a sync flag, a division index into beats, and a free
       time in ms. When synced, the length is 60 / tempo seconds per beat times the division, so
       60/120 * 0.75 * 44100 = 16537.5, truncated to 16537. When free, 200 ms at 44.1 kHz gives
       8820. */
    int lengthOf (int sync, int bpm, int freeMs) const
    {
        if (params[(size_t) sync] > 0.5f)
            return (int) (60.0f / tempoBpm * beats[(int) params[(size_t) bpm]] * sampleRate);

        return (int) (params[(size_t) freeMs] / 1000.0f * sampleRate);
    }

    /* Filters and delay are reset here, but the slice and its positions are left alone until the
       next restart. */
    void prepare (double rate, int block, int channels)
    {
        sampleRate = (float) rate;
        numChannels = channels;

        for (auto* f : { &rise[0], &rise[1], &fall[0], &fall[1] })
        {
            f->reset();
            f->coefficients = juce::dsp::IIR::Coefficients<float>::makeLowPass (sampleRate, 1000.0f, 1.4f);
        }

        delay.prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
        delay.reset();
        /* The maximum delay is one second, and the width delay is 15 ms: 661.5 samples at 44.1
           kHz, 720 at 48 kHz. */
        delay.setMaximumDelayInSamples ((int) sampleRate);
        delay.setDelay (0.015f * sampleRate);
    }

    /* Reads the slice parameters at indices 2, 1 and 0. A zero length or zero channel count keeps
       the previous buffer and sliceLength. Either way the contents are zeroed, both positions
       return to the start, and the fade becomes 10 ms (441 samples at 44.1 kHz). */
    void restartSlice()
    {
        const auto len = lengthOf (2, 1, 0);

        if (numChannels > 0 && len > 0)
        {
            slice.assign ((size_t) numChannels, std::vector<float> ((size_t) len, 0.0f));
            sliceLength = len;
        }

        for (auto& channel : slice)
            std::fill (channel.begin(), channel.end(), 0.0f);

        writePosition = readPosition = 0;
        fadeLength = (int) (sampleRate * 0.01f);
    }

    void process (Channels& wet, float hostBpm, bool playing)
    {
        const auto numSamples = wet.empty() ? 0 : (int) wet[0].size();

        /* While stopped, wet is left as it is, and slice and period are reset on every call, so
           playback resumes with a new recording. */
        if (! playing)
        {
            restartSlice();
            refreshLength = lengthOf (5, 4, 3);
            refreshCounter = 0;
            return;
        }

        /* Tempo is compared in hundredths of a BPM. A host 120.004 and a held 120 both give 12000,
           so nothing changes. A host 119.999 gives 11999 and is taken over unrounded. */
        const int hundredths = (int) (hostBpm * 100.0f);

        for (int j = 0; j < numSamples; ++j)
        {
            /* The restart runs before the tempo update below, so a new host tempo reaches the
               lengths only at the following restart. */
            if (refreshCounter >= refreshLength)
            {
                restartSlice();
                refreshLength = lengthOf (5, 4, 3);
                refreshCounter = 0;
            }

            const int u = sliceLength;

            if (readPosition >= u)
                readPosition = 0;

            if ((int) (tempoBpm * 100.0f) != hundredths)
                tempoBpm = hostBpm;

            /* The first u samples of each period are captured; after that, p is the replay
               position. t is the fraction 0..1 of the slice passed, and it drives every sweep. */
            const bool capture = writePosition < u;
            const int p = capture ? writePosition : readPosition;
            const float t = (float) p / (float) u;

            const float filterFreq = params[9], filterMix = params[10], fadeVol = params[11],
                        fadeMix = params[12], stereoWidth = params[13], stereoMix = params[14];

            /* The rising cutoff goes from 200 Hz to filterFreq over the slice, and the falling one
               does the reverse. With 8000 Hz, both are 4100 Hz at t = 0.5. Coefficients are
               rebuilt on every sample. */
            const float risingCutoff = t * (filterFreq - 200.0f) + 200.0f;
            const float fallingCutoff = (1 - t) * (filterFreq - 200.0f) + 200.0f;
            rise[0].coefficients = rise[1].coefficients
                = juce::dsp::IIR::Coefficients<float>::makeLowPass (sampleRate, risingCutoff, 1.4f);
            fall[0].coefficients = fall[1].coefficients
                = juce::dsp::IIR::Coefficients<float>::makeLowPass (sampleRate, fallingCutoff, 1.4f);
            /* fadeInGain runs from fadeVol dB at the slice start to 0 dB at its end, and
               fadeOutGain the reverse. At the default -12 dB, the start gain is about 0.251. */
            fadeInGain = dbToGain ((fadeVol - 0.0f) * (1 - t) + 0.0f);
            fadeOutGain = dbToGain ((fadeVol - 0.0f) * t + 0.0f);

            if (stereoMix > 0)
                widthGain = stereoWidth / 100 * t;
            else if (stereoMix < 0)
                widthGain = stereoWidth / 100 * (1 - t);

            for (int c = 0; c < (int) wet.size(); ++c)
            {
                float w;

                /* Only raw input is stored in the slice; the stages below change just the output,
                   so every replay starts from unprocessed audio. */
                if (capture)
                {
                    w = wet[(size_t) c][(size_t) j];
                    slice[(size_t) c][(size_t) writePosition] = w;
                }
                else
                {
                    w = slice[(size_t) c][(size_t) readPosition];
                }

                /* When the slice is not shorter than the period, every sample is captured and
                   passed raw, skipping all stages. */
                if (u < refreshLength)
                {
                    float m = clamp (w);

                    /* The sign of filterMix picks the sweep direction, and its magnitude divided
                       by 100 is the wet share mixed in below. */
                    if (filterMix > 0)
                        m = softClip (rise[c % 2].processSample (m));
                    else if (filterMix < 0)
                        m = softClip (fall[c % 2].processSample (m));

                    const float g = std::abs (filterMix) / 100;
                    const float h = clamp ((1 - g) * w + m * g);

                    float r = h;

                    if (fadeMix > 0)
                        r = h * fadeInGain;
                    else if (fadeMix < 0)
                        r = h * fadeOutGain;

                    const float k = std::abs (fadeMix) / 100;
                    const float v = clamp ((1 - k) * h + r * k);

                    /* Every channel pushes and pops delay channel 0, so with two channels the
                       pushes interleave. A 720-push delay returns the same channel 360 frames
                       back, while 661.5 pushes interpolate between both channels. */
                    delay.pushSample (0, v);
                    const float d = delay.popSample (0);
                    const float s = std::abs (stereoMix) / 100 * d * widthGain;
                    /* The delayed signal is added on even channels and subtracted on odd ones. */
                    w = c % 2 == 0 ? clamp (v + s) : clamp (v - s);

                    const int L = fadeLength;

                    /* A linear start fade covers the first L slots and an end fade covers the last
                       L slots of the slice. */
                    if (p < L)
                        w = (float) p / (float) L * w;
                    else if (p > u - L)
                        w = (1 - (float) (p - (u - L)) / (float) L) * w;

                    w = clamp (w);

                    /* During replay, the last L samples of the period also fade to zero. */
                    if (! capture && refreshCounter > refreshLength - L)
                        w = (1 - (float) (refreshCounter - (refreshLength - L)) / (float) L) * w;
                }

                wet[(size_t) c][(size_t) j] = w;
            }

            if (capture)
                ++writePosition;
            else
                ++readPosition;

            ++refreshCounter;
        }
    }
};
