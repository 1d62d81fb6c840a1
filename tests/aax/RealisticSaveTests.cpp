// Saves of the controls chunk as hosts make them, of effects whose chunk sizes differ from
// one to the next (their texts have lengths of many kinds). A fetch into a record sized from
// what its thread was told, or, on a thread that never asked, from the last size told, is
// written whole, however many effects, threads and saves came before; a fetch into a record
// that the chunk has outgrown is refused; nothing is ever written past a record.

#include "AAX_Errors.h"
#include "ChildProcess.h"
#include "ChunkFetchChecks.h"
#include "ChunkSizeRuleModel.h"
#include "GuardedChunkRecord.h"
#include "HostThread.h"
#include "TestEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace kestrane::aaxtest;

namespace
{
    constexpr AAX_CTypeID controlsChunkID = 0x656C636B; // 'elck'

    // Two lengths of one effect's text, whose chunk sizes differ by less than a record's guard.
    constexpr size_t shortLength = 5, longLength = 40;

    // Text lengths of many kinds, one for each effect of a session.
    size_t textLengthOf (size_t effectIndex)    { return (effectIndex * 37) % 101; }

    // An effect of a session, held by one reference as a host holds it; the length of its
    // text sets the size of its controls chunk.
    class SessionEffect
    {
    public:
        explicit SessionEffect (size_t textLength) : effect (new TestEffect())
        {
            effect->primary()->AddRef();
            text = addTextAndGain (*effect, std::string (textLength, 't'));
        }

        ~SessionEffect()    { EXPECT_EQ (effect->primary()->Release(), 0u); }

        SessionEffect (const SessionEffect&) = delete;
        SessionEffect& operator= (const SessionEffect&) = delete;

        AAX_IACFEffectParameters_V4& host()     { return *effect->primary(); }
        void setTextLength (size_t length)      { text->setText (std::string (length, 't')); }

        // The size of the controls chunk, asked on the calling thread.
        uint32_t askSize()
        {
            uint32_t size = 0;
            EXPECT_EQ (host().GetChunkSize (controlsChunkID, &size), 0);
            return size;
        }

    private:
        TestEffect* effect;
        TextParameter* text = nullptr;
    };

    // A record that a host sized from a size it was told, kept until it fetches into it.
    struct SizedRecord
    {
        explicit SizedRecord (uint32_t toldSize)
            : size (toldSize), record (toldSize, controlsChunkID), before (record.contents()) {}

        // GetChunk into the record, on the calling thread.
        void fetchFrom (SessionEffect& effect)    { result = effect.host().GetChunk (controlsChunkID, record.chunk()); }

        void expectFetched (SessionEffect& effect, bool fits, const std::string& what)
        {
            kestrane::aaxtest::expectFetched (effect.host(), record, before, result, size, fits, what);
        }

        // Where the effect may write the chunk or refuse; says which it did.
        void expectFetchedOrRefused (SessionEffect& effect, const std::string& what)
        {
            kestrane::aaxtest::expectFetchedOrRefused (effect.host(), record, before, result, size, what);
            std::cout << what << ": " << (result == AAX_SUCCESS ? "written" : "refused") << "\n";
        }

        uint32_t size;
        GuardedChunkRecord record;
        std::vector<char> before;
        AAX_Result result = -1;
    };

    std::vector<std::unique_ptr<HostThread>> startThreads (size_t count)
    {
        std::vector<std::unique_ptr<HostThread>> threads;

        for (size_t i = 0; i < count; ++i)
            threads.push_back (std::make_unique<HostThread>());

        return threads;
    }

    // Starts threads that each ask the effect's size, and stay.
    std::vector<std::unique_ptr<HostThread>> startThreadsThatAsk (SessionEffect& effect, size_t count)
    {
        auto threads = startThreads (count);

        for (auto& thread : threads)
            thread->run ([&effect] { effect.askSize(); });

        return threads;
    }

