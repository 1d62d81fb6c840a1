#pragma once

#include "AAX.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kestrane::aaxtest
{
    /*  A chunk record as a host allocates it for the data size an effect reported: the
        header and exactly that much data, followed by guard bytes that the effect must
        never write. A write past the data shows in the guard (and, beyond it, to
        AddressSanitizer as an overflow of the allocation).
    */
    class GuardedChunkRecord
    {
    public:
        static constexpr size_t guardSize = 64;
        static constexpr uint8_t guardByte = 0xA5;

        GuardedChunkRecord (uint32_t dataSize, AAX_CTypeID chunkID)
            : bytes (sizeof (AAX_SPlugInChunkHeader) + dataSize + guardSize, 0), guardStart (bytes.size() - guardSize)
        {
            std::fill (bytes.begin() + (std::ptrdiff_t) guardStart, bytes.end(), guardByte);
            chunk()->fChunkID = chunkID;
        }

        AAX_SPlugInChunk* chunk()       { return reinterpret_cast<AAX_SPlugInChunk*> (bytes.data()); }

        bool guardIntact() const
        {
            return std::all_of (bytes.begin() + (std::ptrdiff_t) guardStart, bytes.end(),
                                [] (char b) { return (uint8_t) b == guardByte; });
        }

        // The whole record, header and data, as it was when made: nothing written at all.
        bool untouchedSince (const std::vector<char>& before) const    { return bytes == before; }
        const std::vector<char>& contents() const                     { return bytes; }

    private:
        std::vector<char> bytes;
        size_t guardStart;
    };
}
