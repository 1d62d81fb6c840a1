#include <gtest/gtest.h>

#include "LongStateTexts.h"
#include "OVKestraneAudioProcessor.h"
#include "Vst3ComponentState.h"
#include "Vst3StateStream.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    using Vst3StateStream::Outcome;
    using Vst3StateStream::maxStateBytes;

    // A host's stream that answers each read as its script says and records what it was
    // asked. A step delivers up to the given number of bytes of the content (no more than
    // asked) and counts them, or counts what the step says instead.
    class ScriptedStream
    {
    public:
        static constexpr int asDelivered = -1000;

        struct Step
        {
            int maxBytes;
            bool answersOk = true;
            int counted = asDelivered;
        };

        ScriptedStream (juce::MemoryBlock contentToRead, std::vector<Step> stepsToAnswer)
            : content (std::move (contentToRead)), steps (std::move (stepsToAnswer)) {}

        Vst3StateStream::Read reader()
        {
            return [this] (void* buffer, int numBytes, int& numBytesRead)
            {
                asked.push_back (numBytes);
                const auto step = asked.size() <= steps.size() ? steps[asked.size() - 1] : Step { 0 };
                const auto delivered = std::min ({ step.maxBytes, numBytes, (int) (content.getSize() - position) });
                std::memcpy (buffer, static_cast<const char*> (content.getData()) + position, (size_t) delivered);
                position += (size_t) delivered;
                numBytesRead = step.counted == asDelivered ? delivered : step.counted;
                return step.answersOk;
            };
        }

        size_t delivered() const noexcept  { return position; }

        std::vector<int> asked;

    private:
        juce::MemoryBlock content;
        std::vector<Step> steps;
        size_t position = 0;
    };

    std::string text (const juce::MemoryBlock& block)  { return block.toString().toStdString(); }

    // A state of exactly the given size: the processor's blob of the longest text a restore
    // accepts when that size is maxStateBytes, then JUCE's 8 zero bytes, the longest private
    // data and JUCE's trailer.
    juce::MemoryBlock longestState()
    {
        const auto textOfLongest = longStateTexts().front().filledTo ((size_t) SavedStateText::maxTextBytes);

        juce::MemoryOutputStream blob;
        blob.writeInt (0x21324356);
        blob.writeInt ((int) textOfLongest.size() + 1);
        blob.write (textOfLongest.data(), textOfLongest.size());
        blob.writeByte (0);

        // The bypass as a binary value, as long as the private data may be.
        juce::MemoryBlock privateData;

        for (auto binarySize = Vst3ComponentState::maxPrivateDataBytes; privateData.isEmpty() || privateData.getSize() > Vst3ComponentState::maxPrivateDataBytes; --binarySize)
        {
            juce::ValueTree root ("JUCEPrivateData");
            root.setProperty ("Bypass", juce::MemoryBlock (binarySize, true), nullptr);
            juce::MemoryOutputStream out;
            root.writeToStream (out);
            privateData = out.getMemoryBlock();
        }

        juce::MemoryOutputStream state;
        state << blob.getMemoryBlock();
        state.writeInt64 (0);
        state << privateData;
        state.writeInt64 ((juce::int64) privateData.getSize());
        state << "JUCEPrivateData";
        return state.getMemoryBlock();
    }
}

