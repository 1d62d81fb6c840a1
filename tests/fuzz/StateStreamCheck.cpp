/*
 * Builds a scripted host stream from a fuzz input and checks the stream reading against it. run
 * splits the input into a header, repeating read steps and a content pattern, then hands
 * FuzzedStream's read to readSized or readUnsized through a Read callback. Each read is checked as
 * it happens, and a bad request is stored in the stream's fault, which fails that read and every
 * later one. Afterwards outcomeFault works out the outcome the counted bytes call for and compares
 * it, and the state's bytes, with what the reader produced.
 */
#include "StateStreamCheck.h"

#include "Vst3StateStream.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
    using Vst3StateStream::Outcome;

    // A reading may count one byte past maxStateBytes, which is how a state that is too long is
    // told apart from one exactly at the limit.
    constexpr size_t mostBytesHeld = Vst3StateStream::maxStateBytes + 1;
    // The header is bytes 0 to 10; each step takes two bytes of most-delivered plus one answer
    // byte.
    constexpr size_t headerSize = 11, stepSize = 3;
    // The largest value two step bytes can carry, so a step holding 0xffff delivers whatever the
    // read asks for.
    constexpr int deliversAllAsked = 0xffff;

    // Example: bytes 01 02 00 00 give 0x0201, that is 513.
    uint32_t littleEndian32 (const uint8_t* bytes)
    {
        return (uint32_t) bytes[0] | (uint32_t) bytes[1] << 8 | (uint32_t) bytes[2] << 16 | (uint32_t) bytes[3] << 24;
    }

    // Gives a readable name for fault texts; the fallback covers values outside the listed
    // enumerators.
    const char* describe (Outcome outcome)
    {
        switch (outcome)
        {
            case Outcome::complete:     return "complete";
            case Outcome::empty:        return "empty";
            case Outcome::tooLong:      return "too long";
            case Outcome::untrusted:    return "untrusted";
        }

        return "?";
    }

    struct Step
    {
        int maxBytes;
        uint8_t answer;
    };

    // The host's stream an input describes. It checks each read it is asked for, and keeps
    // every byte the reads counted as its buffer held them.
    class FuzzedStream
    {
    public:
        // Reading on after failed answers applies only to a stream without a size. For a sized
        // stream the reading may take the told size clamped into 0 to mostBytesHeld, so a told
        // 0xffffffff still allows only mostBytesHeld bytes.
        FuzzedStream (std::vector<char> contentToRead, std::vector<Step> stepsToAnswer, bool tellsItsSize,
                      int64_t toldSize, bool readsOnAfterOtherAnswers, int endAnswerByte)
            : content (std::move (contentToRead)), steps (std::move (stepsToAnswer)),
              sized (tellsItsSize), readsOn (readsOnAfterOtherAnswers && ! tellsItsSize), endAnswer (endAnswerByte),
              mostBytesRead (tellsItsSize ? (size_t) std::clamp<int64_t> (toldSize, 0, (int64_t) mostBytesHeld) : mostBytesHeld)
        {}

        // The order of the checks matters: a stored fault fails at once, then a read after an
        // untrustworthy count or the end is a fault, then the size asked is checked, and only then
        // is content delivered.
        bool read (void* buffer, int numBytes, int& numBytesRead)
        {
            numBytesRead = 0;

            if (! fault.empty())
                return false;

            if (untrustworthy || ended)
            {
                fault = untrustworthy ? "a read after a count the stream could not have delivered" : "a read after the reading ended";
                return false;
            }

            // counted never exceeds mostBytesRead, because each count is at most numBytes and
            // numBytes is at most this remainder, so the subtraction cannot wrap.
            const auto mostAsked = std::min (mostBytesRead - counted.size(), sized ? mostBytesHeld : (size_t) Vst3StateStream::bytesPerUnsizedRead);

            if (numBytes <= 0 || (size_t) numBytes > mostAsked)
            {
                fault = "a read asked for " + std::to_string (numBytes) + " bytes after " + std::to_string (counted.size())
                      + (sized ? " of a stream telling " + std::to_string (mostBytesRead) : std::string (" of a stream without a size"));
                return false;
            }

            // Steps are used round robin by read index: with two steps, the third read uses the
            // first again.
            const auto step = steps.empty() ? Step { deliversAllAsked, 0 } : steps[numReads % steps.size()];
            ++numReads;

            // The content's next bytes, and the rest of the buffer written over, as a host may.
            auto* bytes = static_cast<char*> (buffer);
            // Example: asked 100, step allows 30 and 10 content bytes remain, so 10 are delivered.
            const auto delivered = (int) std::min ({ (size_t) numBytes, (size_t) (step.maxBytes == deliversAllAsked ? numBytes : step.maxBytes),
                                                     content.size() - position });
            std::copy (content.begin() + (std::ptrdiff_t) position, content.begin() + (std::ptrdiff_t) (position + (size_t) delivered), bytes);
            // The filler matters: counts above what was delivered put these filler bytes into
            // counted, just as a reader would see them in its buffer.
            std::fill (bytes + delivered, bytes + numBytes, (char) 0xee);
            position += (size_t) delivered;

            auto answer = step.answer;

            // Only the first read to reach the end can take byte 1's answer. With empty content,
            // that is the very first read, which delivers nothing.
            if (position == content.size() && ! reachedTheEnd)
            {
                reachedTheEnd = true;

                if ((endAnswer & 0x80) != 0)
                    answer = (uint8_t) endAnswer;
            }

            const auto answersOk = (answer & 1) == 0;
            // Bits 1 to 3 choose one of countOf's eight kinds.
            const auto count = countOf ((answer >> 1) & 7, numBytes, delivered);
            numBytesRead = count;

            // An impossible count is not added to counted, but the step's answer is still returned
            // so the reader must judge the count itself.
            if (count < 0 || count > numBytes)
            {
                untrustworthy = true;
                return answersOk;
            }

            counted.insert (counted.end(), bytes, bytes + count);
            // A zero count always ends the reading. A failed answer ends it too, unless the stream
            // reads on.
            ended = count == 0 || ! (answersOk || readsOn);
            return answersOk;
        }

        // What the reading must have come to, and whether the state holds it.
        std::string outcomeFault (Outcome outcome, const juce::MemoryBlock& state) const
        {
            // The order gives precedence: untrusted beats tooLong, which beats empty.
            const auto expected = untrustworthy ? Outcome::untrusted
                                : counted.size() > Vst3StateStream::maxStateBytes ? Outcome::tooLong
                                : counted.empty() ? Outcome::empty : Outcome::complete;

            if (outcome != expected)
                return std::string ("the reading was ") + describe (outcome) + " where it should be " + describe (expected);

            // run preloads the state with bytes, so a refused reading that leaves them in place is
            // caught here.
            if (outcome != Outcome::complete)
                return state.isEmpty() ? std::string() : "a refused state left " + std::to_string (state.getSize()) + " bytes";

            // A complete reading may stop only after a read ended it or after it took every byte
            // it was allowed.
            if (! ended && counted.size() < mostBytesRead)
                return "the reading ended after " + std::to_string (counted.size()) + " bytes, before the stream did";

            if (state.getSize() != counted.size() || ! std::equal (counted.begin(), counted.end(), static_cast<const char*> (state.getData())))
                return "the state is not the " + std::to_string (counted.size()) + " bytes the reads counted";

            return {};
        }

        std::string fault;

    private:
        // The 64-bit sums clamp at INT_MAX instead of overflowing. Kind 6 turns a delivery of 0
        // into a count of 0, which ends the reading.
        static int countOf (int kind, int asked, int delivered)
        {
            switch (kind)
            {
                case 0:  return delivered;
                case 1:  return -1;
                case 2:  return (int) std::min<int64_t> ((int64_t) asked + 1, INT_MAX);
                case 3:  return (int) std::min<int64_t> ((int64_t) asked + 4000, INT_MAX);
                case 4:  return INT_MIN;
                case 5:  return INT_MAX;
                case 6:  return std::max (0, delivered - 1);
                default: return asked;
            }
        }

        std::vector<char> content;
        std::vector<Step> steps;
        bool sized, readsOn;
        int endAnswer;
        // position indexes content, and numReads picks the step.
        size_t mostBytesRead, position = 0, numReads = 0;
        std::vector<char> counted;
        bool untrustworthy = false, ended = false, reachedTheEnd = false;
    };
}

