/*
 * Writes a list of named, typed entries into a plug-in chunk and reads them back. The format is
 * four bytes of 1, then for each entry a two-character tag and the zero-terminated name, padded to
 * 4 bytes. A big-endian value or a zero-terminated string follows, also padded to 4 bytes. The Add
 * calls append entries, GetChunkDataSize gives the bytes that GetChunkData writes, and LoadChunk
 * replaces the list from a chunk. The Find calls look entries up by name, resuming after the
 * previous match.
 */
#include "AAX_CChunkDataParser.h"

#include "AAX_Assert.h"
#include "AAX_Errors.h"

#include <cstring>
#include <exception>
#include <stdexcept>

namespace
{
    // The values kept in mDataType. typeNone marks an entry read with an unknown tag, and
    // GetChunkData writes no tag or value for it.
    enum EntryType : int32_t
    {
        typeNone   = 0,
        typeFloat  = 1,
        typeInt32  = 2,
        typeDouble = 3,
        typeInt16  = 4,
        typeString = 5
    };

    // Longest entry text (tag and name) a chunk may hold, without its zero byte.
    constexpr uint32_t maxEntryTextLength = 254;

    // Adds 3 and clears the two low bits, so 7 gives 8 and 8 stays 8.
    constexpr int64_t roundUpTo4 (int64_t n)     { return (n + 3) & ~int64_t (3); }

    // LoadChunk tells entries apart by the first character of the tag alone.
    const char* tagOf (int32_t type)
    {
        switch (type)
        {
            case typeFloat:  return "f_";
            case typeInt32:  return "l_";
            case typeDouble: return "d_";
            case typeInt16:  return "s_";
            case typeString: return "r_";
            default:         return nullptr;
        }
    }

    // Bytes of the value part, fill included.
    int64_t valuePartSize (int32_t type, uint32_t stringLength)
    {
        switch (type)
        {
            case typeFloat:
            case typeInt32:
            case typeInt16:  return 4;
            case typeDouble: return 8;
            case typeString: return roundUpTo4 ((int64_t) stringLength + 1);
            default:         return 0;
        }
    }

    // Copies n bytes, most significant first, from a value held in native (little-endian) order.
    void writeBigEndian (uint8_t* destination, const uint8_t* value, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            destination[i] = value[n - 1 - i];
    }

    // Bytes of value beyond n keep what they held before.
    void readBigEndian (uint8_t* value, const uint8_t* source, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            value[n - 1 - i] = source[i];
    }

    // Length of the zero-terminated text at data[position], when its zero byte lies within
    // the data and within maxLength characters; -1 otherwise.
    int64_t terminatedLength (const uint8_t* data, int64_t position, int64_t size, int64_t maxLength)
    {
        // With maxLength 254, a text of 254 characters still passes, its zero byte at offset 254.
        for (int64_t i = 0; position + i < size && i <= maxLength; ++i)
            if (data[position + i] == 0)
                return i;

        return -1;
    }
}

AAX_CChunkDataParser::AAX_CChunkDataParser() = default;
AAX_CChunkDataParser::~AAX_CChunkDataParser() = default;

// A mLastFoundIndex of -1 makes the next FindName search from the first entry. mChunkVersion stays
// -1 until LoadChunk reads a chunk.
void AAX_CChunkDataParser::Clear()
{
    mLastFoundIndex = -1;
    mChunkVersion = -1;
    mDataValues.clear();
}

void AAX_CChunkDataParser::AddInt32 (const char* name, int32_t value)
{
    ChunkEntry entry;
    entry.mDataType = typeInt32;
    entry.mName = AAX_CString (name);
    // The value keeps its native byte order here. Bytes are swapped only when GetChunkData writes
    // them.
    std::memcpy (entry.mValue, &value, sizeof (value));
    mDataValues.push_back (std::move (entry));
}

void AAX_CChunkDataParser::AddDouble (const char* name, double value)
{
    ChunkEntry entry;
    entry.mDataType = typeDouble;
    entry.mName = AAX_CString (name);
    std::memcpy (entry.mValue, &value, sizeof (value));
    mDataValues.push_back (std::move (entry));
}

void AAX_CChunkDataParser::AddString (const char* name, const AAX_CString& value)
{
    ChunkEntry entry;
    entry.mDataType = typeString;
    entry.mName = AAX_CString (name);
    entry.mStringValue = value;
    mDataValues.push_back (std::move (entry));
}

