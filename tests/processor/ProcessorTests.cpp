/*
 * Tests for OVKestraneAudioProcessor: which bus layouts it accepts, its fixed identity answers,
 * its output against exact formulas and a reference engine, how parameter values reach the engine,
 * and how saved-state blobs are written and read. The helpers in the anonymous namespace build
 * what the tests share. inputAt gives a fixed test signal, render feeds it through processBlock
 * block by block, and blob builds the state layout of a four-byte magic, a four-byte length, the
 * text and a zero byte. changesNothingThenValidStateRestores checks that a refused blob leaves
 * every parameter as it was and that a valid state still restores afterwards. The death tests run
 * their blobs in child processes.
 */
#include <gtest/gtest.h>

#include "AudioMath.h"
#include "ChildProcess.h"
#include "HostileParameterTexts.h"
#include "HostileStateTexts.h"
#include "LongStateTexts.h"
#include "OVKestraneAudioProcessor.h"
#include "OutputChecks.h"
#include "ParameterIds.h"
#include "ReferenceSliceEngine.h"
#include "SavedStateText.h"
#include "TestPlayHead.h"

#include <cstring>
#include <limits>
#include <random>
#include <unistd.h>

namespace
{
    using Layout = juce::AudioProcessor::BusesLayout;
    using Set = juce::AudioChannelSet;

    // Deterministic input: a sine offset by 0.7 radians per channel, scaled by a slow cosine and
    // by 0.8, so it stays within ±0.8. Both render and the reference path call it with the
    // absolute frame index, so the input is the same whatever the block size. For example, channel
    // 0 at frame 0 gives 0.
    float inputAt (int channel, int frame)
    {
        return 0.8f * std::sin (0.013f * (float) frame + 0.7f * (float) channel) * std::cos (0.0007f * (float) frame);
    }

    // Takes a value in the parameter's own units, converts it to the normalised 0..1 range through
    // the parameter's range, and sets it with host notification. That is the path the engine-copy
    // test shows reaching the engine.
    void setValue (OVKestraneAudioProcessor& processor, const juce::String& id, float value)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Raw values in the order of allParameterIds. The tests compare entry i with engine parameter
    // i, so this order is also the engine's index order. Comparing two of these vectors checks
    // every parameter at once.
    std::vector<float> allValues (OVKestraneAudioProcessor& processor)
    {
        std::vector<float> values;

        for (const auto& id : allParameterIds())
            values.push_back (processor.parameters.getRawParameterValue (id)->load());

        return values;
    }

    // Renders frames of inputAt in blocks of at most block frames, processing each block in place
    // and copying it into out. For example, 30000 frames in blocks of 256 gives 117 full blocks
    // and a final block of 48. The MIDI buffer stays empty throughout.
    juce::AudioBuffer<float> render (OVKestraneAudioProcessor& processor, int frames, int block, int channels = 2)
    {
        juce::AudioBuffer<float> out (channels, frames);
        juce::MidiBuffer midi;

        for (int start = 0; start < frames; start += block)
        {
            // Shortens the last block when frames is not a multiple of block.
            const auto n = std::min (block, frames - start);
            // A fresh buffer of exactly n frames per block, so processBlock sees the true block
            // size, as a host would send it.
            juce::AudioBuffer<float> io (channels, n);

            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    io.setSample (c, i, inputAt (c, start + i));

            processor.processBlock (io, midi);

            for (int c = 0; c < channels; ++c)
                out.copyFrom (c, start, io, c, 0, n);
        }

        return out;
    }

    juce::MemoryBlock stateOf (OVKestraneAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // Lays out a state blob as the magic, then the length field, then the text bytes and one zero
    // byte. The length is passed separately from the text so tests can make the two disagree. The
    // integers are copied as raw host bytes, while the layout test reads them as little-endian.
    // The blob is 8 + text.size() + 1 bytes long, so a length equal to the text size is the blob
    // size minus 9.
    juce::MemoryBlock blob (juce::uint32 magic, juce::int32 length, const std::string& text)
    {
        juce::MemoryBlock block;
        block.append (&magic, 4);
        block.append (&length, 4);
        block.append (text.data(), text.size());
        block.append ("", 1);
        return block;
    }

    // The known-good state: it sets only mix, to 33. That differs both from the 77 that tests set
    // beforehand and from the default mix of 100, so a restore is visible.
    const std::string validXml = R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="mix" value="33.0"/></PARAMETERS>)";
    // The value the first four bytes must hold. The tests add one to it to make a wrong magic.
    constexpr juce::uint32 magic = 0x21324356;

    // A blob whose length field is exactly the text's byte count.
    juce::MemoryBlock blobOf (const std::string& text)
    {
        return blob (magic, (juce::int32) text.size(), text);
    }

    // Sets the blob on a processor whose mix is 77, then a valid state: the blob must change
    // no parameter, and the valid state must still restore the mix of 33 after it.
    ::testing::AssertionResult changesNothingThenValidStateRestores (const juce::MemoryBlock& data)
    {
        OVKestraneAudioProcessor processor;
        setValue (processor, mixId, 77.0f);
        // Records every parameter, not just mix, so a blob that changes any value is caught.
        const auto before = allValues (processor);

        processor.setStateInformation (data.getData(), (int) data.getSize());

        if (allValues (processor) != before)
            return ::testing::AssertionFailure() << "the blob changed a parameter";

        // The second half shows that a refused blob left nothing behind that blocks later
        // restores.
        const auto valid = blobOf (validXml);
        processor.setStateInformation (valid.getData(), (int) valid.getSize());
        const auto mix = processor.parameters.getRawParameterValue (mixId)->load();

        if (mix != 33.0f)
            return ::testing::AssertionFailure() << "a valid state set afterwards restored a mix of " << mix;

        return ::testing::AssertionSuccess();
    }

