#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

/*  The numbers of the threads whose chunk-size answers an effect no longer keeps, as at
    most cMaxRanges ranges of numbers, each with the smallest size dropped in it.

    A thread in a range may still hold a record sized from what it was told, so it may be
    handed no more than that range's smallest size. When one more range would be needed,
    two neighbouring ranges merge: two with the same smallest size first, then the two
    closest together. A merge only widens a range or lowers its smallest size, so it can
    add refusals, never let a fetch write past a record. Fixed size: nothing here can fail.
*/
class AAX_CDroppedThreadRanges
{
public:
    static constexpr size_t cMaxRanges = 16;

    void Add (uint64_t thread, int32_t size) noexcept;

    // The smallest size dropped in the range that holds the thread, if one does.
    std::optional<int32_t> SmallestSizeAround (uint64_t thread) const noexcept;

    size_t NumRanges() const noexcept    { return mNumRanges; }

private:
    struct Range
    {
        uint64_t fFirst;
        uint64_t fLast;
        int32_t fSmallestSize;
    };

    void MergeOnePair() noexcept;

    // Sorted by number and apart; one more than cMaxRanges while a range is being added.
    std::array<Range, cMaxRanges + 1> mRanges {};
    size_t mNumRanges = 0;
};
