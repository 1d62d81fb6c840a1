#include "HostedKestrane.h"

#include "ChildProcess.h"
#include "HostilePrivateData.h"
#include "HostileStateTexts.h"
#include "LongStateTexts.h"
#include "OVKestraneAudioProcessor.h"
#include "SavedStateText.h"
#include "Vst3HostState.h"

namespace
{
    using HostedState = HostedKestrane;

    const struct { const char* id; const char* text; } storedValues[] {
        { "stutterTimeBpm",  "1/16" },
        { "stutterSync",     "Off" },
        { "refreshTimeFree", "420" },
        { "input",           "-6.50" },
        { "mix",             "42.25" },
        { "filterFreq",      "2.50 kHz" },
        { "filterMix",       "-60.00" },
        { "fadeVol",         "-30.00" },
        { "stereoWidth",     "33.00" },
        { "stereoMix",       "70.00" },
    };

    juce::StringArray currentTexts (const juce::AudioProcessor& processor)
    {
        juce::StringArray texts;

        for (auto* parameter : processor.getParameters())
            texts.add (parameter->getName (100) + " = " + parameter->getCurrentValueAsText());

        return texts;
    }

    using Vst3HostState::componentState;
    using Vst3HostState::hostStateHolding;

    // A component state in the processor's own layout: magic number, length, text, zero.
    juce::MemoryBlock processorBlobOf (const std::string& text)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        out.flush();
        return blob;
    }

    // A host state saved from an instance holding storedValues, and its parameter texts.
    struct ValidState
    {
        juce::MemoryBlock hostState;
        juce::StringArray texts;
    };

    ValidState validState (bool bypassed = false)
    {
        ValidState valid;

        if (const auto source = HostedKestrane::createInstance())
        {
            for (const auto& stored : storedValues)
                if (auto* parameter = HostedKestrane::findParameter (*source, stored.id))
                    parameter->setValueNotifyingHost (parameter->getValueForText (stored.text));

            if (bypassed)
                source->getBypassParameter()->setValueNotifyingHost (1.0f);

            source->getStateInformation (valid.hostState);
            valid.texts = currentTexts (*source);
        }

        return valid;
    }

    // Sets the component state on the instance, then the valid state: the first must
    // change no parameter, the second must still restore.
    ::testing::AssertionResult changesNothingThenValidStateRestores (juce::AudioPluginInstance& target,
                                                                     const juce::MemoryBlock& component,
                                                                     const ValidState& valid)
    {
        const auto before = currentTexts (target);
        const auto hostState = hostStateHolding (component);
        target.setStateInformation (hostState.getData(), (int) hostState.getSize());

        if (currentTexts (target) != before)
            return ::testing::AssertionFailure() << "the state changed a parameter";

        target.setStateInformation (valid.hostState.getData(), (int) valid.hostState.getSize());

        if (currentTexts (target) != valid.texts)
            return ::testing::AssertionFailure() << "a valid state set afterwards did not restore";

        return ::testing::AssertionSuccess();
    }

    // Each text of the table, as the processor's part of a component state set on a new
    // instance, changes no parameter, and a valid state set afterwards still restores.
    template <typename Texts>
    void expectEachTextChangesNothing (const Texts& texts)
    {
        const auto valid = validState();
        ASSERT_GT (valid.hostState.getSize(), 0u);

        for (const auto& [what, text] : texts)
        {
            const auto target = HostedKestrane::createInstance();
            ASSERT_NE (target, nullptr);
            EXPECT_TRUE (changesNothingThenValidStateRestores (*target, processorBlobOf (text), valid)) << what;
        }
    }
}