    // Every stage of the wet path in use, so that a broken value of any parameter is heard.
    void useAllStages (OVKestraneAudioProcessor& processor)
    {
        const std::pair<juce::String, float> settings[] { { filterMixId, 60.0f }, { fadeMixId, -50.0f },
                                                          { stereoMixId, 70.0f }, { stereoWidthId, 80.0f } };
        // A fresh processor starts each stage at its default, so these four values turn the wet
        // stages on.
        for (const auto& [id, value] : settings)
            setValue (processor, id, value);
    }

    using kestrane::test::finiteAndAudible;
}

// Input and output must carry the same channel set, and only mono or stereo are accepted. A mixed
// pair, a multichannel set, a disabled input or a missing output bus is rejected.
TEST (Processor, AcceptsOnlyEqualMonoOrStereoBuses)
{
    OVKestraneAudioProcessor processor;
    struct Case { Set in, out; bool accepted; };

    const Case cases[] { { Set::mono(), Set::mono(), true }, { Set::stereo(), Set::stereo(), true },
                         { Set::mono(), Set::stereo(), false }, { Set::stereo(), Set::mono(), false },
                         { Set::quadraphonic(), Set::quadraphonic(), false }, { Set::disabled(), Set::stereo(), false },
                         { Set::create5point1(), Set::stereo(), false } };

    for (const auto& c : cases)
    {
        Layout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }

    // A layout with an input bus but no output bus at all.
    Layout noOutput;
    noOutput.inputBuses.add (Set::stereo());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (noOutput));
}

// One unnamed program answers for any index, even one past the single program. There is no tail
// and no MIDI in either direction.
TEST (Processor, IdentityAnswers)
{
    OVKestraneAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Kestrane");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getProgramName (7), "");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
}

// Stopped or without a play head, at the default settings, each sample x comes out
// as softClip (0.70795 * softClip (x)).
TEST (Processor, StoppedTransportAppliesOnlyTheInputAndOutputStages)
{
    // The three cases are no play head, a play head that gives no position, and a stopped play
    // head that gives a position.
    struct Case { bool hasPlayHead, hasPosition; };

    for (const auto& c : { Case { false, false }, Case { true, false }, Case { true, true } })
    {
        OVKestraneAudioProcessor processor;
        TestPlayHead head;
        head.playing = false;
        head.hasPosition = c.hasPosition;

        if (c.hasPlayHead)
            processor.setPlayHead (&head);

        processor.prepareToPlay (44100.0, 8);

        juce::AudioBuffer<float> io (2, 8);
        // The inputs cover full scale, overload at 2.0, tiny values, zero and both signs. The
        // right channel gets their negatives, so any asymmetry shows.
        const float inputs[] { 1.0f, -1.0f, 0.001f, -0.25f, 0.5f, 2.0f, 0.0f, -0.001f };

        for (int i = 0; i < 8; ++i)
        {
            io.setSample (0, i, inputs[i]);
            io.setSample (1, i, -inputs[i]);
        }

        juce::MidiBuffer midi;
        processor.processBlock (io, midi);

        // 10^-0.15 is the fixed output trim of about -3 dB. The checks use exact equality, so the
        // processor must round the same way as this expression.
        const auto trim = std::pow (10.0f, -0.15f);

        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ (io.getSample (0, i), softClip (trim * softClip (inputs[i])));
            EXPECT_EQ (io.getSample (1, i), softClip (trim * softClip (-inputs[i])));
        }

        EXPECT_NEAR (io.getSample (0, 0), 0.8845f, 5.0e-5f);
        // For tiny inputs the output is about s·s·0.70795·x, where s is softClip's slope at zero.
        // The expected ratio of 1.593 implies s = 1.5, since 1.5² × 0.70795 ≈ 1.593.
        EXPECT_NEAR (io.getSample (0, 2) / 0.001f, 1.593f, 5.0e-4f);
    }
}

// The play head gives a position but no tempo. The output must match bit for bit a run where the
// tempo is 120 bpm, so 120 is the fallback tempo. The run lasts 30000 frames, 0.625 s at 48 kHz.
TEST (Processor, PositionWithoutTempoRunsAt120)
{
    auto run = [] (bool hasTempo)
    {
        OVKestraneAudioProcessor processor;
        TestPlayHead head;
        head.hasTempo = hasTempo;
        head.bpm = 120.0;
        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, 256);
        return render (processor, 30000, 256);
    };

    const auto withTempo = run (true), withoutTempo = run (false);

    // memcmp compares the raw float bits, so even a difference in the last bit or in the sign of a
    // zero fails.
    for (int c = 0; c < 2; ++c)
        ASSERT_EQ (std::memcmp (withTempo.getReadPointer (c), withoutTempo.getReadPointer (c), sizeof (float) * 30000), 0);
}

