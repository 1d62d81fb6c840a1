// The controls chunk operations driven against each other from two host threads, and
// restores nested inside a set request, with hosts that apply set requests at once or
// queue them. After each pairing the effect must hold one consistent state.

#include "AAX_Errors.h"
#include "AAX_Init.h"
#include "FakeHost.h"
#include "GuardedChunkRecord.h"
#include "TestEffect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace kestrane::aaxtest;

namespace
{
    constexpr AAX_CTypeID controlsChunkID = 0x656C636B; // 'elck'
    constexpr int numParameters = 8;

    // Only stops a hang: an effect that deadlocks makes a wait run out.
    constexpr auto waitLimit = std::chrono::seconds (30);

    std::string parameterID (int index)     { return "p" + std::to_string (index); }

    // Every parameter at one normalized value of its own, so that a mix of two states shows.
    std::vector<double> stateValues (double base)
    {
        std::vector<double> values;

        for (int i = 0; i < numParameters; ++i)
            values.push_back (base + 0.01 * i);

        return values;
    }

    enum class SetRequests { appliedAtOnce, queued };

    /*  A host's parameter model: it keeps the last set request that arrived for each
        parameter, and applies set requests to the effect at once (inside the request) or
        queues them for its main thread. Its own lock is held while it applies a value, as
        a host's model lock is, but never while it calls a chunk operation.
    */
    class HostModel
    {
    public:
        HostModel (AAX_IACFEffectParameters_V4& e, SetRequests s) : effect (e), setRequests (s) {}

        void setRequestArrived (const std::string& id, double value)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            lastSetRequest[id] = value;

            if (setRequests == SetRequests::queued)
                queue.push_back ({ id, value });
            else
                effect.UpdateParameterNormalizedValue (id.c_str(), value, AAX_EUpdateSource (0));
        }

        // The host's own change, such as automation playback.
        void update (const std::string& id, double value)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            EXPECT_EQ (effect.UpdateParameterNormalizedValue (id.c_str(), value, AAX_EUpdateSource (0)), 0) << id;
        }

        // The main thread: applies the queued requests in order of arrival.
        void applyQueued()
        {
            const std::lock_guard<std::mutex> lock (mutex);

            for (const auto& [id, value] : queue)
                EXPECT_EQ (effect.UpdateParameterNormalizedValue (id.c_str(), value, AAX_EUpdateSource (0)), 0) << id;

            queue.clear();
        }

        std::map<std::string, double> lastSetRequests()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return lastSetRequest;
        }

    private:
        AAX_IACFEffectParameters_V4& effect;
        const SetRequests setRequests;
        std::mutex mutex;
        std::map<std::string, double> lastSetRequest;
        std::deque<std::pair<std::string, double>> queue;
    };

    class ConcurrentChunks : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ (AAXStartup (host.unknown()), 0);

            effect = new TestEffect();
            effect->primary()->AddRef();
            effect->effectInit = [] (TestEffect& e)
            {
                for (int i = 0; i < numParameters; ++i)
                    e.add (makeFloatParameter (parameterID (i).c_str()));

                return AAX_SUCCESS;
            };

            ASSERT_EQ (effect->primary()->Initialize (host.makeController().unknown()), 0);
            automation = host.objectsOfType<FakeAutomationDelegate>().back();

            chunkA = saveState (stateValues (0.2));
            chunkB = saveState (stateValues (0.6));
        }

        void TearDown() override
        {
            automation->onSetValueRequest = nullptr;
            EXPECT_EQ (effect->primary()->Release(), 0u);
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
                double value = -1.0;
                EXPECT_EQ (e().GetParameterNormalizedValue (parameterID (i).c_str(), &value), 0);
                values.push_back (value);
            }

            return values;
        }

        bool activeChunkEquals (std::vector<char>& chunk)
        {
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

            for (const auto& [name, expected] : states)
            {
                bool holds = true;

                for (int i = 0; i < numParameters && holds; ++i)
                {
                    const auto request = requests.find (parameterID (i));
                    holds = std::abs (values[(size_t) i] - expected[(size_t) i]) < 1.0e-6
                             && (! checkSetRequests || (request != requests.end() && std::abs (request->second - expected[(size_t) i]) < 1.0e-6));
                }

                if (holds)
                    return name;
            }

            return {};
        }

        static std::string describe (const std::vector<double>& values)
        {
            std::string text;

            for (auto v : values)
                text += std::to_string (v) + " ";

            return text;
        }

        // Runs both on threads of their own, started together.
        static void runTogether (const std::function<void()>& first, const std::function<void()>& second)
        {
            std::atomic<int> ready { 0 };
            const auto startTogether = [&ready] (const std::function<void()>& work)
            {
                return [&ready, &work]
                {
                    ++ready;

                    while (ready.load() < 2)
                        std::this_thread::yield();

                    work();
                };
            };

            auto a = std::async (std::launch::async, startTogether (first));
            auto b = std::async (std::launch::async, startTogether (second));
            const auto deadline = std::chrono::steady_clock::now() + waitLimit;

            if (a.wait_until (deadline) != std::future_status::ready || b.wait_until (deadline) != std::future_status::ready)
            {
                ADD_FAILURE() << "a chunk operation did not end in time";
                std::abort();
            }
        }

        FakeHost host;
        TestEffect* effect = nullptr;
        FakeAutomationDelegate* automation = nullptr;
        std::unique_ptr<HostModel> model;
        std::vector<char> chunkA, chunkB;
    };
}