    // What fetches did, against what the rule allowed them: counts and the first of each
    // kind of fault.
    class FetchVerdicts
    {
    public:
        // A fetch into a record that matches the chunk or not, and whose refusal the rule
        // allows or not.
        void judge (AAX_IACFEffectParameters_V4& effect, SizedRecord& fetched, bool matches, bool mayRefuse, const std::string& what)
        {
            numMustBeWritten += mayRefuse ? 0 : 1;

            if (! fetched.record.guardIntact())
                overruns.add (what);

            if (fetched.result == AAX_SUCCESS)
            {
                AAX_CBoolean equal = 0;
                const bool whole = matches && fetched.record.chunk()->fSize == (int32_t) fetched.size
                                && effect.CompareActiveChunk (fetched.record.chunk(), &equal) == AAX_SUCCESS && equal == 1;

                if (! whole)
                    wrongWrites.add (what);
            }
            else if (fetched.result != AAX_ERROR_INCORRECT_CHUNK_SIZE || ! fetched.record.untouchedSince (fetched.before))
            {
                badRefusals.add (what);
            }
            else if (matches)
            {
                (mayRefuse ? allowedRefusals : matchingRefused).add (what);
            }
        }

        void expectAllowed() const
        {
            EXPECT_EQ (overruns.count, 0) << "fetches that wrote past their record; the first: " << overruns.first;
            EXPECT_EQ (wrongWrites.count, 0) << "fetches that succeeded without writing the whole chunk at the record's size; the first: " << wrongWrites.first;
            EXPECT_EQ (badRefusals.count, 0) << "fetches that failed otherwise than refused with the record untouched; the first: " << badRefusals.first;
            EXPECT_EQ (matchingRefused.count, 0) << "matching records refused where the effect keeps what the thread was told; the first: " << matchingRefused.first;
            std::cout << numMustBeWritten << " fetches the rule requires written; " << allowedRefusals.count << " matching records refused where it allows\n";
        }

        int numMustBeWritten = 0;

    private:
        struct Tally
        {
            void add (const std::string& what)    { if (count++ == 0) first = what; }

            int count = 0;
            std::string first;
        };

        Tally overruns, wrongWrites, badRefusals, matchingRefused, allowedRefusals;
    };

    // Which of the host's threads makes a call about the effect of the given index: a host
    // thread, or nullptr for the thread that saves.
    using ThreadFor = std::function<HostThread* (size_t effectIndex)>;

    HostThread* savingThread (size_t)    { return nullptr; }

    ThreadFor onlyOn (HostThread& thread)    { return [&thread] (size_t) { return &thread; }; }

    template <typename Work>
    auto onThread (HostThread* thread, Work work)
    {
        return thread != nullptr ? thread->run (std::move (work)) : work();
    }

    // Threads of this process that a test may have started, besides the calling one. Not
    // ThreadSanitizer's own, which it starts with the first other thread and carries across
    // a fork itself.
    size_t numOtherThreadsInProcess()
    {
        const std::filesystem::directory_iterator tasks ("/proc/self/task");
        const auto numOthers = (size_t) std::distance (begin (tasks), end (tasks)) - 1;

       #if defined (__SANITIZE_THREAD__)
        return numOthers > 0 ? numOthers - 1 : 0;
       #else
        return numOthers;
       #endif
    }

    class RealisticSaves : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            effects.clear();
            EXPECT_EQ (CACFUnknown::LiveObjectCount(), 0);
        }

        // Opens more effects, each with a text of another length.
        void open (size_t count)
        {
            for (size_t i = 0; i < count; ++i)
                effects.push_back (std::make_unique<SessionEffect> (textLengthOf (effects.size())));
        }

        // Asks every effect's size, each on its thread, and sizes a record from each answer.
        std::vector<SizedRecord> askSizes (const ThreadFor& asker)
        {
            std::vector<SizedRecord> records;
            records.reserve (effects.size());

            for (size_t i = 0; i < effects.size(); ++i)
                records.emplace_back (onThread (asker (i), [&] { return effects[i]->askSize(); }));

            return records;
        }

        // Fetches every effect's chunk into its record, each on its thread: all written
        // whole, or all refused with their records untouched.
        void expectFetched (std::vector<SizedRecord>& records, const ThreadFor& fetcher, bool fit, const std::string& what)
        {
            for (size_t i = 0; i < effects.size(); ++i)
            {
                onThread (fetcher (i), [&] { records[i].fetchFrom (*effects[i]); });
                records[i].expectFetched (*effects[i], fit, what + ", effect " + std::to_string (i));
            }
        }

        // A save on the calling thread: every size asked first, then every chunk fetched.
        void expectSavedWhole (const std::string& what)
        {
            auto records = askSizes (savingThread);
            expectFetched (records, savingThread, true, what);
        }

        // The chunk size of an effect of a session for each length of its text.
        static std::vector<uint32_t> chunkSizesByTextLength (size_t longest)
        {
            SessionEffect effect (0);
            std::vector<uint32_t> sizes;

            for (size_t length = 0; length <= longest; ++length)
            {
                effect.setTextLength (length);
                sizes.push_back (effect.askSize());
            }

            return sizes;
        }

        std::vector<std::unique_ptr<SessionEffect>> effects;
    };
}