TEST (Processor, MixZeroWhilePlayingIsTheDrySignalThroughTheOutputStage)
{
    OVKestraneAudioProcessor processor;
    TestPlayHead head;
    processor.setPlayHead (&head);
    processor.prepareToPlay (44100.0, 512);
    // With mix at 0 the wet path must contribute nothing, even though filterMix is set to 80.
    setValue (processor, mixId, 0.0f);
    setValue (processor, outputId, -6.5f);
    setValue (processor, filterMixId, 80.0f);

    const auto out = render (processor, 20000, 512);
    const auto trim = std::pow (10.0f, -0.15f);
    // The output gain is read back from the parameter rather than taken as -6.5, since the range
    // may change the stored value. At -6.5 dB the gain is about 0.473.
    const auto outputGain = decibelsToGain (processor.parameters.getRawParameterValue (outputId)->load());

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ (out.getSample (c, i), softClip (outputGain * softClip (inputAt (c, i)) * trim));
}

// The whole signal path against the plain reference: input stage, engine, mix, output stage.
TEST (Processor, PlayingMatchesTheReferenceSignalPath)
{
    OVKestraneAudioProcessor processor;
    TestPlayHead head;
    head.bpm = 133.0;
    processor.setPlayHead (&head);
    // Blocks of 480 frames are 10 ms at 48 kHz. The 96000 frames below are two seconds, or 200
    // blocks.
    processor.prepareToPlay (48000.0, 480);

    const std::pair<juce::String, float> settings[] { { inputId, 7.5f }, { mixId, 65.0f }, { outputId, -4.0f },
                                                      { stutterTimeBpmId, 8.0f }, { refreshTimeBpmId, 14.0f },
                                                      { filterMixId, 45.0f }, { fadeMixId, -60.0f }, { stereoMixId, 35.0f } };
    for (const auto& [id, value] : settings)
        setValue (processor, id, value);

    const int frames = 96000;
    const auto out = render (processor, frames, 480);

    ReferenceSliceEngine reference;
    reference.prepare (48000.0, 480, 2);

    // The reference gets the processor's stored values, not the requested ones, so any snapping by
    // a parameter's range applies to both sides.
    for (int i = 0; i < allParameterIds().size(); ++i)
        reference.params[(size_t) i] = processor.parameters.getRawParameterValue (allParameterIds()[i])->load();

    // Indices 6, 7 and 8 are used as input gain in dB, mix in percent and output gain in dB. With
    // the settings above, the input gain is 10^0.375 ≈ 2.371, m is 0.65 and the output gain is
    // 10^-0.2 ≈ 0.631.
    const auto inputGain = std::pow (10.0f, reference.params[6] * 0.05f);
    const auto outputGain = std::pow (10.0f, reference.params[8] * 0.05f);
    const auto m = reference.params[7] / 100.0f;
    const auto trim = std::pow (10.0f, -0.15f);

    // The dry signal is the input stage alone: soft clip after the input gain.
    ReferenceSliceEngine::Channels dry (2, std::vector<float> (frames));

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            dry[(size_t) c][(size_t) i] = ReferenceSliceEngine::softClip (inputGain * inputAt (c, i));

    // The wet signal starts as a copy of dry and is run through the reference engine in place.
    auto wet = dry;

    // The reference runs in the same 480-frame blocks as render, with 133 bpm and playing set to
    // true, so its slice timing matches the processor's.
    for (int start = 0; start < frames; start += 480)
    {
        ReferenceSliceEngine::Channels block (2);

        for (int c = 0; c < 2; ++c)
            block[(size_t) c].assign (wet[(size_t) c].begin() + start, wet[(size_t) c].begin() + start + 480);

        reference.process (block, 133.0f, true);

        for (int c = 0; c < 2; ++c)
            std::copy (block[(size_t) c].begin(), block[(size_t) c].end(), wet[(size_t) c].begin() + start);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
        {
            // Dry and wet are blended by m, then scaled by the output gain and the trim, then
            // soft-clipped once more.
            const auto y = outputGain * ((1.0f - m) * dry[(size_t) c][(size_t) i] + m * wet[(size_t) c][(size_t) i]) * trim;
            ASSERT_EQ (out.getSample (c, i), ReferenceSliceEngine::softClip (y)) << "channel " << c << " frame " << i;
        }
}

// A processor prepared for 256-frame blocks but given 4410-frame blocks must produce output
// identical to one prepared for 4410. That means the announced size must not limit what a block
// can hold. The run is 44100 frames, or ten blocks.
TEST (Processor, BlockLargerThanAnnouncedGivesTheSameOutput)
{
    auto run = [] (int announced, int block)
    {
        OVKestraneAudioProcessor processor;
        TestPlayHead head;
        processor.setPlayHead (&head);
        processor.prepareToPlay (44100.0, announced);
        setValue (processor, filterMixId, -50.0f);
        setValue (processor, stereoMixId, 60.0f);
        return render (processor, 44100, block);
    };

    const auto announcedBlocks = run (4410, 4410), oversizedBlocks = run (256, 4410);

    for (int c = 0; c < 2; ++c)
        ASSERT_EQ (std::memcmp (announcedBlocks.getReadPointer (c), oversizedBlocks.getReadPointer (c), sizeof (float) * 44100), 0);
}

TEST (Processor, AnyParameterChangeCopiesAllFifteenIntoTheEngine)
{
    OVKestraneAudioProcessor processor;
    processor.prepareToPlay (44100.0, 64);

    // Writes a sentinel into every engine slot, so any slot that a single change fails to rewrite
    // keeps -1234 and fails the comparison.
    for (int i = 0; i < SliceEngine::numParameters; ++i)
        processor.engine.setParameter (i, -1234.0f);

    // Only fadeVol changes, yet every engine slot must afterwards equal its parameter's value.
    setValue (processor, fadeVolId, -20.0f);

    const auto values = allValues (processor);

    for (int i = 0; i < SliceEngine::numParameters; ++i)
        EXPECT_EQ (processor.engine.getParameter (i), values[(size_t) i]) << allParameterIds()[i];

    EXPECT_EQ (processor.engine.getParameter (SliceEngine::fadeVolIndex), -20.0f);
    EXPECT_EQ (processor.engine.getParameter (SliceEngine::stereoWidthIndex), 100.0f) << "prepare copies the parameter, not the engine default";
}

TEST (Processor, HostileTextsLeaveTheOutputFiniteAndAudible)
{
    // Every numeric parameter is paired with every hostile text. Each pair gets a fresh, prepared
    // processor with all stages in use, so no earlier bad value can carry over.
    for (const auto* id : numericParameterIds)
    {
        for (const auto& hostile : hostileParameterTexts)
        {
            OVKestraneAudioProcessor processor;
            TestPlayHead head;
            processor.setPlayHead (&head);
            processor.prepareToPlay (44100.0, 256);
            useAllStages (processor);

            auto* p = processor.parameters.getParameter (id);
            // The text goes through the parameter's own text-to-value conversion, as a host's text
            // entry would.
            p->setValueNotifyingHost (p->getValueForText (hostile.text));

            // 22050 frames is half a second at 44.1 kHz.
            EXPECT_TRUE (finiteAndAudible (render (processor, 22050, 256))) << id << " from \"" << hostile.text << '"';
        }
    }
}

// A host hands the normalised value to the parameter directly. The parameter refuses a
// value that is not finite, except that JUCE's range brings an infinity to the nearer end
// before a float parameter sees it.
TEST (Processor, NonFiniteHostValuesNeverReachTheParametersOrTheEngine)
{
    const auto inf = std::numeric_limits<float>::infinity();
    struct Case { float normalised; float expectedNormalised; };
    // A case whose expected value is 0.3 means the value is kept. Both NaN signs are kept, while
    // +inf and -inf go to the top and bottom of the normalised range.
    const Case cases[] { { std::nanf (""), 0.3f }, { -std::nanf (""), 0.3f }, { inf, 1.0f }, { -inf, 0.0f } };

    OVKestraneAudioProcessor processor;
    processor.prepareToPlay (44100.0, 256);

    for (int i = 0; i < SliceEngine::numParameters; ++i)
    {
        const auto& id = allParameterIds()[i];
        auto* p = processor.parameters.getParameter (id);
        const bool isSwitch = dynamic_cast<juce::AudioParameterBool*> (p) != nullptr;

        for (const auto& c : cases)
        {
            // Starts each case from 0.3. before is read back because a stepped parameter may store
            // a value other than 0.3.
            p->setValueNotifyingHost (0.3f);
            const auto before = p->getValue();
            p->setValueNotifyingHost (c.normalised);

            // Switch parameters keep their value for every case. Other parameters keep it for NaN
            // and take the range end for an infinity.
            const auto expected = (isSwitch || c.expectedNormalised == 0.3f) ? before : c.expectedNormalised;
            const auto raw = processor.parameters.getRawParameterValue (id)->load();

            EXPECT_FLOAT_EQ (p->getValue(), expected) << id << " given " << c.normalised;
            // The stored raw value must be the denormalised expected value, and the engine must
            // hold that raw value exactly.
            EXPECT_FLOAT_EQ (raw, p->convertFrom0to1 (expected)) << id << " given " << c.normalised;
            EXPECT_EQ (processor.engine.getParameter (i), raw) << id << " given " << c.normalised;
        }
    }

    // A NaN that reaches the parameter tree by any other path still stops short of the engine.
    auto& raw = *processor.parameters.getRawParameterValue (filterFreqId);
    const auto engineBefore = processor.engine.getParameter (SliceEngine::filterFreqIndex);
    raw = std::nanf ("");
    processor.parameterChanged (filterFreqId, raw);
    EXPECT_EQ (processor.engine.getParameter (SliceEngine::filterFreqIndex), engineBefore);
}

TEST (ProcessorState, BlobLayoutAndRoundTrip)
{
    OVKestraneAudioProcessor source;
    // Gives every parameter a value that differs from its default, including both sync switches
    // turned off, so the round trip proves each one is saved.
    const std::pair<juce::String, float> settings[] { { stutterTimeFreeId, 321.0f }, { stutterTimeBpmId, 4.0f }, { stutterSyncId, 0.0f },
                                                      { refreshTimeFreeId, 777.0f }, { refreshTimeBpmId, 18.0f }, { refreshSyncId, 0.0f },
                                                      { inputId, -3.25f }, { mixId, 12.5f }, { outputId, 6.0f }, { filterFreqId, 2345.0f },
                                                      { filterMixId, -45.5f }, { fadeVolId, -30.0f }, { fadeMixId, 66.0f },
                                                      { stereoWidthId, 12.0f }, { stereoMixId, -99.0f } };
    for (const auto& [id, value] : settings)
        setValue (source, id, value);

    const auto state = stateOf (source);
    const auto* bytes = static_cast<const juce::uint8*> (state.getData());

    // More than 9 bytes means there is text beyond the 8-byte header and the final zero byte.
    ASSERT_GT (state.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), magic);
    // The length field counts only the text: the total minus the 8 header bytes and the 1 zero
    // byte. A text of 100 bytes, for example, makes a 109-byte blob with 100 in the field.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), state.getSize() - 9);
    EXPECT_EQ (bytes[state.getSize() - 1], 0);

    // The text is read from byte 8 up to the zero byte.
    const juce::String text (juce::CharPointer_UTF8 ((const char*) bytes + 8));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>")) << text;
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.contains ("<PARAM id=\"filterFreq\" value=\"2345.0\"/>")) << text;

    OVKestraneAudioProcessor restored;
    // Prepared before the restore, so the engine check below shows that the restore itself reaches
    // the engine.
    restored.prepareToPlay (44100.0, 64);
    restored.setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_EQ (allValues (restored), allValues (source));

    for (int i = 0; i < SliceEngine::numParameters; ++i)
        EXPECT_EQ (restored.engine.getParameter (i), allValues (source)[(size_t) i]) << "the engine follows the restore";
}

