#include "Vst3ComponentState.h"

#include "OVStateRestorer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

namespace Vst3ComponentState
{
    namespace
    {
        constexpr char marker[] = "JUCEPrivateData";
        constexpr size_t markerSize = sizeof (marker) - 1;
        constexpr size_t sizeFieldSize = 8, zeroBytesSize = 8;

        // The type markers of JUCE's binary var form, and the size it writes for each
        // fixed-size value (the marker included).
        enum VarMarker : unsigned char
        {
            varInt = 1, varBoolTrue = 2, varBoolFalse = 3, varDouble = 4, varString = 5,
            varInt64 = 6, varArray = 7, varBinary = 8, varUndefined = 9
        };

        // Walks ValueTree's binary form the way ValueTree::readFromStream and
        // var::readFromStream read it, refusing whatever JUCE's writer would not produce.
        // Recursion is bounded by maxPrivateDataDepth, and every count is bounded by the
        // bytes left, so the walk takes time in proportion to the bytes.
        class BoundedReader
        {
        public:
            BoundedReader (const unsigned char* start, size_t numBytes) noexcept
                : position (start), end (start + numBytes) {}

            bool readsOneTreeToTheEnd() noexcept
            {
                return readTree (1) && position == end;
            }

        private:
            size_t bytesLeft() const noexcept   { return (size_t) (end - position); }

            // InputStream::readCompressedInt: a byte holding the number of bytes (at most 4)
            // and the sign, then the magnitude's bytes, least significant first.
            bool readCount (int& count) noexcept
            {
                if (bytesLeft() < 1)
                    return false;

                const auto sizeByte = *position++;
                const auto numBytes = (size_t) (sizeByte & 0x7f);

                if (numBytes > 4 || bytesLeft() < numBytes)
                    return false;

                juce::uint32 magnitude = 0;

                for (size_t i = 0; i < numBytes; ++i)
                    magnitude |= (juce::uint32) position[i] << (8 * i);

                position += numBytes;

                if (magnitude > 0x7fffffffu)
                    return false;

                count = (sizeByte & 0x80) != 0 ? -(int) magnitude : (int) magnitude;
                return count >= 0 && (size_t) count <= bytesLeft();
            }

            // InputStream::readString: UTF-8 up to a zero byte; here never empty.
            bool readName() noexcept
            {
                const auto* zero = static_cast<const unsigned char*> (std::memchr (position, 0, bytesLeft()));

                if (zero == nullptr || zero == position || ! isCompleteUtf8 (position, (size_t) (zero - position)))
                    return false;

                position = zero + 1;
                return true;
            }

            static bool isCompleteUtf8 (const unsigned char* text, size_t numBytes) noexcept
            {
                return std::memchr (text, 0, numBytes) == nullptr
                    && juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (text), (int) numBytes);
            }

            bool readTree (int depth) noexcept
            {
                if (depth > maxPrivateDataDepth || ! readName())
                    return false;

                int numProperties = 0;

                if (! readCount (numProperties))
                    return false;

                for (int i = 0; i < numProperties; ++i)
                    if (! readName() || ! readVar (depth))
                        return false;

                int numChildren = 0;

                if (! readCount (numChildren))
                    return false;

                for (int i = 0; i < numChildren; ++i)
                    if (! readTree (depth + 1))
                        return false;

                return true;
            }

            // var::readFromStream: the value's size (marker included), then the marker and
            // what it holds. JUCE's reader goes by the marker; the size must agree with it.
            bool readVar (int depth) noexcept
            {
                int numBytes = 0;

                if (! readCount (numBytes))
                    return false;

                if (numBytes == 0)
                    return true;   // void

                const auto* const valueEnd = position + numBytes;
                const auto type = *position++;
                const auto contentSize = (size_t) numBytes - 1;

                switch (type)
                {
                    case varBoolTrue:
                    case varBoolFalse:
                    case varUndefined:  return contentSize == 0;
                    case varInt:        return contentSize == 4 && skip (contentSize);
                    case varInt64:
                    case varDouble:     return contentSize == 8 && skip (contentSize);
                    case varBinary:     return skip (contentSize);

                    case varString:
                        // The text as JUCE's writer writes it: complete UTF-8 and one zero byte.
                        return contentSize >= 1 && position[contentSize - 1] == 0
                            && isCompleteUtf8 (position, contentSize - 1) && skip (contentSize);

                    case varArray:
                    {
                        if (depth + 1 > maxPrivateDataDepth)
                            return false;

                        int numElements = 0;

                        if (! readCount (numElements))
                            return false;

                        for (int i = 0; i < numElements; ++i)
                            if (! readVar (depth + 1))
                                return false;

                        return position == valueEnd;
                    }

                    default:
                        return false;
                }
            }

            bool skip (size_t numBytes) noexcept
            {
                position += numBytes;   // within the value's size, checked against the bytes left
                return true;
            }

            const unsigned char* position;
            const unsigned char* const end;
        };
    }

    Parts split (const void* data, int sizeInBytes)
    {
        if (sizeInBytes < 0 || (data == nullptr && sizeInBytes > 0))
            return {};

        const auto* bytes = static_cast<const char*> (data);
        const auto size = (size_t) sizeInBytes;

        if (size < markerSize + sizeFieldSize || std::memcmp (bytes + size - markerSize, marker, markerSize) != 0)
            return { true, size, nullptr, 0 };

        const auto sizeBeforeTrailer = size - markerSize - sizeFieldSize;
        const auto privateDataSize = juce::ByteOrder::littleEndianInt64 (bytes + sizeBeforeTrailer);

        // The private data and the 8 zero bytes written before it must fit in what the state
        // holds before the trailer; a damaged size would read outside the state, or take the
        // processor's part for private data.
        if (sizeBeforeTrailer < zeroBytesSize || privateDataSize > sizeBeforeTrailer - zeroBytesSize)
            return {};

        const auto processorSize = sizeBeforeTrailer - (size_t) privateDataSize - zeroBytesSize;
        const auto* privateData = bytes + processorSize + zeroBytesSize;

        static constexpr char zeroBytes[zeroBytesSize] {};

        if (std::memcmp (bytes + processorSize, zeroBytes, zeroBytesSize) != 0)
            return {};

        if (privateDataSize > 0 && ! isBoundedPrivateData (privateData, (size_t) privateDataSize))
            return {};

        return { true, processorSize, privateData, (size_t) privateDataSize };
    }

    bool isBoundedPrivateData (const void* data, size_t numBytes)
    {
        if (data == nullptr || numBytes == 0 || numBytes > maxPrivateDataBytes)
            return false;

        return BoundedReader (static_cast<const unsigned char*> (data), numBytes).readsOneTreeToTheEnd();
    }

    bool restoreProcessorPart (juce::AudioProcessor& processor, const void* data, int sizeInBytes)
    {
        if (auto* restorer = dynamic_cast<OVStateRestorer*> (&processor))
            return restorer->restoreState (data, sizeInBytes);

        processor.setStateInformation (data, sizeInBytes);
        return true;
    }
}