TEST_F (RealisticSaves, OneThreadAsksTheSizesOfTwoThousandEffectsBeforeFetchingAny)
{
    open (2000);
    expectSavedWhole ("every size asked first");
}

TEST_F (RealisticSaves, ASessionSavesWholeAfterItsMainThreadHandledManyShortLivedEffects)
{
    constexpr size_t sessionSize = 300, numShortLived = 1100, numOpenedAmongThem = 20;

    // Most of the session is open from the start; the rest opens as short-lived effects are
    // released, where the allocator may hand it the addresses of effects this thread asked.
    open (sessionSize - numOpenedAmongThem);

    for (size_t i = 0; i < numShortLived; ++i)
    {
        {
            SessionEffect shortLived (textLengthOf (i + 3));
            SizedRecord record (shortLived.askSize());
            record.fetchFrom (shortLived);
            record.expectFetched (shortLived, true, "short-lived effect " + std::to_string (i));
        }

        if ((i + 1) % (numShortLived / numOpenedAmongThem) == 0)
            open (1);
    }

    ASSERT_EQ (effects.size(), sessionSize);

    // Saved with the sizes asked on a worker and fetched on this thread, which never asked
    // them, then with every size asked first on this thread.
    HostThread worker;

    for (auto* asker : { &worker, (HostThread*) nullptr })
    {
        auto records = askSizes ([asker] (size_t) { return asker; });
        expectFetched (records, savingThread, true, asker != nullptr ? "asked on a worker" : "asked on the main thread");
    }
}

TEST_F (RealisticSaves, EffectsSaveWholeAfterNineHundredAutosavesEachOnANewThread)
{
    constexpr int numAutosaves = 900, growingUntil = 600, growEvery = 10, workerStartsAt = 300;
    constexpr size_t numEffects = 20, poolSize = 4;

    open (numEffects);

    // This thread is numbered early, by a size request about another effect only.
    SessionEffect other (textLengthOf (numEffects));
    other.askSize();

    // A thread that sized records for every effect before the texts grew, and keeps them.
    HostThread keeper;
    auto keptRecords = askSizes (onlyOn (keeper));

    std::unique_ptr<HostThread> worker;
    std::vector<std::unique_ptr<HostThread>> pool;

    for (int autosave = 0; autosave < numAutosaves; ++autosave)
    {
        if (autosave > 0 && autosave < growingUntil && autosave % growEvery == 0)
            for (size_t i = 0; i < numEffects; ++i)
                effects[i]->setTextLength (textLengthOf (i) + (size_t) (autosave / growEvery) * (1 + i % 4));

        // A worker that asks only about the other effect, and stays.
        if (autosave == workerStartsAt)
        {
            worker = std::make_unique<HostThread>();
            worker->run ([&] { other.askSize(); });
        }

        // A pool whose threads each save every effect, and stay.
        if (autosave == growingUntil)
        {
            pool = startThreads (poolSize);

            for (auto& poolThread : pool)
                poolThread->run ([&] { expectSavedWhole ("a pool thread's save"); });
        }

        runOnThreadThatEnds ([&] { expectSavedWhole ("autosave " + std::to_string (autosave)); });
    }

    std::unique_ptr<HostThread> fresh;

    struct Way
    {
        const char* what;
        ThreadFor asker, fetcher;
    };

    const ThreadFor onFresh = [&] (size_t) { return fresh.get(); };
    const std::vector<Way> ways { { "asked on a fresh thread, fetched on the main thread", onFresh, savingThread },
                                  { "asked on a fresh thread, fetched on the worker", onFresh, onlyOn (*worker) },
                                  { "asked on one pool thread, fetched on the next",
                                    [&] (size_t i) { return pool[i % poolSize].get(); },
                                    [&] (size_t i) { return pool[(i + 1) % poolSize].get(); } } };

    for (const auto& way : ways)
    {
        fresh = std::make_unique<HostThread>();
        auto records = askSizes (way.asker);
        fresh.reset();
        expectFetched (records, way.fetcher, true, way.what);
    }

    // The keeper asked more effects than a thread keeps; the chunks have outgrown all its records.
    expectFetched (keptRecords, onlyOn (keeper), false, "into a record sized before the texts grew");
}

