// The ranges of thread numbers whose chunk-size answers an effect dropped: a thread in a
// range may be handed no more than the smallest size dropped there, however the ranges
// merge.

#include "AAX_CDroppedThreadRanges.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // One scenario: the threads added, each with a size, then the threads to probe. Each probe
    // gives the smallest size the ranges must report for that thread, or nullopt where no range
    // covers it.
    struct Case
    {
        const char* what;
        std::vector<std::pair<uint64_t, int32_t>> added;              // thread, size
        std::vector<std::pair<uint64_t, std::optional<int32_t>>> probes;   // thread, smallest size around it
    };

    // Seventeen single threads 10, 20, ... 170, each with its own size: one too many.
    std::vector<std::pair<uint64_t, int32_t>> seventeenApart()
    {
        std::vector<std::pair<uint64_t, int32_t>> added;

        // Thread i * 10 gets size 1000 + i, so thread 90 has 1009. Neighbours are all 10 apart and
        // no two sizes match until a case changes them.
        for (uint64_t i = 1; i <= 17; ++i)
            added.emplace_back (i * 10, (int32_t) (1000 + i));

        return added;
    }

    // Lets a case move a thread or change a size in that list before it is added.
    template <typename Change>
    std::vector<std::pair<uint64_t, int32_t>> seventeenApart (Change&& change)
    {
        auto added = seventeenApart();
        change (added);
        return added;
    }
}

TEST (DroppedThreadRanges, HoldEachDroppedThreadWithTheSmallestSizeDroppedAroundIt)
{
    // Worked cases. Moving thread 90 to 88 leaves 80 and 88 closest, so they merge and 84 gets
    // min(1008, 1009) = 1008. Giving thread 140 size 1013 makes 130 and 140 merge first, which
    // leaves 84 uncovered. With 10 and 20 both at 1001, and 130 and 135 both at 1013, the closer
    // pair merges, so 15 stays uncovered. Thread 81 of size 5 merges with 80 into size 5. A later
    // thread 84 of size 3 lowers the merged range from 80 to 88 to 3.
    const std::vector<Case> cases {
        { "nothing dropped", {}, { { 1, std::nullopt } } },
        { "one thread", { { 5, 40 } }, { { 5, 40 }, { 4, std::nullopt }, { 6, std::nullopt } } },
        { "one thread twice keeps the smaller size", { { 5, 40 }, { 5, 30 }, { 5, 90 } }, { { 5, 30 } } },
        { "sixteen ranges stay apart", { { 1, 1 }, { 3, 3 }, { 5, 5 }, { 7, 7 }, { 9, 9 }, { 11, 11 }, { 13, 13 }, { 15, 15 },
                                         { 17, 17 }, { 19, 19 }, { 21, 21 }, { 23, 23 }, { 25, 25 }, { 27, 27 }, { 29, 29 }, { 31, 31 } },
          { { 1, 1 }, { 2, std::nullopt }, { 17, 17 }, { 30, std::nullopt }, { 31, 31 } } },
        { "the seventeenth merges the closest two", seventeenApart ([] (auto& a) { a[8].first = 88; }),   // 80 and 88
          { { 80, 1008 }, { 84, 1008 }, { 88, 1008 }, { 70, 1007 }, { 75, std::nullopt }, { 100, 1010 } } },
        { "a pair with the same size merges before a closer one", seventeenApart ([] (auto& a) { a[8].first = 88; a[13].second = a[12].second; }),
          { { 130, 1013 }, { 135, 1013 }, { 140, 1013 }, { 84, std::nullopt }, { 80, 1008 }, { 88, 1009 } } },
        { "of two pairs with the same size the closer merges", seventeenApart ([] (auto& a) { a[1].second = a[0].second; a[13].second = a[12].second; a[13].first = 135; }),
          { { 133, 1013 }, { 15, std::nullopt }, { 10, 1001 }, { 20, 1001 } } },
        { "a merged range takes the smaller size", seventeenApart ([] (auto& a) { a[8] = { 81, 5 }; }),
          { { 80, 5 }, { 81, 5 } } },
        { "a thread within a merged range lowers it", seventeenApart ([] (auto& a) { a[8].first = 88; a.emplace_back (84, 3); }),
          { { 80, 3 }, { 88, 3 } } },
    };

    for (const auto& c : cases)
    {
        AAX_CDroppedThreadRanges ranges;

        for (const auto& [thread, size] : c.added)
            ranges.Add (thread, size);

        // However many threads are added, the number of ranges stays within the limit.
        EXPECT_LE (ranges.NumRanges(), AAX_CDroppedThreadRanges::cMaxRanges) << c.what;

        for (const auto& [thread, smallest] : c.probes)
            EXPECT_EQ (ranges.SmallestSizeAround (thread), smallest) << c.what << ", thread " << thread;
    }
}

TEST (DroppedThreadRanges, NeverHandADroppedThreadMoreThanItWasToldWhateverTheOrder)
{
    // A fresh seed each run, shown on failure by SCOPED_TRACE, so a failing order can be replayed.
    const auto seed = std::random_device{}();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    std::mt19937 random (seed);

    for (int round = 0; round < 200; ++round)
    {
        AAX_CDroppedThreadRanges ranges;
        std::map<uint64_t, int32_t> smallestTold;   // the serial model: every dropped thread
        // Up to 400 thread numbers and up to 599 adds, with sizes from 4 to 11, so threads repeat
        // and ranges must merge.
        const auto numThreads = 1 + random() % 400;
        const auto numAdds = random() % 600;

        for (unsigned i = 0; i < numAdds; ++i)
        {
            const uint64_t thread = 1 + random() % numThreads;
            const auto size = (int32_t) (4 + random() % 8);
            ranges.Add (thread, size);

            // emplace keeps the first size told; a repeat lowers the model's entry to the minimum.
            auto [entry, added] = smallestTold.emplace (thread, size);

            if (! added)
                entry->second = std::min (entry->second, size);

            ASSERT_LE (ranges.NumRanges(), AAX_CDroppedThreadRanges::cMaxRanges);
        }

        for (const auto& [thread, told] : smallestTold)
        {
            const auto smallest = ranges.SmallestSizeAround (thread);
            ASSERT_TRUE (smallest.has_value()) << "dropped thread " << thread << " is in no range";
            // Merging may lower a thread's size but never raise it above the smallest it was told.
            // It must also never leave a dropped thread uncovered.
            ASSERT_LE (*smallest, told) << "dropped thread " << thread;
        }
    }
}
