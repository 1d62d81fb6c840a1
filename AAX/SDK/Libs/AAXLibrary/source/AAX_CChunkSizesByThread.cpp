#include "AAX_CChunkSizesByThread.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <type_traits>

namespace
{
    // Numbers for threads and records, never given twice. Plain atomics: nothing to
    // destroy, so an effect released as the process exits can still use them.
    std::atomic<uint64_t> numThreadsNumbered { 0 };
    std::atomic<uint64_t> numRecordsMade { 0 };

    // What one thread was told, by record, least recent first.
    struct ThreadMemory
    {
        struct Answer
        {
            uint64_t fRecord;
            int32_t fSize;
        };

        uint64_t fNumber;   // 0 until the thread first asks
        AAX_SSystemThread fSystemThread;
        size_t fNumAnswers;
        Answer fAnswers[AAX_CChunkSizesByThread::cAnswersPerThread];

        const Answer* Find (uint64_t record) const
        {
            const auto* const end = fAnswers + fNumAnswers;
            const auto* const found = std::find_if (fAnswers, end, [record] (const Answer& a) { return a.fRecord == record; });
            return found != end ? found : nullptr;
        }

        void Keep (uint64_t record, int32_t size)
        {
            auto* const end = fAnswers + fNumAnswers;
            auto* at = std::find_if (fAnswers, end, [record] (const Answer& a) { return a.fRecord == record; });

            if (at == end && fNumAnswers < AAX_CChunkSizesByThread::cAnswersPerThread)
                ++fNumAnswers;
            else if (at == end)
                at = fAnswers;   // full: the least recent answer goes

            std::move (at + 1, fAnswers + fNumAnswers, at);
            fAnswers[fNumAnswers - 1] = { record, size };
        }
    };

    // Trivially destructible, so that the system frees it as the thread ends without
    // running any of the module's code, and it does not keep the module loaded.
    static_assert (std::is_trivially_destructible_v<ThreadMemory>);
    static_assert (std::is_trivially_destructible_v<std::atomic<uint64_t>>);
    thread_local ThreadMemory thisThread;

    // The calling thread's memory, numbered on its first use. A forked child goes on
    // under a new thread id, which the thread takes on its next answer.
    ThreadMemory& NumberedThisThread()
    {
        auto& memory = thisThread;

        if (memory.fNumber == 0)
        {
            memory.fNumber = ++numThreadsNumbered;
            memory.fSystemThread = AAX::CurrentSystemThread();
        }
        else if (memory.fSystemThread.fProcess != AAX::CurrentProcess())
        {
            memory.fSystemThread = AAX::CurrentSystemThread();
        }

        return memory;
    }
}

AAX_CChunkSizesByThread::AAX_CChunkSizesByThread()
    : mSerial (++numRecordsMade)
{
}

void AAX_CChunkSizesByThread::Remember (int32_t size)
{
    auto& memory = NumberedThisThread();
    memory.Keep (mSerial, size);

    const std::lock_guard<std::mutex> lock (mMutex);
    Keep (memory.fNumber, memory.fSystemThread, size);
}

std::optional<int32_t> AAX_CChunkSizesByThread::ReportedToThisThread (int32_t lastSize) const
{
    const auto& memory = thisThread;

    if (memory.fNumber == 0)
        return lastSize;

    if (const auto* answer = memory.Find (mSerial))
        return answer->fSize;

    const std::lock_guard<std::mutex> lock (mMutex);

    const auto kept = std::find_if (mAnswers.begin(), mAnswers.end(), [&memory] (const Answer& a) { return a.fThread == memory.fNumber; });

    if (kept != mAnswers.end())
        return kept->fSize;

    if (const auto smallest = mDropped.SmallestSizeAround (memory.fNumber); smallest.has_value() && lastSize > *smallest)
        return std::nullopt;

    return lastSize;
}

size_t AAX_CChunkSizesByThread::NumThreadsKept() const
{
    const std::lock_guard<std::mutex> lock (mMutex);
    return mAnswers.size();
}

size_t AAX_CChunkSizesByThread::NumDroppedRanges() const
{
    const std::lock_guard<std::mutex> lock (mMutex);
    return mDropped.NumRanges();
}

void AAX_CChunkSizesByThread::Keep (uint64_t thread, AAX_SSystemThread systemThread, int32_t size)
{
    const auto kept = std::find_if (mAnswers.begin(), mAnswers.end(), [thread] (const Answer& a) { return a.fThread == thread; });

    if (kept != mAnswers.end())
    {
        std::rotate (kept, kept + 1, mAnswers.end());
        mAnswers.back() = { thread, systemThread, size };
        return;
    }

    if (mAnswers.size() == mAnswers.capacity() || mAnswers.size() >= cMaxThreads)
        ForgetEndedThreads();

    if (mAnswers.size() >= cMaxThreads)
    {
        mDropped.Add (mAnswers.front().fThread, mAnswers.front().fSize);
        mAnswers.erase (mAnswers.begin());
    }

    try
    {
        mAnswers.push_back ({ thread, systemThread, size });
    }
    catch (const std::bad_alloc&)
    {
        // Without room for the answer the thread may still hold a record sized from it.
        mDropped.Add (thread, size);
    }
}

void AAX_CChunkSizesByThread::ForgetEndedThreads()
{
    // Only this process's threads can be asked after; after a fork the others stay.
    const auto process = AAX::CurrentProcess();

    mAnswers.erase (std::remove_if (mAnswers.begin(), mAnswers.end(),
                                    [process] (const Answer& a)
                                    {
                                        return a.fSystemThread.fProcess == process
                                            && AAX::ThreadOfThisProcessHasEnded (a.fSystemThread.fThread);
                                    }),
                    mAnswers.end());
}