TEST_F (HostedState, StateSavedByTheHostRestoresIntoAnotherInstance)
{
    const auto source = createInstance();
    const auto target = createInstance();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    for (const auto& stored : storedValues)
    {
        auto* parameter = findParameter (*source, stored.id);
        ASSERT_NE (parameter, nullptr);
        parameter->setValueNotifyingHost (parameter->getValueForText (stored.text));
        ASSERT_EQ (parameter->getCurrentValueAsText(), stored.text) << stored.id;
    }

    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    ASSERT_NE (currentTexts (*target), currentTexts (*source));
    target->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (currentTexts (*target), currentTexts (*source));

    for (const auto& stored : storedValues)
        EXPECT_EQ (findParameter (*target, stored.id)->getCurrentValueAsText(), stored.text) << stored.id;

    // Saving the restored instance gives back exactly what was restored.
    juce::MemoryBlock savedAgain;
    target->getStateInformation (savedAgain);
    EXPECT_EQ (savedAgain, saved);
}

TEST_F (HostedState, ComponentStateStartsWithTheProcessorsBlob)
{
    const auto hosted = createInstance();
    ASSERT_NE (hosted, nullptr);

    for (const auto& stored : storedValues)
        if (auto* parameter = findParameter (*hosted, stored.id))
            parameter->setValueNotifyingHost (parameter->getValueForText (stored.text));

    juce::MemoryBlock saved;
    hosted->getStateInformation (saved);
    const auto component = componentState (saved);
    ASSERT_GT (component.getSize(), 9u);

    const auto* bytes = static_cast<const juce::uint8*> (component.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);

    const auto textLength = juce::ByteOrder::littleEndianInt (bytes + 4);
    ASSERT_LE ((size_t) textLength + 9, component.getSize());
    EXPECT_EQ (bytes[8 + textLength], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) textLength);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>")) << text;
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 15);

    // The blob restores a processor that was never hosted.
    OVKestraneAudioProcessor direct;
    direct.setStateInformation (bytes, (int) textLength + 9);

    auto hostedTexts = currentTexts (*hosted);
    hostedTexts.removeRange (15, 1);   // the client's bypass switch
    EXPECT_EQ (currentTexts (direct), hostedTexts);
}

TEST_F (HostedState, ComponentStateThatIsNotKestranesChangesNothing)
{
    const auto hosted = createInstance();
    ASSERT_NE (hosted, nullptr);

    for (const auto& stored : storedValues)
        if (auto* parameter = findParameter (*hosted, stored.id))
            parameter->setValueNotifyingHost (parameter->getValueForText (stored.text));

    const auto before = currentTexts (*hosted);
    juce::MemoryBlock saved;
    hosted->getStateInformation (saved);
    const auto component = componentState (saved);

    juce::MemoryBlock randomBytes (300);
    juce::Random (77).fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());

    const juce::MemoryBlock rejected[] {
        randomBytes,
        juce::MemoryBlock (component.getData(), component.getSize() / 2),   // cut short
        juce::MemoryBlock (component.getData(), 8),                         // header only
    };

    for (const auto& bytes : rejected)
    {
        const auto hostState = hostStateHolding (bytes);
        hosted->setStateInformation (hostState.getData(), (int) hostState.getSize());
        EXPECT_EQ (currentTexts (*hosted), before) << bytes.getSize() << " bytes";
    }
}

TEST_F (HostedState, ComponentStateThatIsNotUtf8ChangesNothing)
{
    expectEachTextChangesNothing (invalidUtf8StateTexts);
}

TEST_F (HostedState, ComponentStateGivingAValueTwiceChangesNothing)
{
    expectEachTextChangesNothing (valueGivenTwiceStateTexts);
}

TEST_F (HostedState, ComponentStateLongerThanTheLengthCapChangesNothing)
{
    const auto valid = validState();
    ASSERT_GT (valid.hostState.getSize(), 0u);
    const auto cap = (size_t) SavedStateText::maxTextBytes;

    for (const auto& shape : longStateTexts())
    {
        const auto target = createInstance();
        ASSERT_NE (target, nullptr);
        EXPECT_TRUE (changesNothingThenValidStateRestores (*target, processorBlobOf (shape.filledTo (cap + 1)), valid))
            << shape.what;

        const auto longest = processorBlobOf (shape.filledTo (cap));

        if (! shape.readAtLengthCap)
        {
            EXPECT_TRUE (changesNothingThenValidStateRestores (*target, longest, valid)) << shape.what;
            continue;
        }

        const auto hostState = hostStateHolding (longest);
        target->setStateInformation (hostState.getData(), (int) hostState.getSize());
        EXPECT_EQ (findParameter (*target, "mix")->getCurrentValueAsText(), "33.00") << shape.what;
    }
}