TEST (ProcessorState, RejectedBlobsChangeNothing)
{
    struct Case { const char* what; juce::MemoryBlock data; };

    const std::string wrongRoot = R"(<?xml version="1.0" encoding="UTF-8"?> <STATE><PARAM id="mix" value="33.0"/></STATE>)";
    const auto valid = blob (magic, (juce::int32) validXml.size(), validXml);

    // The cases are: no bytes, a header with no text, a wrong magic, a zero or negative length
    // despite a valid text, 12 bytes that are not XML, and a root other than PARAMETERS.
    Case cases[] {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "wrong magic", blob (magic + 1, (juce::int32) validXml.size(), validXml) },
        { "length zero", blob (magic, 0, validXml) },
        { "negative length", blob (magic, -5, validXml) },
        { "not xml", blob (magic, 12, "hello, world") },
        { "other root element", blob (magic, (juce::int32) wrongRoot.size(), wrongRoot) },
    };

    for (auto& c : cases)
    {
        OVKestraneAudioProcessor processor;
        setValue (processor, mixId, 77.0f);
        const auto before = allValues (processor);

        processor.setStateInformation (c.data.getData(), (int) c.data.getSize());
        EXPECT_EQ (allValues (processor), before) << c.what;
    }

    // A null pointer with a nonzero size must not be read. The fresh processor keeps its default
    // mix of 100.
    OVKestraneAudioProcessor processor;
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (processor.parameters.getRawParameterValue (mixId)->load(), 100.0f);
}

