// The controls chunk operations driven against each other from two host threads, and
// restores nested inside a set request, with hosts that apply set requests at once or
// queue them. After each pairing the effect must hold one consistent state; restores that
// overlap must end as they would one after the other.

#include "AAX_Errors.h"
#include "AAX_Init.h"
#include "FakeHost.h"
#include "GuardedChunkRecord.h"
#include "HostParameterModel.h"
#include "SerialRestoreModel.h"
#include "TestEffect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace kestrane::aaxtest;

namespace
{
    // Every chunk call in this file uses this ID; the trailing comment gives its four-character
    // form.
    constexpr AAX_CTypeID controlsChunkID = 0x656C636B; // 'elck'
    // effectInit adds p0 to p7 in this order, and every loop and value vector below is indexed by
    // this count.
    constexpr int numParameters = 8;

    // Only stops a hang: an effect that deadlocks makes a wait run out.
    constexpr auto waitLimit = std::chrono::seconds (30);

    // Index 3 gives "p3".
    std::string parameterID (int index)     { return "p" + std::to_string (index); }

    // Every parameter at one normalized value of its own, so that a mix of two states shows.
    std::vector<double> stateValues (double base)
    {
        // For example, base 0.2 gives 0.20, 0.21 up to 0.27 and base 0.6 gives 0.60 to 0.67, so
        // two states differ at every parameter by far more than the 1e-6 tolerance used to compare
        // them.
        std::vector<double> values;

        for (int i = 0; i < numParameters; ++i)
            values.push_back (base + 0.01 * i);

        return values;
    }

    // Holds one effect with eight float parameters, initialized against the fake host, and chunks
    // A and B saved from it; model is rebuilt by each test for the host kind it runs.
    class ConcurrentChunks : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Startup must succeed before the effect is made; TearDown undoes it with AAXShutdown.
            ASSERT_EQ (AAXStartup (host.unknown()), 0);

            effect = new TestEffect();
            // This is the test's own reference; TearDown expects its Release to return 0, so every
            // other reference must be gone by then.
            effect->primary()->AddRef();
            // Runs inside Initialize below, so the parameters exist before SetUp saves any chunk.
            effect->effectInit = [] (TestEffect& e)
            {
                for (int i = 0; i < numParameters; ++i)
                    e.add (makeFloatParameter (parameterID (i).c_str()));

                return AAX_SUCCESS;
            };

            ASSERT_EQ (effect->primary()->Initialize (host.makeController().unknown()), 0);
            // The newest automation delegate the host holds after Initialize is the one whose
            // set-request hook the tests replace.
            automation = host.objectsOfType<FakeAutomationDelegate>().back();

