// Kestrane.aaxplugin running audio in the fake AAX host: loaded with dlopen, registered,
// its effect and GUI created and initialized, and its native process procedure called
// block after block on the host's audio thread. Its output is compared, sample for
// sample, with OVKestraneAudioProcessor driven directly with the same input, tempo,
// transport state and parameter values.

#include "AAXEffectRunner.h"
#include "AAXModuleLoader.h"
#include "AAX_CString.h"
#include "AllocationWatch.h"
#include "FakeHost.h"
#include "OVKestraneAudioProcessor.h"
#include "TestPlayHead.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kestrane::aaxtest;

namespace
{
    constexpr AAX_CFieldIndex bypassPort = 3;   // JUCE's bypass field of the processing context

    AAXModuleLoader& kestraneModule()
    {
        static AAXModuleLoader module (KESTRANE_AAX_MODULE);
        return module;
    }

    using Channels = std::vector<std::vector<float>>;

    Channels makeSignal (int numChannels, double sampleRate, int numSamples)
    {
        const auto buffer = kestrane::test::makeSignal (numChannels, sampleRate, numSamples);
        Channels signal ((size_t) numChannels);

        for (int c = 0; c < numChannels; ++c)
            signal[(size_t) c].assign (buffer.getReadPointer (c), buffer.getReadPointer (c) + numSamples);

        return signal;
    }

    ::testing::AssertionResult sampleForSampleEqual (const Channels& actual, const Channels& expected,
                                                     size_t from = 0, size_t to = SIZE_MAX)
    {
        if (actual.size() != expected.size())
            return ::testing::AssertionFailure() << "channel counts differ";

        for (size_t c = 0; c < expected.size(); ++c)
        {
            if (actual[c].size() != expected[c].size())
                return ::testing::AssertionFailure() << "lengths differ";

            for (size_t i = from; i < std::min (to, expected[c].size()); ++i)
                if (actual[c][i] != expected[c][i])
                    return ::testing::AssertionFailure() << "first difference at channel " << c << ", sample " << i
                                                         << ": " << actual[c][i] << " instead of " << expected[c][i];
        }

        return ::testing::AssertionSuccess();
    }

    // What the host does at one block: its size, the transport, and the changes it makes before it.
    struct HostBlock
    {
        int size = 256;
        bool playing = true;
        double bpm = 120.0;
        std::vector<std::pair<std::string, double>> changes;   // parameter ID, normalized value
        int bypassPortValue = -1;                               // written into the bypass port when not -1
    };

    int totalLength (const std::vector<HostBlock>& blocks)
    {
        int n = 0;

        for (const auto& b : blocks)
            n += b.size;

        return n;
    }

    // OVKestraneAudioProcessor driven directly, the way a JUCE host drives it.
    struct DirectProcessor
    {
        DirectProcessor (int numChannels, double sampleRate, int maxBlockSize)
        {
            const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (set);
            layout.outputBuses.add (set);
            EXPECT_TRUE (processor.setBusesLayout (layout));
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (sampleRate, maxBlockSize);
        }

        // The processor has no bypass parameter of its own: "MasterBypassID" is the AAX client's.
        void set (const std::string& id, double normalizedValue)
        {
            if (auto* parameter = processor.parameters.getParameter (id))
                parameter->setValueNotifyingHost ((float) normalizedValue);
        }

        double normalizedValueOf (const std::string& id, const juce::String& text)
        {
            return processor.parameters.getParameter (id)->getValueForText (text);
        }

