/*
 * Keeps a sorted list of thread-ID ranges, each holding the smallest size recorded for any thread
 * inside it. Add either folds a thread into the range that covers it or inserts a new one-thread
 * range. When the count passes cMaxRanges, MergeOnePair joins two neighbours. SmallestSizeAround
 * answers for a thread using the same lower_bound search over the first mNumRanges entries.
 */
#include "AAX_CDroppedThreadRanges.h"

#include <algorithm>

void AAX_CDroppedThreadRanges::Add (uint64_t thread, int32_t size) noexcept
{
    const auto begin = mRanges.begin();
    const auto end = begin + mNumRanges;
    // This finds the first range whose fLast is not below thread. Ranges are sorted and disjoint,
    // so it is the only one that can contain thread.
    const auto at = std::lower_bound (begin, end, thread, [] (const Range& range, uint64_t t) { return range.fLast < t; });

    if (at != end && at->fFirst <= thread)
    {
        at->fSmallestSize = std::min (at->fSmallestSize, size);
        return;
    }

    // Shifts the tail one slot right. The count can briefly reach cMaxRanges + 1, so mRanges needs
    // a slot past cMaxRanges.
    std::move_backward (at, end, end + 1);
    *at = { thread, thread, size };

    if (++mNumRanges > cMaxRanges)
        MergeOnePair();
}

std::optional<int32_t> AAX_CDroppedThreadRanges::SmallestSizeAround (uint64_t thread) const noexcept
{
    const auto end = mRanges.begin() + mNumRanges;
    const auto at = std::lower_bound (mRanges.begin(), end, thread, [] (const Range& range, uint64_t t) { return range.fLast < t; });

    if (at != end && at->fFirst <= thread)
        return at->fSmallestSize;

    return std::nullopt;
}

void AAX_CDroppedThreadRanges::MergeOnePair() noexcept
{
    // The pair (i, i + 1) to merge: the same smallest size before any other, then the
    // smallest gap between the two.
    size_t best = 0;

    const auto better = [this] (size_t i, size_t j)
    {
        const auto sameI = mRanges[i].fSmallestSize == mRanges[i + 1].fSmallestSize;
        const auto sameJ = mRanges[j].fSmallestSize == mRanges[j + 1].fSmallestSize;

        if (sameI != sameJ)
            return sameI;

        // Gaps are unsigned but never wrap, because neighbours are sorted and disjoint. Example:
        // [1,3], [10,12], [14,20] with distinct sizes have gaps 7 and 2, so pair 1 is merged.
        return mRanges[i + 1].fFirst - mRanges[i].fLast < mRanges[j + 1].fFirst - mRanges[j].fLast;
    };

    for (size_t i = 1; i + 1 < mNumRanges; ++i)
        if (better (i, best))
            best = i;

    auto& merged = mRanges[best];
    merged.fLast = mRanges[best + 1].fLast;
    merged.fSmallestSize = std::min (merged.fSmallestSize, mRanges[best + 1].fSmallestSize);

    std::move (mRanges.begin() + best + 2, mRanges.begin() + mNumRanges, mRanges.begin() + best + 1);
    --mNumRanges;
}