            // A is saved before B, so the parameters end SetUp at B's values; each test then sets
            // its own start state.
            chunkA = saveState (stateValues (0.2));
            chunkB = saveState (stateValues (0.6));
        }

        void TearDown() override
        {
            // The hook captures the fixture and the model, so it is cleared before the effect is
            // released.
            automation->onSetValueRequest = nullptr;
            EXPECT_EQ (effect->primary()->Release(), 0u);
            // After the release, no CACFUnknown object may still be alive.
            EXPECT_EQ (CACFUnknown::LiveObjectCount(), 0);
            AAXShutdown (nullptr);
            EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
        }

        AAX_IACFEffectParameters_V4& e()    { return *effect->primary(); }

        // The chunk of the state in which the parameters hold these values.
        std::vector<char> saveState (const std::vector<double>& values)
        {
            for (int i = 0; i < numParameters; ++i)
                e().UpdateParameterNormalizedValue (parameterID (i).c_str(), values[(size_t) i], AAX_EUpdateSource (0));

            // The size is asked first, and a record of that size tagged with the ID then receives
            // the data.
            uint32_t size = 0;
            EXPECT_EQ (e().GetChunkSize (controlsChunkID, &size), 0);
            auto record = makeChunkRecord (size, controlsChunkID);
            EXPECT_EQ (e().GetChunk (controlsChunkID, asChunk (record)), 0);
            return record;
        }

        std::vector<double> currentValues()
        {
            std::vector<double> values;

            for (int i = 0; i < numParameters; ++i)
            {
                // -1 lies outside the normalized range, so a call that never writes the value
                // shows up as a mismatch.
                double value = -1.0;
                EXPECT_EQ (e().GetParameterNormalizedValue (parameterID (i).c_str(), &value), 0);
                values.push_back (value);
            }

            return values;
        }

        bool activeChunkEquals (std::vector<char>& chunk)
        {
            // 7 is neither false nor true, so the next check catches a call that leaves the flag
            // unwritten or writes anything other than 0 or 1.
            AAX_CBoolean equal = 7;
            EXPECT_EQ (e().CompareActiveChunk (asChunk (chunk), &equal), 0);
            EXPECT_TRUE (equal == 0 || equal == 1);
            return equal == 1;
        }

        // Which of the given states every parameter holds, as values and as the host's last
        // set requests; empty when they hold none of them whole.
        std::string stateHeld (const std::map<std::string, std::vector<double>>& states, bool checkSetRequests)
        {
            const auto values = currentValues();
            const auto requests = model->lastSetRequests();

            // States are tried in the map's key order and the first whole match is returned; for
            // example, "A" is tried before "B".
            for (const auto& [name, expected] : states)
            {
                bool holds = true;

                for (int i = 0; i < numParameters && holds; ++i)
                {
                    const auto request = requests.find (parameterID (i));
                    // A parameter holds the state when its value is within 1e-6 and, if set
                    // requests are checked, the host also has a last request for it within 1e-6 of
                    // the same value.
                    holds = std::abs (values[(size_t) i] - expected[(size_t) i]) < 1.0e-6
                             && (! checkSetRequests || (request != requests.end() && std::abs (request->second - expected[(size_t) i]) < 1.0e-6));
                }

                if (holds)
                    return name;
            }

            // An empty name means no state is held whole, which the callers count as a failed
            // round.
            return {};
        }

        static std::string describe (const std::vector<double>& values)
        {
            std::string text;

            for (auto v : values)
                text += std::to_string (v) + " ";

            return text;
        }

        // Runs each on a thread of its own, started together.
        static void runTogether (const std::vector<std::function<void()>>& work)
        {
            // Each thread bumps ready and spins until all of them have, so the work bodies start
            // together rather than in launch order.
            std::atomic<size_t> ready { 0 };
            std::vector<std::future<void>> threads;

            for (const auto& w : work)
            {
                // ready and w are captured by reference; they stay valid because the loop below
                // waits on every future before returning.
                threads.push_back (std::async (std::launch::async, [&ready, &w, numThreads = work.size()]
                {
                    ++ready;

                    while (ready.load() < numThreads)
                        std::this_thread::yield();

                    w();
                }));
            }

            // One shared deadline, so the whole wait is capped at waitLimit, not waitLimit per
            // thread.
            const auto deadline = std::chrono::steady_clock::now() + waitLimit;

            for (auto& thread : threads)
            {
                if (thread.wait_until (deadline) != std::future_status::ready)
                {
                    ADD_FAILURE() << "a chunk operation did not end in time";
                    // Aborts instead of returning, because a deadlocked thread would block the
                    // future's destructor and would keep referring to this frame.
                    std::abort();
                }
            }
        }

        FakeHost host;
        TestEffect* effect = nullptr;
        FakeAutomationDelegate* automation = nullptr;
        // Replaced for each host kind or case; it supplies the host's last set requests and
        // applies queued ones.
        std::unique_ptr<HostParameterModel> model;
        // Saved in SetUp from the states of base 0.2 and 0.6.
        std::vector<char> chunkA, chunkB;
    };
}