        // Processes the blocks; a block during which the host bypasses the effect is left
        // out (the caller says which), and its output is its input.
        Channels render (const Channels& input, const std::vector<HostBlock>& blocks,
                         const std::vector<bool>& bypassed = {})
        {
            auto output = input;
            juce::MidiBuffer midi;
            int start = 0;

            for (size_t b = 0; b < blocks.size(); ++b)
            {
                const auto& block = blocks[b];

                for (const auto& [id, value] : block.changes)
                    set (id, value);

                playHead.playing = block.playing;
                playHead.bpm = block.bpm;

                if (bypassed.empty() || ! bypassed[b])
                {
                    std::vector<float*> channels;

                    for (auto& channel : output)
                        channels.push_back (channel.data() + start);

                    juce::AudioBuffer<float> buffer (channels.data(), (int) channels.size(), block.size);
                    processor.processBlock (buffer, midi);
                }

                start += block.size;
            }

            return output;
        }

        OVKestraneAudioProcessor processor;
        TestPlayHead playHead;
    };

    // Runs the blocks through the AAX instance; the host makes its changes before each block.
    Channels renderThroughHost (AAXEffectRunner& runner, const Channels& input, const std::vector<HostBlock>& blocks,
                                const std::function<void (size_t)>& afterBlock = {})
    {
        Channels output (input.size(), std::vector<float> (input.empty() ? 0 : input[0].size()));
        size_t start = 0;

        for (const auto& block : blocks)
        {
            for (const auto& [id, value] : block.changes)
                EXPECT_EQ (runner.setParameter (id.c_str(), value), AAX_SUCCESS) << id;

            if (block.bypassPortValue >= 0)
                runner.writeDataInPort (bypassPort, block.bypassPortValue);

            runner.transport().setPlaying (block.playing);
            runner.transport().setTempo (block.bpm);

            for (size_t c = 0; c < input.size(); ++c)
                std::memcpy (runner.input ((int) c), input[c].data() + start, (size_t) block.size * sizeof (float));

            runner.process (block.size);

            for (size_t c = 0; c < output.size(); ++c)
                std::memcpy (output[c].data() + start, runner.output ((int) c), (size_t) block.size * sizeof (float));

            if (afterBlock)
                afterBlock ((size_t) (&block - blocks.data()));

            start += (size_t) block.size;
        }

        return output;
    }

    // The fake host with the module started and its plug-in registered, shut down at the end.
    class KestraneAAXAudio : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (kestraneModule().isLoaded()) << kestraneModule().getError();
            ASSERT_EQ (kestraneModule().startup (host.unknown()), 0);
            registration = AAXRegistration::registerPlugin (kestraneModule(), host);
            ASSERT_TRUE (registration.error.empty()) << registration.error;
        }

        void TearDown() override
        {
            EXPECT_EQ (kestraneModule().canUnloadNow (nullptr), 0);
            EXPECT_EQ (kestraneModule().shutdown (nullptr), 0);
            EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
        }

        std::unique_ptr<AAXEffectRunner> makeRunner (int numChannels, float sampleRate)
        {
            const auto format = numChannels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo;
            const auto* component = registration.findComponent (format, format);

            if (component == nullptr)
            {
                ADD_FAILURE() << "no component for " << numChannels << " channels";
                return {};
            }

            auto runner = std::make_unique<AAXEffectRunner> (host, registration, *component, sampleRate);
            EXPECT_TRUE (runner->isReady()) << runner->getError();
            return runner->isReady() ? std::move (runner) : nullptr;
        }

        // The same settings on both sides: on the AAX instance as host changes before the first block.
        static void settle (std::vector<HostBlock>& blocks, DirectProcessor& direct,
                            const std::vector<std::pair<std::string, juce::String>>& settings)
        {
            for (const auto& [id, text] : settings)
                blocks.front().changes.push_back ({ id, direct.normalizedValueOf (id, text) });
        }

        FakeHost host;
        AAXRegistration registration;
    };

    const std::vector<std::pair<std::string, juce::String>> allStages {
        { "stutterTimeBpm", "1/16" }, { "refreshTimeBpm", "1/4" },
        { "filterFreq", "2000" }, { "filterMix", "60" },
        { "fadeVol", "-24" }, { "fadeMix", "-50" },
        { "stereoWidth", "80" }, { "stereoMix", "70" },
        { "mix", "75" }, { "input", "3" }, { "output", "-2" },
    };
}