// Inputs shorter than the header describe no stream and pass.
std::string StateStreamCheck::run (const uint8_t* data, size_t size)
{
    if (size < headerSize)
        return {};

    const auto sized = (data[0] & 1) != 0, readsOn = (data[0] & 2) != 0;
    const auto toldSize = (int64_t) littleEndian32 (data + 2);
    // The content length can reach twice what a reading may take, so streams both shorter and
    // longer than the limit occur.
    const auto contentSize = (size_t) littleEndian32 (data + 6) % (2 * mostBytesHeld);
    // Example: size 20 with byte 10 at 5 leaves room for (20 - 11) / 3 = 3 steps.
    const auto numSteps = std::min ((size_t) data[10], (size - headerSize) / stepSize);

    std::vector<Step> steps;

    for (size_t i = 0; i < numSteps; ++i)
    {
        const auto* step = data + headerSize + i * stepSize;
        steps.push_back ({ step[0] | step[1] << 8, step[2] });
    }

    // Whatever follows the steps is the pattern. If it is empty, the content stays all zeros.
    const auto* pattern = data + headerSize + numSteps * stepSize;
    const auto patternSize = size - headerSize - numSteps * stepSize;
    std::vector<char> content (contentSize, 0);

    if (patternSize > 0)
        for (size_t i = 0; i < contentSize; ++i)
            content[i] = (char) pattern[i % patternSize];

    FuzzedStream stream (std::move (content), std::move (steps), sized, toldSize, readsOn, data[1]);
    const Vst3StateStream::Read read = [&stream] (void* buffer, int numBytes, int& numBytesRead)
    {
        return stream.read (buffer, numBytes, numBytesRead);
    };

    juce::MemoryBlock state ("left from before", 16);
    const auto outcome = sized ? Vst3StateStream::readSized (read, toldSize, state)
                               : Vst3StateStream::readUnsized (read, readsOn, state);

    // A read fault is reported first, because outcomeFault assumes every read was well formed.
    if (! stream.fault.empty())
        return stream.fault;

    return stream.outcomeFault (outcome, state);
}
