#pragma once

#include "AAX_CLiveThreads.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

/*  The chunk size a host was last told on each of its threads: a host sizes its chunk
    record from the size it asked for on the thread that then fetches the chunk.

    A thread that asked is compared with its own last answer for as long as it lives,
    however many other threads ask in between. Threads are told apart by the number
    AAX_CLiveThreads gives them, and a thread's size is dropped when it ends, so the
    record holds only threads that are alive. Thread-safe.
*/
class AAX_CChunkSizesByThread : private AAX_CLiveThreads::Listener
{
public:
    AAX_CChunkSizesByThread();
    ~AAX_CChunkSizesByThread() override;

    AAX_CChunkSizesByThread (const AAX_CChunkSizesByThread&) = delete;
    AAX_CChunkSizesByThread& operator= (const AAX_CChunkSizesByThread&) = delete;

    // Keeps the size just reported to the calling thread.
    void Remember (int32_t size);

    // The size last reported to the calling thread, or otherSize when it asked none.
    int32_t ReportedToThisThread (int32_t otherSize) const;

private:
    void ThreadEnded (uint64_t thread) override;

    mutable std::mutex mMutex;
    std::unordered_map<uint64_t, int32_t> mSizes;
};
