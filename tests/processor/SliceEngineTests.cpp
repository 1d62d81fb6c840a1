/*
 * Tests SliceEngine through EngineRig, which prepares an engine, applies parameters, feeds a
 * deterministic signal block by block and collects the output. The tests check the derived slice,
 * period and fade lengths, and when tempo, sample-rate and channel changes take effect. They also
 * cover pass-through cases, the width delay's channel mixing, prepare's parameter reset, soft
 * clipping and division lookup. Finally the engine is compared bit for bit with
 * ReferenceSliceEngine. Because signalAt depends only on channel and frame, expected output can be
 * recomputed from the input at any frame.
 */
#include <gtest/gtest.h>

#include "AudioMath.h"
#include "ReferenceSliceEngine.h"
#include "SliceEngine.h"

#include <cstring>
#include <map>

namespace
{
    using P = SliceEngine::ParameterIndex;

    // A deterministic test signal: two detuned sines per channel plus a little noise.
    float signalAt (int channel, int frame)
    {
        const auto phase = (float) frame / 44100.0f;
        // The noise comes from a hash of frame and channel; bits 8..23 are scaled into -0.5..0.5.
        // The peak is at most 0.45 + 0.35 + 0.1 = 0.9, so clamps at ±1 never alter the raw input.
        const auto hash = (juce::uint32) frame * 1103515245u + 12345u + (juce::uint32) channel * 7919u;
        const auto noise = (float) ((hash >> 8) & 0xffff) / 65536.0f - 0.5f;
        return 0.45f * std::sin (2.0f * juce::MathConstants<float>::pi * (220.0f + 110.0f * (float) channel) * phase)
             + 0.35f * std::sin (2.0f * juce::MathConstants<float>::pi * 1375.0f * phase) + 0.2f * noise;
    }

    struct EngineRig
    {
        SliceEngine engine;
        int channels;
        int framesDone = 0;

        EngineRig (double rate, int numChannels, const std::map<int, float>& values = {})
            : channels (numChannels)
        {
            engine.prepare ({ rate, 512, (juce::uint32) numChannels });
            // Width is set after prepare because prepare restores the defaults, where width is 0.
            // The map values are applied afterwards, so a case can still override the width.
            engine.setParameter (P::stereoWidthIndex, 100.0f);

            for (const auto& [index, value] : values)
                engine.setParameter (index, value);
        }

        // Splits numFrames into blocks of block samples, with the last block possibly shorter.
        // framesDone carries over between calls, so successive runs continue the same signal.
        juce::AudioBuffer<float> run (int numFrames, float bpm = 120.0f, bool playing = true, int block = 512)
        {
            juce::AudioBuffer<float> out (channels, numFrames);

            for (int start = 0; start < numFrames; start += block)
            {
                const auto n = std::min (block, numFrames - start);
                juce::AudioBuffer<float> wet (channels, n);

                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < n; ++i)
                        wet.setSample (c, i, signalAt (c, framesDone + i));

                engine.process (wet, bpm, playing);

                for (int c = 0; c < channels; ++c)
                    out.copyFrom (c, start, wet, c, 0, n);

                framesDone += n;
            }

            return out;
        }
    };
}

TEST (SliceEngine, DefaultLengthsAt120BpmAnd44k1)
{
    // Lengths are set at the first restart, which happens on the first processed sample, so one
    // frame is enough.
    EngineRig rig (44100.0, 2);
    rig.run (1);

    // The slice is 60/120 * 0.75 * 44100 = 16537.5, truncated; the period is one beat, 22050; the
    // fade is 10 ms, 441.
    EXPECT_EQ (rig.engine.getSliceLength(), 16537);
    EXPECT_EQ (rig.engine.getRefreshLength(), 22050);
    EXPECT_EQ (rig.engine.getFadeLength(), 441);
    EXPECT_EQ (rig.engine.getSliceNumChannels(), 2);
}