//==============================================================================
// What the host keeps from registration and how JUCE's client starts an instance.

TEST_F (KestraneAAXAudio, RegistrationGivesEachComponentJucesContextLayoutAndProcessProcedure)
{
    ASSERT_EQ (registration.components.size(), 2u);
    ASSERT_NE (registration.createEffect, nullptr);
    ASSERT_NE (registration.createGUI, nullptr);

    using Kind = AAXContextField::Kind;
    const std::vector<std::tuple<Kind, AAX_CFieldIndex, uint32_t>> expected {
        { Kind::audioIn, 0, 0 }, { Kind::audioOut, 1, 0 }, { Kind::bufferLength, 2, 0 }, { Kind::dataInPort, 3, 4 },
        { Kind::privateData, 4, (uint32_t) sizeof (void*) }, { Kind::privateData, 5, 4 },
        { Kind::privateData, 6, (uint32_t) sizeof (void*) }, { Kind::privateData, 7, (uint32_t) sizeof (void*) } };

    for (const auto format : { AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo })
    {
        const auto* component = registration.findComponent (format, format);
        ASSERT_NE (component, nullptr) << format;
        EXPECT_NE (component->processProc, nullptr);
        ASSERT_EQ (component->fields.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            const auto& field = component->fields[i];
            EXPECT_EQ (std::make_tuple (field.kind, field.index, field.size), expected[i]) << field.description;
        }
    }
}

TEST_F (KestraneAAXAudio, ClientPreparesAtInitializeAndAgainWhenThePreparedFlagIsReset)
{
    auto runner = makeRunner (1, 44100.0f);
    ASSERT_NE (runner, nullptr);

    // JUCE's client reads the sample rate once, in EffectInit, and runs its preparation there
    // and again in ResetFieldData of its prepared flag; each preparation reads both stem
    // formats and reports the latency.
    const auto& controller = runner->controller();
    EXPECT_EQ (controller.countInLog ("GetSampleRate"), 1u);
    EXPECT_EQ (controller.countInLog ("GetInputStemFormat"), 2u);
    EXPECT_EQ (controller.countInLog ("GetOutputStemFormat"), 2u);
    EXPECT_EQ (controller.countInLog ("SetSignalLatency(0)"), 2u);

    // Its ResetFieldData puts the instance's pointer into the instance field, sets the
    // prepared flag to 1 and the unused meter field to null; the side-chain field, which
    // this layout does not use, it leaves as the host made it.
    int32_t prepared = 0;
    std::memcpy (&prepared, runner->contextField (5), sizeof (prepared));
    EXPECT_EQ (prepared, 1);

    for (const auto field : { 4, 6, 7 })
    {
        const void* stored = nullptr;
        std::memcpy (&stored, runner->contextField ((AAX_CFieldIndex) field), sizeof (stored));
        EXPECT_EQ (stored != nullptr, field == 4) << "field " << field;
    }

    EXPECT_TRUE (runner->close());
}

//==============================================================================
// Equal output: the AAX instance against the processor driven directly.

namespace
{
    enum class Transport { playing120, playing90, stopped, tempoChange };
    enum class Blocks { b32, b256, b1024, changing };

    struct EqualOutputCase
    {
        int numChannels;
        float sampleRate;
        Blocks blocks;
        Transport transport;

        std::string name() const
        {
            static const char* blockNames[] { "Blocks32", "Blocks256", "Blocks1024", "BlocksChanging" };
            static const char* transportNames[] { "Playing120", "Playing90", "Stopped", "TempoChange" };
            return std::string (numChannels == 1 ? "Mono" : "Stereo") + std::to_string ((int) sampleRate) + "Hz"
                   + blockNames[(int) blocks] + transportNames[(int) transport];
        }