TEST_F (ConcurrentChunks, PairingsOnTwoHostThreadsLeaveOneWholeState)
{
    const auto valuesA = stateValues (0.2), valuesB = stateValues (0.6), valuesC = stateValues (0.1);

    const auto restoreA = [this] { EXPECT_EQ (e().SetChunk (controlsChunkID, asChunk (chunkA)), 0); };
    const auto restoreB = [this] { EXPECT_EQ (e().SetChunk (controlsChunkID, asChunk (chunkB)), 0); };

    const auto save = [this]
    {
        uint32_t size = 0;
        ASSERT_EQ (e().GetChunkSize (controlsChunkID, &size), 0);
        GuardedChunkRecord record (size, controlsChunkID);
        EXPECT_EQ (e().GetChunk (controlsChunkID, record.chunk()), 0);
        EXPECT_EQ (record.chunk()->fSize, (int32_t) size);
        EXPECT_TRUE (record.guardIntact());
    };

    const auto compareA = [this] { activeChunkEquals (chunkA); };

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

    const std::vector<Pairing> pairings {
        { "restore A, restore B", valuesC, restoreA, restoreB, { { "A", valuesA }, { "B", valuesB } }, true },
        { "restore A, size and data", valuesB, restoreA, save, { { "A", valuesA } }, true },
        { "restore A, compare with A", valuesB, restoreA, compareA, { { "A", valuesA } }, true },
        { "restore A, UI sets C", valuesB, restoreA, uiSets, {}, true },
        { "restore A, host updates C", valuesB, restoreA, hostUpdates, {}, false } };

    constexpr int rounds = 300;

    for (const auto setRequests : { SetRequests::appliedAtOnce, SetRequests::queued })
    {
        const auto hostName = setRequests == SetRequests::queued ? "queued" : "applied at once";
        model = std::make_unique<HostModel> (e(), setRequests);
        automation->onSetValueRequest = [this] (const std::string& id, double value) { model->setRequestArrived (id, value); };

        for (const auto& pairing : pairings)
        {
            int failedRounds = 0;

            for (int round = 0; round < rounds; ++round)
            {
                for (int i = 0; i < numParameters; ++i)
                    model->update (parameterID (i), pairing.start[(size_t) i]);

                runTogether (pairing.first, pairing.second);
                model->applyQueued();

                // A UI set or a host update may win any one parameter over the restore.
                auto outcomes = pairing.outcomes;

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
                    if (++failedRounds == 1)
                        ADD_FAILURE() << hostName << ", " << pairing.what << ": the parameters hold " << describe (currentValues());

                    continue;
                }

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

TEST_F (ConcurrentChunks, ARestoreNestedInASetRequestWinsWhole)
{
    const auto valuesB = stateValues (0.6);

    struct Case
    {
        const char* what;
        SetRequests setRequests;
        bool applyBeforeNesting;
    };

    // The host runs a queued preset load (B) in a nested message loop inside the first set
    // request of the restore of A: before or after it applies that request.
    const std::vector<Case> cases { { "applied, then nested", SetRequests::appliedAtOnce, true },
                                    { "nested, then applied", SetRequests::appliedAtOnce, false },
                                    { "queued", SetRequests::queued, true } };

    for (const auto& c : cases)
    {
        model = std::make_unique<HostModel> (e(), c.setRequests);
        bool nested = false;

        automation->onSetValueRequest = [&] (const std::string& id, double value)
        {
            const bool nestHere = ! nested;
            nested = true;

            if (! nestHere || c.applyBeforeNesting)
                model->setRequestArrived (id, value);

            if (nestHere)
                EXPECT_EQ (e().SetChunk (controlsChunkID, asChunk (chunkB)), 0) << c.what;

            if (nestHere && ! c.applyBeforeNesting)
                model->setRequestArrived (id, value);
        };

        EXPECT_EQ (e().SetChunk (controlsChunkID, asChunk (chunkA)), 0) << c.what;
        model->applyQueued();
        automation->onSetValueRequest = nullptr;

        EXPECT_TRUE (nested) << c.what;
        EXPECT_EQ (stateHeld ({ { "B", valuesB } }, true), "B") << c.what << ": " << describe (currentValues());
        EXPECT_TRUE (activeChunkEquals (chunkB)) << c.what;
        EXPECT_FALSE (activeChunkEquals (chunkA)) << c.what;
    }
}