TEST_F (ConcurrentChunks, PairingsOnTwoHostThreadsLeaveOneWholeState)
{
    // C, at base 0.1, is the start of the two-restore pairing and the state that UI sets and host
    // updates race toward.
    const auto valuesA = stateValues (0.2), valuesB = stateValues (0.6), valuesC = stateValues (0.1);

    const auto restoreA = [this] { EXPECT_EQ (e().SetChunk (controlsChunkID, asChunk (chunkA)), 0); };
    const auto restoreB = [this] { EXPECT_EQ (e().SetChunk (controlsChunkID, asChunk (chunkB)), 0); };

    // A save racing a restore must still fit its own data: fSize must equal the size asked just
    // before, and the record's guard must be intact.
    const auto save = [this]
    {
        uint32_t size = 0;
        ASSERT_EQ (e().GetChunkSize (controlsChunkID, &size), 0);
        GuardedChunkRecord record (size, controlsChunkID);
        EXPECT_EQ (e().GetChunk (controlsChunkID, record.chunk()), 0);
        EXPECT_EQ (record.chunk()->fSize, (int32_t) size);
        EXPECT_TRUE (record.guardIntact());
    };

    // The answer is ignored here; only the fact that a compare runs during the restore matters,
    // and the outcome is checked after the round.
    const auto compareA = [this] { activeChunkEquals (chunkA); };

    // Changes are made through the host model rather than the effect, so this pairing's last field
    // turns off the set-request check.
    const auto hostUpdates = [this, valuesC]
    {
        for (int i = 0; i < numParameters; ++i)
            model->update (parameterID (i), valuesC[(size_t) i]);
    };

    const auto uiSets = [this, valuesC]
    {
        for (int i = 0; i < numParameters; ++i)
            EXPECT_EQ (e().SetParameterNormalizedValue (parameterID (i).c_str(), valuesC[(size_t) i]), 0);
    };

    // One racing pair: the state to start from, the two operations run together, and the end
    // states they may leave.
    struct Pairing
    {
        const char* what;
        std::vector<double> start;
        std::function<void()> first, second;
        // The whole states that may be left, each parameter at its value; with the host's
        // last set request for it agreeing when checkSetRequests is set.
        std::map<std::string, std::vector<double>> outcomes;
        bool checkSetRequests;
    };

    // An empty outcome map means any per-parameter mix of A and C; the round loop fills it in.
    const std::vector<Pairing> pairings {
        { "restore A, restore B", valuesC, restoreA, restoreB, { { "A", valuesA }, { "B", valuesB } }, true },
        { "restore A, size and data", valuesB, restoreA, save, { { "A", valuesA } }, true },
        { "restore A, compare with A", valuesB, restoreA, compareA, { { "A", valuesA } }, true },
        { "restore A, UI sets C", valuesB, restoreA, uiSets, {}, true },
        { "restore A, host updates C", valuesB, restoreA, hostUpdates, {}, false } };

    constexpr int rounds = 300;

    // Every pairing runs under both host kinds; with queued, set requests wait until applyQueued.
    for (const auto setRequests : { SetRequests::appliedAtOnce, SetRequests::queued })
    {
        const auto hostName = setRequests == SetRequests::queued ? "queued" : "applied at once";
        model = std::make_unique<HostParameterModel> (e(), setRequests);
        // Every set request the effect sends to the automation delegate reaches the current model.
        automation->onSetValueRequest = [this] (const std::string& id, double value) { model->setRequestArrived (id, value); };

        for (const auto& pairing : pairings)
        {
            int failedRounds = 0;

            for (int round = 0; round < rounds; ++round)
            {
                // Each round first resets, through the model, to the pairing's start state.
                for (int i = 0; i < numParameters; ++i)
                    model->update (parameterID (i), pairing.start[(size_t) i]);

                runTogether ({ pairing.first, pairing.second });
                // The state is read only after any requests the host still holds have been
                // applied.
                model->applyQueued();

                // A UI set or a host update may win any one parameter over the restore.
                auto outcomes = pairing.outcomes;

                // With no listed outcome, every parameter must sit at its A or its C value; those
                // current values then become the single outcome, so stateHeld adds only the
                // set-request check.
                if (outcomes.empty())
                {
                    const auto values = currentValues();
                    bool eachFromAOrC = true;

                    for (int i = 0; i < numParameters; ++i)
                        eachFromAOrC = eachFromAOrC && (std::abs (values[(size_t) i] - valuesA[(size_t) i]) < 1.0e-6
                                                         || std::abs (values[(size_t) i] - valuesC[(size_t) i]) < 1.0e-6);

                    EXPECT_TRUE (eachFromAOrC) << hostName << ", " << pairing.what << ": " << describe (values);
                    outcomes["each from A or C"] = values;
                }

                const auto held = stateHeld (outcomes, pairing.checkSetRequests);

                if (held.empty())
                {
                    // Only the first failing round of a pairing describes the values; the count is
                    // reported after all rounds.
                    if (++failedRounds == 1)
                        ADD_FAILURE() << hostName << ", " << pairing.what << ": the parameters hold " << describe (currentValues());

                    continue;
                }

                // Only A and B have saved chunks, so a held A must compare equal to chunkA and
                // unequal to chunkB, and the reverse for B.
                if (held == "A" || held == "B")
                {
                    auto& heldChunk = held == "A" ? chunkA : chunkB;
                    auto& otherChunk = held == "A" ? chunkB : chunkA;
                    EXPECT_TRUE (activeChunkEquals (heldChunk)) << hostName << ", " << pairing.what;
                    EXPECT_FALSE (activeChunkEquals (otherChunk)) << hostName << ", " << pairing.what;
                }
            }

            EXPECT_EQ (failedRounds, 0) << hostName << ", " << pairing.what << ": rounds of " << rounds << " that left no whole state";
        }

        automation->onSetValueRequest = nullptr;
    }
}

