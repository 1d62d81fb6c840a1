#pragma once

#include "AAX_CDroppedThreadRanges.h"
#include "AAX_SystemThread.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

/*  The chunk size a host was last told on each of its threads: a host sizes its chunk
    record from the size it asked for on the thread that then fetches the chunk.

    Each answer is kept twice, and no code runs when a thread ends:
    - in the asking thread's own memory, a trivially destructible thread_local that keeps
      its last cAnswersPerThread answers, whichever effects they came from; the system
      frees it with the thread;
    - in this record, which keeps the last answers of up to cMaxThreads threads. Before it
      grows it forgets the threads the system says have ended; when still more live
      threads ask, the one that asked least recently is dropped, and its number goes into
      the dropped ranges.

    A thread that asked is compared with its own last answer. A thread that asked nothing
    is compared with the last size told to any thread. A thread this record may have
    dropped is refused when the last size is larger than what it may have been told.
    Threads and records are told apart by numbers that are never given twice. Thread-safe.
*/
class AAX_CChunkSizesByThread
{
public:
    static constexpr size_t cAnswersPerThread = 16;
    static constexpr size_t cMaxThreads = 256;

    AAX_CChunkSizesByThread();

    AAX_CChunkSizesByThread (const AAX_CChunkSizesByThread&) = delete;
    AAX_CChunkSizesByThread& operator= (const AAX_CChunkSizesByThread&) = delete;

    // Keeps the size just reported to the calling thread.
    void Remember (int32_t size);

    // The size the calling thread's record was sized from: its own last answer, or
    // lastSize when it asked none. Nothing when that can't be told safely: the fetch must
    // then be refused.
    std::optional<int32_t> ReportedToThisThread (int32_t lastSize) const;

    // Threads whose answers this record keeps, and the ranges of those it dropped.
    size_t NumThreadsKept() const;
    size_t NumDroppedRanges() const;

private:
    struct Answer
    {
        uint64_t fThread;
        AAX_SSystemThread fSystemThread;
        int32_t fSize;
    };

    void Keep (uint64_t thread, AAX_SSystemThread systemThread, int32_t size);
    void ForgetEndedThreads();

    const uint64_t mSerial;

    mutable std::mutex mMutex;
    std::vector<Answer> mAnswers;   // least recent first
    AAX_CDroppedThreadRanges mDropped;
};