        // About 1.5 seconds: several refresh periods at either tempo.
        std::vector<HostBlock> hostBlocks() const
        {
            const auto total = (int) (1.5 * sampleRate);
            std::vector<HostBlock> result;

            for (int start = 0; start < total;)
            {
                HostBlock block;
                const bool secondHalf = start >= total / 2;

                switch (blocks)
                {
                    case Blocks::b32:       block.size = 32; break;
                    case Blocks::b256:      block.size = 256; break;
                    case Blocks::b1024:     block.size = 1024; break;
                    case Blocks::changing:  block.size = secondHalf ? 64 : 1024; break;
                }

                block.size = std::min (block.size, total - start);
                block.playing = transport != Transport::stopped;
                block.bpm = transport == Transport::playing90 || (transport == Transport::tempoChange && secondHalf) ? 90.0 : 120.0;
                result.push_back (block);
                start += block.size;
            }

            return result;
        }
    };

    void PrintTo (const EqualOutputCase& c, std::ostream* os)   { *os << c.name(); }

    // Every channel layout, rate and block pattern once; the transport states rotate so
    // that each block pattern meets every one of them.
    std::vector<EqualOutputCase> equalOutputCases()
    {
        std::vector<EqualOutputCase> cases;
        int setup = 0;

        for (const auto numChannels : { 1, 2 })
        {
            for (const auto rate : { 44100.0f, 48000.0f, 96000.0f })
            {
                for (int b = 0; b < 4; ++b)
                    cases.push_back ({ numChannels, rate, (Blocks) b, (Transport) ((b + setup) % 4) });

                ++setup;
            }
        }

        return cases;
    }

    class EqualOutput : public KestraneAAXAudio, public ::testing::WithParamInterface<EqualOutputCase> {};
}

TEST_P (EqualOutput, ModuleOutputEqualsTheProcessorDrivenDirectly)
{
    const auto& c = GetParam();
    auto runner = makeRunner (c.numChannels, c.sampleRate);
    ASSERT_NE (runner, nullptr);

    auto blocks = c.hostBlocks();
    DirectProcessor direct (c.numChannels, c.sampleRate, AAXEffectRunner::maxBlockSize);
    settle (blocks, direct, allStages);

    const auto input = makeSignal (c.numChannels, c.sampleRate, totalLength (blocks));
    const auto fromModule = renderThroughHost (*runner, input, blocks);
    const auto fromProcessor = direct.render (input, blocks);

    EXPECT_TRUE (sampleForSampleEqual (fromModule, fromProcessor));

    // JUCE's client reads tempo and play state from the host's transport once per block.
    EXPECT_EQ (runner->transport().tempoReads(), (int) blocks.size());
    EXPECT_EQ (runner->transport().playStateReads(), (int) blocks.size());

    if (c.transport != Transport::stopped)
    {
        // The comparison means something only if the slicing really acted.
        auto stoppedBlocks = blocks;

        for (auto& b : stoppedBlocks)
            b.playing = false;

        DirectProcessor stopped (c.numChannels, c.sampleRate, AAXEffectRunner::maxBlockSize);
        EXPECT_FALSE (sampleForSampleEqual (stopped.render (input, stoppedBlocks), fromProcessor));
    }

    EXPECT_TRUE (runner->close());
}

INSTANTIATE_TEST_SUITE_P (FakeAAXHost, EqualOutput, ::testing::ValuesIn (equalOutputCases()),
                          [] (const ::testing::TestParamInfo<EqualOutputCase>& info) { return info.param.name(); });

TEST_F (KestraneAAXAudio, ProcessProcedureRunsOnTheHostsAudioThread)
{
    auto runner = makeRunner (2, 48000.0f);
    ASSERT_NE (runner, nullptr);

    std::thread::id seen;
    runner->beforeProcessCall = [&seen] { seen = std::this_thread::get_id(); };
    runner->process (256);

    EXPECT_EQ (seen, runner->audioThreadID());
    EXPECT_NE (seen, std::this_thread::get_id());
    EXPECT_TRUE (runner->close());
}

