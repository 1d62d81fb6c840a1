// The chunk size each host thread was told, kept by an effect through the ends of what a
// host does around it: its threads ending as it closes the module, its effects released as
// the process exits, and a process that has no thread key to spare. Each runs in a fresh
// child process, in which nothing has made an effect or opened the module yet.

#include "AAXModuleLoader.h"
#include "AAX_Errors.h"
#include "AAX_IACFEffectParameters.h"
#include "ChildProcess.h"
#include "FakeHost.h"
#include "GuardedChunkRecord.h"
#include "ModuleCodeMapping.h"
#include "TestEffect.h"
#include "TextParameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrane::aaxtest;

namespace
{
    constexpr AAX_CTypeID controlsChunkID = 0x656C636B; // 'elck'

   #if defined (__SANITIZE_THREAD__)
    constexpr int numClosingAttempts = 150;
   #elif defined (__SANITIZE_ADDRESS__)
    constexpr int numClosingAttempts = 300;
   #else
    constexpr int numClosingAttempts = 2000;
   #endif

    // Enough to show the fault; more failing attempts would only slow the failure down
    // (each sanitizer report is symbolized).
    constexpr int maxFailedAttempts = 10;

    // How an attempt's child process ended, as its exit code. Any other end is a crash.
    enum AttemptEnd
    {
        closedCleanly = 0,
        moduleNotLoaded = 2,
        hostCallFailed = 3,
        moduleStillMapped = 4
    };

    /*  A host with a pool of worker threads that have each asked for the controls chunk's
        size of an effect of its session, all made by the stand-in module. The pool is told
        to end while the main thread releases the effects; the main thread then stops the
        module and closes it, and waits for the pool's threads only after that: they end
        as the module is closed. None of the module's code may run as they end.

        Many threads ending at once on several CPUs would queue for any lock the module
        takes as a thread ends, which keeps some of them inside it while the module is
        closed; workers of idle priority wait there longer still, behind any other work of
        the machine. (On one CPU they would rarely queue: each runs only while the main
        thread waits.) Runs in a child process and ends it.
    */
    [[noreturn]] void closeAsWorkersEnd (bool idleWorkers)
    {
        constexpr int numWorkers = 32, numEffects = 200;

        std::signal (SIGALRM, SIG_DFL);
        alarm (10);

        FakeHost host;
        AAXModuleLoader module (KESTRANE_AAX_TEST_MODULE);
        auto* createEffect = module.isLoaded() ? reinterpret_cast<AAX_IACFEffectParameters_V4* (*)()> (dlsym (module.getHandle(), "KestraneStandInCreateEffect"))
                                               : nullptr;

        if (createEffect == nullptr || module.startup (host.unknown()) != 0)
            _exit (moduleNotLoaded);

        std::vector<AAX_IACFEffectParameters_V4*> effects;

        for (int i = 0; i < numEffects; ++i)
            effects.push_back (createEffect());

        std::atomic<bool> callsSucceeded { true };
        std::atomic<int> numAsked { 0 };
        std::promise<void> allAsked, end;
        auto asked = allAsked.get_future();
        std::shared_future<void> ending (end.get_future());
        std::vector<std::thread> workers;

        for (int w = 0; w < numWorkers; ++w)
        {
            workers.emplace_back ([&, w]
            {
                if (idleWorkers)
                {
                    const sched_param noPriority {};
                    pthread_setschedparam (pthread_self(), SCHED_IDLE, &noPriority);
                }

                uint32_t size = 0;

                if (effects[(size_t) w % effects.size()]->GetChunkSize (controlsChunkID, &size) != 0 || size == 0)
                    callsSucceeded = false;

                if (++numAsked == numWorkers)
                    allAsked.set_value();

                ending.wait();
            });
        }

        asked.wait();

        for (size_t i = 0; i < effects.size(); ++i)
        {
            if (i == effects.size() / 2)
                end.set_value();

            if (effects[i]->Release() != 0)
                callsSucceeded = false;
        }

        if (module.canUnloadNow (nullptr) != 0 || module.shutdown (nullptr) != 0)
            callsSucceeded = false;

        module.unload();
        const auto unmapped = ! codeIsMapped (KESTRANE_AAX_TEST_MODULE);

        for (auto& worker : workers)
            worker.join();

        _exit (! callsSucceeded ? hostCallFailed : ! unmapped ? moduleStillMapped : closedCleanly);
    }

    std::string describeEnd (int status)
    {
        if (WIFSIGNALED (status))
            return WTERMSIG (status) == SIGALRM ? "hung" : std::string ("killed by ") + strsignal (WTERMSIG (status));

        switch (WEXITSTATUS (status))
        {
            case moduleNotLoaded:    return "the module or its effect did not load";
            case hostCallFailed:     return "a host call failed";
            case moduleStillMapped:  return "the module's code stayed mapped after dlclose";
            default:                 return "exit code " + std::to_string (WEXITSTATUS (status));
        }
    }