TEST (ProcessorState, AcceptedVariants)
{
    struct Case { const char* what; juce::MemoryBlock data; };

    std::string lowerCase = validXml;
    // 10 is the length of "PARAMETERS". find and rfind rename the opening and the closing root
    // tag.
    lowerCase.replace (lowerCase.find ("PARAMETERS"), 10, "parameters");
    lowerCase.replace (lowerCase.rfind ("PARAMETERS"), 10, "parameters");

    // A length field larger than the data is accepted, so the end of the blob also bounds the
    // text.
    Case cases[] {
        { "root tag in another letter case", blob (magic, (juce::int32) lowerCase.size(), lowerCase) },
        { "length field larger than the data", blob (magic, 1 << 30, validXml) },
        { "length field exactly the text", blob (magic, (juce::int32) validXml.size(), validXml) },
        // JUCE's tree applies every entry in turn, so earlier versions ran the last one.
        { "an entry given twice, the last one counting",
          blobOf (R"(<PARAMETERS><PARAM id="mix" value="10"/><PARAM id="mix" value="33.0"/></PARAMETERS>)") },
    };

    for (auto& c : cases)
    {
        OVKestraneAudioProcessor processor;
        processor.setStateInformation (c.data.getData(), (int) c.data.getSize());
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (mixId)->load(), 33.0f) << c.what;

        // Whatever the letter case of the restored root, later saves are unchanged.
        const auto saved = stateOf (processor);
        const juce::String text (juce::CharPointer_UTF8 (static_cast<const char*> (saved.getData()) + 8));
        // Even after a lower-case root is read, the tree keeps the name PARAMETERS, so later saves
        // are written as usual.
        EXPECT_EQ (processor.parameters.state.getType().toString(), "PARAMETERS") << c.what;
        EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS>)")) << c.what << ": " << text;
        EXPECT_TRUE (text.endsWith ("</PARAMETERS>")) << c.what << ": " << text;
    }
}

