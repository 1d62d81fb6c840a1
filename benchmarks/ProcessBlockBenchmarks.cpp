/*
 * Times block processing at 48 kHz with 512-sample stereo blocks under three parameter setups. The
 * play head always reports a fixed tempo and play state. Besides the library's own timing, each
 * case reports frames per second, nanoseconds per frame and how many times faster than real time
 * the loop ran.
 */
#include <benchmark/benchmark.h>

#include "OVKestraneAudioProcessor.h"
#include "ParameterIds.h"

#include <chrono>
#include <initializer_list>
#include <utility>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // Its position carries only a tempo and a playing flag; every other position field stays
    // unset.
    class FixedPlayHead : public juce::AudioPlayHead
    {
    public:
        FixedPlayHead (double bpmToUse, bool playingToUse) : bpm (bpmToUse), playing (playingToUse) {}

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (playing);
            return info;
        }

    private:
        const double bpm;
        const bool playing;
    };

    void runProcessBlock (benchmark::State& state, double bpm, bool playing,
                          std::initializer_list<std::pair<const juce::String&, float>> settings)
    {
        OVKestraneAudioProcessor processor;

        for (const auto& [id, value] : settings)
        {
            auto* parameter = processor.parameters.getParameter (id);
            // Values are given in each parameter's own units and mapped to the 0..1 range that
            // setValueNotifyingHost expects.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }

        FixedPlayHead playHead (bpm, playing);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, blockSize);

        // A host hands over fresh input every block: noise at about -12 dB.
        juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
        // A fixed seed gives the same input on every run, so results stay comparable.
        juce::Random random (1234);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (c, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));

        juce::MidiBuffer midi;
        const auto started = std::chrono::steady_clock::now();

        for (auto _ : state)
        {
            // The input is copied in afresh each block because processBlock works on the buffer in
            // place; reusing its output would feed the processor its own result.
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, input, c, 0, blockSize);

            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        // The wall time covers the whole loop, including the copies, not just processBlock.
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        const auto frames = (double) state.iterations() * blockSize;

        // Stereo frames: items per second, nanoseconds per frame and the multiple of real time.
        state.SetItemsProcessed ((int64_t) frames);
        state.counters["ns_per_frame"] = elapsed.count() * 1.0e9 / frames;
        // Example: 100000 blocks of 512 frames in 0.5 s give 51,200,000 frames, about 9.8 ns per
        // frame and about 2133 times real time.
        state.counters["x_realtime"] = frames / sampleRate / elapsed.count();
    }

    void playingAllStages (benchmark::State& state)
    {
        runProcessBlock (state, 120.0, true, { { filterMixId, 60.0f }, { fadeMixId, 50.0f }, { stereoMixId, 70.0f } });
    }

    void playingNoStages (benchmark::State& state)
    {
        runProcessBlock (state, 120.0, true, { { filterMixId, 0.0f }, { fadeMixId, 0.0f }, { stereoMixId, 0.0f } });
    }

    void stoppedLongestSlice (benchmark::State& state)
    {
        runProcessBlock (state, 60.0, false, { { stutterTimeBpmId, 19.0f } });   // "2 BARS"
    }
}

BENCHMARK (playingAllStages);
BENCHMARK (playingNoStages);
BENCHMARK (stoppedLongestSlice);
