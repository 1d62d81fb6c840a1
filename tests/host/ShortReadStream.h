#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

/**
    A host's stream that returns at most a given number of bytes per read, as the VST3
    interface allows a stream to, and answers the read that reaches the end of its content
    as a given host would. It tells its size (ISizeableStream) or not, and the size it tells
    may be another than its content's. Reference counted: create it with new, and release it.
*/
class ShortReadStream : public Steinberg::IBStream,
                        public Steinberg::ISizeableStream
{
public:
    /** How the read that reaches the end of the content answers; reads after it get no bytes. */
    enum class EndAnswer
    {
        ok,                 // kResultOk with its bytes
        resultFalse,        // kResultFalse with its bytes, as the VST3 SDK's file stream answers a short read
        negativeCount,      // its bytes, counted as -1
        countAboveAsked     // its bytes, counted as 4000 more than the read asked for
    };

    struct Behaviour
    {
        int maxBytesPerRead = std::numeric_limits<int>::max();
        bool tellsSize = true;
        EndAnswer endAnswer = EndAnswer::ok;
        Steinberg::int64 toldSize = -1;     // what getStreamSize answers; -1 for the content's size
    };

    ShortReadStream (const juce::MemoryBlock& contentToRead, Behaviour howItReads)
        : content (contentToRead), behaviour (howItReads) {}

    ShortReadStream (const juce::MemoryBlock& contentToRead, int maxBytesPerRead)
        : ShortReadStream (contentToRead, Behaviour { maxBytesPerRead }) {}

    virtual ~ShortReadStream() = default;

    /** Reads asked for after a read answered with a count it had not delivered. */
    int readsAfterUntrustworthyCount() const noexcept     { return numReadsAfterUntrustworthyCount; }

    /** The most bytes any read asked for, and the bytes delivered in all. */
    Steinberg::int32 largestRead() const noexcept          { return largest; }
    Steinberg::int64 bytesDelivered() const noexcept       { return delivered; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        largest = std::max (largest, numBytes);

        if (answeredUntrustworthyCount)
            ++numReadsAfterUntrustworthyCount;

        const auto size = (Steinberg::int64) content.getSize();
        const auto count = (Steinberg::int32) std::max<Steinberg::int64> (0, std::min<Steinberg::int64> ({ (Steinberg::int64) numBytes, (Steinberg::int64) behaviour.maxBytesPerRead, size - position }));
        std::memcpy (buffer, static_cast<const char*> (content.getData()) + position, (size_t) count);
        position += count;
        delivered += count;

        auto counted = count;
        auto result = Steinberg::kResultOk;

        if (position == size && ! answeredUntrustworthyCount)
        {
            switch (behaviour.endAnswer)
            {
                case EndAnswer::ok:                 break;
                case EndAnswer::resultFalse:        result = Steinberg::kResultFalse; break;
                case EndAnswer::negativeCount:      counted = -1; break;
                case EndAnswer::countAboveAsked:    counted = (Steinberg::int32) std::min<Steinberg::int64> ((Steinberg::int64) numBytes + 4000, std::numeric_limits<Steinberg::int32>::max()); break;
            }

            answeredUntrustworthyCount = counted != count;
        }

        if (numBytesRead != nullptr)
            *numBytesRead = counted;

        return result;
    }

    Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32, Steinberg::int32*) override  { return Steinberg::kNotImplemented; }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (Steinberg::int64) content.getSize();
        const auto target = base + pos;

        if (target < 0 || target > (Steinberg::int64) content.getSize())
            return Steinberg::kInvalidArgument;

        position = target;

        if (result != nullptr)
            *result = position;

        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos == nullptr)
            return Steinberg::kInvalidArgument;

        *pos = position;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
    {
        size = behaviour.toldSize >= 0 ? behaviour.toldSize : (Steinberg::int64) content.getSize();
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override  { return Steinberg::kNotImplemented; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        QUERY_INTERFACE (iid, object, Steinberg::FUnknown::iid, Steinberg::IBStream)
        QUERY_INTERFACE (iid, object, Steinberg::IBStream::iid, Steinberg::IBStream)

        if (behaviour.tellsSize)
        {
            QUERY_INTERFACE (iid, object, Steinberg::ISizeableStream::iid, Steinberg::ISizeableStream)
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override  { return ++references; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto left = --references;

        if (left == 0)
            delete this;

        return left;
    }

private:
    juce::MemoryBlock content;
    Behaviour behaviour;
    Steinberg::int64 position = 0, delivered = 0;
    Steinberg::int32 largest = 0;
    bool answeredUntrustworthyCount = false;
    int numReadsAfterUntrustworthyCount = 0;
    std::atomic<Steinberg::uint32> references { 1 };
};