// JUCE's XML parser never returns from these states. Each is set in a child process with a
// time limit, so that a regression fails the test by time-out instead of hanging the runner.
using HostedStateDeathTest = HostedKestrane;

TEST_F (HostedStateDeathTest, ComponentStateThatWouldHangTheParserChangesNothing)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    const auto valid = validState();
    ASSERT_GT (valid.hostState.getSize(), 0u);

    for (const auto& [what, text] : hangingStateTexts)
    {
        const auto target = createInstance();
        ASSERT_NE (target, nullptr);
        const auto component = processorBlobOf (text);

        EXPECT_EXIT ({
            ChildProcess::timeOutAfter (10);
            ChildProcess::exitWith (changesNothingThenValidStateRestores (*target, component, valid));
        }, ::testing::ExitedWithCode (0), "") << what;
    }
}

namespace
{
    // JUCE's VST3 client ends the component state with 8 zero bytes, its private data (the
    // bypass switch), the private data's size in 8 bytes and the marker "JUCEPrivateData".
    constexpr size_t privateDataMarkerSize = 15;
    constexpr size_t privateDataTrailerSize = sizeof (juce::uint64) + privateDataMarkerSize;

    juce::MemoryBlock withPrivateDataSize (juce::MemoryBlock component, juce::uint64 size)
    {
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (size);
        component.copyFrom (&littleEndian, (int) (component.getSize() - privateDataTrailerSize), sizeof (littleEndian));
        return component;
    }

    // The private-data sizes that do not fit in what the state holds before the trailer.
    const struct
    {
        const char* what;
        juce::uint64 size;
        bool lessThanTheStatesSize;   // size is then subtracted from the state's size

        juce::uint64 forState (size_t stateSize) const { return lessThanTheStatesSize ? stateSize - size : size; }
    } damagedPrivateDataSizes[] {
        { "0x100000064",                                      0x100000064,        false },
        { "0x7fffffff",                                       0x7fffffff,         false },
        { "0xffffffff",                                       0xffffffff,         false },
        { "0x100000",                                         0x100000,           false },
        { "0xffffffffffffffff",                               0xffffffffffffffff, false },
        { "the state's size",                                 0,                  true },
        { "22 less than the state's size",                    22,                 true },
        { "one more than fits: 30 less than the state's size", 30,                true },
    };

    juce::MemoryBlock bytesOf (const juce::MemoryBlock& block, size_t start, size_t end)
    {
        return { static_cast<const char*> (block.getData()) + start, end - start };
    }

    // The length of the processor's own blob at the start of a component state.
    size_t processorBlobSize (const juce::MemoryBlock& component)
    {
        return 9 + juce::ByteOrder::littleEndianInt (static_cast<const char*> (component.getData()) + 4);
    }

    // The component state with its last bytes, where the marker ends, replaced.
    juce::MemoryBlock withEnding (const juce::MemoryBlock& component, const std::string& ending)
    {
        auto changed = component;
        changed.copyFrom (ending.data(), (int) (component.getSize() - ending.size()), ending.size());
        return changed;
    }

    // The texts expected after a state that restores the processor's parameters, the
    // client's bypass switch (the last text), both or neither.
    juce::StringArray expectedTexts (const juce::StringArray& before, const juce::StringArray& saved,
                                     bool parametersRestore, bool bypassRestores)
    {
        auto expected = parametersRestore ? saved : before;
        expected.set (expected.size() - 1, (bypassRestores ? saved : before)[expected.size() - 1]);
        return expected;
    }
}