//==============================================================================
// Parameter changes from the host, made between blocks.

namespace
{
    struct HostChangeCase
    {
        const char* id;
        const char* text;
    };

    void PrintTo (const HostChangeCase& c, std::ostream* os)   { *os << c.id << "=" << c.text; }

    class HostParameterChange : public KestraneAAXAudio, public ::testing::WithParamInterface<HostChangeCase> {};
}

TEST_P (HostParameterChange, ChangesTheAudioFromThatBlockOnAsOnTheDirectProcessor)
{
    const auto& c = GetParam();
    constexpr float rate = 48000.0f;
    constexpr int blockSize = 256, numBlocks = 280, changeBlock = 120;

    auto runner = makeRunner (2, rate);
    ASSERT_NE (runner, nullptr);

    std::vector<HostBlock> unchanged ((size_t) numBlocks);
    DirectProcessor withoutChange (2, rate, blockSize);
    settle (unchanged, withoutChange, allStages);

    DirectProcessor direct (2, rate, blockSize);
    auto blocks = unchanged;
    const auto value = direct.normalizedValueOf (c.id, c.text);
    blocks[changeBlock].changes.push_back ({ c.id, value });

    int32_t changesBefore = 0;
    runner->effect().GetNumberOfChanges (&changesBefore);

    const auto input = makeSignal (2, rate, totalLength (blocks));
    const auto fromModule = renderThroughHost (*runner, input, blocks);
    const auto fromProcessor = direct.render (input, blocks);
    const auto withoutTheChange = withoutChange.render (input, unchanged);

    EXPECT_TRUE (sampleForSampleEqual (fromModule, fromProcessor));

    const auto changeAt = (size_t) (changeBlock * blockSize);
    EXPECT_TRUE (sampleForSampleEqual (fromModule, withoutTheChange, 0, changeAt));
    EXPECT_FALSE (sampleForSampleEqual (fromModule, withoutTheChange, changeAt));

    // The host heard one set request for the change, with its value, and confirmed it.
    int setRequests = 0;

    for (const auto& request : runner->automation().requests())
        if (request.kind == HostAutomation::Kind::setRequest && request.id == c.id && request.value == value)
            ++setRequests;

    EXPECT_EQ (setRequests, 1);

    int32_t changesAfter = 0;
    runner->effect().GetNumberOfChanges (&changesAfter);
    EXPECT_GT (changesAfter, changesBefore);

    double confirmed = -1.0;
    EXPECT_EQ (runner->effect().GetParameterNormalizedValue (c.id, &confirmed), AAX_SUCCESS);
    EXPECT_EQ ((float) confirmed, (float) value);

    EXPECT_TRUE (runner->close());
}

INSTANTIATE_TEST_SUITE_P (FakeAAXHost, HostParameterChange,
                          ::testing::Values (HostChangeCase { "filterMix", "-80" },
                                             HostChangeCase { "stutterTimeBpm", "1/32 T" },
                                             HostChangeCase { "stutterSync", "Off" }),
                          [] (const ::testing::TestParamInfo<HostChangeCase>& info) { return std::string (info.param.id); });

//==============================================================================
// The master bypass.

namespace
{
    struct BypassCase
    {
        const char* name;
        bool throughParameter;   // the host sets "MasterBypassID"
        bool throughPort;        // the host writes the bypass data port itself
    };

    void PrintTo (const BypassCase& c, std::ostream* os)   { *os << c.name; }

    class MasterBypass : public KestraneAAXAudio, public ::testing::WithParamInterface<BypassCase> {};
}

