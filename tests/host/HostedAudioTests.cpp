#include "HostedKestrane.h"

#include "OVKestraneAudioProcessor.h"

#include <utility>
#include <vector>

namespace
{
    class HostPlayHead : public juce::AudioPlayHead
    {
    public:
        HostPlayHead (double bpmToUse, double sampleRateToUse, bool playingToUse)
            : bpm (bpmToUse), sampleRate (sampleRateToUse), playing (playingToUse) {}

        void advance (int numSamples)   { if (playing) position += numSamples; }

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (playing);
            info.setTimeInSamples (position);
            info.setTimeInSeconds ((double) position / sampleRate);
            info.setPpqPosition ((double) position / sampleRate * bpm / 60.0);
            info.setTimeSignature (TimeSignature { 4, 4 });
            return info;
        }

    private:
        const double bpm, sampleRate;
        const bool playing;
        juce::int64 position = 0;
    };

    struct AudioCase
    {
        const char* name;
        bool playing;
        double bpm;
        double sampleRate;
        int blockSize;
        int numChannels;
        std::vector<std::pair<const char*, const char*>> settings;   // ID, text entered through the host
    };

    const std::vector<std::pair<const char*, const char*>> allStages {
        { "stutterTimeBpm", "1/8" }, { "refreshTimeBpm", "1/2" },
        { "filterFreq", "2000" }, { "filterMix", "60" },
        { "fadeVol", "-24" }, { "fadeMix", "-50" },
        { "stereoWidth", "80" }, { "stereoMix", "70" },
        { "mix", "75" }, { "input", "3" }, { "output", "-2" },
    };

    const AudioCase audioCases[] {
        { "PlayingAllStages",      true,  120.0, 48000.0, 512, 2, allStages },
        { "PlayingDefaults",       true,  120.0, 48000.0, 512, 2, {} },
        { "PlayingFreeTimes",      true,  120.0, 48000.0, 512, 2, { { "stutterSync", "Off" }, { "stutterTimeFree", "90" },
                                                                    { "refreshSync", "Off" }, { "refreshTimeFree", "400" },
                                                                    { "filterMix", "-40" }, { "stereoMix", "-70" } } },
        { "PlayingSyncedAt90",     true,   90.0, 48000.0, 512, 2, { { "stutterTimeBpm", "1/16 D" }, { "refreshTimeBpm", "1/4 D" },
                                                                    { "filterMix", "100" }, { "fadeMix", "100" } } },
        { "PlayingOddBlocks44k",   true,  120.0, 44100.0, 300, 2, allStages },
        { "PlayingMono",           true,  120.0, 48000.0, 512, 1, allStages },
        { "Stopped",               false, 120.0, 48000.0, 512, 2, allStages },
    };

    void PrintTo (const AudioCase& c, std::ostream* os)   { *os << c.name; }

    constexpr double renderSeconds = 4.0;   // eight refresh periods at 120 BPM

    // A chord struck on every eighth note over a little noise, different on each channel.
    juce::AudioBuffer<float> makeSignal (int numChannels, double sampleRate)
    {
        const auto numSamples = (int) (renderSeconds * sampleRate);
        juce::AudioBuffer<float> signal (numChannels, numSamples);
        juce::Random noise (42);

        for (int c = 0; c < numChannels; ++c)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto t = i / sampleRate;
                const auto envelope = std::exp (-12.0 * std::fmod (t, 0.25));
                const auto chord = std::sin (juce::MathConstants<double>::twoPi * (220.0 + 3.0 * c) * t)
                                 + std::sin (juce::MathConstants<double>::twoPi * 277.18 * t)
                                 + std::sin (juce::MathConstants<double>::twoPi * 329.63 * t);
                signal.setSample (c, i, (float) (0.3 * envelope * chord) + 0.02f * (noise.nextFloat() - 0.5f));
            }
        }

        return signal;
    }

    juce::AudioBuffer<float> render (juce::AudioProcessor& processor, const AudioCase& c,
                                     const juce::AudioBuffer<float>& signal, bool playing)
    {
        HostPlayHead playHead (c.bpm, c.sampleRate, playing);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (c.sampleRate, c.blockSize);

        auto output = signal;
        juce::AudioBuffer<float> block (c.numChannels, c.blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < signal.getNumSamples(); start += c.blockSize)
        {
            const auto length = juce::jmin (c.blockSize, signal.getNumSamples() - start);
            block.setSize (c.numChannels, length, false, false, true);

            for (int ch = 0; ch < c.numChannels; ++ch)
                block.copyFrom (ch, 0, signal, ch, start, length);

            processor.processBlock (block, midi);

            for (int ch = 0; ch < c.numChannels; ++ch)
                output.copyFrom (ch, start, block, ch, 0, length);

            playHead.advance (length);
        }

        processor.releaseResources();
        processor.setPlayHead (nullptr);
        return output;
    }

    bool useLayout (juce::AudioProcessor& processor, int numChannels)
    {
        const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        return processor.setBusesLayout (layout);
    }

    ::testing::AssertionResult sampleForSampleEqual (const juce::AudioBuffer<float>& actual,
                                                     const juce::AudioBuffer<float>& expected)
    {
        if (actual.getNumChannels() != expected.getNumChannels() || actual.getNumSamples() != expected.getNumSamples())
            return ::testing::AssertionFailure() << "sizes differ";

        for (int c = 0; c < expected.getNumChannels(); ++c)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                if (actual.getSample (c, i) != expected.getSample (c, i))
                    return ::testing::AssertionFailure() << "first difference at channel " << c << ", sample " << i
                                                         << ": " << actual.getSample (c, i) << " instead of "
                                                         << expected.getSample (c, i);

        return ::testing::AssertionSuccess();
    }

    class HostedAudio : public HostedKestrane,
                        public ::testing::WithParamInterface<AudioCase> {};
}

