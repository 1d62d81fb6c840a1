#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace kestrane::aaxtest
{
    /*  The chunk sizes a host's threads were told, kept serially, and what the rule lets an
        effect do with a fetch into a record a host sized from them. A thread that asked an
        effect sizes its record from its own last answer, one that never asked from the
        last size that effect told any thread. An effect keeps what it told up to 256 live
        threads, and each thread what it was told by its last 16 effects. A record that
        matches the chunk must be written while fewer than 256 live threads have asked the
        effect and the thread has asked fewer than 16 other effects since; past either, the
        effect may refuse it, as one that cannot tell what the thread was told.
    */
    class ChunkSizeRuleModel
    {
    public:
        static constexpr size_t threadsKeptByAnEffect = 256, effectsKeptByAThread = 16;

        ChunkSizeRuleModel (size_t numThreads, size_t numEffects)
            : told (numThreads, std::vector<Told> (numEffects)), lastSize (numEffects, 0), numThreadsAsked (numEffects, 0) {}

        void asked (size_t thread, size_t effect, uint32_t size)
        {
            auto& toldThread = told[thread];

            if (! toldThread[effect].asked)
                ++numThreadsAsked[effect];

            toldThread[effect] = { true, size, {} };

            for (size_t other = 0; other < toldThread.size(); ++other)
                if (other != effect)
                    toldThread[other].otherEffectsAskedSince.insert (effect);

            lastSize[effect] = size;
        }

        bool hasAsked (size_t thread, size_t effect) const     { return told[thread][effect].asked; }

        // The size the host sizes the thread's record from; 0 while no thread has asked.
        uint32_t recordSize (size_t thread, size_t effect) const
        {
            const auto& toldThread = told[thread][effect];
            return toldThread.asked ? toldThread.size : lastSize[effect];
        }

        // Whether the effect may refuse a record that matches its chunk: only where it may
        // have dropped what the thread was told.
        bool mayRefuseMatchingRecord (size_t thread, size_t effect) const
        {
            const auto& toldThread = told[thread][effect];
            const bool effectMayHaveDropped = numThreadsAsked[effect] >= threadsKeptByAnEffect;

            return effectMayHaveDropped || (toldThread.asked && toldThread.otherEffectsAskedSince.size() >= effectsKeptByAThread);
        }

    private:
        struct Told
        {
            bool asked = false;
            uint32_t size = 0;
            std::set<size_t> otherEffectsAskedSince;
        };

        std::vector<std::vector<Told>> told;   // by thread, then effect
        std::vector<uint32_t> lastSize;
        std::vector<size_t> numThreadsAsked;
    };
}