// Texts that JUCE's parser would accept or survive in a form that is not ours, and texts in
// forms JUCE's own writer or a careful hand produce, which must still be read.
TEST (ProcessorState, XmlShapesOutsideOurOwnChangeNothing)
{
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?> )";
    // Builds levels of empty nesting. For example, nested (3) is "<x><x><x></x></x></x>".
    const auto nested = [] (int levels)
    {
        std::string open, close;

        for (int i = 0; i < levels; ++i)
        {
            open += "<x>";
            close += "</x>";
        }

        return open + close;
    };

    // Two levels are the tree itself, the rest is nested inside one PARAM element.
    const auto atDepth = [&] (int depth)
    {
        return head + R"(<PARAMETERS><PARAM id="mix" value="33.0">)" + nested (depth - 2) + "</PARAM></PARAMETERS>";
    };

    // The state's own four names and then new ones, as attributes of the root or as
    // elements, up to the given number of distinct names; names used twice count once.
    const auto withNames = [&] (int numNames, bool asAttributes)
    {
        // The four names already present are PARAMETERS, PARAM, id and value. The loop adds one
        // new name for each i from 4 up to numNames - 1, so the text holds numNames distinct
        // names. Mix is given twice, first as 1 and then as 33, so an accepted text restores 33.
        std::string root = "<PARAMETERS", elements = R"(<PARAM id="mix" value="1"/><PARAM id="mix" value="33.0"/>)";

        for (int i = 4; i < numNames; ++i)
        {
            if (asAttributes)
                root += " a" + std::to_string (i) + "=''";
            else
                elements += "<e" + std::to_string (i) + " id=''/>";
        }

        return head + root + ">" + elements + "</PARAMETERS>";
    };

    // Each text must leave every parameter untouched. Each covers a cut, a limit exceeded by one,
    // a construct the state does not allow, or a duplicated attribute.
    const std::pair<const char*, std::string> refused[] {
        { "cut inside the root's start tag", head + "<PARAMETERS" },
        { "cut inside the root's attributes", head + R"(<PARAMETERS a="1")" },
        { "cut inside the root's end tag", head + R"(<PARAMETERS><PARAM id="mix" value="33.0"/></PARAMETERS)" },
        { "no root at all", head },
        { "one level deeper than allowed", atDepth (SavedStateText::maxElementDepth + 1) },
        { "document type declaration", head + R"(<!DOCTYPE PARAMETERS [<!ENTITY v "33.0">]><PARAMETERS><PARAM id="mix" value="&v;"/></PARAMETERS>)" },
        { "unknown entity holding elements", head + R"(<PARAMETERS>&<PARAM id="mix" value="33.0"/>;</PARAMETERS>)" },
        { "numeric reference swallowing a tag", head + R"(<PARAMETERS><PARAM id="mix" value="33.0"/>&#x</PARAMETERS>)" },
        { "unquoted attribute value", head + R"(<PARAMETERS><PARAM id=mix value="33.0"/></PARAMETERS>)" },
        { "text before the root", head + R"(x<PARAMETERS><PARAM id="mix" value="33.0"/></PARAMETERS>)" },
        { "unterminated comment", head + R"(<PARAMETERS><PARAM id="mix" value="33.0"/><!-- </PARAMETERS>)" },
        { "comment that only looks closed, hiding deep nesting",
          head + "<PARAMETERS><!--></PARAMETERS>-->" + atDepth (SavedStateText::maxElementDepth + 1).substr (head.size() + 12) },
        { "instruction that only looks closed, hiding deep nesting",
          head + "<PARAMETERS><?></PARAMETERS>?>" + atDepth (SavedStateText::maxElementDepth + 1).substr (head.size() + 12) },
        { "instruction inside the root", head + R"(<PARAMETERS><?kestrane x?><PARAM id="mix" value="33.0"/></PARAMETERS>)" },
        { "value given twice", head + R"(<PARAMETERS><PARAM id="mix" value="33.0" value="100"/></PARAMETERS>)" },
        { "id given twice", head + R"(<PARAMETERS><PARAM id="mix" id="input" value="33.0"/></PARAMETERS>)" },
        { "root attribute given twice", head + R"(<PARAMETERS a="1" b="2" a="3"><PARAM id="mix" value="33.0"/></PARAMETERS>)" },
        { "one more attribute name than allowed", withNames (SavedStateText::maxDistinctNames + 1, true) },
        { "one more element name than allowed", withNames (SavedStateText::maxDistinctNames + 1, false) },
    };

    for (const auto& [what, text] : refused)
    {
        // Starts from a mix of 77 so that a text accepted by mistake would show as a changed
        // value.
        OVKestraneAudioProcessor processor;
        setValue (processor, mixId, 77.0f);
        const auto before = allValues (processor);
        const auto data = blobOf (text);

        processor.setStateInformation (data.getData(), (int) data.getSize());
        EXPECT_EQ (allValues (processor), before) << what;
    }

    // Each text must restore mix to 33. They cover the depth limit exactly reached, comments and
    // instructions outside the root, line-end styles, text and non-ASCII content, references,
    // CDATA, no declaration, and exactly the allowed number of names.
    const std::pair<const char*, std::string> accepted[] {
        { "exactly as deep as allowed", atDepth (SavedStateText::maxElementDepth) },
        { "comments, instructions and white space",
          head + "<!-- saved --> <?kestrane x?> <PARAMETERS>\n  <!-- <PARAM id=\"mix\" value=\"1\"/> -->\n"
                 "  <PARAM id = 'mix'   value='33.0' />\n</PARAMETERS> trailing text is not read" },
        { "CRLF line ends", head + "\r\n<PARAMETERS>\r\n  <PARAM id=\"mix\" value=\"33.0\"/>\r\n</PARAMETERS>\r\n" },
        { "text in an element, and non-ASCII text",
          head + "<PARAMETERS>\xC3\xA9t\xC3\xA9 <!-- \xE2\x82\xAC --><PARAM id=\"mix\" value=\"33.0\" note=\"\xF0\x9F\x8E\x9B\"/></PARAMETERS>" },
        { "references in values", head + R"(<PARAMETERS><PARAM id="m&#105;x" value="&#x33;3.0" note="&lt;&AMP;&gt;&quot;&apos;"/></PARAMETERS>)" },
        { "character data", head + R"(<PARAMETERS><![CDATA[<PARAM id="mix" value="1"/>]]><PARAM id="mix" value="33.0"/></PARAMETERS>)" },
        { "no declaration", R"(<PARAMETERS><PARAM id="mix" value="33.0"></PARAM></PARAMETERS>)" },
        { "as many attribute names as allowed", withNames (SavedStateText::maxDistinctNames, true) },
        { "as many element names as allowed", withNames (SavedStateText::maxDistinctNames, false) },
    };

    for (const auto& [what, text] : accepted)
    {
        OVKestraneAudioProcessor processor;
        const auto data = blobOf (text);

        processor.setStateInformation (data.getData(), (int) data.getSize());
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (mixId)->load(), 33.0f) << what;
    }
}