TEST_P (HostedAudio, ModuleOutputEqualsTheProcessorDrivenDirectly)
{
    const auto& c = GetParam();
    const auto hosted = createInstance (c.sampleRate, c.blockSize);
    ASSERT_NE (hosted, nullptr);

    OVKestraneAudioProcessor direct;
    ASSERT_TRUE (useLayout (*hosted, c.numChannels));
    ASSERT_TRUE (useLayout (direct, c.numChannels));

    for (const auto& [id, text] : c.settings)
    {
        auto* parameter = findParameter (*hosted, id);
        ASSERT_NE (parameter, nullptr);

        const auto value = parameter->getValueForText (text);
        parameter->setValueNotifyingHost (value);
        direct.parameters.getParameter (id)->setValueNotifyingHost (value);
    }

    const auto signal = makeSignal (c.numChannels, c.sampleRate);
    const auto fromModule = render (*hosted, c, signal, c.playing);
    const auto fromProcessor = render (direct, c, signal, c.playing);

    EXPECT_TRUE (sampleForSampleEqual (fromModule, fromProcessor));
    EXPECT_GT (fromModule.getRMSLevel (0, 0, fromModule.getNumSamples()), 0.01f);

    if (c.playing)
    {
        // The comparison means something only if the slicing really acted.
        OVKestraneAudioProcessor stopped;
        useLayout (stopped, c.numChannels);

        for (const auto& [id, text] : c.settings)
            if (auto* parameter = stopped.parameters.getParameter (id))
                parameter->setValueNotifyingHost (parameter->getValueForText (text));

        EXPECT_FALSE (sampleForSampleEqual (render (stopped, c, signal, false), fromProcessor));
    }
}

INSTANTIATE_TEST_SUITE_P (Vst3Host, HostedAudio, ::testing::ValuesIn (audioCases),
                          [] (const ::testing::TestParamInfo<AudioCase>& testCase) { return std::string (testCase.param.name); });