// Each damaged state is set in a child process, so that a read outside the state that
// crashes fails the test instead of ending the runner. The target's bypass switch is on:
// JUCE's client reading anything as its private data would turn it off.
TEST_F (HostedStateDeathTest, PrivateDataSizeThatDoesNotFitRefusesTheWholeState)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    const auto valid = validState (true);
    const auto component = componentState (valid.hostState);
    ASSERT_GT (component.getSize(), processorBlobSize (component) + 8 + privateDataTrailerSize);

    for (const auto& damaged : damagedPrivateDataSizes)
    {
        const auto target = createInstance();
        ASSERT_NE (target, nullptr);
        target->getBypassParameter()->setValueNotifyingHost (1.0f);
        const auto changed = withPrivateDataSize (component, damaged.forState (component.getSize()));

        EXPECT_EXIT ({
            ChildProcess::timeOutAfter (10);
            ChildProcess::exitWith (changesNothingThenValidStateRestores (*target, changed, valid));
        }, ::testing::ExitedWithCode (0), "") << damaged.what;
    }
}

// A state whose last bytes are a UTF-8 sequence cut short has no marker: the whole state
// is the processor's, and nothing is read past its end to find that out.
TEST_F (HostedStateDeathTest, StateEndingInACutUtf8SequenceIsThePluginsAlone)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    const auto valid = validState (true);
    const auto component = componentState (valid.hostState);
    ASSERT_GT (component.getSize(), processorBlobSize (component));

    const struct { const char* what; std::string ending; } cutEndings[] {
        { "two-byte sequence cut after its lead byte",    "\xC3" },
        { "three-byte sequence cut after two bytes",      "\xE2\x82" },
        { "four-byte sequence cut after its lead byte",   "\xF0" },
        { "four-byte sequence cut after three bytes",     "\xF0\x9F\x8E" },
    };

    for (const auto& [what, ending] : cutEndings)
    {
        const auto target = createInstance();
        ASSERT_NE (target, nullptr);
        const auto expected = expectedTexts (currentTexts (*target), valid.texts, true, false);
        ASSERT_NE (expected, currentTexts (*target));
        const auto hostState = hostStateHolding (withEnding (component, ending));

        EXPECT_EXIT ({
            ChildProcess::timeOutAfter (10);
            target->setStateInformation (hostState.getData(), (int) hostState.getSize());
            ChildProcess::exitWith (::testing::AssertionResult (currentTexts (*target) == expected)
                                        << "restored " << currentTexts (*target).joinIntoString (", ").toStdString());
        }, ::testing::ExitedWithCode (0), "") << what;
    }
}

// The states JUCE's writer produces, and older states without the private data, restore.
TEST_F (HostedState, StatesWithAndWithoutThePrivateDataRestore)
{
    const auto valid = validState (true);
    const auto component = componentState (valid.hostState);
    const auto blobSize = processorBlobSize (component);
    ASSERT_GT (component.getSize(), blobSize + 8 + privateDataTrailerSize);

    // What the client writes after the blob of a processor with its own bypass parameter:
    // the 8 zero bytes, no private data, its size 0, and the marker.
    auto blobWithEmptyPrivateData = bytesOf (component, 0, blobSize);
    blobWithEmptyPrivateData.append (juce::MemoryBlock (16, true).getData(), 16);
    blobWithEmptyPrivateData.append ("JUCEPrivateData", privateDataMarkerSize);

    const struct
    {
        const char* what;
        juce::MemoryBlock component;
        bool parametersRestore, bypassRestores;
    } states[] {
        { "the state as saved",                                    component,                                            true,  true },
        { "the processor's blob alone",                            bytesOf (component, 0, blobSize),                     true,  false },
        { "the processor's blob and empty private data",           blobWithEmptyPrivateData,                             true,  false },
        { "an empty processor blob and the private data, its size the largest that fits",
          bytesOf (component, blobSize, component.getSize()), false, true },
    };

    for (const auto& state : states)
    {
        const auto target = createInstance();
        ASSERT_NE (target, nullptr);
        const auto before = currentTexts (*target);
        const auto expected = expectedTexts (before, valid.texts, state.parametersRestore, state.bypassRestores);
        ASSERT_NE (expected, before) << state.what;

        const auto hostState = hostStateHolding (state.component);
        target->setStateInformation (hostState.getData(), (int) hostState.getSize());
        EXPECT_EQ (currentTexts (*target).joinIntoString (", "), expected.joinIntoString (", ")) << state.what;
    }
}