// A restore of B that begins inside the first set request of A's restore began last, so B must be
// left whole.
TEST_F (ConcurrentChunks, ARestoreNestedInASetRequestWinsWhole)
{
    const auto valuesB = stateValues (0.6);

    struct Case
    {
        const char* what;
        SetRequests setRequests;
        // Whether the host hands the outer request to the model before or after the nested restore
        // runs.
        bool applyBeforeNesting;
    };

    // The host runs a queued preset load (B) in a nested message loop inside the first set
    // request of the restore of A: before or after it applies that request.
    const std::vector<Case> cases { { "applied, then nested", SetRequests::appliedAtOnce, true },
                                    { "nested, then applied", SetRequests::appliedAtOnce, false },
                                    { "queued", SetRequests::queued, true } };

    for (const auto& c : cases)
    {
        model = std::make_unique<HostParameterModel> (e(), c.setRequests);
        // Set by the first set request, so only that one nests.
        bool nested = false;

        automation->onSetValueRequest = [&] (const std::string& id, double value)
        {
            const bool nestHere = ! nested;
            nested = true;

            // Every later request reaches the model here, and so does the first one when it is
            // applied before nesting.
            if (! nestHere || c.applyBeforeNesting)
                model->setRequestArrived (id, value);

            // The nested restore of B runs on the same thread, inside the restore of A.
            if (nestHere)
                EXPECT_EQ (e().SetChunk (controlsChunkID, asChunk (chunkB)), 0) << c.what;

            if (nestHere && ! c.applyBeforeNesting)
                model->setRequestArrived (id, value);
        };

        EXPECT_EQ (e().SetChunk (controlsChunkID, asChunk (chunkA)), 0) << c.what;
        model->applyQueued();
        automation->onSetValueRequest = nullptr;

        EXPECT_TRUE (nested) << c.what;
        // Values, last set requests and active chunk must all be B's, and the active chunk must
        // not equal A.
        EXPECT_EQ (stateHeld ({ { "B", valuesB } }, true), "B") << c.what << ": " << describe (currentValues());
        EXPECT_TRUE (activeChunkEquals (chunkB)) << c.what;
        EXPECT_FALSE (activeChunkEquals (chunkA)) << c.what;
    }
}

namespace
{
    /*  Restores that one host thread begins in this order: the first one itself, each
        further one inside a set request that arrives on the thread, or after the ones
        before it have returned when no more requests come.
    */
    struct RestoresOnOneThread
    {
        // Pointers into the round's chunk vector, which outlives run.
        std::vector<DrawnChunk*> chunks;
        // nestAt[0] is 0 and never read, because numBegun is already 1 when the first restore's
        // requests arrive.
        std::vector<int> nestAt;   // chunks[k], k > 0, begins inside the nestAt[k]-th set request on the thread
        size_t numBegun = 0;
        // Counts every request on the thread across all restores, so nestAt values count from the
        // first request.
        int numRequests = 0;
        std::vector<AAX_Result> results;

