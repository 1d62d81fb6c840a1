#include "AAX_CChunkSizesByThread.h"

#include <algorithm>
#include <atomic>

namespace
{
    // The calling thread's number, 0 until it is given one.
    thread_local uint64_t thisThreadsNumber = 0;

    uint64_t numberOfThisThread()
    {
        static std::atomic<uint64_t> numThreadsNumbered { 0 };

        if (thisThreadsNumber == 0)
            thisThreadsNumber = ++numThreadsNumbered;

        return thisThreadsNumber;
    }
}

AAX_CChunkSizesByThread::AAX_CChunkSizesByThread()
{
    mEntries.reserve (cMaxThreads);
}

void AAX_CChunkSizesByThread::Remember (int32_t size)
{
    const auto thread = numberOfThisThread();
    const auto request = ++mNumRequests;
    const auto found = std::find_if (mEntries.begin(), mEntries.end(), [thread] (const Entry& e) { return e.mThread == thread; });

    if (found != mEntries.end())
    {
        *found = { thread, request, size };
        return;
    }

    if (mEntries.size() < cMaxThreads)
    {
        mEntries.push_back ({ thread, request, size });
        return;
    }

    *std::min_element (mEntries.begin(), mEntries.end(), [] (const Entry& a, const Entry& b) { return a.mRequest < b.mRequest; })
        = { thread, request, size };
}

int32_t AAX_CChunkSizesByThread::ReportedToThisThread (int32_t otherSize) const
{
    const auto thread = thisThreadsNumber;

    if (thread == 0)
        return otherSize;

    const auto found = std::find_if (mEntries.begin(), mEntries.end(), [thread] (const Entry& e) { return e.mThread == thread; });
    return found != mEntries.end() ? found->mSize : otherSize;
}