TEST (SliceEngine, NewTempoReachesTheLengthsOnlyAtTheNextRestart)
{
    EngineRig rig (44100.0, 2);

    // The restart at frame 0 used the held 120 BPM, and after exactly 22050 frames the next
    // restart has not yet run.
    rig.run (22050, 90.0f);
    EXPECT_EQ (rig.engine.getSliceLength(), 16537) << "the first period keeps the lengths of the held 120 BPM";
    EXPECT_EQ (rig.engine.getRefreshLength(), 22050);
    EXPECT_FLOAT_EQ (rig.engine.getTempoBpm(), 90.0f);

    // One more sample triggers the restart at 90 BPM: 60/90 * 0.75 * 44100 = 22050 and 60/90 *
    // 44100 = 29400.
    rig.run (1, 90.0f);
    EXPECT_EQ (rig.engine.getSliceLength(), 22050);
    EXPECT_EQ (rig.engine.getRefreshLength(), 29400);
}

TEST (SliceEngine, TempoIsTakenOverByHundredthsOfABeat)
{
    struct Case { float hostBpm; float expected; };

    // 120.004 gives 12000 hundredths, the same as the held 120, so 120 is kept. 119.999 gives
    // 11999 and is taken over as it is, not rounded.
    for (const auto& c : { Case { 120.004f, 120.0f }, Case { 119.999f, 119.999f }, Case { 121.0f, 121.0f } })
    {
        EngineRig rig (44100.0, 1);
        rig.run (4, c.hostBpm);
        EXPECT_EQ (rig.engine.getTempoBpm(), c.expected) << "host tempo " << c.hostBpm;
    }
}

TEST (SliceEngine, UnusableHostTempoKeepsTheLastValidOne)
{
    const float unusable[] { 0.0f, -90.0f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };

    for (const auto bpm : unusable)
    {
        // A fresh engine never sees a usable tempo and keeps 120. Its 30000 frames cross the
        // restart at 22050, which still yields 16537.
        EngineRig fresh (44100.0, 2);
        const auto out = fresh.run (30000, bpm);
        EXPECT_EQ (fresh.engine.getTempoBpm(), 120.0f) << "host tempo " << bpm;
        EXPECT_EQ (fresh.engine.getSliceLength(), 16537);

        // 100 frames at 90 BPM set the tempo, and the restart at 22050 then uses it, giving 22050.
        // The next restart, 29400 later, lies beyond the 30100 frames run.
        EngineRig held (44100.0, 2);
        held.run (100, 90.0f);
        held.run (30000, bpm);
        EXPECT_EQ (held.engine.getTempoBpm(), 90.0f) << "host tempo " << bpm;
        EXPECT_EQ (held.engine.getSliceLength(), 22050);

        for (int c = 0; c < out.getNumChannels(); ++c)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (c, i)));
    }
}

TEST (SliceEngine, SliceNotShorterThanPeriodPassesInputUnchanged)
{
    // A 500 ms slice is 22050 samples against a 200 ms period of 8820, so every sample is captured
    // and all stages are skipped even at full mix. That lets the output be compared exactly.
    EngineRig rig (44100.0, 2, { { P::stutterSyncIndex, 0.0f }, { P::stutterTimeFreeIndex, 500.0f },
                                 { P::refreshSyncIndex, 0.0f }, { P::refreshTimeFreeIndex, 200.0f },
                                 { P::filterMixIndex, 100.0f }, { P::fadeMixIndex, 100.0f }, { P::stereoMixIndex, 100.0f } });
    const auto out = rig.run (44100);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (c, i), signalAt (c, i)) << "channel " << c << " frame " << i;
}

TEST (SliceEngine, StoppedTransportLeavesTheAudioUntouched)
{
    EngineRig rig (48000.0, 2, { { P::filterMixIndex, -70.0f }, { P::fadeMixIndex, 40.0f }, { P::stereoMixIndex, 100.0f } });
    // At 48 kHz the slice is 18000 samples, so these 3000 frames are all capture.
    rig.run (3000);   // a period under way, then the transport stops
    const auto out = rig.run (5000, 120.0f, false);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (c, i), signalAt (c, 3000 + i));

    // 60/120 * 0.75 * 48000 = 18000, recomputed by the stopped calls.
    EXPECT_EQ (rig.engine.getSliceLength(), 18000);
}