        // Begins the first restore; later ones begin from the hook, and any whose request number
        // never comes begin here in turn after the previous SetChunk returns.
        void run (AAX_IACFEffectParameters_V4& effect)
        {
            // The hook finds this object through the thread-local pointer, so a request arriving
            // on another thread sees that thread's object or none.
            running = this;

            while (numBegun < chunks.size())
                beginNext (effect);

            running = nullptr;
        }

        // Called for each set request that arrives on the thread.
        bool nestsInThisRequest()
        {
            // Once every chunk has begun, requests are no longer counted. For example, with nestAt
            // {0, 2, 3}, the second request begins chunk 1 and the third begins chunk 2.
            return numBegun < chunks.size() && ++numRequests == nestAt[numBegun];
        }

        void beginNext (AAX_IACFEffectParameters_V4& effect)
        {
            // numBegun rises before SetChunk, so requests arriving inside this restore already
            // look for the next chunk.
            auto* chunk = chunks[numBegun++];
            results.push_back (effect.SetChunk (controlsChunkID, asChunk (chunk->record)));
        }

        static thread_local RestoresOnOneThread* running;
    };

    thread_local RestoresOnOneThread* RestoresOnOneThread::running = nullptr;
}

TEST_F (ConcurrentChunks, OverlappingRestoresEndAsOneAfterAnotherInTheOrderTheyBegan)
{
    // Restores indexed in the order each thread begins them: one chain per thread.
    const std::vector<std::vector<std::vector<int>>> shapes { { { 0 }, { 1 } }, { { 0 }, { 1 }, { 2 } }, { { 0, 1 } },
                                                              { { 0, 1, 2 } }, { { 0, 1 }, { 2 } } };
    // In shapes, { { 0, 1 }, { 2 } } means one thread begins restore 0 and then 1 (nested or after
    // it), while a second thread begins 2.
    const auto start = stateValues (0.1);
    // A fixed seed; each failure names its round and the seed, so the round can be run again.
    constexpr unsigned seed = 20;
    constexpr int rounds = 400;
    std::mt19937 random (seed);
    int failedRounds = 0;

    for (int round = 0; round < rounds; ++round)
    {
        // The host kind, the nesting order and the shape are drawn anew each round.
        const auto setRequests = random() % 2 == 0 ? SetRequests::appliedAtOnce : SetRequests::queued;
        const bool applyBeforeNesting = random() % 2 == 0;
        const auto& chains = shapes[random() % shapes.size()];
        size_t numRestores = 0;

        for (const auto& chain : chains)
            numRestores += chain.size();

        std::vector<DrawnChunk> chunks;

        // Restore i is drawn with base 0.2 + 0.2i, for example 0.2, 0.4 and 0.6 for three
        // restores.
        for (size_t i = 0; i < numRestores; ++i)
            chunks.push_back (drawChunk (random, numParameters, 0.2 + 0.2 * (double) i, parameterID));

        // One object per chain; runTogether gives each its own thread.
        std::vector<RestoresOnOneThread> threads (chains.size());

        for (size_t t = 0; t < chains.size(); ++t)
        {
            for (const auto index : chains[t])
            {
                threads[t].chunks.push_back (&chunks[(size_t) index]);
                // The first chunk gets 0; each later one nests 1 to 3 requests after the one
                // before it, so draws of 1 and then 0 give {0, 2, 3}.
                threads[t].nestAt.push_back (threads[t].nestAt.empty() ? 0 : threads[t].nestAt.back() + 1 + (int) (random() % 3));
            }
        }

        std::ostringstream what;
        what << "round " << round << " of seed " << seed << ", set requests " << (setRequests == SetRequests::queued ? "queued" : "applied at once")
             << (applyBeforeNesting ? ", applied before nesting" : ", nested before applying") << "; restores by thread:";

        for (const auto& thread : threads)
        {
            what << " [";

            for (size_t k = 0; k < thread.chunks.size(); ++k)
                what << (k > 0 ? ", in request " + std::to_string (thread.nestAt[k]) + ": " : "") << DrawnChunk::nameOf (thread.chunks[k]->kind)
                     << " " << (thread.chunks[k] - chunks.data());

            what << "]";
        }

        model = std::make_unique<HostParameterModel> (e(), setRequests);

        for (int i = 0; i < numParameters; ++i)
            model->update (parameterID (i), start[(size_t) i]);

        // Requests from setting the start state are dropped, so a parameter that no restore
        // touches must end with no last request.
        model->forgetSetRequests();

        automation->onSetValueRequest = [this, applyBeforeNesting] (const std::string& id, double value)
        {
            auto* thread = RestoresOnOneThread::running;
            // Requests arriving outside run, or after the thread has begun all its chunks, go
            // straight to the model.
            const bool nestHere = thread != nullptr && thread->nestsInThisRequest();

            if (! nestHere || applyBeforeNesting)
                model->setRequestArrived (id, value);

            if (nestHere)
                thread->beginNext (e());

            if (nestHere && ! applyBeforeNesting)
                model->setRequestArrived (id, value);
        };

        std::vector<std::function<void()>> work;

        for (auto& thread : threads)
            work.push_back ([this, &thread] { thread.run (e()); });

        runTogether (work);
        model->applyQueued();
        automation->onSetValueRequest = nullptr;

        // Every SetChunk, nested or not, must have returned 0.
        for (const auto& thread : threads)
            for (const auto result : thread.results)
                EXPECT_EQ (result, 0) << what.str();

        // The end state and the host's last requests, as in one order the calls could have begun in.
        const auto values = currentValues();
        const auto requests = model->lastSetRequests();
        std::vector<double> expected;
        bool asOneOrder = false;

        // Tries each order that ordersKeeping gives for these chains, and stops at the first one
        // the end state matches.
        for (const auto& order : ordersKeeping (chains))
        {
            std::vector<const DrawnChunk*> chunksInOrder;

            for (const auto index : order)
                chunksInOrder.push_back (&chunks[(size_t) index]);

            // The values expected if the start state were restored with these chunks one after
            // another in this order.
            expected = restoredOneAfterAnother (start, chunksInOrder);
            asOneOrder = true;

            for (int i = 0; i < numParameters && asOneOrder; ++i)
            {
                // A parameter that some chunk gives a value must have a matching last request; one
                // that no chunk touches must have none.
                const bool restored = std::any_of (chunks.begin(), chunks.end(), [i] (const DrawnChunk& c) { return c.valueFor (i).has_value(); });
                const auto request = requests.find (parameterID (i));
                asOneOrder = std::abs (values[(size_t) i] - expected[(size_t) i]) < 1.0e-6
                              && (restored ? request != requests.end() && std::abs (request->second - expected[(size_t) i]) < 1.0e-6
                                           : request == requests.end());
            }

            if (asOneOrder)
                break;
        }

        if (! asOneOrder)
        {
            // At most three failing rounds are described, to keep the output short.
            if (++failedRounds <= 3)
                ADD_FAILURE() << what.str() << ": the parameters hold " << describe (values);

            continue;
        }

        std::map<int, double> expectedEntries;

        for (int i = 0; i < numParameters; ++i)
            expectedEntries[i] = expected[(size_t) i];

        // A chunk with every parameter at its expected value must equal the active chunk.
        auto expectedChunk = writeChunk (expectedEntries, parameterID);
        EXPECT_TRUE (activeChunkEquals (expectedChunk)) << what.str();

        // Each drawn chunk must compare equal exactly when comparesEqualWith says it matches the
        // expected state, whether or not it was the last one restored.
        for (auto& chunk : chunks)
            EXPECT_EQ (activeChunkEquals (chunk.record), chunk.comparesEqualWith (expected)) << what.str() << ": chunk " << (&chunk - chunks.data());
    }

    EXPECT_EQ (failedRounds, 0) << "rounds of " << rounds << " that ended in no order the restores could have run in";
}
