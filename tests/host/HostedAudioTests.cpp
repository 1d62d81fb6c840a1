/*
 * Tests that the effect, loaded as a VST3 module through JUCE's hosting, renders the same samples
 * as its processor class driven directly. It also tests that the output stays finite and audible
 * when the host enters texts or normalised values that are not numbers. render drives a processor
 * block by block under HostPlayHead, which reports a 4/4 position that moves only while playing.
 * Both sides get the same normalised values. savedValue reads the plug-in's own value from the
 * component state the hosted instance saves, so the checks do not rely on what the host reports
 * back.
 */
#include "HostedKestrane.h"
#include "HostileParameterTexts.h"
#include "OutputChecks.h"
#include "TestSignal.h"

#include "OVKestraneAudioProcessor.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
    // Reports a fixed tempo and a position counted in samples; the processor queries it during
    // each block.
    class HostPlayHead : public juce::AudioPlayHead
    {
    public:
        HostPlayHead (double bpmToUse, double sampleRateToUse, bool playingToUse)
            : bpm (bpmToUse), sampleRate (sampleRateToUse), playing (playingToUse) {}

        // While stopped, the position stays at 0 however many blocks pass.
        void advance (int numSamples)   { if (playing) position += numSamples; }

        // ppq comes from seconds times beats per second: 48000 samples at 48 kHz and 120 BPM give
        // 1 s and 2 quarter notes.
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

    // One rendering setup. settings are applied to both the hosted and the direct processor before
    // rendering.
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

    // Every case renders renderSeconds of signal; the odd-block case covers block sizes other than
    // a power of two at 44.1 kHz.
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

    // gtest calls this to print a case, so failures show its name instead of its bytes.
    void PrintTo (const AudioCase& c, std::ostream* os)   { *os << c.name; }

    constexpr double renderSeconds = 4.0;   // eight refresh periods at 120 BPM

    // A numSamples of 0 means the full render length: 4 s at 48 kHz is 192000 samples.
    juce::AudioBuffer<float> makeSignal (int numChannels, double sampleRate, int numSamples = 0)
    {
        return kestrane::test::makeSignal (numChannels, sampleRate,
                                           numSamples > 0 ? numSamples : (int) (renderSeconds * sampleRate));
    }

    // The signal is cut into blocks of blockSize, and a shorter last block takes the remainder:
    // 12000 samples at 512 give 23 full blocks and one of 224.
    juce::AudioBuffer<float> render (juce::AudioProcessor& processor, const AudioCase& c,
                                     const juce::AudioBuffer<float>& signal, bool playing)
    {
        HostPlayHead playHead (c.bpm, c.sampleRate, playing);
        // The play head is set before prepareToPlay so the processor has a position from the first
        // block.
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (c.sampleRate, c.blockSize);

        // Copying the signal gives output the right size; every sample is then overwritten by the
        // processed blocks.
        auto output = signal;
        juce::AudioBuffer<float> block (c.numChannels, c.blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < signal.getNumSamples(); start += c.blockSize)
        {
            const auto length = juce::jmin (c.blockSize, signal.getNumSamples() - start);
            // The trailing true asks JUCE to reuse the block's storage when it shrinks for the
            // last block.
            block.setSize (c.numChannels, length, false, false, true);

            for (int ch = 0; ch < c.numChannels; ++ch)
                block.copyFrom (ch, 0, signal, ch, start, length);

            processor.processBlock (block, midi);

            for (int ch = 0; ch < c.numChannels; ++ch)
                output.copyFrom (ch, start, block, ch, 0, length);

            playHead.advance (length);
        }

        processor.releaseResources();
        // playHead is local to this function, so the processor must not keep a pointer to it after
        // returning.
        processor.setPlayHead (nullptr);
        return output;
    }

    // canonicalChannelSet gives mono for 1 channel and stereo for 2. The same set goes on both
    // buses, and the result tells whether the processor accepted it.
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
        // Compares with exact float equality, because module and direct processor run the same
        // code on the same input.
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

    // Runs each AudioCase against a freshly created hosted instance.
    class HostedAudio : public HostedKestrane,
                        public ::testing::WithParamInterface<AudioCase> {};

    using HostedHostileInput = HostedKestrane;
    using kestrane::test::finiteAndAudible;

    // Every stage of the wet path in use, so that a broken value of any parameter is heard.
    const std::vector<std::pair<const char*, const char*>> wetStages {
        { "filterMix", "60" }, { "fadeMix", "-50" }, { "stereoMix", "70" }, { "stereoWidth", "80" },
    };

    // The plug-in's own value of a parameter, as the component state a host saves holds it.
    float savedValue (juce::AudioPluginInstance& instance, const juce::String& id)
    {
        // The host's state is XML whose IComponent element holds the component state in base64.
        // That inner state is XML again, with one element per parameter ID carrying its value.
        juce::MemoryBlock hostState, component;
        instance.getStateInformation (hostState);

        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* element = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (element->getAllSubText());

        if (const auto state = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize()))
            if (auto* param = state->getChildByAttribute ("id", id))
                return (float) param->getDoubleAttribute ("value", std::numeric_limits<double>::quiet_NaN());

        // A missing value returns NaN, which also fails any float comparison the caller makes.
        ADD_FAILURE() << "no saved value for " << id;
        return std::numeric_limits<float>::quiet_NaN();
    }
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

        // The value is parsed once by the hosted parameter and applied to both sides, so they
        // receive the identical normalised value.
        const auto value = parameter->getValueForText (text);
        parameter->setValueNotifyingHost (value);
        direct.parameters.getParameter (id)->setValueNotifyingHost (value);
    }

    const auto signal = makeSignal (c.numChannels, c.sampleRate);
    const auto fromModule = render (*hosted, c, signal, c.playing);
    const auto fromProcessor = render (direct, c, signal, c.playing);

    EXPECT_TRUE (sampleForSampleEqual (fromModule, fromProcessor));
    // An RMS above 0.01 on channel 0 rules out two equally silent outputs.
    EXPECT_GT (fromModule.getRMSLevel (0, 0, fromModule.getNumSamples()), 0.01f);

    // Rendering the same settings stopped must differ; otherwise the equality above could hold
    // without any playback-dependent processing.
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

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P (Vst3Host, HostedAudio, ::testing::ValuesIn (audioCases),
                          [] (const ::testing::TestParamInfo<AudioCase>& testCase) { return std::string (testCase.param.name); });

