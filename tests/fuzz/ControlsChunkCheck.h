#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/**
    What must hold for any controls chunk ('elck') a host hands to an effect on the AAX
    library's effect-parameters base, for parameters of every kind the chunk holds (float,
    int32, bool, text) and one excluded from the chunk. The input is the chunk's data.

    CompareActiveChunk and SetChunk succeed; every value stays finite and in its range and
    the excluded parameter keeps its value; a chunk that compared equal changes nothing.
    Then the chunk written by GetChunkSize and GetChunk fits the reported size, compares
    equal, and restores exactly the values it was written from.
*/
class ControlsChunkCheck
{
public:
    /** An empty text when everything held, else what went wrong. */
    std::string run (const uint8_t* data, size_t size);
};
