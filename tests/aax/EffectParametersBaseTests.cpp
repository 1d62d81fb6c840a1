/*
 * Checks the library's effect-parameters base through TestEffect, called as a host would call it
 * through the V4 interface. It covers lookups by a null or unknown id, name shortening, step and
 * change counts, the preview notification and fixed answers. It also covers the controls chunk:
 * its size, fetch, comparison and restore, including when several threads ask sizes and fetch.
 * Chunk size is tied to a text parameter, so a test can grow or shrink the chunk between asking
 * its size and fetching it. The EffectBase fixture holds one reference and checks at tear-down
 * that releasing it leaves nothing alive. Later groups start the module with a FakeHost. They
 * check that reports to the host don't hold the chunk lock against another thread, and that a host
 * throwing from a report or a set request leaves the effect working.
 */
#include "AAX_CChunkDataParser.h"
#include "AAX_Errors.h"
#include "AAX_IACFEffectGUI.h"
#include "AAX_Init.h"
#include "ChunkFetchChecks.h"
#include "FakeHost.h"
#include "GuardedChunkRecord.h"
#include "TestEffect.h"
#include "TextParameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

using namespace kestrane::aaxtest;

namespace
{
    constexpr AAX_CTypeID controlsChunkID = 0x656C636B; // 'elck'

    // A parameter that records what the preview notification asks of it.
    class RecordingBoolParameter : public AAX_CParameter<float>
    {
    public:
        // Uses its id as its name, with a linear taper and number display.
        explicit RecordingBoolParameter (const char* id)
            : AAX_CParameter<float> (id, AAX_CString (id), 0.0f, AAX_CLinearTaperDelegate<float>(), AAX_CNumberDisplayDelegate<float>(), true) {}

        // Records the value and reports success.
        bool SetValueWithBool (bool value) override    { calls.push_back (value); return true; }

        std::vector<bool> calls;
    };

    // An effect held as a host holds it: one reference, released at the end.
    class EffectBase : public ::testing::Test
    {
    protected:
        // One reference, as a host holds the effect.
        void SetUp() override
        {
            effect = new TestEffect();
            effect->primary()->AddRef();
        }

        void TearDown() override
        {
            // Releasing that one reference must bring the count to zero and leave no counted
            // object alive.
            EXPECT_EQ (effect->primary()->Release(), 0u);
            EXPECT_EQ (CACFUnknown::LiveObjectCount(), 0);
        }

        // The interface a host would call; every test goes through it.
        AAX_IACFEffectParameters_V4& host()    { return *effect->primary(); }

        // Adds a text parameter and a float one, so that the controls chunk grows and shrinks
        // with the text; shortText and longText give it two sizes.
        TextParameter* addTextAndGain (std::string initialText = "")
        {
            return kestrane::aaxtest::addTextAndGain (*effect, std::move (initialText));
        }

        // Two texts of different lengths, so the controls chunk can take two sizes.
        const std::string shortText = "short", longText = "a text long enough to need a larger chunk";

        // What a fetch into a record of the given size must have done (see ChunkFetchChecks.h).
        void expectFetched (GuardedChunkRecord& record, const std::vector<char>& before, AAX_Result result,
                            uint32_t size, bool fits, const std::string& what)
        {
            kestrane::aaxtest::expectFetched (host(), record, before, result, size, fits, what);
        }

        TestEffect* effect = nullptr;
    };
}

TEST_F (EffectBase, AnIDThatNamesNoParameter)
{
    effect->add (makeFloatParameter ("gain", 0.5f));

    // A null id and an id that no parameter has are expected to behave the same way.
    for (AAX_CParamID id : { (AAX_CParamID) nullptr, "missing" })
    {
        const std::string which = id == nullptr ? "null" : id;
        AAX_CString text ("unchanged");
        AAX_CBoolean automatable = 7;
        int32_t index = 5, steps = 5;
        // Preset to a real object so the test sees GetParameter clear it. The original pointer is
        // kept so the object can be deleted once the call has overwritten the variable.
        AAX_IParameter* parameter = makeFloatParameter ("stray");
        auto* const strayParameter = parameter;
        double value = 0.0;
        AAX_EParameterType type {};
        AAX_EParameterOrientation orientation {};

        // Name queries succeed but clear the name. The automatable, index and parameter lookups
        // fail with a code and reset their outputs to 0, -1 and null.
        EXPECT_EQ (host().GetParameterName (id, &text), 0) << which;
        EXPECT_STREQ (text.Get(), "") << which;
        text = "unchanged";
        EXPECT_EQ (host().GetParameterNameOfLength (id, &text, 8), 0) << which;
        EXPECT_STREQ (text.Get(), "") << which;

        EXPECT_EQ (host().GetParameterIsAutomatable (id, &automatable), -20001) << which;
        EXPECT_EQ (automatable, 0) << which;
        EXPECT_EQ (host().GetParameterIndex (id, &index), -20001) << which;
        EXPECT_EQ (index, -1) << which;
        EXPECT_EQ (host().GetParameter (id, &parameter), -20001) << which;
        EXPECT_EQ (parameter, nullptr) << which;
        delete strayParameter;

        // Every other per-id operation runs first. Each result must then be the same failure code,
        // named in the message.
        const std::vector<std::pair<const char*, AAX_Result>> results {
            { "steps", host().GetParameterNumberofSteps (id, &steps) },
            { "default", host().GetParameterDefaultNormalizedValue (id, &value) },
            { "set default", host().SetParameterDefaultNormalizedValue (id, 0.5) },
            { "type", host().GetParameterType (id, &type) },
            { "orientation", host().GetParameterOrientation (id, &orientation) },
            { "value from string", host().GetParameterValueFromString (id, &value, AAX_CString ("0.5")) },
            { "string from value", host().GetParameterStringFromValue (id, 0.5, &text, 8) },
            { "value string", host().GetParameterValueString (id, &text, 8) },
            { "get", host().GetParameterNormalizedValue (id, &value) },
            { "set", host().SetParameterNormalizedValue (id, 0.5) },
            { "set relative", host().SetParameterNormalizedRelative (id, 0.1) },
            { "touch", host().TouchParameter (id) },
            { "release", host().ReleaseParameter (id) },
            { "update", host().UpdateParameterNormalizedValue (id, 0.5, AAX_EUpdateSource (0)) },
            { "update relative", host().UpdateParameterNormalizedRelative (id, 0.1) } };

        for (const auto& [operation, result] : results)
            EXPECT_EQ (result, -20001) << which << ": " << operation;
    }

    AAX_CString bypass ("unchanged");
    // No bypass parameter was added, so the bypass name is empty, yet the call succeeds.
    EXPECT_EQ (host().GetMasterBypassParameter (&bypass), 0);
    EXPECT_STREQ (bypass.Get(), "");
}

