// Kestrane.aaxplugin closed by its host: once the host has stopped the module and closed
// it with dlclose, the module is gone from the process, whatever the host called.

#include "AAXModuleLoader.h"
#include "AAX_IACFEffectParameters.h"
#include "ChildProcess.h"
#include "FakeHost.h"
#include "ModuleCodeMapping.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace kestrane::aaxtest;

namespace
{
    constexpr AAX_CTypeID controlsChunkID = 0x656C636B;    // 'elck'
    constexpr AAX_CTypeID processorChunkID = 0x6A756365;   // 'juce'
    constexpr AAX_CProcPtrID createEffectProcID = 0;

    enum class ProcessorChunk { restored, savedOnly };

    // A save and a comparison of each of the effect's chunks, and a restore of the controls
    // chunk, as a host makes them when it stores and reloads a session. JUCE's own chunk is
    // restored only when asked: its restores must not overlap, as JUCE's processor state is
    // replaced without a lock of the plug-in's.
    void useEveryChunk (AAX_IACFEffectParameters_V4& effect, ProcessorChunk processorChunk)
    {
        for (const auto id : { controlsChunkID, processorChunkID })
        {
            uint32_t size = 0;
            EXPECT_EQ (effect.GetChunkSize (id, &size), 0);
            std::vector<char> record (sizeof (AAX_SPlugInChunkHeader) + size + 4, 0);
            auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (record.data());
            chunk->fChunkID = id;
            EXPECT_EQ (effect.GetChunk (id, chunk), 0);

            AAX_CBoolean equal = 0;
            EXPECT_EQ (effect.CompareActiveChunk (chunk, &equal), 0);

            if (id == controlsChunkID || processorChunk == ProcessorChunk::restored)
                EXPECT_EQ (effect.SetChunk (id, chunk), 0);
        }
    }

    // Loads the module, creates and initializes its effect, calls use (effect), then
    // releases the effect, stops the module and closes it, as a host does.
    ::testing::AssertionResult openUseAndClose (const std::function<void (AAX_IACFEffectParameters_V4&)>& use)
    {
        FakeHost host;
        AAXModuleLoader module (KESTRANE_AAX_MODULE);

        if (! module.isLoaded())
            return ::testing::AssertionFailure() << module.getError();

        if (! codeIsMapped (KESTRANE_AAX_MODULE))
            return ::testing::AssertionFailure() << "the open module's code is not found in /proc/self/maps";

        EXPECT_EQ (module.startup (host.unknown()), 0);
        IACFPluginDefinition* definition = nullptr;
        EXPECT_EQ (module.registerPlugin (host.unknown(), &definition), 0);

        if (definition != nullptr)
            definition->Release();

        const auto descriptors = host.objectsOfType<FakeEffectDescriptor>();

        if (descriptors.size() != 1 || descriptors[0]->procs.count (createEffectProcID) == 0)
            return ::testing::AssertionFailure() << "the module registered no effect";

        auto* object = reinterpret_cast<IACFUnknown* (*)()> (descriptors[0]->procs.at (createEffectProcID))();
        void* answer = nullptr;
        EXPECT_EQ (object->QueryInterface (IID_IAAXEffectParametersV4, &answer), 0);
        auto* effect = static_cast<AAX_IACFEffectParameters_V4*> (answer);
        EXPECT_EQ (effect->Initialize (host.makeController().unknown()), 0);

        use (*effect);

        EXPECT_EQ (effect->Uninitialize(), 0);
        EXPECT_EQ (effect->Release(), 0u);
        EXPECT_EQ (module.canUnloadNow (nullptr), 0);
        EXPECT_EQ (module.shutdown (nullptr), 0);
        module.unload();

        if (::testing::Test::HasFailure())
            return ::testing::AssertionFailure() << "the module was not used as planned";

        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult codeIsUnmapped()
    {
        if (codeIsMapped (KESTRANE_AAX_MODULE))
            return ::testing::AssertionFailure() << "the module's code is still mapped after dlclose";

        return ::testing::AssertionSuccess();
    }

    // Uses every chunk on this thread and the given number of other host threads at once.
    void useEveryChunkOnThreads (AAX_IACFEffectParameters_V4& effect, int numOtherThreads)
    {
        useEveryChunk (effect, ProcessorChunk::restored);
        std::vector<std::thread> threads;

        for (int t = 0; t < numOtherThreads; ++t)
            threads.emplace_back ([&effect] { useEveryChunk (effect, ProcessorChunk::savedOnly); });

        for (auto& thread : threads)
            thread.join();
    }

    // Whether the module unmaps once its chunks were used on this thread and the given
    // number of others.
    ::testing::AssertionResult unmapsAfterChunkCallsOn (int numOtherThreads)
    {
        if (auto used = openUseAndClose ([numOtherThreads] (auto& effect) { useEveryChunkOnThreads (effect, numOtherThreads); }); ! used)
            return used;

        return codeIsUnmapped();
    }

    // A host worker thread uses the chunks and then outlives the module: it is still alive
    // when the module is closed, and ends afterwards. No code of the closed module may run
    // as it ends. Then the module is loaded and used again.
    ::testing::AssertionResult aWorkerThatUsedTheChunksOutlivesTheModule()
    {
        std::promise<void> moduleClosed;
        std::thread worker;

        auto used = openUseAndClose ([&] (auto& effect)
        {
            std::promise<void> chunksUsed;
            worker = std::thread ([&effect, &chunksUsed, closed = moduleClosed.get_future()]
            {
                useEveryChunk (effect, ProcessorChunk::savedOnly);
                chunksUsed.set_value();
                closed.wait();
            });

            chunksUsed.get_future().wait();
        });

        const auto unmappedWhileTheWorkerLives = codeIsUnmapped();
        moduleClosed.set_value();

        if (worker.joinable())
            worker.join();

        if (! used)
            return used;

        if (! unmappedWhileTheWorkerLives)
            return unmappedWhileTheWorkerLives;

        if (auto usedAgain = openUseAndClose ([] (auto& effect) { useEveryChunkOnThreads (effect, 3); }); ! usedAgain)
            return usedAgain << " (when loaded again)";

        return codeIsUnmapped();
    }
}

TEST (KestraneAAXModuleUnload, TheModuleUnmapsAfterDlcloseOnceItsChunksWereUsedOnSeveralThreads)
{
    // In a child process of its own, in which nothing else has opened the module.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    for (const int numOtherThreads : { 0, 3 })
        EXPECT_EXIT ({ ChildProcess::timeOutAfter (60); ChildProcess::exitWith (unmapsAfterChunkCallsOn (numOtherThreads)); },
                     ::testing::ExitedWithCode (0), "")
            << "chunk calls on the main thread and " << numOtherThreads << " other threads";
}

TEST (KestraneAAXModuleUnload, AHostThreadThatUsedTheChunksEndsSafelyAfterTheModuleIsClosed)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT ({ ChildProcess::timeOutAfter (60); ChildProcess::exitWith (aWorkerThatUsedTheChunksOutlivesTheModule()); },
                 ::testing::ExitedWithCode (0), "");
}