// JUCE 7.0.5's client decides bypass by the int32 in the bypass data port alone: while it is
// not 0 it copies the input to the output and calls processBlockBypassed, which for this
// processor passes the audio through untouched; the processor's processBlock is not called,
// so the slice engine stands still and resumes where it stopped.
TEST_P (MasterBypass, BypassedBlocksPassTheInputAndProcessingResumesWhereItStopped)
{
    const auto& c = GetParam();
    constexpr float rate = 48000.0f;
    constexpr int blockSize = 256, numBlocks = 300, bypassFrom = 100, bypassTo = 180;

    auto runner = makeRunner (2, rate);
    ASSERT_NE (runner, nullptr);

    std::vector<HostBlock> blocks ((size_t) numBlocks);
    DirectProcessor direct (2, rate, blockSize);
    settle (blocks, direct, allStages);
    std::vector<bool> bypassed ((size_t) numBlocks, false);

    for (int b = bypassFrom; b < bypassTo; ++b)
        bypassed[(size_t) b] = true;

    if (c.throughParameter)
    {
        blocks[bypassFrom].changes.push_back ({ "MasterBypassID", 1.0 });
        blocks[bypassTo].changes.push_back ({ "MasterBypassID", 0.0 });
    }

    if (c.throughPort)
    {
        blocks[bypassFrom].bypassPortValue = 1;
        blocks[bypassTo].bypassPortValue = 0;
    }

    // Bypassed through the parameter, the host receives the value as a 4-byte float packet
    // for the bypass port and delivers it there, over what the host wrote itself; the
    // client reads it as a nonzero int32.
    const float on = 1.0f;
    int32_t onBits = 0;
    std::memcpy (&onBits, &on, sizeof (on));
    std::vector<int32_t> portValues;
    std::vector<uint8_t> packetWhileBypassed;

    const auto input = makeSignal (2, rate, totalLength (blocks));
    const auto fromModule = renderThroughHost (*runner, input, blocks, [&] (size_t b)
    {
        portValues.push_back (runner->readDataInPort (bypassPort));

        if (b == (size_t) bypassFrom && runner->latestPackets().count (bypassPort) != 0)
            packetWhileBypassed = runner->latestPackets().at (bypassPort);
    });

    EXPECT_EQ (portValues[bypassFrom - 1], 0);
    EXPECT_EQ (portValues[bypassFrom], c.throughParameter ? onBits : 1);
    EXPECT_EQ (portValues[bypassTo - 1], c.throughParameter ? onBits : 1);
    EXPECT_EQ (portValues[bypassTo], 0);

    if (c.throughParameter)
    {
        std::vector<uint8_t> onBytes (sizeof (on));
        std::memcpy (onBytes.data(), &on, sizeof (on));
        EXPECT_EQ (packetWhileBypassed, onBytes);
    }

    const auto expected = direct.render (input, blocks, bypassed);
    EXPECT_TRUE (sampleForSampleEqual (fromModule, expected));
    EXPECT_TRUE (sampleForSampleEqual (fromModule, input, (size_t) (bypassFrom * blockSize), (size_t) (bypassTo * blockSize)));
    EXPECT_FALSE (sampleForSampleEqual (fromModule, input, (size_t) (bypassTo * blockSize)));

    EXPECT_TRUE (runner->close());
}

INSTANTIATE_TEST_SUITE_P (FakeAAXHost, MasterBypass,
                          ::testing::Values (BypassCase { "MasterBypassParameter", true, false },
                                             BypassCase { "BypassDataPort", false, true },
                                             BypassCase { "ParameterAndDataPort", true, true }),
                          [] (const ::testing::TestParamInfo<BypassCase>& info) { return std::string (info.param.name); });

//==============================================================================
// The editor in the AAX instance.