TEST_F (RealisticSaves, AThreadThatOverflowedBothRecordsNeverWritesPastTheRecordItSized)
{
    struct Case
    {
        size_t numOtherEffectsAsked;   // by the thread, after the effect
        size_t numLiveAskersAfter;     // of the effect, after the thread
        size_t lengthAskedAfter, lengthAtFetch;
    };

    // The thread asks the effect the size of its short text and sizes a record from it; then
    // it asks more effects than it keeps, and more live threads than the effect keeps ask
    // it. Where the chunk is larger at the fetch, the record would overflow: refused. Where
    // it is back at the record's size, the effect may write it whole or refuse.
    const std::vector<Case> cases { { 17, 257, longLength, longLength },
                                    { 20, 300, longLength, longLength },
                                    { 17, 257, longLength, shortLength },
                                    { 20, 300, longLength, shortLength },
                                    { 20, 300, shortLength, shortLength } };

    open (21);
    auto& effect = *effects[0];

    for (const auto& c : cases)
    {
        const auto what = std::to_string (c.numOtherEffectsAsked) + " other effects asked, " + std::to_string (c.numLiveAskersAfter)
                        + " live threads asked after it at length " + std::to_string (c.lengthAskedAfter)
                        + ", length " + std::to_string (c.lengthAtFetch) + " at the fetch";

        effect.setTextLength (shortLength);
        HostThread thread;
        SizedRecord record (thread.run ([&] { return effect.askSize(); }));

        thread.run ([&]
        {
            for (size_t i = 1; i <= c.numOtherEffectsAsked; ++i)
                effects[i]->askSize();
        });

        effect.setTextLength (c.lengthAskedAfter);
        const auto liveAskers = startThreadsThatAsk (effect, c.numLiveAskersAfter);

        effect.setTextLength (c.lengthAtFetch);
        thread.run ([&] { record.fetchFrom (effect); });

        if (c.lengthAtFetch == shortLength)
            record.expectFetchedOrRefused (effect, what);
        else
            record.expectFetched (effect, false, what);
    }
}

TEST_F (RealisticSaves, InAForkedHostAThreadThatOverflowedBothRecordsIsRefusedIntoTheRecordItSizedThere)
{
    constexpr size_t numEndedAskers = 100, numLiveAskers = 300, numOtherEffects = ChunkSizeRuleModel::effectsKeptByAThread;

    open (1 + numOtherEffects);
    auto& effect = *effects[0];

    // Before the fork, this thread was told the size of the long text.
    effect.setTextLength (longLength);
    effect.askSize();

    ASSERT_EQ (numOtherThreadsInProcess(), 0u) << "another thread of the test program is alive: the child could not start threads safely";
    std::fflush (stdout);
    std::fflush (stderr);

    const auto child = fork();
    ASSERT_NE (child, -1);

    if (child == 0)
    {
        ChildProcess::timeOutAfter (60);

        // In the child, the same thread asks the size of the short text and sizes a record.
        effect.setTextLength (shortLength);
        SizedRecord record (effect.askSize());

        // More threads ask than the effect keeps, the live ones after it; it asks as many
        // other effects as it keeps. The text grows, and another thread asks.
        for (size_t t = 0; t < numEndedAskers; ++t)
            runOnThreadThatEnds ([&] { effect.askSize(); });

        const auto liveAskers = startThreadsThatAsk (effect, numLiveAskers);

        for (size_t i = 1; i <= numOtherEffects; ++i)
            effects[i]->askSize();

        effect.setTextLength (longLength);
        liveAskers.front()->run ([&] { effect.askSize(); });

        record.fetchFrom (effect);
        record.expectFetched (effect, false, "in the child, the chunk grown past this thread's answer");

        effect.setTextLength (shortLength);
        SizedRecord sameSize (record.size);
        sameSize.fetchFrom (effect);
        sameSize.expectFetchedOrRefused (effect, "in the child, the chunk back at this thread's answer");

        std::fflush (stdout);
        ChildProcess::exitWith (HasFailure() ? ::testing::AssertionFailure() << "the child's checks failed (see above)"
                                             : ChildProcess::nothingLeaked());
    }

    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    EXPECT_TRUE (WIFEXITED (status)) << "the child ended by signal " << WTERMSIG (status);
    EXPECT_EQ (WEXITSTATUS (status), 0) << "the child failed";
}