TEST (SliceEngine, ShortestFreeSliceGetsOnlyTheStartFade)
{
    // 10 ms at 48 kHz is 480 samples, equal to the fade length. Since p < 480 always holds, the
    // start fade applies to every sample and the end fade never does. The default one-beat period
    // of 24000 lies beyond 2000 frames, so no period fade occurs.
    EngineRig rig (48000.0, 1, { { P::stutterSyncIndex, 0.0f }, { P::stutterTimeFreeIndex, 10.0f } });
    const auto out = rig.run (2000);

    ASSERT_EQ (rig.engine.getSliceLength(), rig.engine.getFadeLength());

    // Replay of a 480-sample slice: slot p plays p / 480 of the recorded sample.
    for (int i = 480; i < 2000; ++i)
    {
        // Replay reads the raw recorded sample, and all mixes are at their default of 0. So slot p
        // yields p/480 times the input at frame p.
        const auto p = i % 480;
        EXPECT_FLOAT_EQ (out.getSample (0, i), (float) p / 480.0f * signalAt (0, p)) << "frame " << i;
    }
}

// The width delay pushes and pops every channel through one delay channel, so which
// channel a pop hears depends on the delay in pushes: 720 at 48 kHz, 661.5 at 44.1 kHz.
TEST (SliceEngine, WidthDelayReadsItsOwnChannelAt48kAndAMeanAt44k1)
{
    struct Case { double rate; int leftFrame; float leftShare; int rightFrame; float rightShare; };

    // At 48 kHz, 720 pushes is even, so the left impulse at frame 1000 returns fully on the left
    // 360 frames later, at 1360. At 44.1 kHz, 661.5 pushes interpolate between neighbouring
    // pushes. Half then reaches the left at 1331, and half, subtracted, reaches the right at 1330.
    for (const auto& c : { Case { 48000.0, 1360, 1.0f, 1360, 0.0f }, Case { 44100.0, 1331, 0.5f, 1330, -0.5f } })
    {
        SliceEngine engine;
        engine.prepare ({ c.rate, 4096, 2 });
        // A 500 ms slice under a 1000 ms period keeps the stages active, while the filter and fade
        // mixes stay 0.
        engine.setParameter (P::stutterSyncIndex, 0.0f);
        engine.setParameter (P::stutterTimeFreeIndex, 500.0f);
        engine.setParameter (P::refreshSyncIndex, 0.0f);
        engine.setParameter (P::refreshTimeFreeIndex, 1000.0f);
        engine.setParameter (P::stereoWidthIndex, 100.0f);
        engine.setParameter (P::stereoMixIndex, 100.0f);

        juce::AudioBuffer<float> wet (2, 4096);
        wet.clear();
        wet.setSample (0, 1000, 0.5f);   // one impulse on the left, well past the start fade
        engine.process (wet, 120.0f, true);

        const auto u = (float) engine.getSliceLength();
        // Expected value = share × 0.5 × widthGain. widthGain is width/100 × t = frame/u, since
        // stereoMix is positive and these frames lie before u (24000 or 22050) in capture.
        EXPECT_NEAR (wet.getSample (0, c.leftFrame), c.leftShare * 0.5f * (float) c.leftFrame / u, 1.0e-6f) << c.rate;
        EXPECT_NEAR (wet.getSample (1, c.rightFrame), c.rightShare * 0.5f * (float) c.rightFrame / u, 1.0e-6f) << c.rate;

        if (c.rate == 48000.0)
            for (int i = 0; i < wet.getNumSamples(); ++i)
                ASSERT_EQ (wet.getSample (1, i), 0.0f) << "no cross-talk at 48 kHz, frame " << i;
    }
}