// Texts that JUCE reads as NaN or infinities, entered through the host into each numeric
// parameter: the value is 0 brought into the range (or the range end for a number too
// large), and the module sounds exactly like the processor driven directly.
TEST_F (HostedHostileInput, TextsThatAreNotNumbersKeepTheOutputFiniteAndAudible)
{
    const AudioCase c { "hostile", true, 120.0, 48000.0, 512, 2, {} };
    // A 12000-sample signal keeps the loop over every parameter and every hostile text short.
    const auto signal = makeSignal (2, c.sampleRate, 12000);

    for (const auto* id : numericParameterIds)
    {
        // A new hosted instance and processor for each parameter keep earlier hostile values from
        // carrying over.
        const auto hosted = createInstance (c.sampleRate, c.blockSize);
        ASSERT_NE (hosted, nullptr);
        OVKestraneAudioProcessor direct;

        for (const auto& [stageId, text] : wetStages)
        {
            auto* parameter = findParameter (*hosted, stageId);
            ASSERT_NE (parameter, nullptr);
            parameter->setValueNotifyingHost (parameter->getValueForText (text));
            direct.parameters.getParameter (stageId)->setValueNotifyingHost (parameter->getValueForText (text));
        }

        auto* parameter = findParameter (*hosted, id);
        auto* own = direct.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr);
        // The range comes from the processor's own parameter, and the expected value is built from
        // it.
        const auto& range = own->getNormalisableRange();

        for (const auto& hostile : hostileParameterTexts)
        {
            SCOPED_TRACE (juce::String (id) + " <- \"" + hostile.text + "\"");
            // The number the text reads as is clamped into the range, then snapped to a legal
            // step.
            const auto expected = range.snapToLegalValue (juce::jlimit (range.start, range.end, hostile.number));
            const auto normalised = parameter->getValueForText (hostile.text);

            // The hosted parsing must produce exactly the normalised form of that expected value.
            EXPECT_FLOAT_EQ (normalised, own->convertTo0to1 (expected));
            parameter->setValueNotifyingHost (normalised);
            own->setValueNotifyingHost (normalised);

            // Once the module has played, the value reaches its processor with the next block.
            const auto fromModule = render (*hosted, c, signal, true);
            EXPECT_FLOAT_EQ (savedValue (*hosted, id), expected);
            EXPECT_TRUE (finiteAndAudible (fromModule));
            // The direct processor is rendered with the same normalised value for the exact
            // comparison.
            EXPECT_TRUE (sampleForSampleEqual (fromModule, render (direct, c, signal, true)));
        }
    }
}