// JUCE's parser recurses once per level of nesting and once per expansion of an entity
// that names itself: on any stack these blobs crash the host if they reach it. Each runs
// in a child process so that a regression fails the test instead of ending the runner.
TEST (ProcessorStateDeathTest, BlobsThatWouldOverflowTheParserChangeNothing)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");   // see ChildProcess.h

    // 200000 opening PARAM tags followed by as many closing tags, far beyond maxElementDepth.
    std::string deep = R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS>)";

    for (int i = 0; i < 200000; ++i)
        deep += "<PARAM>";

    for (int i = 0; i < 200000; ++i)
        deep += "</PARAM>";

    deep += "</PARAMETERS>";

    const std::pair<const char*, std::string> cases[] {
        { "nested 200000 levels deep", deep },
        { "entity that expands itself",
          R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "&xa;">]><PARAMETERS><PARAM id="mix" value="&a;"/></PARAMETERS>)" },
    };

    for (const auto& [what, text] : cases)
    {
        OVKestraneAudioProcessor processor;
        setValue (processor, mixId, 77.0f);
        const auto before = allValues (processor);
        const auto data = blobOf (text);

        // Runs in the child process. The child exits with code 0 only if every parameter is
        // unchanged, so a crash or exit code 1 fails the test. _exit skips atexit handlers and
        // stream flushing in the child.
        EXPECT_EXIT ({
            processor.setStateInformation (data.getData(), (int) data.getSize());
            _exit (allValues (processor) == before ? 0 : 1);
        }, ::testing::ExitedWithCode (0), "") << what;
    }
}

// JUCE's parser never returns from these blobs. Each runs in a child process with a time
// limit, so that a regression fails the test by time-out instead of hanging the runner.
TEST (ProcessorStateDeathTest, BlobsThatWouldHangTheParserChangeNothing)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // Each text is one that the parser would never return from. Each runs in its own child
    // process.
    for (const auto& [what, text] : hangingStateTexts)
    {
        const auto data = blobOf (text);

        EXPECT_EXIT ({
            ChildProcess::timeOutAfter (10);
            ChildProcess::exitWith (changesNothingThenValidStateRestores (data));
        }, ::testing::ExitedWithCode (0), "") << what;
    }
}

TEST (ProcessorState, TextsThatAreNotUtf8ChangeNothing)
{
    // Each text that is not valid UTF-8 must be refused, and a valid state must still restore
    // after it.
    for (const auto& [what, text] : invalidUtf8StateTexts)
        EXPECT_TRUE (changesNothingThenValidStateRestores (blobOf (text))) << what;

    // The length field and the end of the blob bound the text as they do for JUCE: a
    // valid text followed by bytes that are not UTF-8 still restores.
    const auto withJunk = [] (juce::MemoryBlock data)
    {
        data.append ("\xFF\xC0", 2);
        return data;
    };

    const auto valid = blobOf (validXml);
    const juce::MemoryBlock accepted[] {
        // With the zero byte dropped, the junk lies just past the length field's end, so the
        // length alone bounds the text.
        withJunk (juce::MemoryBlock (valid.getData(), valid.getSize() - 1)),   // past the length
        withJunk (blob (magic, (juce::int32) validXml.size() + 3, validXml)), // past a zero byte within the length
    };

    for (const auto& data : accepted)
    {
        OVKestraneAudioProcessor processor;
        processor.setStateInformation (data.getData(), (int) data.getSize());
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (mixId)->load(), 33.0f);
    }
}

TEST (ProcessorState, AValueGivenTwiceUnderTwoNamesChangesNothing)
{
    for (const auto& [what, text] : valueGivenTwiceStateTexts)
        EXPECT_TRUE (changesNothingThenValidStateRestores (blobOf (text))) << what;

    // What the user sets after such a state is what the next save keeps.
    OVKestraneAudioProcessor processor;
    // The same mix is given under two attribute names, so the state is refused. Setting mix to 30
    // afterwards must be what the next save keeps.
    const auto hostile = blobOf (R"(<PARAMETERS><PARAM id="mix" base64:value="3.3kmd" value="50"/></PARAMETERS>)");
    processor.setStateInformation (hostile.getData(), (int) hostile.getSize());
    setValue (processor, mixId, 30.0f);

    const auto saved = stateOf (processor);
    OVKestraneAudioProcessor reloaded;
    reloaded.setStateInformation (saved.getData(), (int) saved.getSize());
    // The reload shows that nothing from the refused text slipped into the saved state.
    EXPECT_FLOAT_EQ (reloaded.parameters.getRawParameterValue (mixId)->load(), 30.0f);
}