int32_t AAX_CChunkDataParser::GetChunkDataSize()
{
    // Summed with 32-bit wrap-around: a list too large for the format comes out wrong,
    // and the writer's bounds checks refuse it.
    uint32_t size = 4;

    // For example, one int32 entry named "gain" gives 4 + roundUpTo4(4 + 3) = 8 + 4, which is 16
    // bytes in all.
    for (const auto& entry : mDataValues)
        size += (uint32_t) roundUpTo4 ((int64_t) entry.mName.Length() + 3)
              + (uint32_t) valuePartSize (entry.mDataType, entry.mStringValue.Length());

    return (int32_t) size;
}

// chunk->fData must already hold at least GetChunkDataSize() bytes, because that many are cleared
// without any other check. Any exception is traced to the host and turned into
// AAX_ERROR_CHUNK_WRITE_FAILED.
AAX_Result AAX_CChunkDataParser::GetChunkData (AAX_SPlugInChunk* chunk)
{
    try
    {
        if (chunk == nullptr)
            return AAX_ERROR_CHUNK_WRITE_FAILED;

        const int32_t size = GetChunkDataSize();

        // A size that wrapped around can come out below the 4 header bytes.
        if (size < 4)
            return AAX_ERROR_CHUNK_WRITE_FAILED;

        auto* data = reinterpret_cast<uint8_t*> (chunk->fData);
        // Clearing first leaves every padding byte and the zero after each string at 0. The header
        // of four 1 bytes is then what LoadChunk checks for.
        std::memset (data, 0, (size_t) size);
        std::memset (data, 1, 4);
        int64_t position = 4;

        for (const auto& entry : mDataValues)
        {
            const char* tag = tagOf (entry.mDataType);

            if (tag == nullptr)
                continue; // an unrecognised entry has neither tag nor value

            const int64_t nameBytes = (int64_t) entry.mName.Length() + 1;
            // Each entry starts on a 4-byte boundary. For "gain" at position 4, the value starts
            // at 4 + 2 + 5 = 11, rounded up to 12.
            const int64_t valueAt = roundUpTo4 (position + 2 + nameBytes);

            // The check runs before anything is copied, so an entry that would not fit writes
            // nothing of itself and the whole call fails.
            if (valueAt + valuePartSize (entry.mDataType, entry.mStringValue.Length()) > size)
                throw std::runtime_error ("aborting: chunk data will overflow buffer");

            std::memcpy (data + position, tag, 2);
            std::memcpy (data + position + 2, entry.mName.Get(), (size_t) nameBytes);
            position = valueAt;

            switch (entry.mDataType)
            {
                case typeDouble:  writeBigEndian (data + position, entry.mValue, 8); position += 8; break;
                // Writes two bytes but moves four, keeping the next entry aligned.
                case typeInt16:   writeBigEndian (data + position, entry.mValue, 2); position += 4; break;
                case typeString:
                {
                    const int64_t textBytes = (int64_t) entry.mStringValue.Length() + 1;
                    std::memcpy (data + position, entry.mStringValue.Get(), (size_t) textBytes);
                    position = roundUpTo4 (position + textBytes);
                    break;
                }
                // Float and int32 share this 4-byte case.
                default:          writeBigEndian (data + position, entry.mValue, 4); position += 4; break;
            }
        }

        // fSize is set only when every entry has been written.
        chunk->fSize = size;
        return AAX_SUCCESS;
    }
    catch (const std::exception& e)
    {
        AAX::trace::TraceToHost (AAX::trace::kPriorityCaught, "AAX_CChunkDataParser::GetChunkData ERROR: %s", e.what());
    }
    catch (...)
    {
    }

    return AAX_ERROR_CHUNK_WRITE_FAILED;
}

