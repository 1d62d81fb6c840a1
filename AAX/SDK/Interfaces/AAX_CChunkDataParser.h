/*
 * Holds an ordered list of named entries, each with a type code, a name, an eight-byte value slot
 * and a string value, and declares how entries are added, sized, written into a host chunk, read
 * back from one and looked up by name.
 */
#pragma once

#include "AAX.h"
#include "AAX_CString.h"

#include <vector>

class AAX_IString;

// The controls chunk as a list of named, typed entries.
class AAX_CChunkDataParser
{
public:
    AAX_CChunkDataParser();
    virtual ~AAX_CChunkDataParser();

    void Clear();
    void AddInt32 (const char* name, int32_t value);
    void AddDouble (const char* name, double value);
    void AddString (const char* name, const AAX_CString& value);

    int32_t GetChunkDataSize();
    AAX_Result GetChunkData (AAX_SPlugInChunk* chunk);
    void LoadChunk (const AAX_SPlugInChunk* chunk);

    bool FindInt32 (const char* name, int32_t* value);
    bool FindDouble (const char* name, double* value);
    bool FindString (const char* name, AAX_IString* value);
    int32_t FindName (const AAX_CString& name);

    // mChunkVersion starts at -1, so this returns -1 until the class sets it.
    int32_t GetChunkVersion() const noexcept    { return mChunkVersion; }

private:
    struct ChunkEntry
    {
        int32_t mDataType = 0;
        AAX_CString mName;
        // Eight bytes is enough to hold either an int32_t or a double.
        uint8_t mValue[8] {};
        AAX_CString mStringValue;
    };

    int32_t mLastFoundIndex = -1;
    int32_t mChunkVersion = -1;
    std::vector<ChunkEntry> mDataValues;
};