    // The attempts, each in a child process of its own, every other one with idle workers,
    // until maxFailedAttempts of them failed. Tells how many failed, and how the first did,
    // with what it wrote to stderr.
    ::testing::AssertionResult closeTheModuleAsWorkersEnd (int numAttempts)
    {
        auto* output = std::tmpfile();

        if (output == nullptr)
            return ::testing::AssertionFailure() << "no file for the attempts' output";

        int numRun = 0, numFailed = 0, numFailedWithIdleWorkers = 0;
        std::string firstFailure;

        for (; numRun < numAttempts && numFailed < maxFailedAttempts; ++numRun)
        {
            const bool idleWorkers = numRun % 2 == 1;

            std::fflush (stderr);
            [[maybe_unused]] const auto emptied = ftruncate (fileno (output), 0);
            lseek (fileno (output), 0, SEEK_SET);

            const auto child = fork();

            if (child < 0)
                return ::testing::AssertionFailure() << "fork failed after " << numRun << " attempts";

            if (child == 0)
            {
                dup2 (fileno (output), STDERR_FILENO);
                closeAsWorkersEnd (idleWorkers);
            }

            int status = 0;

            while (waitpid (child, &status, 0) < 0 && errno == EINTR) {}

            if (WIFEXITED (status) && WEXITSTATUS (status) == closedCleanly)
                continue;

            ++numFailed;
            numFailedWithIdleWorkers += idleWorkers ? 1 : 0;

            if (firstFailure.empty())
            {
                std::string written (4096, '\0');
                written.resize ((size_t) std::max<ssize_t> (0, pread (fileno (output), written.data(), written.size(), 0)));
                firstFailure = "attempt " + std::to_string (numRun) + (idleWorkers ? " (idle workers): " : ": ") + describeEnd (status)
                             + (written.empty() ? "" : "\n" + written);
            }
        }

        std::fclose (output);

        if (numFailed == 0)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << numFailed << " of " << numRun << " attempts failed (" << numFailedWithIdleWorkers
                                             << " with idle workers); the first, " << firstFailure;
    }

    //==============================================================================
    // Asks the controls chunk's size and fetches the chunk into a record of that size, as
    // a host saves it. Ends the process with exit code 3 when that fails.
    void saveTheControlsChunk (AAX_IACFEffectParameters_V4& effect)
    {
        uint32_t size = 0;

        const auto asked = effect.GetChunkSize (controlsChunkID, &size);
        GuardedChunkRecord record (size, controlsChunkID);

        if (asked != AAX_SUCCESS || effect.GetChunk (controlsChunkID, record.chunk()) != AAX_SUCCESS || ! record.guardIntact())
        {
            std::fprintf (stderr, "the controls chunk was not saved\n");
            _exit (3);
        }
    }

    /*  The effects a host keeps for the life of the process, in an object made before its
        first effect: as the process exits, it is destroyed after everything made later,
        and releases the effects then. Reports a failure on stderr with exit code 3, as it
        runs when the test's own checks are gone.
    */
    class EffectsKeptUntilExit
    {
    public:
        ~EffectsKeptUntilExit()
        {
            for (auto* effect : effects)
            {
                if (effect->primary()->Release() != 0)
                {
                    std::fprintf (stderr, "an effect was still referenced at exit\n");
                    _exit (3);
                }
            }
        }

        std::vector<TestEffect*> effects;
    };

    // Makes effects kept until exit, saves their chunks on this thread and on two others
    // that end, and exits the process as a host does: static destructors run.
    [[noreturn]] void keepEffectsUntilExit()
    {
        static EffectsKeptUntilExit kept;

        for (int i = 0; i < 3; ++i)
        {
            auto* effect = new TestEffect();
            effect->primary()->AddRef();
            effect->add (new TextParameter ("name", "effect " + std::to_string (i)));
            effect->add (makeFloatParameter ("gain", 0.5f));
            kept.effects.push_back (effect);
        }

        const auto saveAll = [] { for (auto* effect : kept.effects) saveTheControlsChunk (*effect->primary()); };
        saveAll();

        for (int t = 0; t < 2; ++t)
            std::thread (saveAll).join();

        std::exit (0);
    }

    //==============================================================================
    // Takes every pthread key the process has left.
    void takeEveryThreadKey()
    {
        pthread_key_t key;

        while (pthread_key_create (&key, nullptr) == 0) {}
    }

    /*  A host thread is told the controls chunk's size; then the chunk grows (a text gets
        longer) and the main thread is told the larger size; then the text is set for the
        case, and the first thread fetches the chunk into a record sized from its own
        answer. Whether it was refused with the record untouched, or fetched whole.
    */
    struct FetchAfterGrowth
    {
        const char* name;
        bool grownAtFetch;
        AAX_Result result;
    };