// JUCE's client turns an editor control's gesture into TouchParameter, SetParameterNormalizedValue
// and ReleaseParameter on its effect (its listener callbacks for gesture begin, value change and
// gesture end). The editor itself lives in the module's own JUCE and has no native window on
// Linux without an X server, so the host makes those three calls through the effect-parameters
// interface that the GUI was given, with the editor open.
TEST_F (KestraneAAXAudio, EditorGestureReachesTheHostAsTouchSetRequestReleaseAndTheAudioFollows)
{
    constexpr float rate = 48000.0f;
    constexpr int blockSize = 256, numBlocks = 240, gestureBlock = 100;

    auto runner = makeRunner (2, rate);
    ASSERT_NE (runner, nullptr);

    FakeViewContainer container;
    runner->openView (container);
    AAX_Point size;
    ASSERT_EQ (runner->gui().GetViewSize (&size), AAX_SUCCESS);
    EXPECT_EQ (size.horz, 800.0f);
    EXPECT_EQ (size.vert, 600.0f);

    void* answer = nullptr;
    ASSERT_EQ (runner->guiHostController().QueryInterface (IID_IAAXEffectParametersV1, &answer), ACF_OK);
    auto* guiEffect = static_cast<AAX_IACFEffectParameters*> (answer);

    std::vector<HostBlock> blocks ((size_t) numBlocks);
    DirectProcessor direct (2, rate, blockSize);
    settle (blocks, direct, allStages);
    const auto value = direct.normalizedValueOf ("filterFreq", "300");
    std::vector<HostAutomation::Request> gesture;
    double valueBeforeConfirmation = -1.0;

    const auto input = makeSignal (2, rate, numBlocks * blockSize);
    const auto fromModule = renderThroughHost (*runner, input, blocks, [&] (size_t b)
    {
        if (b + 1 != (size_t) gestureBlock)
            return;

        runner->automation().takeRequests();
        EXPECT_EQ (guiEffect->TouchParameter ("filterFreq"), AAX_SUCCESS);
        EXPECT_EQ (guiEffect->SetParameterNormalizedValue ("filterFreq", value), AAX_SUCCESS);
        EXPECT_EQ (guiEffect->ReleaseParameter ("filterFreq"), AAX_SUCCESS);
        gesture = runner->automation().takeRequests();

        // JUCE's client gives the processor the value at once, before the host confirms it.
        guiEffect->GetParameterNormalizedValue ("filterFreq", &valueBeforeConfirmation);
    });

    // The gesture's touch and release enclose the set request, which the parameter object
    // brackets with a touch and a release of its own.
    using Kind = HostAutomation::Kind;
    EXPECT_EQ (gesture, (std::vector<HostAutomation::Request> { { Kind::touch, "filterFreq", 0.0 },
                                                                { Kind::touch, "filterFreq", 0.0 },
                                                                { Kind::setRequest, "filterFreq", (double) (float) value },
                                                                { Kind::release, "filterFreq", 0.0 },
                                                                { Kind::release, "filterFreq", 0.0 } }));
    EXPECT_EQ ((float) valueBeforeConfirmation, (float) value);

    // The host confirmed the request before the next block; from there the audio follows.
    blocks[gestureBlock].changes.push_back ({ "filterFreq", value });
    EXPECT_TRUE (sampleForSampleEqual (fromModule, direct.render (input, blocks)));

    guiEffect->Release();
    EXPECT_TRUE (runner->close());
    EXPECT_EQ (container.getRefCount(), 1);
}

//==============================================================================
// Real-time safety of the process procedure.

TEST_F (KestraneAAXAudio, TheWatchSeesAllocationsAndLocksInsideTheModule)
{
    auto runner = makeRunner (2, 48000.0f);
    ASSERT_NE (runner, nullptr);

    {
        realtime::Watch watch;
        uint32_t size = 0;
        EXPECT_EQ (runner->effect().GetChunkSize (0x6A756365 /* 'juce' */, &size), AAX_SUCCESS);
    }

    EXPECT_GT (realtime::allocations.load(), 0);

    {
        realtime::Watch watch;
        EXPECT_EQ (runner->effect().UpdateParameterNormalizedValue ("mix", 0.3, AAX_eUpdateSource_Unspecified), AAX_SUCCESS);
    }

    EXPECT_GT (realtime::locks.load(), 0);
    EXPECT_TRUE (runner->close());
}

