// The record of chunk sizes told to each thread, driven directly: threads that end are
// forgotten before it grows, and beyond the threads it keeps, those it drops are refused
// only where a fetch could write past what they were told.

#include "AAX_CChunkSizesByThread.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    // Fills the calling thread's own memory with answers of other records, so that only
    // the given record can still tell what the thread was told.
    void askSoManyOthersThatTheThreadForgets()
    {
        for (size_t i = 0; i < AAX_CChunkSizesByThread::cAnswersPerThread; ++i)
            AAX_CChunkSizesByThread().Remember (1);
    }

    // Threads that each are told a size by the record and stay alive until released.
    class LiveAskers
    {
    public:
        LiveAskers (AAX_CChunkSizesByThread& record, int numThreads, int32_t size)
        {
            auto released = release.get_future().share();

            for (int t = 0; t < numThreads; ++t)
            {
                std::promise<void> asked;
                auto askedFuture = asked.get_future();
                threads.emplace_back ([&record, size, released, asked = std::move (asked)]() mutable
                {
                    record.Remember (size);
                    asked.set_value();
                    released.wait();
                });
                askedFuture.wait();
            }
        }

        ~LiveAskers()
        {
            release.set_value();

            for (auto& thread : threads)
                thread.join();
        }

    private:
        std::promise<void> release;
        std::vector<std::thread> threads;
    };
}

TEST (ChunkSizeRecord, ThreadsThatEndAreForgottenBeforeItGrowsSoALiveThreadKeepsItsAnswer)
{
    AAX_CChunkSizesByThread record;
    record.Remember (10);
    askSoManyOthersThatTheThreadForgets();

    for (int t = 0; t < 2000; ++t)
        std::thread ([&record] { record.Remember (20); }).join();

    EXPECT_LT (record.NumThreadsKept(), 16u) << "ended threads were kept";
    EXPECT_EQ (record.NumDroppedRanges(), 0u) << "threads were dropped while ended ones were kept";
    EXPECT_EQ (record.ReportedToThisThread (20), 10);
}

TEST (ChunkSizeRecord, BeyondTheLiveThreadsItKeepsTheLeastRecentIsDroppedAndRefusedOnlyWhereItCouldOverrun)
{
    AAX_CChunkSizesByThread record;
    record.Remember (10);
    askSoManyOthersThatTheThreadForgets();

    const LiveAskers others (record, (int) AAX_CChunkSizesByThread::cMaxThreads, 20);

    EXPECT_EQ (record.NumThreadsKept(), AAX_CChunkSizesByThread::cMaxThreads);
    EXPECT_EQ (record.NumDroppedRanges(), 1u);

    // A record of 10 bytes can't take the 20 told last, but takes what fits in it.
    EXPECT_EQ (record.ReportedToThisThread (20), std::nullopt);
    EXPECT_EQ (record.ReportedToThisThread (10), 10);
    EXPECT_EQ (record.ReportedToThisThread (8), 8);

    // A thread that never asked anything keeps the last size.
    std::optional<int32_t> reportedToNewThread;
    std::thread ([&] { reportedToNewThread = record.ReportedToThisThread (20); }).join();
    EXPECT_EQ (reportedToNewThread, 20);

    // Asking again brings the thread back.
    record.Remember (30);
    EXPECT_EQ (record.ReportedToThisThread (20), 30);
}