// Private data that JUCE's reader recurses through until the stack runs out, takes seconds
// to free, or allocates for without end. Each state is set in a child process with a time
// limit and a limit on its memory; the target's bypass switch is the other way from what
// the private data reads as, so that reading any of them would turn it.
TEST_F (HostedStateDeathTest, PrivateDataNestedDeepOrClaimingHugeCountsRefusesTheWholeState)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    const auto component = componentState (validState().hostState);
    const auto processorPart = bytesOf (component, 0, processorBlobSize (component));

    for (const auto& shape : HostilePrivateData::exhaustingShapes())
    {
        const auto valid = validState (! shape.readsAsBypassed);
        const auto target = createInstance();
        ASSERT_NE (target, nullptr);
        target->getBypassParameter()->setValueNotifyingHost (shape.readsAsBypassed ? 0.0f : 1.0f);

        for (const auto& [part, what] : { std::pair (processorPart, "after the processor's part"),
                                          std::pair (juce::MemoryBlock(), "alone") })
        {
            const auto changed = HostilePrivateData::componentStateWith (part, shape.bytes);

            EXPECT_EXIT ({
                ChildProcess::timeOutAfter (10);
                ChildProcess::limitAddressSpace (1ull << 30);
                ChildProcess::exitWith (changesNothingThenValidStateRestores (*target, changed, valid));
            }, ::testing::ExitedWithCode (0), "") << shape.what << ", " << what;
        }
    }
}

// A state is taken whole or not at all: when the processor refuses its part, or the private
// data does not follow JUCE's 8 zero bytes, neither the parameters nor the bypass change.
TEST_F (HostedState, StateWithARefusedPartChangesNothing)
{
    const auto valid = validState (true);
    const auto bypassOff = componentState (validState (false).hostState);
    const auto blobSize = processorBlobSize (bypassOff);
    ASSERT_GT (bypassOff.getSize(), blobSize + 8 + privateDataTrailerSize);

    const auto withBypassOffTrailer = [&] (juce::MemoryBlock processorPart)
    {
        const auto trailer = bytesOf (bypassOff, blobSize, bypassOff.getSize());
        processorPart.append (trailer.getData(), trailer.getSize());
        return processorPart;
    };

    auto notAfterZeroBytes = bypassOff;
    notAfterZeroBytes[blobSize + 3] = 1;

    const struct { const char* what; juce::MemoryBlock component; } refused[] {
        { "a processor text one byte over the cap",
          withBypassOffTrailer (processorBlobOf (longStateTexts()[0].filledTo ((size_t) SavedStateText::maxTextBytes + 1))) },
        { "a processor text that is not XML", withBypassOffTrailer (processorBlobOf ("PARAMETERS mix=0")) },
        { "private data after 8 bytes that are not all zero", notAfterZeroBytes },
        { "the largest private-data size that fits, which takes the processor's part for private data",
          withPrivateDataSize (bypassOff, bypassOff.getSize() - privateDataTrailerSize - 8) },
        { "a private-data size that starts it inside the processor's part",
          withPrivateDataSize (bypassOff, bypassOff.getSize() - privateDataTrailerSize - 8 - blobSize / 2) },
    };

    for (const auto& [what, component] : refused)
    {
        const auto target = createInstance();
        ASSERT_NE (target, nullptr);
        target->getBypassParameter()->setValueNotifyingHost (1.0f);
        EXPECT_TRUE (changesNothingThenValidStateRestores (*target, component, valid)) << what;
    }
}
