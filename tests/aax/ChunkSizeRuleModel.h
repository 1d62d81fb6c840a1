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
        last size that effect told any thread. An effect keeps what it told the last 256
        live threads that asked it, and each thread what it was told by its last 16
        effects. A record that matches the chunk must be written while either still holds
        the thread's answer: the thread has asked fewer than 16 other effects since, or
        fewer than 256 other threads have asked the effect since. Past both, the effect may
        refuse it, as one that cannot tell what the thread was told; and once the effect has
        dropped any thread, it may refuse a thread that never asked it, whose number may lie
        among those of the dropped threads.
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

            toldThread[effect] = { true, size, ++numAsks, {} };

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

            if (! toldThread.asked)
                return numThreadsAsked[effect] > threadsKeptByAnEffect;

            return toldThread.otherEffectsAskedSince.size() >= effectsKeptByAThread
                && numThreadsAskedSince (thread, effect) >= threadsKeptByAnEffect;
        }

    private:
        struct Told
        {
            bool asked = false;
            uint32_t size = 0;
            uint64_t when = 0;   // the number of the ask, counted over all threads and effects
            std::set<size_t> otherEffectsAskedSince;
        };

        // Other threads that asked the effect after the thread's last ask.
        size_t numThreadsAskedSince (size_t thread, size_t effect) const
        {
            size_t count = 0;

            for (const auto& toldOther : told)
                if (toldOther[effect].when > told[thread][effect].when)
                    ++count;

            return count;
        }

        std::vector<std::vector<Told>> told;   // by thread, then effect
        std::vector<uint32_t> lastSize;
        std::vector<size_t> numThreadsAsked;
        uint64_t numAsks = 0;
    };
}
