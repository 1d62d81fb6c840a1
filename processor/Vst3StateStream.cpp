#include "Vst3StateStream.h"

#include <algorithm>

namespace Vst3StateStream
{
    namespace
    {
        // Reads pieces of at most bytesPerRead bytes, capacity bytes in all at most.
        Outcome readPieces (const Read& read, size_t capacity, size_t bytesPerRead,
                            bool readsOnAfterOtherAnswers, juce::MemoryBlock& state)
        {
            state.reset();
            size_t length = 0;

            while (length < capacity)
            {
                const auto asked = std::min (bytesPerRead, capacity - length);

                // Grown by doubling, so that a stream giving a byte a read is not copied
                // once per byte; zeroed, so that no byte the state holds was left
                // uninitialised whatever the host wrote.
                if (state.getSize() < length + asked)
                    state.setSize (std::min (capacity, std::max (length + asked, 2 * state.getSize())), true);

                int counted = 0;
                const auto answeredOk = read (static_cast<char*> (state.getData()) + length, (int) asked, counted);

                if (counted < 0 || (size_t) counted > asked)
                {
                    state.reset();
                    return Outcome::untrusted;
                }

                length += (size_t) counted;

                if (counted == 0 || ! (answeredOk || readsOnAfterOtherAnswers))
                    break;
            }

            if (length > maxStateBytes)
            {
                state.reset();
                return Outcome::tooLong;
            }

            state.setSize (length);
            return length == 0 ? Outcome::empty : Outcome::complete;
        }
    }

    Outcome readSized (const Read& read, juce::int64 size, juce::MemoryBlock& state)
    {
        const auto capacity = (size_t) juce::jlimit<juce::int64> (0, (juce::int64) maxStateBytes + 1, size);
        return readPieces (read, capacity, capacity, false, state);
    }

    Outcome readUnsized (const Read& read, bool readsOnAfterOtherAnswers, juce::MemoryBlock& state)
    {
        return readPieces (read, maxStateBytes + 1, (size_t) bytesPerUnsizedRead, readsOnAfterOtherAnswers, state);
    }
}