// Each shape that makes JUCE's parser slow as the text grows, filling the longest text a
// state may have: read at that length (unless its names are too many), refused one byte
// beyond it.
TEST (ProcessorState, TextsUpToTheLengthCapAreReadAndLongerOnesChangeNothing)
{
    const auto cap = (size_t) SavedStateText::maxTextBytes;

    for (const auto& shape : longStateTexts())
    {
        // Each shape is filled to exactly maxTextBytes, and the assertion checks that the fill hit
        // that size.
        const auto longest = shape.filledTo (cap);
        ASSERT_EQ (longest.size(), cap) << shape.what;
        const auto data = blobOf (longest);

        // Shapes whose names exceed the limit at this length must be refused even though the
        // length itself is allowed.
        if (! shape.readAtLengthCap)
        {
            EXPECT_TRUE (changesNothingThenValidStateRestores (data)) << shape.what;
            continue;
        }

        OVKestraneAudioProcessor processor;
        setValue (processor, mixId, 77.0f);
        processor.setStateInformation (data.getData(), (int) data.getSize());
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (mixId)->load(), 33.0f) << shape.what;

        // What the processor saves after it restores as well.
        const auto saved = stateOf (processor);
        OVKestraneAudioProcessor reloaded;
        reloaded.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (allValues (reloaded), allValues (processor)) << shape.what;

        // The same shape one byte past the cap must be refused.
        EXPECT_TRUE (changesNothingThenValidStateRestores (blobOf (shape.filledTo (cap + 1)))) << shape.what;
    }
}

TEST (ProcessorState, NonFiniteValuesKeepTheCurrentValue)
{
    // An exponent too long for JUCE's number reader makes an infinity (kept value) or a zero.
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="mix" value="nan"/>)"
                             R"(<PARAM id="input" value="inf"/><PARAM id="fadeVol" value="-20.0"/>)"
                             R"(<PARAM id="output" value="1e99999999999"/><PARAM id="filterMix" value="-5e-000099999999999"/>)"
                             R"(</PARAMETERS>)";
    const auto data = blob (magic, (juce::int32) text.size(), text);

    OVKestraneAudioProcessor processor;
    // Sets known, non-default values so that a kept value can be told apart from a default or a
    // parsed one.
    setValue (processor, mixId, 40.0f);
    setValue (processor, inputId, 3.0f);
    setValue (processor, outputId, -4.0f);
    setValue (processor, filterMixId, 50.0f);
    processor.setStateInformation (data.getData(), (int) data.getSize());

    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (mixId)->load(), 40.0f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (inputId)->load(), 3.0f);
    // fadeVol, given a normal value in the same text, is applied. A bad entry therefore does not
    // refuse the whole state.
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (fadeVolId)->load(), -20.0f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (outputId)->load(), -4.0f);
    // The tiny negative exponent reads as zero, which is finite, so filterMix takes 0.
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (filterMixId)->load(), 0.0f);

    // Whatever the text held, no engine parameter may become NaN or infinite.
    for (int i = 0; i < SliceEngine::numParameters; ++i)
        EXPECT_TRUE (std::isfinite (processor.engine.getParameter (i)));
}

TEST (ProcessorState, TruncatedAndRandomBlobsNeitherCrashNorChangeAnything)
{
    OVKestraneAudioProcessor source;
    setValue (source, mixId, 55.0f);
    const auto state = stateOf (source);

    OVKestraneAudioProcessor processor;
    setValue (processor, fadeVolId, -7.0f);
    const auto before = allValues (processor);

    // Every cut of a real blob short of the end of its text changes nothing; the text
    // alone, without the final zero byte, is the whole state.
    const auto endOfText = (int) state.getSize() - 1;

    for (int size = 0; size < endOfText; ++size)
    {
        processor.setStateInformation (state.getData(), size);
        ASSERT_EQ (allValues (processor), before) << "cut at " << size;
    }

    OVKestraneAudioProcessor complete;
    // The blob without its zero byte must restore exactly what the source saved.
    complete.setStateInformation (state.getData(), endOfText);
    EXPECT_EQ (allValues (complete), allValues (source));

    // A fixed seed, so every run tries the same 500 blobs.
    std::mt19937 random (1234);

    for (int round = 0; round < 500; ++round)
    {
        // Sizes run from 0 to 299 bytes, filled with random bytes.
        juce::MemoryBlock data ((size_t) (random() % 300));

        for (size_t i = 0; i < data.getSize(); ++i)
            data[i] = (char) random();

        // Even rounds with room for a header get the right magic, so the checks on the length and
        // the text are reached rather than failing at the magic.
        if (round % 2 == 0 && data.getSize() >= 8)
            std::memcpy (data.getData(), &magic, 4);

        processor.setStateInformation (data.getData(), (int) data.getSize());
        ASSERT_EQ (allValues (processor), before) << "round " << round;
    }
}

// Blocks processed without prepareToPlay, with a play head set, must get only the input soft clip
// and the output trim: the wet stages are skipped.
TEST (Processor, BlockBeforePrepareGoesThroughTheStagesOnly)
{
    OVKestraneAudioProcessor processor;
    TestPlayHead head;
    processor.setPlayHead (&head);

    const auto out = render (processor, 1000, 100);
    const auto trim = std::pow (10.0f, -0.15f);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (out.getSample (c, i), softClip (trim * softClip (inputAt (c, i))));
}
