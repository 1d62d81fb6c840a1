#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <atomic>
#include <cstring>

/**
    A host's stream that knows its size (ISizeableStream) but returns at most a given number
    of bytes per read, as the VST3 interface allows a stream to. Reference counted: create
    it with new, and release it.
*/
class ShortReadStream : public Steinberg::IBStream,
                        public Steinberg::ISizeableStream
{
public:
    ShortReadStream (const juce::MemoryBlock& contentToRead, int maxBytesPerRead)
        : content (contentToRead), maxPerRead (maxBytesPerRead) {}

    virtual ~ShortReadStream() = default;

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto left = (Steinberg::int64) content.getSize() - position;
        const auto count = (Steinberg::int32) std::max<Steinberg::int64> (0, std::min<Steinberg::int64> ({ (Steinberg::int64) numBytes, (Steinberg::int64) maxPerRead, left }));
        std::memcpy (buffer, static_cast<const char*> (content.getData()) + position, (size_t) count);
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = count;

        return Steinberg::kResultOk;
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
        size = (Steinberg::int64) content.getSize();
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override  { return Steinberg::kNotImplemented; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        QUERY_INTERFACE (iid, object, Steinberg::FUnknown::iid, Steinberg::IBStream)
        QUERY_INTERFACE (iid, object, Steinberg::IBStream::iid, Steinberg::IBStream)
        QUERY_INTERFACE (iid, object, Steinberg::ISizeableStream::iid, Steinberg::ISizeableStream)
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
    int maxPerRead;
    Steinberg::int64 position = 0;
    std::atomic<Steinberg::uint32> references { 1 };
};
