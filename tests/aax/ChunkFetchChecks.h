#pragma once

#include "AAX_Errors.h"
#include "AAX_IACFEffectParameters.h"
#include "GuardedChunkRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrane::aaxtest
{
    // What a GetChunk into a record sized for the given size must have done: written the
    // whole chunk, which compares equal, when the data fits; otherwise answered -20008 and
    // left the record as it was.
    inline void expectFetched (AAX_IACFEffectParameters_V4& effect, GuardedChunkRecord& record, const std::vector<char>& before,
                               AAX_Result result, uint32_t size, bool fits, const std::string& what)
    {
        EXPECT_TRUE (record.guardIntact()) << what;

        if (fits)
        {
            EXPECT_EQ (result, 0) << what;
            EXPECT_EQ (record.chunk()->fSize, (int32_t) size) << what;

            AAX_CBoolean equal = 0;
            EXPECT_EQ (effect.CompareActiveChunk (record.chunk(), &equal), 0) << what;
            EXPECT_EQ (equal, 1) << what;
        }
        else
        {
            EXPECT_EQ (result, AAX_ERROR_INCORRECT_CHUNK_SIZE) << what;
            EXPECT_TRUE (record.untouchedSince (before)) << what;
        }
    }

    // Where the effect may either write the chunk or refuse: one of the two, done as
    // expectFetched describes, and nothing past the record in any case.
    inline void expectFetchedOrRefused (AAX_IACFEffectParameters_V4& effect, GuardedChunkRecord& record, const std::vector<char>& before,
                                        AAX_Result result, uint32_t size, const std::string& what)
    {
        expectFetched (effect, record, before, result, size, result == AAX_SUCCESS, what + (result == AAX_SUCCESS ? " (written)" : " (refused)"));
    }
}