TEST (SliceEngine, PrepareAt48k)
{
    SliceEngine engine;
    // Set before prepare to show that prepare discards it.
    engine.setParameter (P::filterMixIndex, 55.0f);
    engine.prepare ({ 48000.0, 256, 2 });

    EXPECT_EQ (engine.getSampleRate(), 48000.0f);
    EXPECT_EQ (engine.getParameter (P::filterMixIndex), 0.0f) << "prepare restores the engine defaults";
    EXPECT_EQ (engine.getParameter (P::stereoWidthIndex), 0.0f);
    // 15 ms at 48 kHz is 720 samples, and the maximum is one second.
    EXPECT_FLOAT_EQ (engine.getWidthDelay().getDelay(), 720.0f);
    EXPECT_EQ (engine.getWidthDelay().getMaximumDelayInSamples(), 48000);

    juce::AudioBuffer<float> wet (2, 16);
    // The fade length is recomputed only at a slice restart, which a stopped call performs.
    engine.process (wet, 120.0f, false);
    EXPECT_EQ (engine.getFadeLength(), 480);
}

TEST (SliceEngine, ChannelCountChangeWhilePlayingRestartsAtTheNewCount)
{
    for (const auto& [from, to] : { std::pair { 2, 1 }, std::pair { 1, 2 } })
    {
        EngineRig rig (44100.0, from, { { P::filterMixIndex, 50.0f }, { P::stereoMixIndex, -50.0f } });
        rig.run (5000);

        // prepare with a new channel count mid-play resets the width, so it is set again.
        // rig.channels is updated so the next run feeds the new count.
        rig.engine.prepare ({ 44100.0, 512, (juce::uint32) to });
        rig.engine.setParameter (P::stereoWidthIndex, 100.0f);
        rig.channels = to;
        const auto out = rig.run (3000);

        EXPECT_EQ (rig.engine.getSliceNumChannels(), to);
        // The first sample after the restart is slot 0, where the start fade factor is 0/L.
        EXPECT_EQ (out.getSample (0, 0), 0.0f) << "a new slice starts with its start fade";

        for (int c = 0; c < to; ++c)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_LE (std::abs (out.getSample (c, i)), 1.0f);
    }
}

TEST (SliceEngine, SoftClipValues)
{
    struct Case { float in, out; };

    // 0.5 gives 0.6875, and inputs beyond ±1 clamp. 0.001 is compared exactly with the
    // double-precision formula, and NaN maps to 0.
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 1.0f, 1.0f }, Case { -1.0f, -1.0f }, Case { 3.0f, 1.0f },
                           Case { -7.5f, -1.0f }, Case { 0.5f, 0.6875f }, Case { -0.5f, -0.6875f },
                           Case { 0.001f, (float) (1.5 * (double) 0.001f - 0.5 * (double) 0.001f * (double) 0.001f * (double) 0.001f) },
                           Case { std::numeric_limits<float>::quiet_NaN(), 0.0f } })
        EXPECT_EQ (softClip (c.in), c.out) << "softClip (" << c.in << ")";
}

TEST (SliceEngine, FindDivisionIndex)
{
    SliceEngine engine;
    struct Case { const char* text; int index; };

    // Text must match exactly, including case and spacing. Unknown, empty or near-miss text
    // returns 0, which is also the index of "1/64 T".
    for (const auto& c : { Case { "1/64 T", 0 }, Case { "1/8 D", 11 }, Case { "1/4", 13 }, Case { "1 BAR", 18 },
                           Case { "2 BARS", 19 }, Case { "2 bars", 0 }, Case { "1/8D", 0 }, Case { "1/4 ", 0 },
                           Case { "", 0 }, Case { "nonsense", 0 } })
        EXPECT_EQ (engine.findDivisionIndex (c.text), c.index) << '"' << c.text << '"';
}