// How a read's answer ends the reading: its bytes count whatever it answers, a read that
// counts none or does not answer kResultOk is the last (but for WaveLab, which JUCE's client
// reads on after such a read while it counts bytes), and a count below zero or above what the
// read asked for is not trusted, with nothing kept and no read after it.
TEST (Vst3StateStream, EachReadsCountIsKeptOrTheStreamIsNotTrusted)
{
    using Step = ScriptedStream::Step;
    const juce::MemoryBlock content ("abcdefg", 7);
    constexpr juce::int64 unsized = -1;

    const struct
    {
        const char* what;
        juce::int64 size;   // unsized: read as a stream without a size
        bool wavelab;
        std::vector<Step> steps;
        Outcome outcome;
        const char* read;
        size_t numReads;
    } rows[] {
        { "kResultOk to the end, then no bytes",                7,       false, { { 3 }, { 4 } },                          Outcome::complete,  "abcdefg", 2 },
        { "without a size, to a read of no bytes",              unsized, false, { { 3 }, { 4 }, { 0 } },                   Outcome::complete,  "abcdefg", 3 },
        { "kResultFalse with the last bytes",                   7,       false, { { 3 }, { 4, false } },                   Outcome::complete,  "abcdefg", 2 },
        { "without a size, kResultFalse with the last bytes",   unsized, false, { { 3 }, { 4, false } },                   Outcome::complete,  "abcdefg", 2 },
        { "kResultFalse on the first piece ends the reading",   unsized, false, { { 3, false }, { 4 } },                   Outcome::complete,  "abc",     1 },
        { "WaveLab: read on after kResultFalse with bytes",     unsized, true,  { { 3, false }, { 4, false }, { 0, false } }, Outcome::complete, "abcdefg", 3 },
        { "a read of no bytes ends the reading",                7,       false, { { 3 }, { 0 }, { 4 } },                   Outcome::complete,  "abc",     2 },
        { "a size smaller than the content",                    5,       false, { { 7 } },                                 Outcome::complete,  "abcde",   1 },
        { "no bytes at all",                                    7,       false, { { 0 } },                                 Outcome::empty,     "",        1 },
        { "without a size, kResultFalse and no bytes",          unsized, false, { { 0, false } },                          Outcome::empty,     "",        1 },
        { "a count of what was asked",                          7,       false, { { 7, true, 7 } },                        Outcome::complete,  "abcdefg", 1 },
        { "a count of -1 after a piece",                        7,       false, { { 3 }, { 4, true, -1 } },                Outcome::untrusted, "",        2 },
        { "a count of -1 on the first read",                    unsized, false, { { 3, true, -1 } },                       Outcome::untrusted, "",        1 },
        { "with kResultFalse, a count of -1",                   unsized, false, { { 3, false, -1 } },                      Outcome::untrusted, "",        1 },
        { "a count one above what was asked",                   7,       false, { { 3 }, { 4, true, 5 } },                 Outcome::untrusted, "",        2 },
        { "without a size, one above the 4096 asked",           unsized, false, { { 3, true, 4097 } },                     Outcome::untrusted, "",        1 },
        { "WaveLab, a count of -1 with kResultFalse",           unsized, true,  { { 3, false }, { 4, false, -1 } },        Outcome::untrusted, "",        2 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ScriptedStream stream (content, row.steps);
        juce::MemoryBlock state ("left from before", 16);

        const auto outcome = row.size == unsized ? Vst3StateStream::readUnsized (stream.reader(), row.wavelab, state)
                                                 : Vst3StateStream::readSized (stream.reader(), row.size, state);

        EXPECT_EQ (outcome, row.outcome);
        EXPECT_EQ (text (state), row.read);
        EXPECT_EQ (stream.asked.size(), row.numReads);
    }
}

// maxStateBytes is the longest state the split and the processor accept, which both readers
// read whole; one byte more is refused. Whatever size the stream tells, no read asks for more
// than that, and the stream is read no further.
TEST (Vst3StateStream, TheLongestAcceptedStateIsReadAndOneByteMoreIsRefused)
{
    const auto longest = longestState();
    ASSERT_EQ (longest.getSize(), maxStateBytes);

    const auto parts = Vst3ComponentState::split (longest.getData(), (int) longest.getSize());
    ASSERT_TRUE (parts.accepted);
    EXPECT_EQ (parts.privateDataSize, Vst3ComponentState::maxPrivateDataBytes);
    OVKestraneAudioProcessor processor;
    EXPECT_TRUE (Vst3ComponentState::restoreProcessorPart (processor, longest.getData(), (int) parts.processorSize));

    auto longer = longest;
    longer.append ("x", 1);

    constexpr juce::int64 unsized = -1, justUnder100MB = 100 * 1024 * 1024 - 1;
    const auto anyLength = std::numeric_limits<int>::max();

    const struct { const char* what; const juce::MemoryBlock& content; juce::int64 size; Outcome outcome; } rows[] {
        { "the longest, telling its size",                 longest, (juce::int64) maxStateBytes, Outcome::complete },
        { "the longest, telling just under 100 MB",        longest, justUnder100MB,              Outcome::complete },
        { "the longest, without a size",                   longest, unsized,                     Outcome::complete },
        { "one byte longer, telling its size",             longer,  (juce::int64) maxStateBytes + 1, Outcome::tooLong },
        { "one byte longer, telling just under 100 MB",    longer,  justUnder100MB,              Outcome::tooLong },
        { "one byte longer, without a size",               longer,  unsized,                     Outcome::tooLong },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ScriptedStream stream (row.content, std::vector<ScriptedStream::Step> (100, { anyLength }));
        juce::MemoryBlock state;

        const auto outcome = row.size == unsized ? Vst3StateStream::readUnsized (stream.reader(), false, state)
                                                 : Vst3StateStream::readSized (stream.reader(), row.size, state);

        EXPECT_EQ (outcome, row.outcome);
        EXPECT_TRUE (outcome == Outcome::complete ? state == longest : state.isEmpty());

        EXPECT_LE (*std::max_element (stream.asked.begin(), stream.asked.end()), (int) maxStateBytes + 1);
        EXPECT_LE (stream.delivered(), maxStateBytes + 1);
    }
}