namespace
{
    struct RealtimeStep
    {
        const char* what;
        bool playing;
        double bpm;
        int32_t bypassPort;
        std::vector<int> blockSizes;   // repeated over the step
    };
}

// Each call of the process procedure takes exactly one lock, JUCE's callback lock around the
// processor, and after the first call allocates nothing: playing, stopped and bypassed.
TEST_F (KestraneAAXAudio, ProcessProcedureAllocatesNothingAndTakesOnlyTheCallbackLock)
{
    const std::vector<RealtimeStep> steps {
        { "playing", true, 120.0, 0, { 256 } },
        { "stopped", false, 120.0, 0, { 256 } },
        { "bypassed", true, 120.0, 1, { 256 } },
        { "playing again, tempo change", true, 90.0, 0, { 256 } },
        { "playing, block sizes changing", true, 90.0, 0, { 1024, 32, 512, 64 } },
        { "bypassed while stopped", false, 90.0, 1, { 128 } },
    };

    auto runner = makeRunner (2, 48000.0f);
    ASSERT_NE (runner, nullptr);

    for (const auto& [id, text] : allStages)
    {
        double value = 0.0;
        ASSERT_EQ (runner->effect().GetParameterValueFromString (id.c_str(), &value, AAX_CString (text.toRawUTF8())), AAX_SUCCESS);
        ASSERT_EQ (runner->setParameter (id.c_str(), value), AAX_SUCCESS);
    }

    for (int c = 0; c < runner->numInputChannels(); ++c)
        for (int i = 0; i < AAXEffectRunner::maxBlockSize; ++i)
            runner->input (c)[i] = 0.5f * std::sin (0.01f * (float) (i + 100 * c));

    runner->beforeProcessCall = [] { realtime::startWatching(); };
    runner->afterProcessCall = [] { realtime::stopWatching(); };

    // On its first call JUCE's client grows its list of channel pointers to the channel
    // count, once per instance, with realloc.
    realtime::allocations = 0;
    realtime::locks = 0;
    runner->process (256);
    EXPECT_EQ (realtime::allocations.load(), realtime::countsCAllocations() ? 1 : 0);
    EXPECT_EQ (realtime::locks.load(), 1);

    for (const auto& step : steps)
    {
        runner->transport().setPlaying (step.playing);
        runner->transport().setTempo (step.bpm);
        runner->writeDataInPort (bypassPort, step.bypassPort);
        realtime::allocations = 0;
        realtime::locks = 0;
        int calls = 0;

        for (int round = 0; round < 40; ++round)
        {
            for (const auto size : step.blockSizes)
            {
                runner->process (size);
                ++calls;
            }
        }

        EXPECT_EQ (realtime::allocations.load(), 0) << step.what;
        EXPECT_EQ (realtime::locks.load(), calls) << step.what;
    }

    EXPECT_TRUE (runner->close());
}

//==============================================================================
// Teardown.

TEST_F (KestraneAAXAudio, TeardownReleasesInstanceGuiAndEveryHostReference)
{
    auto runner = makeRunner (2, 96000.0f);
    ASSERT_NE (runner, nullptr);

    FakeViewContainer container;
    runner->openView (container);

    for (int block = 0; block < 20; ++block)
        runner->process (512);

    EXPECT_EQ (kestraneModule().canUnloadNow (nullptr), 2);   // the effect and its GUI
    EXPECT_GT (container.getRefCount(), 1);

    EXPECT_TRUE (runner->close());
    EXPECT_EQ (kestraneModule().canUnloadNow (nullptr), 0);
    EXPECT_TRUE (runner->allReferencesReturned()) << runner->referenceReport();
    EXPECT_EQ (container.getRefCount(), 1);
}