// A null chunk or a missing header leaves the list empty. A malformed entry ends the reading but
// keeps the entries read before it.
void AAX_CChunkDataParser::LoadChunk (const AAX_SPlugInChunk* chunk)
{
    Clear();

    if (chunk == nullptr)
        return;

    mChunkVersion = chunk->fVersion;

    const int64_t size = chunk->fSize;
    const auto* data = reinterpret_cast<const uint8_t*> (chunk->fData);

    // The data must be longer than the header, and all four header bytes must equal 1.
    if (size <= 4 || data[0] != 1 || data[1] != 1 || data[2] != 1 || data[3] != 1)
        return;

    // Reading stops at the first entry that would reach beyond the data.
    int64_t position = 4;

    while (position < size)
    {
        // The entry's text is the tag plus the name, at most 254 characters, and its zero byte
        // must lie within the data.
        const int64_t textLength = terminatedLength (data, position, size, maxEntryTextLength);

        if (textLength < 0)
            return;

        const char* text = reinterpret_cast<const char*> (data + position);
        // Moves past the zero byte, rounded up to 4, which matches valueAt in GetChunkData.
        position = roundUpTo4 (position + textLength + 1);

        ChunkEntry entry;
        // The name skips the two tag characters. A text shorter than 2 characters gives an empty
        // name.
        entry.mName = AAX_CString (textLength >= 2 ? text + 2 : "");

        // Reads width bytes only if they lie within the data, then moves on by advance. A false
        // result ends the load.
        const auto readValue = [&] (int32_t type, int64_t width, int64_t advance)
        {
            if (position + width > size)
                return false;

            entry.mDataType = type;
            readBigEndian (entry.mValue, data + position, (size_t) width);
            position += advance;
            return true;
        };

        switch (textLength > 0 ? text[0] : 0)
        {
            case 'd':   if (! readValue (typeDouble, 8, 8)) return; break;
            case 'f':   if (! readValue (typeFloat, 4, 4)) return; break;
            case 'l':   if (! readValue (typeInt32, 4, 4)) return; break;
            // Reads two bytes but moves four, as GetChunkData writes it.
            case 's':   if (! readValue (typeInt16, 2, 4)) return; break;
            case 'r':
            {
                // The string's zero byte must lie within the data, but its length has no cap.
                const int64_t stringLength = position < size ? terminatedLength (data, position, size, size) : -1;

                if (stringLength < 0)
                    return;

                entry.mDataType = typeString;
                entry.mStringValue = AAX_CString (reinterpret_cast<const char*> (data + position));
                position = roundUpTo4 (position + stringLength + 1);
                break;
            }
            // The entry is kept without a value, and reading goes on from just after its text.
            default:
                entry.mDataType = typeNone;
                break;
        }

        mDataValues.push_back (std::move (entry));
    }
}

// Searches from just after the previous match to the end, then wraps round from the start up to
// and including that match. For example, with 3 entries and mLastFoundIndex 1, it tries 2, then 0,
// then 1. Lookups made in written order therefore each succeed on their first comparison.
int32_t AAX_CChunkDataParser::FindName (const AAX_CString& name)
{
    const auto count = (int32_t) mDataValues.size();
    int32_t start = mLastFoundIndex + 1;

    // After a match at the last entry, or with an index past a shorter list, the search restarts
    // at 0. The empty list, with count 0, also takes this path.
    if (mLastFoundIndex >= count - 1)
    {
        mLastFoundIndex = -1;
        start = 0;
    }

    for (int32_t i = start; i < count; ++i)
    {
        if (mDataValues[(size_t) i].mName == name)
        {
            mLastFoundIndex = i;
            return i;
        }
    }

    // With no previous match, the first pass has already checked every entry.
    if (mLastFoundIndex == -1)
        return -1;

    for (int32_t i = 0; i <= mLastFoundIndex; ++i)
    {
        if (mDataValues[(size_t) i].mName == name)
        {
            mLastFoundIndex = i;
            return i;
        }
    }

    return -1;
}

bool AAX_CChunkDataParser::FindInt32 (const char* name, int32_t* value)
{
    const auto index = FindName (AAX_CString (name));

    // Returns false when the name is absent, the entry has another type, or value is null. A type
    // mismatch still moves mLastFoundIndex to the matching entry.
    if (index < 0 || mDataValues[(size_t) index].mDataType != typeInt32 || value == nullptr)
        return false;

    std::memcpy (value, mDataValues[(size_t) index].mValue, sizeof (int32_t));
    return true;
}

bool AAX_CChunkDataParser::FindDouble (const char* name, double* value)
{
    const auto index = FindName (AAX_CString (name));

    if (index < 0 || mDataValues[(size_t) index].mDataType != typeDouble || value == nullptr)
        return false;

    std::memcpy (value, mDataValues[(size_t) index].mValue, sizeof (double));
    return true;
}

bool AAX_CChunkDataParser::FindString (const char* name, AAX_IString* value)
{
    const auto index = FindName (AAX_CString (name));

    if (index < 0 || mDataValues[(size_t) index].mDataType != typeString || value == nullptr)
        return false;

    value->Set (mDataValues[(size_t) index].mStringValue.Get());
    return true;
}
