#include "AAX_CChunkSizesByThread.h"

AAX_CChunkSizesByThread::AAX_CChunkSizesByThread()
{
    AAX_CLiveThreads::Get().AddListener (*this);
}

AAX_CChunkSizesByThread::~AAX_CChunkSizesByThread()
{
    AAX_CLiveThreads::Get().RemoveListener (*this);
}

void AAX_CChunkSizesByThread::Remember (int32_t size)
{
    // A thread the system has no room to number is treated as one that asked nothing.
    const auto thread = AAX_CLiveThreads::Get().NumberThisThread();

    if (thread == 0)
        return;

    const std::lock_guard<std::mutex> lock (mMutex);
    mSizes[thread] = size;
}

int32_t AAX_CChunkSizesByThread::ReportedToThisThread (int32_t otherSize) const
{
    const auto thread = AAX_CLiveThreads::Get().ThisThreadsNumber();

    if (thread == 0)
        return otherSize;

    const std::lock_guard<std::mutex> lock (mMutex);
    const auto found = mSizes.find (thread);
    return found != mSizes.end() ? found->second : otherSize;
}

void AAX_CChunkSizesByThread::ThreadEnded (uint64_t thread)
{
    const std::lock_guard<std::mutex> lock (mMutex);
    mSizes.erase (thread);
}