// The host's own normalised value, NaN or infinite, set as a host sets it: through JUCE's
// VST3 hosting, which hands it to the plug-in's controller at once and to its processor
// with the next block. The plug-in keeps its value for NaN; JUCE's controller and range
// bring an infinity to the nearer end. JUCE's host keeps reporting the value it set
// until it reads the controller again, as it does after restoring a state.
TEST_F (HostedHostileInput, NonFiniteNormalisedValuesFromTheHost)
{
    const AudioCase c { "hostile", true, 120.0, 48000.0, 512, 2, {} };
    const auto signal = makeSignal (2, c.sampleRate, 12000);

    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case { const char* id; const char* knownText; float given; float expectedValue; };   // expectedValue NaN: the known value
    const Case cases[] {
        { "mix", "25", nan, nan }, { "filterFreq", "2000", -nan, nan }, { "stutterTimeBpm", "1/16", nan, nan },
        { "stutterSync", "Off", nan, nan }, { "fadeVol", "-6", inf, 0.0f }, { "input", "3", inf, 24.0f },
        { "refreshSync", "On", -inf, 0.0f },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.id) + " given " + juce::String (k.given));
        const auto hosted = createInstance (c.sampleRate, c.blockSize);
        ASSERT_NE (hosted, nullptr);

        for (const auto& [stageId, text] : wetStages)
            if (auto* parameter = findParameter (*hosted, stageId))
                parameter->setValueNotifyingHost (parameter->getValueForText (text));

        auto* parameter = findParameter (*hosted, k.id);
        ASSERT_NE (parameter, nullptr);
        // A known value is set first, so keeping the value for NaN can be told apart from falling
        // back to a default.
        const auto knownNormalised = parameter->getValueForText (k.knownText);
        parameter->setValueNotifyingHost (knownNormalised);
        const auto known = savedValue (*hosted, k.id);
        const auto expected = std::isnan (k.expectedValue) ? known : k.expectedValue;

        // setValue sets the value as a host does, without the notifications setValueNotifyingHost
        // sends.
        parameter->setValue (k.given);
        EXPECT_FLOAT_EQ (savedValue (*hosted, k.id), expected);

        // The value is checked before and after a block, because the processor receives it only
        // with the next block.
        EXPECT_TRUE (finiteAndAudible (render (*hosted, c, signal, true)));
        EXPECT_FLOAT_EQ (savedValue (*hosted, k.id), expected) << "after the block carried the value to the processor";

        // What JUCE's host reports is the value it set, not the plug-in's.
        EXPECT_TRUE (std::isnan (k.given) ? std::isnan (parameter->getValue()) : parameter->getValue() == k.given);

        // Once it reads the controller again, it reports the plug-in's value.
        juce::MemoryBlock state;
        // Saving and restoring the state makes the host read the controller again.
        hosted->getStateInformation (state);
        hosted->setStateInformation (state.getData(), (int) state.getSize());
        // For an infinity, the host should then report the range end on its side: 1 for +inf and 0
        // for -inf.
        EXPECT_FLOAT_EQ (parameter->getValue(), std::isnan (k.expectedValue) ? knownNormalised : (k.given > 0 ? 1.0f : 0.0f));
        EXPECT_FLOAT_EQ (savedValue (*hosted, k.id), expected);
    }
}