// The engine against the plain reference, sample for sample, over several periods
// with every stage active, in both sweep directions, mono and stereo, at odd block sizes.
TEST (SliceEngine, MatchesTheReferenceArithmeticExactly)
{
    struct Case { double rate; int channels; float filterMix, fadeMix, stereoMix, bpm; int block; };

    // The cases cover several rates, mono and stereo, both sweep directions and block sizes such
    // as 333, 64 and 1000 that don't divide the period.
    const Case cases[] { { 44100.0, 2, 60.0f, 50.0f, 70.0f, 120.0f, 512 },
                         { 48000.0, 2, -40.0f, -100.0f, -30.0f, 97.3f, 333 },
                         { 44100.0, 1, 100.0f, 100.0f, 100.0f, 140.0f, 64 },
                         { 96000.0, 2, -100.0f, 25.0f, 100.0f, 174.0f, 1000 } };

    for (const auto& c : cases)
    {
        // Divisions 9 and 12 are 1/3 and 2/3 beat in the reference table, so the slice is half the
        // period. At 120 BPM and 44.1 kHz that is 7350 of 14700, giving six periods in 88200
        // frames.
        const std::map<int, float> values { { P::stutterTimeBpmIndex, 9.0f }, { P::refreshTimeBpmIndex, 12.0f },
                                            { P::filterFreqIndex, 5300.0f }, { P::filterMixIndex, c.filterMix },
                                            { P::fadeVolIndex, -20.0f }, { P::fadeMixIndex, c.fadeMix },
                                            { P::stereoWidthIndex, 80.0f }, { P::stereoMixIndex, c.stereoMix } };
        EngineRig rig (c.rate, c.channels, values);

        ReferenceSliceEngine reference;
        reference.prepare (c.rate, 512, c.channels);

        for (const auto& [index, value] : values)
            reference.params[(size_t) index] = value;

        const int frames = (int) c.rate * 2;
        const auto out = rig.run (frames, c.bpm, true, c.block);

        ReferenceSliceEngine::Channels expected ((size_t) c.channels, std::vector<float> ((size_t) frames));

        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < frames; ++i)
                expected[(size_t) ch][(size_t) i] = signalAt (ch, i);

        // The reference takes the whole signal in one call while the rig uses c.block, so equality
        // also shows that block boundaries don't change the output.
        reference.process (expected, c.bpm, true);

        // memcmp demands identical bits, not near values.
        for (int ch = 0; ch < c.channels; ++ch)
            ASSERT_EQ (std::memcmp (out.getReadPointer (ch), expected[(size_t) ch].data(), sizeof (float) * (size_t) frames), 0)
                << "rate " << c.rate << " channel " << ch;
    }
}

TEST (SliceEngine, SampleRateChangeMidPeriodKeepsTheSliceUntilTheNextRestart)
{
    for (const auto newRate : { 192000.0, 22050.0 })
    {
        // At 44.1 kHz the period is 22050 and the slice 16537, so 20000 frames land in replay.
        EngineRig rig (44100.0, 2, { { P::filterMixIndex, 30.0f }, { P::stereoMixIndex, 30.0f } });
        const auto before = rig.run (20000);

        rig.engine.prepare ({ newRate, 512, 2 });
        rig.engine.setParameter (P::stereoWidthIndex, 100.0f);
        EXPECT_EQ (rig.engine.getSliceLength(), 16537) << "the period under way keeps its slice";

        // The rest of the old period replays the slice recorded before the change.
        const auto after = rig.run (2050);
        // These 2050 frames end exactly at the period boundary, 22050. A non-zero magnitude over
        // the first 2040 of them shows the old recording keeps playing after prepare.
        EXPECT_NE (after.getMagnitude (0, 2040), 0.0f);

        // This frame triggers the restart at the new rate. At 192000 Hz that gives 72000 and 1920.
        // At 22050 Hz it gives 8268.75, truncated to 8268, and 220.
        rig.run (1);
        EXPECT_EQ (rig.engine.getSliceLength(), (int) (60.0f / 120.0f * 0.75f * (float) newRate)) << newRate;
        EXPECT_EQ (rig.engine.getFadeLength(), (int) ((float) newRate * 0.01f));
    }
}
