#pragma once

#include "AAX_CChunkDataParser.h"
#include "TestEffect.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kestrane::aaxtest
{
    /*  Controls chunks of float parameters as a host may hand them over, drawn at random,
        and the serial model of restoring them: what the chunks give run one after the
        other. Restores that overlap must end as one of the orders the model allows.
    */
    struct DrawnChunk
    {
        enum class Kind { full, fewerEntries, notFiniteEntry, empty, unreadable };

        Kind kind = Kind::full;
        std::map<int, double> entries;   // by parameter index; behind a damaged marker when unreadable
        std::vector<char> record;

        static const char* nameOf (Kind kind)
        {
            static const char* const names[] { "full", "fewer entries", "an entry not finite", "empty", "unreadable" };
            return names[(int) kind];
        }

        // The value restoring this chunk gives the parameter at an index, or none: the chunk
        // cannot be read, has no entry for it, or an entry that is not a finite number.
        std::optional<double> valueFor (int index) const
        {
            const auto entry = entries.find (index);

            if (kind == Kind::unreadable || entry == entries.end() || ! std::isfinite (entry->second))
                return std::nullopt;

            return (double) (float) entry->second;
        }

        // Whether the effect's comparison with this chunk answers equal when its parameters hold these values.
        bool comparesEqualWith (const std::vector<double>& values) const
        {
            for (int index = 0; index < (int) values.size(); ++index)
            {
                const auto entry = entries.find (index);

                if (kind == Kind::unreadable || entry == entries.end() || (float) entry->second != (float) values[(size_t) index])
                    return false;
            }

            return true;
        }
    };

    // The record of a controls chunk that holds these entries, written by the library's parser.
    inline std::vector<char> writeChunk (const std::map<int, double>& entries, const std::function<std::string (int)>& parameterID)
    {
        AAX_CChunkDataParser writer;

        for (const auto& [index, value] : entries)
            writer.AddDouble (parameterID (index).c_str(), value);

        auto record = makeChunkRecord ((uint32_t) writer.GetChunkDataSize(), 0x656C636B); // 'elck'
        writer.GetChunkData (asChunk (record));
        return record;
    }

    // A chunk of one of the kinds; the value of each entry it holds is base + 0.01 * index.
    inline DrawnChunk drawChunk (std::mt19937& random, int numParameters, double base,
                                 const std::function<std::string (int)>& parameterID)
    {
        DrawnChunk chunk;
        chunk.kind = (DrawnChunk::Kind) (random() % 5);

        for (int index = 0; index < numParameters; ++index)
            chunk.entries[index] = base + 0.01 * index;

        if (chunk.kind == DrawnChunk::Kind::empty)
            chunk.entries.clear();

        if (chunk.kind == DrawnChunk::Kind::fewerEntries)
        {
            // Some of the parameters, at least one and not all.
            const auto kept = 1 + (int) (random() % (unsigned) (numParameters - 1));
            std::vector<int> indices ((size_t) numParameters);
            std::iota (indices.begin(), indices.end(), 0);
            std::shuffle (indices.begin(), indices.end(), random);

            for (auto i = (size_t) kept; i < indices.size(); ++i)
                chunk.entries.erase (indices[i]);
        }

        if (chunk.kind == DrawnChunk::Kind::notFiniteEntry)
        {
            const double notFinite[] { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity() };

            for (int n = 1 + (int) (random() % 2); n > 0; --n)
                chunk.entries[(int) (random() % (unsigned) numParameters)] = notFinite[random() % 3];
        }

        chunk.record = writeChunk (chunk.entries, parameterID);

        if (chunk.kind == DrawnChunk::Kind::unreadable)
            asChunk (chunk.record)->fData[3] = 2;   // the marker 01 01 01 02

        return chunk;
    }

    // The values after restoring the chunks one after the other, from the given ones.
    inline std::vector<double> restoredOneAfterAnother (std::vector<double> values, const std::vector<const DrawnChunk*>& order)
    {
        for (const auto* chunk : order)
            for (int index = 0; index < (int) values.size(); ++index)
                if (const auto value = chunk->valueFor (index))
                    values[(size_t) index] = *value;

        return values;
    }

    // Every order of the restores 0 to n - 1 in which the restores of each chain come in the chain's order.
    inline std::vector<std::vector<int>> ordersKeeping (const std::vector<std::vector<int>>& chains)
    {
        std::vector<int> order;

        for (const auto& chain : chains)
            order.insert (order.end(), chain.begin(), chain.end());

        std::sort (order.begin(), order.end());
        std::vector<std::vector<int>> orders;

        do
        {
            const auto keepsChain = [&order] (const std::vector<int>& chain)
            {
                return std::is_sorted (chain.begin(), chain.end(), [&order] (int a, int b)
                {
                    return std::find (order.begin(), order.end(), a) < std::find (order.begin(), order.end(), b);
                });
            };

            if (std::all_of (chains.begin(), chains.end(), keepsChain))
                orders.push_back (order);
        }
        while (std::next_permutation (order.begin(), order.end()));

        return orders;
    }
}
