#pragma once

#include <atomic>

/*  Counts every heap allocation and every mutex lock made on a watched thread. The
    program that links AllocationWatch.cpp replaces the global operator new and
    pthread_mutex_lock, and with KESTRANE_WATCH_C_ALLOCATIONS set also malloc, calloc,
    realloc and the aligned forms; modules it loads reach the same replacements.
*/
namespace realtime
{
    extern std::atomic<int> allocations;
    extern std::atomic<int> locks;

    // True when malloc and its relatives are counted, not only operator new.
    bool countsCAllocations() noexcept;

    // Counting on the calling thread starts and stops; the counts are not reset.
    void startWatching() noexcept;
    void stopWatching() noexcept;

    // Resets both counts and watches the calling thread for its lifetime.
    struct Watch
    {
        Watch() noexcept;
        ~Watch();
    };
}
