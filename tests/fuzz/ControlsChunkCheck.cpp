/*
 * Runs one fuzz input, as the data of a controls chunk, through a fresh MixedParameterEffect by
 * way of its host interface. run wraps the bytes in a chunk record, compares it and sets it, then
 * checks the ranges, the excluded parameter, and that an equal chunk changed nothing.
 * writtenChunkFault then round-trips the chunk the effect writes itself. Values are compared as
 * the exact texts values() builds, so any change in a float's bits shows.
 */
#include "ControlsChunkCheck.h"

#include "GuardedChunkRecord.h"
#include "MixedParameterEffect.h"

#include "AAX_Errors.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    constexpr AAX_CTypeID controlsChunkID = 0x656C636B; // 'elck'

    std::string joined (const std::vector<std::string>& values)
    {
        std::string all;

        for (const auto& value : values)
            all += (all.empty() ? "" : ", ") + value;

        return all;
    }

    // A chunk record as the host hands it over, holding exactly the given data.
    std::vector<char> makeRecord (const uint8_t* data, size_t size)
    {
        // The record is at least sizeof (AAX_SPlugInChunk), so the struct it is cast to fits even
        // for an empty input; the zero fill leaves any bytes past the data defined.
        std::vector<char> record (std::max (sizeof (AAX_SPlugInChunkHeader) + size, sizeof (AAX_SPlugInChunk)), 0);
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (record.data());
        chunk->fChunkID = controlsChunkID;
        // The cast cannot overflow: run's size check keeps the header plus the data within int32.
        chunk->fSize = (int32_t) size;

        if (size > 0)
            std::memcpy (chunk->fData, data, size);

        return record;
    }

    std::string writtenChunkFault (MixedParameterEffect& effect)
    {
        auto& host = effect.host();
        const auto values = effect.values();

        uint32_t size = 0;

        if (const auto result = host.GetChunkSize (controlsChunkID, &size); result != AAX_SUCCESS)
            return "GetChunkSize failed with " + std::to_string (result);

        // The guarded record lets the check see whether GetChunk wrote beyond the size
        // GetChunkSize reported.
        kestrane::aaxtest::GuardedChunkRecord record (size, controlsChunkID);

        if (const auto result = host.GetChunk (controlsChunkID, record.chunk()); result != AAX_SUCCESS)
            return "GetChunk failed with " + std::to_string (result);

        if (record.chunk()->fSize != (int32_t) size || ! record.guardIntact())
            return "GetChunk wrote " + std::to_string (record.chunk()->fSize) + " bytes or past the "
                 + std::to_string (size) + " it reported";

        AAX_CBoolean equal = 0;

        if (host.CompareActiveChunk (record.chunk(), &equal) != AAX_SUCCESS || equal != 1)
            return "the chunk just written does not compare equal: " + joined (values);

        // Every chunked value is moved away first, so SetChunk must visibly restore each one; a
        // SetChunk that did nothing would otherwise pass.
        effect.moveChunkedValues();

        if (const auto result = host.SetChunk (controlsChunkID, record.chunk()); result != AAX_SUCCESS)
            return "SetChunk of the chunk just written failed with " + std::to_string (result);

        if (const auto restored = effect.values(); restored != values)
            return "the chunk just written restored " + joined (restored) + " instead of " + joined (values);

        // Reset so that a CompareActiveChunk that succeeds without writing cannot pass on the
        // earlier 1.
        equal = 0;

        if (host.CompareActiveChunk (record.chunk(), &equal) != AAX_SUCCESS || equal != 1)
            return "the chunk just written and restored does not compare equal: " + joined (values);

        return {};
    }
}

std::string ControlsChunkCheck::run (const uint8_t* data, size_t size)
{
    // Keeps the header plus the data within int32, the type of fSize; an input of INT32_MAX bytes
    // is skipped.
    if (size > (size_t) INT32_MAX - sizeof (AAX_SPlugInChunkHeader))
        return {};

    MixedParameterEffect effect;
    auto& host = effect.host();
    auto record = makeRecord (data, size);
    const auto* chunk = reinterpret_cast<const AAX_SPlugInChunk*> (record.data());
    const auto before = effect.values();

    AAX_CBoolean equal = 0;

    // The comparison runs before SetChunk, and its answer is kept for the check that an equal
    // chunk changed nothing.
    if (const auto result = host.CompareActiveChunk (chunk, &equal); result != AAX_SUCCESS)
        return "CompareActiveChunk failed with " + std::to_string (result);

    if (const auto result = host.SetChunk (controlsChunkID, chunk); result != AAX_SUCCESS)
        return "SetChunk failed with " + std::to_string (result);

    const auto after = effect.values();

    if (auto fault = effect.rangeFault(); ! fault.empty())
        return "after SetChunk: " + fault;

    const auto excluded = MixedParameterEffect::excludedIndex;

    if (after[excluded] != before[excluded])
        return "SetChunk changed the parameter excluded from the chunk: " + after[excluded];

    // Only a chunk reported equal is held to changing nothing; an unequal one may change any
    // chunked value, within range.
    if (equal == 1 && after != before)
        return "a chunk that compared equal changed " + joined (before) + " to " + joined (after);

    return writtenChunkFault (effect);
}