TEST_F (EffectBase, ParameterIDFromIndexBounds)
{
    effect->add (makeFloatParameter ("first"));
    effect->add (makeFloatParameter ("second"));

    // Indices 0 and 1 give ids in the order the parameters were added. -1 and one past the end
    // fail, and the text is emptied.
    const std::vector<std::tuple<int32_t, AAX_Result, const char*>> cases { { 0, 0, "first" }, { 1, 0, "second" },
                                                                            { -1, -20001, "" }, { 2, -20001, "" } };

    for (const auto& [index, result, id] : cases)
    {
        AAX_CString text ("unchanged");
        EXPECT_EQ (host().GetParameterIDFromIndex (index, &text), result) << index;
        EXPECT_STREQ (text.Get(), id) << index;
    }
}

TEST_F (EffectBase, NameOfLengthPicksTheLongestLineThatFits)
{
    effect->add (new FixedShortNameParameter ("oneLine", "Gain"));
    effect->add (new FixedShortNameParameter ("twoLines", "Gain\nGn"));
    effect->add (new FixedShortNameParameter ("empty", ""));

    // Line breaks split a name into versions of different lengths. With "Gain\nGn", a length of 10
    // gives "Gain" (the longest that fits), 3 gives "Gn" and 1 gives "G". A single line is cut to
    // the length, 0 giving an empty name. An empty name leaves the output as it was.
    const std::vector<std::tuple<const char*, int32_t, const char*>> cases {
        { "oneLine", 31, "Gain" }, { "oneLine", 4, "Gain" }, { "oneLine", 2, "Ga" }, { "oneLine", 0, "" },
        { "twoLines", 3, "Gn" }, { "twoLines", 10, "Gain" }, { "twoLines", 1, "G" },
        { "empty", 10, "unchanged" } };

    for (const auto& [id, length, expected] : cases)
    {
        AAX_CString name ("unchanged");
        EXPECT_EQ (host().GetParameterNameOfLength (id, &name, length), 0) << id << " " << length;
        EXPECT_STREQ (name.Get(), expected) << id << " " << length;
    }

    // A null output is refused with a code.
    EXPECT_EQ (host().GetParameterNameOfLength ("oneLine", nullptr, 4), -20002);
}

TEST_F (EffectBase, StepCountsBeyondASignedIntegerAreRefused)
{
    auto* parameter = makeFloatParameter ("steps");
    effect->add (parameter);

    int32_t steps = 17;
    // The count is set as an unsigned value. 0x80000000 does not fit an int32_t, so it is refused
    // and the output keeps 17, while 0x7FFFFFFF, the largest that fits, comes through.
    parameter->SetNumberOfSteps (0x80000000u);
    EXPECT_EQ (host().GetParameterNumberofSteps ("steps", &steps), -20033);
    EXPECT_EQ (steps, 17);

    parameter->SetNumberOfSteps (0x7FFFFFFFu);
    EXPECT_EQ (host().GetParameterNumberofSteps ("steps", &steps), 0);
    EXPECT_EQ (steps, 0x7FFFFFFF);
}