TEST_F (RealisticSaves, ThreadsSavingAtRandomDoOnlyWhatTheChunkSizeRuleAllows)
{
   #if defined (__SANITIZE_THREAD__)
    constexpr int numSteps = 12000;
   #else
    constexpr int numSteps = 20000;
   #endif
    constexpr size_t numThreads = 300, numEffects = 20, longestText = 48;

    const auto seed = std::random_device{}();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    std::cout << "seed " << seed << "\n";
    std::mt19937 random (seed);

    const auto sizeOfLength = chunkSizesByTextLength (longestText);
    open (numEffects);
    std::vector<size_t> textLength (numEffects);

    for (size_t e = 0; e < numEffects; ++e)
        effects[e]->setTextLength (textLength[e] = textLengthOf (e) % (longestText + 1));

    // Every thread saves the first effect, half of its saves, so that soon more threads have
    // asked it than an effect keeps; and some others, which fewer threads ask. Some threads
    // save more effects than a thread keeps.
    const auto threads = startThreads (numThreads);
    std::vector<std::vector<size_t>> othersSaved (numThreads, std::vector<size_t> (numEffects - 1));

    for (auto& others : othersSaved)
    {
        std::iota (others.begin(), others.end(), 1);
        std::shuffle (others.begin(), others.end(), random);
        others.resize (1 + random() % (numEffects - 1));
    }

    ChunkSizeRuleModel model (numThreads, numEffects);
    FetchVerdicts verdicts;

    const auto ask = [&] (size_t t, size_t e)
    {
        const auto size = threads[t]->run ([&] { return effects[e]->askSize(); });
        EXPECT_EQ (size, sizeOfLength[textLength[e]]);
        model.asked (t, e, size);
    };

    const auto fetch = [&] (size_t t, size_t e, int step)
    {
        const auto size = model.recordSize (t, e);

        if (size == 0)
            return;

        SizedRecord record (size);
        threads[t]->run ([&] { record.fetchFrom (*effects[e]); });

        const bool matches = size == sizeOfLength[textLength[e]];
        const bool mayRefuse = ! matches || model.mayRefuseMatchingRecord (t, e);
        const auto what = "step " + std::to_string (step) + ": thread " + std::to_string (t) + (model.hasAsked (t, e) ? ", which asked" : ", which never asked")
                        + ", effect " + std::to_string (e) + ", record of " + std::to_string (size) + " bytes, chunk of "
                        + std::to_string (sizeOfLength[textLength[e]]) + ": result " + std::to_string (record.result);

        verdicts.judge (effects[e]->host(), record, matches, mayRefuse, what);
    };

    for (int step = 0; step < numSteps; ++step)
    {
        const auto t = random() % numThreads;
        const auto e = random() % 2 == 0 ? 0 : othersSaved[t][random() % othersSaved[t].size()];
        const auto action = random() % 20;

        if (action < 7)          // a save: ask, then fetch
        {
            ask (t, e);
            fetch (t, e, step);
        }
        else if (action < 11)    // a size request whose fetch comes later, if at all
        {
            ask (t, e);
        }
        else if (action < 17)    // a fetch into a record sized from an earlier answer
        {
            fetch (t, e, step);
        }
        else                     // the text changes
        {
            textLength[e] = random() % (longestText + 1);
            effects[e]->setTextLength (textLength[e]);
        }
    }

    verdicts.expectAllowed();
    EXPECT_GT (verdicts.numMustBeWritten, numSteps / 20) << "too few fetches that the rule decides";
}
