// The controls chunk saved on many host threads while its size changes: each thread that
// asked the size fetches a chunk of exactly that size or is refused, however many threads
// ask, and threads that end leave nothing behind.

#include "AAX_Errors.h"
#include "GuardedChunkRecord.h"
#include "TextParameter.h"
#include "TestEffect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 // The sanitizers' allocators answer this; GCC ships no header that declares it.
 extern "C" size_t __sanitizer_get_current_allocated_bytes();
 #define KESTRANE_HEAP_FROM_SANITIZER 1
#else
 #include <malloc.h>
#endif

using namespace kestrane::aaxtest;

namespace
{
    constexpr AAX_CTypeID controlsChunkID = 0x656C636B; // 'elck'

    // glibc gives threads that contend for the heap arenas of their own, up to eight per core,
    // and counts each arena's header as in use for good; how many it makes depends on the
    // machine's load. Keeping every thread in the main arena leaves only what was kept.
    void useOneArena()
    {
       #if ! KESTRANE_HEAP_FROM_SANITIZER
        mallopt (M_ARENA_MAX, 1);
       #endif
    }

    // Bytes the program has allocated and not freed, on every thread.
    size_t heapInUse()
    {
       #if KESTRANE_HEAP_FROM_SANITIZER
        return __sanitizer_get_current_allocated_bytes();
       #else
        return mallinfo2().uordblks;
       #endif
    }

    class ChunkSizesByThread : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            effect = new TestEffect();
            effect->primary()->AddRef();
            text = addTextAndGain (*effect);
        }

        void TearDown() override
        {
            EXPECT_EQ (effect->primary()->Release(), 0u);
            EXPECT_EQ (CACFUnknown::LiveObjectCount(), 0);
        }

        AAX_IACFEffectParameters_V4& host()    { return *effect->primary(); }

        TestEffect* effect = nullptr;
        TextParameter* text = nullptr;
    };
}

TEST_F (ChunkSizesByThread, APoolOfHostThreadsFetchesExactlyTheSizeEachWasToldWhileATextChangesLength)
{
    constexpr int numPoolThreads = 128, savesPerThread = 15;
    constexpr size_t longestText = 60;   // within the record's guard bytes
    static_assert (longestText < GuardedChunkRecord::guardSize);

    const auto seed = std::random_device{}();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    std::atomic<int> numSaving { numPoolThreads }, overruns { 0 }, wrongSizes { 0 }, badRefusals { 0 }, numFetched { 0 };

    // Each pool thread saves as a host does: asks the size, sizes a record from it, then
    // fetches a moment later, while the text's length changes.
    const auto save = [&] (unsigned threadSeed)
    {
        std::mt19937 random (threadSeed);

        for (int i = 0; i < savesPerThread; ++i)
        {
            uint32_t size = 0;
            EXPECT_EQ (host().GetChunkSize (controlsChunkID, &size), 0);
            GuardedChunkRecord record (size, controlsChunkID);
            const auto before = record.contents();
            std::this_thread::sleep_for (std::chrono::microseconds (random() % 200));
            const auto result = host().GetChunk (controlsChunkID, record.chunk());

            if (! record.guardIntact())
                ++overruns;

            if (result == AAX_SUCCESS)
                (record.chunk()->fSize == (int32_t) size ? numFetched : wrongSizes)++;
            else if (result != AAX_ERROR_INCORRECT_CHUNK_SIZE || ! record.untouchedSince (before))
                ++badRefusals;
        }

        --numSaving;
    };

    std::thread changer ([&]
    {
        std::mt19937 random (seed);

        while (numSaving.load() > 0)
        {
            text->setText (std::string (random() % (longestText + 1), 'x'));
            std::this_thread::sleep_for (std::chrono::microseconds (random() % 50));
        }
    });

    std::vector<std::thread> pool;

    for (int t = 0; t < numPoolThreads; ++t)
        pool.emplace_back (save, seed + 1 + (unsigned) t);

    for (auto& thread : pool)
        thread.join();

    changer.join();

    EXPECT_EQ (overruns.load(), 0) << "fetches that wrote past their record";
    EXPECT_EQ (wrongSizes.load(), 0) << "fetches that succeeded with another size than their thread was told";
    EXPECT_EQ (badRefusals.load(), 0) << "fetches that failed otherwise than refused with the record untouched";
    EXPECT_GT (numFetched.load(), 0) << "no fetch succeeded";
}

TEST_F (ChunkSizesByThread, ThreadsThatAskAndEndLeaveTheHeapAsItWas)
{
    useOneArena();
    text->setText ("a text");

    // Threads that ask the size and end, a batch at a time; every other one also fetches.
    const auto askAndEnd = [this] (int numThreads)
    {
        constexpr int batch = 100;

        for (int started = 0; started < numThreads; started += batch)
        {
            std::vector<std::thread> threads;

            for (int t = 0; t < batch; ++t)
            {
                threads.emplace_back ([this, fetches = t % 2 == 0]
                {
                    uint32_t size = 0;
                    EXPECT_EQ (host().GetChunkSize (controlsChunkID, &size), 0);

                    if (fetches)
                    {
                        GuardedChunkRecord record (size, controlsChunkID);
                        EXPECT_EQ (host().GetChunk (controlsChunkID, record.chunk()), 0);
                    }
                });
            }

            for (auto& thread : threads)
                thread.join();
        }
    };

    // The first batches allocate what stays for the life of the effect and the program.
    askAndEnd (200);
    const auto before = heapInUse();
    askAndEnd (20000);
    const auto after = heapInUse();

    // Each thread kept would hold more than 16 bytes: 20,000 of them more than 300 KiB.
    EXPECT_LT (after, before + 32 * 1024) << "heap in use grew from " << before << " to " << after << " bytes";
}