TEST_F (EffectBase, RelativeChangesAreClampedAndUpdatesCountChanges)
{
    effect->add (makeFloatParameter ("level"));

    // Relative changes are clamped to 0 to 1: 0.9 + 0.5 gives 1.0, 0.1 - 0.5 gives 0.0, and 0.25 +
    // 0.25 is 0.5.
    const std::vector<std::tuple<double, double, double>> cases { { 0.9, 0.5, 1.0 }, { 0.1, -0.5, 0.0 }, { 0.25, 0.25, 0.5 } };

    for (const auto& [current, delta, expected] : cases)
    {
        ASSERT_EQ (host().SetParameterNormalizedValue ("level", current), 0);
        ASSERT_EQ (host().SetParameterNormalizedRelative ("level", delta), 0);
        double value = -1.0;
        host().GetParameterNormalizedValue ("level", &value);
        EXPECT_NEAR (value, expected, 1.0e-6) << current << " " << delta;
    }

    int32_t changes = -1;
    ASSERT_EQ (host().GetNumberOfChanges (&changes), 0);
    ASSERT_EQ (changes, 0); // setting is not the host's confirmation

    double current = 0.0;
    host().GetParameterNormalizedValue ("level", &current);
    // A confirmation of the value already held is not a change.
    EXPECT_EQ (host().UpdateParameterNormalizedValue ("level", current, AAX_EUpdateSource (0)), 0);
    host().GetNumberOfChanges (&changes);
    EXPECT_EQ (changes, 0);

    // Three confirmations that change the value count as three, NaN included.
    for (double v : { 0.2, 0.3, std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ (host().UpdateParameterNormalizedValue ("level", v, AAX_EUpdateSource (0)), 0);

    host().GetNumberOfChanges (&changes);
    EXPECT_EQ (changes, 3);
}

TEST_F (EffectBase, TheChangeCountWrapsToNegative)
{
    effect->add (makeFloatParameter ("level"));

    // Count before one changing update, count after it, and what the host is told then.
    struct Case { int32_t before, after; bool reported; };
    // Counting on from the largest int32_t wraps to the smallest, and the host is not given that
    // negative count, so the output keeps its 7. From -1 the count reaches 0 and is reported
    // again.
    const std::vector<Case> cases { { std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), false },
                                    { -1, 0, true },
                                    { 41, 42, true } };
    double value = 0.0;

    for (const auto& c : cases)
    {
        effect->setChangeCount (c.before);
        // Alternating 0.25 and 0.75 makes every update a change.
        value = value == 0.25 ? 0.75 : 0.25;
        ASSERT_EQ (host().UpdateParameterNormalizedValue ("level", value, AAX_EUpdateSource (0)), 0);
        EXPECT_EQ (effect->changeCount(), c.after) << c.before;

        int32_t reported = 7;
        EXPECT_EQ (host().GetNumberOfChanges (&reported), 0);
        EXPECT_EQ (reported, c.reported ? c.after : 7) << c.before;
    }
}

TEST_F (EffectBase, TheChangeCountLosesNoConfirmationAndNeverGoesDown)
{
    effect->add (makeFloatParameter ("a"));
    effect->add (makeFloatParameter ("b"));

    // Two host threads confirm a parameter each, so that every confirmation is a change,
    // while a third reads the count.
    constexpr int confirmationsPerThread = 100000;
    std::atomic<int> started { 0 };
    std::atomic<bool> confirming { true };

    // Each confirming thread updates its own parameter with alternating values, so every call is a
    // change. The total must be exactly 2 × 100000, so no increment may be lost between the
    // threads.
    const auto confirm = [&] (const char* id)
    {
        // A start barrier: each of the three threads counts itself in and waits until all have
        // started, so confirmations and reads overlap.
        for (++started; started.load() < 3;)
            std::this_thread::yield();

        for (int i = 0; i < confirmationsPerThread; ++i)
            host().UpdateParameterNormalizedValue (id, (i % 2) == 0 ? 0.75 : 0.25, AAX_EUpdateSource (0));
    };

    auto first = std::async (std::launch::async, confirm, "a");
    auto second = std::async (std::launch::async, confirm, "b");
    auto watcher = std::async (std::launch::async, [&]
    {
        // Counts how often a read is below the one before; the count must never go down while both
        // threads add to it.
        int32_t last = 0, timesDown = 0;

        for (++started; confirming.load();)
        {
            int32_t now = 0;
            host().GetNumberOfChanges (&now);
            timesDown += now < last ? 1 : 0;
            last = now;
        }

        return timesDown;
    });

    // A bounded wait, so a hung thread fails the test instead of waiting forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    ASSERT_EQ (first.wait_until (deadline), std::future_status::ready);
    ASSERT_EQ (second.wait_until (deadline), std::future_status::ready);
    // The watcher is stopped only after both confirming threads have finished, so it reads
    // throughout.
    confirming = false;
    ASSERT_EQ (watcher.wait_until (deadline), std::future_status::ready);
    EXPECT_EQ (watcher.get(), 0) << "times the count went down";

    int32_t changes = 0;
    ASSERT_EQ (host().GetNumberOfChanges (&changes), 0);
    EXPECT_EQ (changes, 2 * confirmationsPerThread);
}

TEST_F (EffectBase, PreviewNotificationReachesThePreviewParameter)
{
    auto* preview = new RecordingBoolParameter ("PreviewID");
    effect->add (preview);

    // Only this notification type with a 4-byte payload reaches the parameter: 0 gives false and 5
    // gives true. Another type, a null payload and a 2-byte payload are ignored, yet every call
    // succeeds.
    const int32_t off = 0, on = 5;
    EXPECT_EQ (host().NotificationReceived (0x41535076, &off, 4), 0);
    EXPECT_EQ (host().NotificationReceived (0x41535076, &on, 4), 0);
    EXPECT_EQ (host().NotificationReceived (0x41535053, &on, 4), 0);   // another type
    EXPECT_EQ (host().NotificationReceived (0x41535076, nullptr, 4), 0); // no payload
    EXPECT_EQ (host().NotificationReceived (0x41535076, &on, 2), 0);     // short payload
    EXPECT_EQ (preview->calls, (std::vector<bool> { false, true }));
}

TEST_F (EffectBase, ConstantOperations)
{
    int32_t info = 9;
    uint32_t written = 9;
    // An unsupported query returns a code and zeroes its output; custom data writes nothing and
    // reports success.
    EXPECT_EQ (host().GetParameterValueInfo ("x", 0, &info), -20009);
    EXPECT_EQ (info, 0);
    EXPECT_EQ (host().GetCustomData (0, 8, nullptr, &written), 0);
    EXPECT_EQ (written, 0u);
    EXPECT_EQ (host().TimerWakeup(), 0);
    EXPECT_EQ (host().GetCurveData (0, nullptr, 0, nullptr), -20009);
    EXPECT_EQ (host().RenderAudio_Hybrid (nullptr), -20009);
    EXPECT_EQ (host().GetCurveDataMeterIds (0, nullptr, nullptr), -20009);
    EXPECT_EQ (host().GetCurveDataDisplayRange (0, nullptr, nullptr, nullptr, nullptr), -20009);

    // Only the 4 bytes asked for are zeroed; the fifth and sixth bytes keep 5 and 6.
    uint8_t field[6] { 1, 2, 3, 4, 5, 6 };
    EXPECT_EQ (host().ResetFieldData (0, field, 4), 0);
    EXPECT_EQ (std::vector<uint8_t> (field, field + 6), (std::vector<uint8_t> { 0, 0, 0, 0, 5, 6 }));

    // Page tables: nothing to pass on without one; a real one reaches the typed form.
    EXPECT_EQ (host().UpdatePageTable (0, 0, nullptr, nullptr), 0);
    FakePageTable pageTable;
    // A real page table is passed on to the typed form, which answers with a code. The table's
    // reference count is back at one afterwards.
    EXPECT_EQ (host().UpdatePageTable (0, 0, nullptr, static_cast<AAX_IACFPageTable_V2*> (&pageTable)), -20009);
    EXPECT_EQ (pageTable.getRefCount(), 1);

    // Preset to non-null so the test sees the failed query clear it.
    void* answer = reinterpret_cast<void*> (1);
    EXPECT_EQ (host().QueryInterface (IID_IAAXEffectGUIV1, &answer), (ACFRESULT) 0x80000004);
    EXPECT_EQ (answer, nullptr);

    // Each effect-parameters version answers with the same object and an added reference, which is
    // released right after.
    for (const auto& iid : { IID_IAAXEffectParametersV1, IID_IAAXEffectParametersV2, IID_IAAXEffectParametersV3, IID_IAAXEffectParametersV4 })
    {
        ASSERT_EQ (host().QueryInterface (iid, &answer), 0);
        EXPECT_EQ (answer, static_cast<void*> (effect->primary()));
        host().Release();
    }
}

TEST_F (EffectBase, ChunkRequestsOutsideTheControlsChunk)
{
    AAX_CTypeID id = 1;
    // Index 0 is the controls chunk; 1 and -1 fail and zero the id.
    EXPECT_EQ (host().GetChunkIDFromIndex (0, &id), 0);
    EXPECT_EQ (id, controlsChunkID);

    for (int32_t index : { 1, -1 })
    {
        id = 1;
        EXPECT_EQ (host().GetChunkIDFromIndex (index, &id), -20006);
        EXPECT_EQ (id, 0u);
    }

    uint32_t size = 9;
    // An unknown chunk id is refused by size, fetch and restore alike, and the size output is
    // zeroed.
    EXPECT_EQ (host().GetChunkSize (0x6A756365, &size), -20007);
    EXPECT_EQ (size, 0u);

    auto record = makeChunkRecord (64, controlsChunkID);
    EXPECT_EQ (host().GetChunk (0x6A756365, asChunk (record)), -20007);
    EXPECT_EQ (host().SetChunk (0x6A756365, asChunk (record)), -20007);
    // A fetch with no size request made before it is refused with its own code, even into a
    // 64-byte record.
    EXPECT_EQ (host().GetChunk (controlsChunkID, asChunk (record)), -20008); // no size request before

    // Without parameters the chunk is just its marker.
    ASSERT_EQ (host().GetChunkSize (controlsChunkID, &size), 0);
    // The empty chunk is 4 bytes, and the fetch records that size in fSize.
    EXPECT_EQ (size, 4u);
    EXPECT_EQ (host().GetChunk (controlsChunkID, asChunk (record)), 0);
    EXPECT_EQ (asChunk (record)->fSize, 4);

    AAX_CBoolean equal = 0;
    EXPECT_EQ (host().CompareActiveChunk (asChunk (record), &equal), 0);
    EXPECT_EQ (equal, 1);

    // With no parameters, the comparison still reports equal after the record's chunk id is
    // changed.
    asChunk (record)->fChunkID = 0x6A756365;
    equal = 0;
    EXPECT_EQ (host().CompareActiveChunk (asChunk (record), &equal), 0);
    EXPECT_EQ (equal, 1);
}

TEST_F (EffectBase, ControlsChunkRoundTrip)
{
    effect->add (makeFloatParameter ("a", 0.1f));
    effect->add (makeFloatParameter ("b", 0.2f));
    // The bypass is excluded from the chunk, so a restore must leave it alone.
    effect->add (makeFloatParameter ("MasterBypassID", 0.0f));
    effect->ExcludeFromChunk ("MasterBypassID");

    uint32_t size = 0;
    ASSERT_EQ (host().GetChunkSize (controlsChunkID, &size), 0);
    auto record = makeChunkRecord (size, controlsChunkID);
    ASSERT_EQ (host().GetChunk (controlsChunkID, asChunk (record)), 0);
    // The fetch writes version -1 into the record.
    EXPECT_EQ (asChunk (record)->fVersion, -1);

    const std::string name (reinterpret_cast<const char*> (asChunk (record)->fName), 32);
    // The 23-character name fills the 32-byte field, followed by 9 zero bytes.
    EXPECT_EQ (name, std::string ("Complete Controls State") + std::string (9, '\0'));

    const std::string data (asChunk (record)->fData, size);
    // The excluded bypass id appears nowhere in the data.
    EXPECT_EQ (data.find ("MasterBypassID"), std::string::npos);

    AAX_CBoolean equal = 0;
    EXPECT_EQ (host().CompareActiveChunk (asChunk (record), &equal), 0);
    EXPECT_EQ (equal, 1); // 0.1 as a float matches 0.1f widened to a double

    // Changed values: no longer equal; restoring brings them back, the bypass stays.
    host().SetParameterNormalizedValue ("a", 0.9);
    host().SetParameterNormalizedValue ("b", 0.8);
    host().SetParameterNormalizedValue ("MasterBypassID", 1.0);
    EXPECT_EQ (host().CompareActiveChunk (asChunk (record), &equal), 0);
    EXPECT_EQ (equal, 0);

    // The restore brings a and b back, while the bypass keeps the 1.0 set after saving.
    ASSERT_EQ (host().SetChunk (controlsChunkID, asChunk (record)), 0);
    double a = 0.0, b = 0.0, bypass = 0.0;
    host().GetParameterNormalizedValue ("a", &a);
    host().GetParameterNormalizedValue ("b", &b);
    host().GetParameterNormalizedValue ("MasterBypassID", &bypass);
    EXPECT_FLOAT_EQ ((float) a, 0.1f);
    EXPECT_FLOAT_EQ ((float) b, 0.2f);
    EXPECT_EQ (bypass, 1.0);

    // A chunk without an entry for a parameter leaves that one alone.
    auto other = new TestEffect();
    other->primary()->AddRef();
    other->add (makeFloatParameter ("a", 0.6f));
    // A second effect with only a makes a chunk holding a single entry, a at 0.6, which then
    // restores into this effect.
    other->primary()->GetChunkSize (controlsChunkID, &size);
    auto partial = makeChunkRecord (size, controlsChunkID);
    other->primary()->GetChunk (controlsChunkID, asChunk (partial));
    other->primary()->Release();

    ASSERT_EQ (host().SetChunk (controlsChunkID, asChunk (partial)), 0);
    host().GetParameterNormalizedValue ("a", &a);
    host().GetParameterNormalizedValue ("b", &b);
    EXPECT_FLOAT_EQ ((float) a, 0.6f);
    EXPECT_FLOAT_EQ ((float) b, 0.2f);
}

TEST_F (EffectBase, GetChunkWritesNoMoreThanThisThreadsSizeRequestReported)
{
    // The text starts short, so the worker is told the smaller size.
    auto* text = addTextAndGain (shortText);

    // A worker thread asks for the size; before it fetches the data, the text grows and
    // the main thread asks for the size of the longer chunk.
    uint32_t workerSize = 0, mainSize = 0;
    std::promise<void> workerAsked, mainAsked;
    std::unique_ptr<GuardedChunkRecord> workerRecord;
    std::vector<char> workerRecordBefore;
    AAX_Result workerResult = 0;

    // The promises fix the order: the worker asks, the main thread grows the text and asks, then
    // the worker fetches.
    std::thread worker ([&]
    {
        EXPECT_EQ (host().GetChunkSize (controlsChunkID, &workerSize), 0);
        workerRecord = std::make_unique<GuardedChunkRecord> (workerSize, controlsChunkID);
        workerRecordBefore = workerRecord->contents();
        workerAsked.set_value();
        mainAsked.get_future().wait();
        workerResult = host().GetChunk (controlsChunkID, workerRecord->chunk());
    });

    workerAsked.get_future().wait();
    text->setText (longText);
    EXPECT_EQ (host().GetChunkSize (controlsChunkID, &mainSize), 0);
    mainAsked.set_value();
    worker.join();

    // The longer text must have made the main thread's size larger than the worker's.
    ASSERT_GT (mainSize, workerSize);

    // The worker's record holds only what the worker was told: the data no longer fits.
    EXPECT_EQ (workerResult, -20008);
    // The worker's record is left exactly as it was; nothing was written into it.
    EXPECT_TRUE (workerRecord->untouchedSince (workerRecordBefore));

    // The main thread's record was sized from its own request.
    GuardedChunkRecord mainRecord (mainSize, controlsChunkID);
    EXPECT_EQ (host().GetChunk (controlsChunkID, mainRecord.chunk()), 0);
    // The fetch fills the record exactly: fSize equals the size this thread was told.
    EXPECT_EQ (mainRecord.chunk()->fSize, (int32_t) mainSize);
    EXPECT_TRUE (mainRecord.guardIntact());

    AAX_CBoolean equal = 0;
    EXPECT_EQ (host().CompareActiveChunk (mainRecord.chunk(), &equal), 0);
    EXPECT_EQ (equal, 1);
}

TEST_F (EffectBase, RestoreWithoutAHostWhileTheHostConfirmsValuesOnAnotherThread)
{
    // There is no Initialize here, so the effect has no automation delegate.
    effect->add (makeFloatParameter ("gain", 0.5f));
    effect->add (makeFloatParameter ("mix", 0.25f));

    uint32_t size = 0;
    ASSERT_EQ (host().GetChunkSize (controlsChunkID, &size), 0);
    auto record = makeChunkRecord (size, controlsChunkID);
    ASSERT_EQ (host().GetChunk (controlsChunkID, asChunk (record)), 0);

    // Without an automation delegate a restored value is stored at once, which marks it
    // to be reported; a confirmation on another thread reads and clears that mark.
    constexpr int rounds = 2000;
    // Host confirmations of gain on another thread, alternating 0.75 and 0.5.
    std::thread confirmations ([this]
    {
        for (int i = 0; i < rounds; ++i)
            EXPECT_EQ (host().UpdateParameterNormalizedValue ("gain", (i % 2) == 0 ? 0.75 : 0.5, AAX_EUpdateSource (0)), 0);
    });

    // Each restore runs while the confirmations may be reading and clearing the same parameter's
    // mark.
    for (int i = 0; i < rounds; ++i)
        EXPECT_EQ (host().SetChunk (controlsChunkID, asChunk (record)), 0);

    confirmations.join();

    double gain = 0.0, mix = 0.0;
    EXPECT_EQ (host().GetParameterNormalizedValue ("gain", &gain), 0);
    EXPECT_EQ (host().GetParameterNormalizedValue ("mix", &mix), 0);
    // Whichever of a restore's 0.5 and a confirmation's 0.75 landed last may stand. mix, which
    // nothing else touches, must hold its restored 0.25.
    EXPECT_TRUE (gain == 0.5 || gain == 0.75) << gain;
    EXPECT_DOUBLE_EQ (mix, 0.25);
}

TEST_F (EffectBase, GetChunkOnAThreadThatNeverAskedComparesWithTheLastSizeReportedOnAnyThread)
{
    auto* text = addTextAndGain();

    struct Case
    {
        const char* what;
        std::vector<std::string> textsAskedWith;   // one asking thread each, in this order
        std::string textAtFetch;
        bool fits;
    };

    // The record is sized from the last size reported on any thread. The fetch is expected to fit
    // only when the data still has exactly that size. A first asker matching the data does not
    // help when a later one asked with the long text, and a chunk grown or shrunk since the
    // request does not fit.
    const std::vector<Case> cases { { "one asker, nothing changed", { shortText }, shortText, true },
                                    { "the last of two askers matches", { longText, shortText }, shortText, true },
                                    { "only the first of two askers matches", { shortText, longText }, shortText, false },
                                    { "grown since the size request", { shortText }, longText, false },
                                    { "shrunk since the size request", { longText }, shortText, false } };

    // The main thread never asks for a size; it fetches with a record of the size that was
    // reported last, while the threads that asked are still alive.
    for (const auto& c : cases)
    {
        std::promise<void> fetched;
        const auto fetchedFuture = fetched.get_future().share();
        std::vector<std::thread> askers;
        uint32_t lastSize = 0;

        for (const auto& askedWith : c.textsAskedWith)
        {
            text->setText (askedWith);
            std::promise<uint32_t> asked;
            auto askedSize = asked.get_future();

            // Each asker stays alive until the fetch, so the fetch happens while every asking
            // thread still runs.
            askers.emplace_back ([this, &asked, fetchedFuture]
            {
                uint32_t size = 0;
                EXPECT_EQ (host().GetChunkSize (controlsChunkID, &size), 0);
                asked.set_value (size);
                fetchedFuture.wait();
            });

            // Waiting for each size before setting the next text keeps the requests in the listed
            // order and makes lastSize the final one.
            lastSize = askedSize.get();
        }

        text->setText (c.textAtFetch);
        // The main thread never asked, so its record takes the size reported last, by the last
        // asker.
        GuardedChunkRecord record (lastSize, controlsChunkID);
        const auto before = record.contents();
        const auto result = host().GetChunk (controlsChunkID, record.chunk());
        fetched.set_value();

        for (auto& asker : askers)
            asker.join();

        // The shared checks compare the fit with the size the record was built from.
        expectFetched (record, before, result, lastSize, c.fits, c.what);
    }
}

TEST_F (EffectBase, AThreadThatGetsAnEndedThreadsIDHasAskedNothing)
{
    auto* text = addTextAndGain();

    struct Case
    {
        const char* what;
        std::string textAtFetch;
        bool fits;
    };

    // A worker asks the size of the long text and ends; the main thread asks the size of
    // the short one and allocates that. A new worker, which the system may give the ended
    // one's id, fetches with the main thread's record: it compares with that last size.
    const std::vector<Case> cases { { "unchanged since the last size request", shortText, true },
                                    { "grown again since the last size request", longText, false } };

    for (const auto& c : cases)
    {
        text->setText (longText);
        std::thread::id askerID;
        // This thread is told the long size and ends before the main thread asks.
        std::thread asker ([&]
        {
            uint32_t size = 0;
            EXPECT_EQ (host().GetChunkSize (controlsChunkID, &size), 0);
            askerID = std::this_thread::get_id();
        });
        asker.join();

        text->setText (shortText);
        uint32_t size = 0;
        ASSERT_EQ (host().GetChunkSize (controlsChunkID, &size), 0);
        // Sized for the short text, now the size reported last.
        GuardedChunkRecord record (size, controlsChunkID);
        const auto before = record.contents();

        text->setText (c.textAtFetch);
        AAX_Result result = -1;
        std::thread::id fetcherID;
        // The fetching thread never asked; only the size reported last, by the main thread, can
        // apply to it.
        std::thread fetcher ([&]
        {
            fetcherID = std::this_thread::get_id();
            result = host().GetChunk (controlsChunkID, record.chunk());
        });
        fetcher.join();

        expectFetched (record, before, result, size, c.fits, c.what);

        // Whether the fetching thread got the ended thread's id is up to the system. The
        // expectations hold either way, and the output only notes when the id was new.
        if (fetcherID != askerID)
            std::cout << c.what << ": the system gave the fetching thread a new id\n";
    }
}

TEST_F (EffectBase, AThreadThatAskedIsComparedWithItsOwnSizeHoweverManyThreadsAskAfterIt)
{
    auto* text = addTextAndGain();

    struct Case
    {
        int numOtherAskers;
        bool othersLive;   // still alive when the main thread fetches, or ended before
    };

    // The main thread asks the size of the short text and sizes its record from it. The
    // text grows, and other threads ask the larger size. Then the main thread fetches:
    // with the text still long, its record would overflow, so it is refused; with the text
    // short again, the fetch is whole.
    const std::vector<Case> cases { { 64, true }, { 65, true }, { 256, true }, { 257, true }, { 300, true }, { 1000, true },
                                    { 64, false }, { 65, false }, { 1000, false } };

    for (const auto& c : cases)
    {
        for (const bool grownAtFetch : { true, false })
        {
            const auto what = std::to_string (c.numOtherAskers) + (c.othersLive ? " live" : " ended")
                            + " threads asked after it; the chunk " + (grownAtFetch ? "grown" : "as told") + " at the fetch";

            // The main thread asks first, with the short text, and sizes its record from that
            // answer.
            text->setText (shortText);
            uint32_t size = 0;
            ASSERT_EQ (host().GetChunkSize (controlsChunkID, &size), 0);
            GuardedChunkRecord record (size, controlsChunkID);
            const auto before = record.contents();

            // Then the text grows, so every other asker is told a larger size.
            text->setText (longText);
            std::promise<void> fetched;
            const auto fetchedFuture = fetched.get_future().share();
            std::atomic<int> numAsked { 0 };
            std::vector<std::thread> others;

            // The other threads ask in turn. Ended ones are joined at once; live ones wait until
            // the fetch is done.
            for (int t = 0; t < c.numOtherAskers; ++t)
            {
                others.emplace_back ([&, fetchedFuture]
                {
                    uint32_t otherSize = 0;
                    EXPECT_EQ (host().GetChunkSize (controlsChunkID, &otherSize), 0);
                    EXPECT_GT (otherSize, size);
                    ++numAsked;

                    if (c.othersLive)
                        fetchedFuture.wait();
                });

                if (! c.othersLive)
                    others.back().join();
            }

            // The fetch waits until every other thread has asked.
            while (numAsked.load() < c.numOtherAskers)
                std::this_thread::yield();

            // Shrinking back makes the data match the main thread's own size again.
            if (! grownAtFetch)
                text->setText (shortText);

            const auto result = host().GetChunk (controlsChunkID, record.chunk());
            fetched.set_value();

            for (auto& other : others)
                if (other.joinable())
                    other.join();

            // The fit must follow the main thread's own size alone, whatever the number of later
            // askers and whether they still run.
            expectFetched (record, before, result, size, ! grownAtFetch, what);
        }
    }
}

namespace
{
    // An effect that tells the wrong parameter count: one more than its table holds, or a failure.
    class MiscountingEffect : public TestEffect
    {
    public:
        // Claims one parameter more than the table holds, so the last index names no parameter. A
        // test can instead make the count itself fail through countResult.
        AAX_Result GetNumberOfParameters (int32_t* oNumControls) const override
        {
            if (countResult != AAX_SUCCESS)
                return countResult;

            *oNumControls = mParameterManager.NumParameters() + 1;
            return AAX_SUCCESS;
        }

        AAX_Result countResult = AAX_SUCCESS;
    };

    // An effect with one parameter, held by one reference as a host holds it.
    MiscountingEffect* makeMiscountingEffect()
    {
        auto* effect = new MiscountingEffect();
        effect->primary()->AddRef();
        // One parameter, so the claimed count is 2 and index 1 is the hole.
        effect->add (makeFloatParameter ("gain", 0.5f));
        return effect;
    }

    // The four controls-chunk operations, each on an effect and a chunk record.
    using Operation = std::function<AAX_Result (AAX_IACFEffectParameters_V4&, AAX_SPlugInChunk*)>;
    // Each operation throws away its output; only the result matters.
    const Operation getSize = [] (auto& e, auto*) { uint32_t size = 0; return e.GetChunkSize (controlsChunkID, &size); };
    const Operation get = [] (auto& e, auto* chunk) { return e.GetChunk (controlsChunkID, chunk); };
    const Operation compare = [] (auto& e, auto* chunk) { AAX_CBoolean equal = 0; return e.CompareActiveChunk (chunk, &equal); };
    const Operation set = [] (auto& e, auto* chunk) { return e.SetChunk (controlsChunkID, chunk); };
}

TEST (EffectChunkReports, ReachTheHostWhileAnotherThreadCanUseTheChunkOperations)
{
    FakeHost host;
    ASSERT_EQ (AAXStartup (host.unknown()), 0);

    struct Case
    {
        const char* what;
        AAX_Result countResult;
        Operation operation;
        size_t numReports;
    };

    // A hole in the table is reported by the build and the comparison; a count that cannot
    // be had is traced by every operation that counts.
    const std::vector<Case> cases { { "size, hole", AAX_SUCCESS, getSize, 1 },
                                    { "data, hole", AAX_SUCCESS, get, 1 },
                                    { "compare, hole", AAX_SUCCESS, compare, 1 },
                                    { "size, no count", -20001, getSize, 1 },
                                    { "data, no count", -20001, get, 1 },
                                    { "compare, no count", -20001, compare, 1 },
                                    { "restore, no count", -20001, set, 1 } };

    // On each report during the operation, the host asks another thread to use the same
    // effect's chunk operations, and waits for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    // Only reports made on this thread while an operation runs are counted. The other thread's own
    // chunk operation, which may report too, therefore starts nothing more.
    const auto reportingThread = std::this_thread::get_id();
    AAX_IACFEffectParameters_V4* current = nullptr;
    std::vector<std::future<AAX_Result>> otherThreads;
    size_t numReports = 0, numTimeouts = 0;

    // On each counted report, a GetChunkSize starts on another thread and the report waits for it
    // up to the deadline. A timeout would mean the report was made while the chunk lock was held.
    host.hostServices().onReport = [&]
    {
        if (current == nullptr || std::this_thread::get_id() != reportingThread)
            return;

        ++numReports;
        // The effect is captured by value, since current is reset once the operation ends.
        otherThreads.push_back (std::async (std::launch::async, [&, effect = current]
        {
            uint32_t size = 0;
            return effect->GetChunkSize (controlsChunkID, &size);
        }));

        if (otherThreads.back().wait_until (deadline) != std::future_status::ready)
            ++numTimeouts;
    };

    for (const auto& c : cases)
    {
        auto* effect = makeMiscountingEffect();
        effect->countResult = c.countResult;

        uint32_t size = 0;
        // The record is prepared while current is still null, so any reports made here are not
        // counted.
        effect->primary()->GetChunkSize (controlsChunkID, &size);
        auto record = makeChunkRecord (size, controlsChunkID);
        effect->primary()->GetChunk (controlsChunkID, asChunk (record));

        numReports = numTimeouts = 0;
        current = effect->primary();
        c.operation (*current, asChunk (record));
        current = nullptr;

        // Every other thread's operation must finish before the next case is built.
        for (auto& other : otherThreads)
            other.get();

        otherThreads.clear();
        // Each case makes exactly one report, whichever operation ran.
        EXPECT_EQ (numReports, c.numReports) << c.what;
        EXPECT_EQ (numTimeouts, 0u) << c.what << ": a report waited in vain for another thread's chunk operation";
        EXPECT_EQ (effect->primary()->Release(), 0u);
    }

    host.hostServices().onReport = nullptr;
    EXPECT_EQ (CACFUnknown::LiveObjectCount(), 0);
    AAXShutdown (nullptr);
    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}

TEST (EffectChunkReports, AReportTheHostThrowsOnLeavesTheChunkOperationsWorking)
{
    FakeHost host;
    ASSERT_EQ (AAXStartup (host.unknown()), 0);

    struct Case
    {
        const char* what;
        AAX_Result countResult;
        Operation operation;
    };

    // A hole in the table is an assertion report; a count that cannot be had is a trace.
    const std::vector<Case> cases { { "size, hole", AAX_SUCCESS, getSize },
                                    { "data, hole", AAX_SUCCESS, get },
                                    { "compare, hole", AAX_SUCCESS, compare },
                                    { "size, no count", -20001, getSize },
                                    { "compare, no count", -20001, compare },
                                    { "restore, no count", -20001, set } };

    // The hook throws only while the operation under test runs.
    bool hostThrows = false;
    size_t numThrown = 0;
    host.hostServices().onReport = [&]
    {
        if (hostThrows)
        {
            ++numThrown;
            throw std::runtime_error ("the host failed to report");
        }
    };

    for (const auto& c : cases)
    {
        auto* effect = makeMiscountingEffect();

        // The record is prepared with a working count and a host that does not throw.
        uint32_t size = 0;
        effect->primary()->GetChunkSize (controlsChunkID, &size);
        auto record = makeChunkRecord (size, controlsChunkID);
        effect->primary()->GetChunk (controlsChunkID, asChunk (record));

        effect->countResult = c.countResult;
        numThrown = 0;
        hostThrows = true;
        // Called without a try: the host's exception must not come out of the operation.
        c.operation (*effect->primary(), asChunk (record));
        hostThrows = false;
        EXPECT_EQ (numThrown, 1u) << c.what;

        // The chunk lock is free for another thread, and the effect saves and compares as before.
        effect->countResult = AAX_SUCCESS;
        // Another thread must be able to take the chunk lock at once after the throw.
        auto other = std::async (std::launch::async, [effect]
        {
            uint32_t otherSize = 0;
            return effect->primary()->GetChunkSize (controlsChunkID, &otherSize);
        });
        ASSERT_EQ (other.wait_for (std::chrono::seconds (10)), std::future_status::ready) << c.what;
        EXPECT_EQ (other.get(), 0) << c.what;

        // A new size request, fetch and comparison must work as they did before the throw.
        auto again = makeChunkRecord (size, controlsChunkID);
        EXPECT_EQ (effect->primary()->GetChunkSize (controlsChunkID, &size), 0) << c.what;
        EXPECT_EQ (effect->primary()->GetChunk (controlsChunkID, asChunk (again)), 0) << c.what;
        AAX_CBoolean equal = 0;
        EXPECT_EQ (effect->primary()->CompareActiveChunk (asChunk (again), &equal), 0) << c.what;
        EXPECT_EQ (equal, 1) << c.what;
        EXPECT_EQ (effect->primary()->Release(), 0u);
    }

    host.hostServices().onReport = nullptr;
    EXPECT_EQ (CACFUnknown::LiveObjectCount(), 0);
    AAXShutdown (nullptr);
    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}

TEST (EffectBaseLifecycle, ASetRequestTheHostThrowsOnIsStillReleased)
{
    FakeHost host;
    ASSERT_EQ (AAXStartup (host.unknown()), 0);

    auto* effect = makeEffectWithTwoParameters();

    ASSERT_EQ (effect->primary()->Initialize (host.makeController().unknown()), 0);
    auto* automation = host.objectsOfType<FakeAutomationDelegate>().back();
    // Each update is a host confirmation, so the saved chunk holds a at 0.25 and b at 0.75. Moving
    // both to 0.5 afterwards gives the restore something to change.
    auto& e = *effect->primary();

    e.UpdateParameterNormalizedValue ("a", 0.25, AAX_EUpdateSource (0));
    e.UpdateParameterNormalizedValue ("b", 0.75, AAX_EUpdateSource (0));
    uint32_t size = 0;
    ASSERT_EQ (e.GetChunkSize (controlsChunkID, &size), 0);
    auto saved = makeChunkRecord (size, controlsChunkID);
    ASSERT_EQ (e.GetChunk (controlsChunkID, asChunk (saved)), 0);
    e.UpdateParameterNormalizedValue ("a", 0.5, AAX_EUpdateSource (0));
    e.UpdateParameterNormalizedValue ("b", 0.5, AAX_EUpdateSource (0));

    const std::vector<std::pair<const char*, std::function<AAX_Result()>>> cases {
        { "a UI set", [&] { return e.SetParameterNormalizedValue ("a", 0.125); } },
        { "a restore", [&] { return e.SetChunk (controlsChunkID, asChunk (saved)); } } };

    // Every set request the host receives throws.
    automation->onSetValueRequest = [] (const std::string&, double) { throw std::runtime_error ("the host refused the request"); };

    for (const auto& [what, setValues] : cases)
    {
        automation->clearLog();
        // The host's exception comes out of both a UI set and a restore.
        EXPECT_THROW (setValues(), std::runtime_error) << what;

        // Every touch the host saw is released, right after its request.
        const auto& log = automation->getLog();
        ASSERT_FALSE (log.empty()) << what;
        // Touches and releases must pair up, and the log must end with a release.
        EXPECT_EQ (automation->countInLog ("PostTouchRequest("), automation->countInLog ("PostReleaseRequest(")) << what;
        EXPECT_EQ (log.back().rfind ("PostReleaseRequest(", 0), 0u) << what << ": " << log.back();
    }

    // The chunk lock is free for another thread, and a restore the host confirms now takes.
    auto other = std::async (std::launch::async, [&e] { uint32_t otherSize = 0; return e.GetChunkSize (controlsChunkID, &otherSize); });
    ASSERT_EQ (other.wait_for (std::chrono::seconds (10)), std::future_status::ready);
    EXPECT_EQ (other.get(), 0);

    // From now on the fake confirms each request at once, as a host would, so restores take
    // effect.
    automation->onSetValueRequest = [&e] (const std::string& id, double value) { e.UpdateParameterNormalizedValue (id.c_str(), value, AAX_EUpdateSource (0)); };

    // The restore that threw is over: a chunk with an entry for "b" only leaves "a" as it is.
    AAX_CChunkDataParser writer;
    writer.AddDouble ("b", 0.875);
    auto onlyB = makeChunkRecord ((uint32_t) writer.GetChunkDataSize(), controlsChunkID);
    ASSERT_EQ (writer.GetChunkData (asChunk (onlyB)), 0);
    double aBefore = -1.0, a = -1.0, b = -1.0;
    EXPECT_EQ (e.GetParameterNormalizedValue ("a", &aBefore), 0);
    EXPECT_EQ (e.SetChunk (controlsChunkID, asChunk (onlyB)), 0);
    EXPECT_EQ (e.GetParameterNormalizedValue ("a", &a), 0);
    EXPECT_EQ (e.GetParameterNormalizedValue ("b", &b), 0);
    // a stays exactly as it was before this restore.
    EXPECT_EQ (a, aBefore);
    EXPECT_FLOAT_EQ ((float) b, 0.875f);

    // Restoring the saved chunk with a confirming host makes it match again.
    EXPECT_EQ (e.SetChunk (controlsChunkID, asChunk (saved)), 0);
    AAX_CBoolean equal = 0;
    EXPECT_EQ (e.CompareActiveChunk (asChunk (saved), &equal), 0);
    EXPECT_EQ (equal, 1);
    automation->onSetValueRequest = nullptr;

    EXPECT_EQ (effect->primary()->Release(), 0u);
    EXPECT_EQ (CACFUnknown::LiveObjectCount(), 0);
    AAXShutdown (nullptr);
    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}

TEST (EffectBaseLifecycle, AParameterAddedAfterUninitializeHasNoAutomationDelegate)
{
    FakeHost host;
    ASSERT_EQ (AAXStartup (host.unknown()), 0);

    auto* effect = new TestEffect();
    effect->primary()->AddRef();
    // Initialize runs this hook, which adds parameter a.
    effect->effectInit = [] (TestEffect& e) { e.add (makeFloatParameter ("a")); return AAX_SUCCESS; };

    auto& controller = host.makeController();
    // The automation delegate this controller brought is the last one the host created.
    auto* automation = host.objectsOfType<FakeAutomationDelegate>().back();
    ASSERT_EQ (effect->primary()->Initialize (controller.unknown()), 0);
    ASSERT_EQ (effect->primary()->Uninitialize(), 0);
    automation->clearLog();

    // With no host to confirm, the value is stored at once; nothing reaches the old automation.
    effect->add (makeFloatParameter ("late"));
    EXPECT_EQ (effect->primary()->SetParameterNormalizedValue ("late", 0.25), 0);

    double value = -1.0;
    EXPECT_EQ (effect->primary()->GetParameterNormalizedValue ("late", &value), 0);
    EXPECT_DOUBLE_EQ (value, 0.25);
    // The old automation delegate saw nothing.
    EXPECT_TRUE (automation->getLog().empty());

    EXPECT_EQ (effect->primary()->Release(), 0u);
    EXPECT_EQ (CACFUnknown::LiveObjectCount(), 0);
    AAXShutdown (nullptr);
    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}

TEST (EffectBaseLifecycle, InitializeFiltersTheBypassAndReleasesEverythingItTook)
{
    FakeHost host;
    ASSERT_EQ (AAXStartup (host.unknown()), 0);

    for (const bool withBypass : { true, false })
    {
        for (const bool uninitialize : { true, false })
        {
            auto* effect = new TestEffect();
            effect->primary()->AddRef();
            // With the bypass, the hook adds a, b and the bypass, and registers a packet for the
            // bypass.
            effect->effectInit = [withBypass] (TestEffect& e)
            {
                e.add (makeFloatParameter ("a"));
                e.add (makeFloatParameter ("b"));

                if (withBypass)
                {
                    e.add (makeFloatParameter ("MasterBypassID"));
                    e.registerPacket ("MasterBypassID", 3);
                }

                return AAX_SUCCESS;
            };

            auto& controller = host.makeController();
            ASSERT_EQ (effect->primary()->Initialize (controller.unknown()), 0);
            EXPECT_TRUE (effect->hasController());
            // The bypass is filtered when present. Only a and b are counted in the chunk, so the
            // count is 2 either way.
            EXPECT_EQ (effect->filtered(), (std::set<std::string> { withBypass ? "MasterBypassID" : "" }));
            EXPECT_EQ (effect->chunkedCount(), 2);

            // The host's confirmation of the bypass marks its packet; the next request posts it.
            if (withBypass)
            {
                effect->primary()->UpdateParameterNormalizedValue ("MasterBypassID", 1.0, AAX_EUpdateSource (0));
                EXPECT_EQ (effect->primary()->GenerateCoefficients(), 0);
                EXPECT_EQ (controller.packets.size(), 1u);
            }

            if (uninitialize)
            {
                // A second Uninitialize succeeds too. Afterwards there is no controller and no
                // parameter, and GenerateCoefficients still succeeds.
                EXPECT_EQ (effect->primary()->Uninitialize(), 0);
                EXPECT_EQ (effect->primary()->Uninitialize(), 0);
                EXPECT_FALSE (effect->hasController());

                int32_t count = -1;
                effect->primary()->GetNumberOfParameters (&count);
                EXPECT_EQ (count, 0);
                EXPECT_EQ (effect->primary()->GenerateCoefficients(), 0);
            }

            // Released without Uninitialize, the effect still gives the host back its interfaces.
            EXPECT_EQ (effect->primary()->Release(), 0u);
        }
    }

    // Initialized twice without Uninitialize: the parameters follow the new automation
    // delegate and the first controller's interfaces are given back.
    auto* twice = new TestEffect();
    twice->primary()->AddRef();
    // Parameters survive a second Initialize without Uninitialize, so the hook adds a only when
    // there are none yet.
    twice->effectInit = [] (TestEffect& e)
    {
        int32_t count = 0;
        e.GetNumberOfParameters (&count);

        if (count == 0)
            e.add (makeFloatParameter ("a"));

        return AAX_SUCCESS;
    };

    auto& firstController = host.makeController();
    auto* firstAutomation = host.objectsOfType<FakeAutomationDelegate>().back();
    ASSERT_EQ (twice->primary()->Initialize (firstController.unknown()), 0);
    auto& secondController = host.makeController();
    auto* secondAutomation = host.objectsOfType<FakeAutomationDelegate>().back();
    ASSERT_EQ (twice->primary()->Initialize (secondController.unknown()), 0);
    // The first controller and automation delegate are back at one reference, and a was
    // unregistered from the first delegate.
    EXPECT_EQ (firstController.getRefCount(), 1);
    EXPECT_EQ (firstAutomation->getRefCount(), 1);
    EXPECT_TRUE (firstAutomation->logContains ("UnregisterParameter(a)"));

    // A set now reaches the second automation delegate.
    twice->primary()->SetParameterNormalizedValue ("a", 0.5);
    EXPECT_TRUE (secondAutomation->logContains ("PostSetValueRequest(a)"));
    twice->primary()->Release();

    // A failing start-up hook is passed on; nothing is filtered.
    auto* failing = new TestEffect();
    failing->primary()->AddRef();
    failing->effectInit = [] (TestEffect&) { return AAX_Result (-20600); };
    // The hook's code is returned unchanged.
    EXPECT_EQ (failing->primary()->Initialize (host.makeController().unknown()), -20600);
    EXPECT_TRUE (failing->filtered().empty());
    failing->primary()->Release();

    // No counted object is alive, and the host got every reference back.
    EXPECT_EQ (CACFUnknown::LiveObjectCount(), 0);
    AAXShutdown (nullptr);
    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}