    // The text's growth stays within the record's guard bytes: a write past the record
    // shows there, in every build.
    constexpr size_t textGrowth = 40;
    static_assert (textGrowth < GuardedChunkRecord::guardSize);

    ::testing::AssertionResult fetchOnAThreadToldAnEarlierSize (const FetchAfterGrowth& fetch)
    {
        const std::string shortText = "short", longText (shortText.size() + textGrowth, 'x');

        auto* effect = new TestEffect();
        effect->primary()->AddRef();
        auto* text = new TextParameter ("name", shortText);
        effect->add (text);
        auto& host = *effect->primary();

        std::promise<uint32_t> told;
        std::promise<void> fetchNow;
        ::testing::AssertionResult result = ::testing::AssertionSuccess();

        std::thread saver ([&]
        {
            uint32_t size = 0;
            const auto asked = host.GetChunkSize (controlsChunkID, &size);
            told.set_value (asked == AAX_SUCCESS ? size : 0);
            fetchNow.get_future().wait();

            GuardedChunkRecord record (size, controlsChunkID);
            const auto before = record.contents();
            const auto fetched = host.GetChunk (controlsChunkID, record.chunk());

            if (! record.guardIntact())
                result = ::testing::AssertionFailure() << "the fetch wrote past the " << size << " bytes the thread was told";
            else if (fetched != fetch.result)
                result = ::testing::AssertionFailure() << "result " << fetched << " instead of " << fetch.result;
            else if (fetched == AAX_SUCCESS && record.chunk()->fSize != (int32_t) size)
                result = ::testing::AssertionFailure() << record.chunk()->fSize << " bytes fetched for the " << size << " the thread was told";
            else if (fetched != AAX_SUCCESS && ! record.untouchedSince (before))
                result = ::testing::AssertionFailure() << "refused, but the record was written";
        });

        const auto sizeToldToTheSaver = told.get_future().get();
        text->setText (longText);
        uint32_t sizeToldToTheMainThread = 0;
        const auto askedOnMain = host.GetChunkSize (controlsChunkID, &sizeToldToTheMainThread);
        text->setText (fetch.grownAtFetch ? longText : shortText);
        fetchNow.set_value();
        saver.join();

        const auto released = host.Release();

        if (sizeToldToTheSaver == 0 || askedOnMain != AAX_SUCCESS || sizeToldToTheMainThread <= sizeToldToTheSaver)
            return ::testing::AssertionFailure() << fetch.name << ": sizes told " << sizeToldToTheSaver << " and " << sizeToldToTheMainThread;

        if (released != 0)
            return ::testing::AssertionFailure() << fetch.name << ": the effect was still referenced";

        if (! result)
            return ::testing::AssertionFailure() << fetch.name << " (told " << sizeToldToTheSaver << ", then " << sizeToldToTheMainThread
                                                 << " on the main thread): " << result.message();

        return result;
    }

    ::testing::AssertionResult fetchesWithNoThreadKeyLeft()
    {
        takeEveryThreadKey();

        const std::vector<FetchAfterGrowth> cases {
            { "the chunk grew after the thread was told its size", true, AAX_ERROR_INCORRECT_CHUNK_SIZE },
            { "the chunk is back at the size the thread was told", false, AAX_SUCCESS },
        };

        std::string failures;

        for (const auto& c : cases)
            if (const auto result = fetchOnAThreadToldAnEarlierSize (c); ! result)
                failures += std::string (result.message()) + "\n";

        if (failures.empty())
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << failures;
    }
}

TEST (ChunkSizesLifetime, HostThreadsEndingAsTheModuleIsClosedRunNoCodeOfTheClosedModule)
{
    // A fresh process, in which nothing has opened the module, forks the attempts.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // About 8 s on an idle machine; the bound leaves room for a loaded one, within CTest's.
    EXPECT_EXIT ({ ChildProcess::timeOutAfter (100); ChildProcess::exitWith (closeTheModuleAsWorkersEnd (numClosingAttempts)); },
                 ::testing::ExitedWithCode (0), "");
}

TEST (ChunkSizesLifetime, EffectsAHostReleasesAsTheProcessExitsAreReleasedCleanly)
{
    // A fresh process, so that the host's object is made before anything of the library.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT ({ ChildProcess::timeOutAfter (50); keepEffectsUntilExit(); }, ::testing::ExitedWithCode (0), "");
}

TEST (ChunkSizesLifetime, WithNoThreadKeyLeftEachThreadFetchesOnlyTheSizeItWasTold)
{
    // A fresh process, in which every key is taken before the first effect is made.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT ({ ChildProcess::timeOutAfter (50); ChildProcess::exitWith (fetchesWithNoThreadKeyLeft()); },
                 ::testing::ExitedWithCode (0), "");
}
