// Kestrane.aaxplugin driven like an AAX host drives it: loaded with dlopen, started,
// registered, its effect and GUI created through the registered creation procedures.

#include "AAXModuleLoader.h"
#include "AAX_CChunkDataParser.h"
#include "AAX_Errors.h"
#include "AAX_IACFEffectGUI.h"
#include "AAX_IACFEffectParameters.h"
#include "AAX_CString.h"
#include "ChildProcess.h"
#include "FakeGUIController.h"
#include "FakeHost.h"
#include "FakeViewContainer.h"
#include "GuardedChunkRecord.h"
#include "HostMainThreadQueue.h"
#include "HostParameterModel.h"
#include "UsableAfterRegistration.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

using namespace kestrane::aaxtest;

namespace
{
    constexpr AAX_CTypeID controlsChunkID = 0x656C636B;    // 'elck'
    constexpr AAX_CTypeID processorChunkID = 0x6A756365;   // 'juce'
    constexpr AAX_CProcPtrID createGUIProcID = 1;
    constexpr AAX_CProcPtrID createEffectProcID = 0;

    AAXModuleLoader& kestraneModule()
    {
        static AAXModuleLoader module (KESTRANE_AAX_MODULE);
        return module;
    }

    const std::vector<std::string> parameterIDs { "stutterTimeFree", "stutterTimeBpm", "stutterSync",
                                                  "refreshTimeFree", "refreshTimeBpm", "refreshSync",
                                                  "input", "mix", "output", "filterFreq", "filterMix",
                                                  "fadeVol", "fadeMix", "stereoWidth", "stereoMix",
                                                  "MasterBypassID" };

    const std::vector<std::string> parameterNames { "Stutter Time Free", "Stutter Time BPM", "Stutter Sync",
                                                    "Refresh Time Free", "Refresh Time BPM", "Refresh Sync",
                                                    "Input", "Mix", "Output", "Filter Frequency", "Filter Mix",
                                                    "Fade Volume", "Fade Mix", "Stereo Width", "Stereo Mix",
                                                    "Master Bypass" };

    // The algorithm context of JUCE's AAX client for an effect without MIDI: one pointer
    // per field, in the order of the field indices its component descriptions add.
    struct AlgorithmContext
    {
        const float* const* inputs;     // AddAudioIn(0)
        float* const* outputs;          // AddAudioOut(1)
        int32_t* bufferSize;            // AddAudioBufferLength(2)
        int32_t* bypass;                // AddDataInPort(3,4,...)
        void* instance;                 // AddPrivateData(4,8,...), filled by ResetFieldData
        int32_t* prepared;              // AddPrivateData(5,4,...)
        float* const* meterTaps;        // AddPrivateData(6,8,...)
        int32_t* sideChain;             // AddPrivateData(7,8,...)
    };

    // Must equal the index of the instance pointer in AlgorithmContext. processBlock passes this
    // index to ResetFieldData, so the effect writes its instance into instanceData, and the
    // context's instance field then points at that storage.
    constexpr AAX_CFieldIndex instanceFieldIndex = 4;

    // One effect instance as the host holds it: the interface it queried, the controller
    // it initialized it with.
    struct HostedEffect
    {
        // Raw interface queried in create(). The test gives it up only through destroy(), which
        // expects Release to drop the count to zero.
        AAX_IACFEffectParameters_V4* effect = nullptr;
        FakeController* controller = nullptr;
        // Taken as the newest automation delegate the host holds after making this effect's
        // controller. confirmSetRequests reads its log and values.
        FakeAutomationDelegate* automation = nullptr;
        std::vector<uint64_t> instanceData;   // the host's private data block for the instance field

        // Lets tests call the effect directly, as in hosted->GetChunk(...), while the struct also
        // carries the host-side objects.
        AAX_IACFEffectParameters_V4* operator->() const   { return effect; }

        // Reads a normalized value. -1.0 stays the result when the call fails, which lies outside
        // the normalized range 0 to 1, and the failing ID is printed with the expectation.
        double value (const std::string& id) const
        {
            double v = -1.0;
            EXPECT_EQ (effect->GetParameterNormalizedValue (id.c_str(), &v), 0) << id;
            return v;
        }

        // The host confirms every set request that the effect posted since the last call.
        void confirmSetRequests()
        {
            // The confirmations post again; only what was asked before is answered.
            const auto log = automation->getLog();
            // values holds one number per post, in the order the log lists both
            // PostSetValueRequest and PostCurrentValue entries, so a single index walks both.
            // Copying and clearing both before answering means the Update calls below, which may
            // post again, land in a fresh log.
            const auto values = automation->values;
            automation->clearLog();
            automation->values.clear();
            size_t valueIndex = 0;

            for (const auto& entry : log)
            {
                // rfind with position 0 only matches at the start, so this is a prefix test.
                const bool isSet = entry.rfind ("PostSetValueRequest(", 0) == 0;

                if (isSet || entry.rfind ("PostCurrentValue(", 0) == 0)
                {
                    // A PostCurrentValue entry uses up a value too, although it is not answered,
                    // so the index stays aligned with later set requests. at throws if the log
                    // lists more posts than there are values.
                    const auto value = values.at (valueIndex++);

                    if (isSet)
                    {
                        // The ID lies between the 20-character prefix and the closing parenthesis.
                        // For example, "PostSetValueRequest(mix)" has size 24, so substr(20, 3)
                        // gives "mix".
                        const auto id = entry.substr (20, entry.size() - 21);
                        EXPECT_EQ (effect->UpdateParameterNormalizedValue (id.c_str(), value, AAX_EUpdateSource (0)), 0) << id;
                    }
                }
            }
        }

        // Runs one stereo block of a steady tone through the component's processing
        // procedure, as the host's audio engine does, and returns its output.
        std::vector<std::vector<float>> processBlock (AAX_CProcessProc process, int32_t numSamples = 512)
        {
            // Only the first block asks the effect to fill the 8-byte instance field. Later blocks
            // reuse the same storage, so the instance pointer stays the one the effect wrote.
            if (instanceData.empty())
            {
                instanceData.assign (1, 0);
                EXPECT_EQ (effect->ResetFieldData (instanceFieldIndex, instanceData.data(), 8), 0);
            }

            // out starts zeroed, so a processing procedure that writes nothing shows up as silence
            // in finiteAndAudible.
            std::vector<std::vector<float>> in (2, std::vector<float> ((size_t) numSamples));
            std::vector<std::vector<float>> out (2, std::vector<float> ((size_t) numSamples, 0.0f));

            // Each channel gets a sine of amplitude 0.5, with channel 1 shifted by one radian. Its
            // RMS is about 0.35, well above the 0.01 silence limit of finiteAndAudible.
            for (size_t c = 0; c < 2; ++c)
                for (size_t i = 0; i < (size_t) numSamples; ++i)
                    in[c][i] = 0.5f * std::sin (0.05f * (float) i + (float) c);

            const float* inputs[] { in[0].data(), in[1].data() };
            float* outputs[] { out[0].data(), out[1].data() };
            // Bypass is off, prepared is set to 1 and there is no side chain. The meter-tap
            // pointer in the context below is left null.
            int32_t bufferSize = numSamples, bypass = 0, prepared = 1, sideChain = 0;
            AlgorithmContext context { inputs, outputs, &bufferSize, &bypass, instanceData.data(), &prepared, nullptr, &sideChain };
            // The procedure takes a begin and end pointer over instance contexts; this range holds
            // exactly one context.
            void* const instances[] { &context };
            process (instances, instances + 1);
            return out;
        }

        // Builds a record the way a host does: the header, the size the effect reported and 4
        // spare zero bytes, with fChunkID set before GetChunk. The returned vector owns the memory
        // the chunk pointer points into.
        std::vector<char> fetchChunk (AAX_CTypeID id) const
        {
            uint32_t size = 0;
            EXPECT_EQ (effect->GetChunkSize (id, &size), 0);
            std::vector<char> record (sizeof (AAX_SPlugInChunkHeader) + size + 4, 0);
            auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (record.data());
            chunk->fChunkID = id;
            EXPECT_EQ (effect->GetChunk (id, chunk), 0);
            // The size the effect writes into the chunk must match what GetChunkSize reported, or
            // the record could have been too small.
            EXPECT_EQ ((uint32_t) chunk->fSize, size);
            return record;
        }
    };

    // Every test starts the shared module against a fresh FakeHost. TearDown then checks that the
    // module can unload, shuts it down and checks that every reference the host handed out came
    // back.
    class KestraneAAXModule : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A failed ASSERT in SetUp skips the test body, so no test body runs with m still
            // null.
            ASSERT_TRUE (kestraneModule().isLoaded()) << kestraneModule().getError();
            m = &kestraneModule();
            ASSERT_EQ (m->startup (host.unknown()), 0);
        }

        void TearDown() override
        {
            // canUnloadNow returns the number of live module objects; the tests below read 1 with
            // an effect and 2 with an effect plus a GUI. A result of 0 means the test released
            // everything it created.
            EXPECT_EQ (m->canUnloadNow (nullptr), 0);
            EXPECT_EQ (m->shutdown (nullptr), 0);
            EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
        }

        // Registers the plug-in once per test, as a host does before it creates effects.
        FakeEffectDescriptor& registerEffect()
        {
            // The descriptor found on the first call is returned again. gtest builds a fresh
            // fixture for each test, so this cache never crosses tests.
            if (registered != nullptr)
                return *registered;

            IACFPluginDefinition* definition = nullptr;
            EXPECT_EQ (m->registerPlugin (host.unknown(), &definition), 0);

            // The definition is released at once. The descriptor the tests inspect is found
            // through the host's record of what it created, not through this pointer.
            if (definition != nullptr)
                definition->Release();

            // Registration must create exactly one effect descriptor on the host; at(0) throws
            // rather than reading an empty list.
            auto descriptors = host.objectsOfType<FakeEffectDescriptor>();
            EXPECT_EQ (descriptors.size(), 1u);
            registered = descriptors.at (0);
            return *registered;
        }

        template <typename Interface>
        Interface* create (AAX_CProcPtrID procID, const acfIID& iid)
        {
            // Procedures are looked up by ID in the descriptor's procs map. An ID that was never
            // registered yields nullptr rather than a failure, so callers must check the result.
            auto& procs = registerEffect().procs;
            const auto found = procs.find (procID);

            if (found == procs.end())
                return nullptr;

            // The registered procedure is called as a function that takes no arguments and returns
            // an IACFUnknown. The requested interface is then queried from that object; answer
            // stays null if the query fails.
            auto* object = reinterpret_cast<IACFUnknown* (*)()> (found->second)();
            void* answer = nullptr;
            EXPECT_EQ (object->QueryInterface (iid, &answer), 0);
            return static_cast<Interface*> (answer);
        }

        HostedEffect createEffect()
        {
            HostedEffect hosted;
            hosted.effect = create<AAX_IACFEffectParameters_V4> (createEffectProcID, IID_IAAXEffectParametersV4);
            // The controller is made before Initialize, and the effect is initialized with the
            // controller's unknown.
            hosted.controller = &host.makeController();
            hosted.automation = host.objectsOfType<FakeAutomationDelegate>().back();
            EXPECT_EQ (hosted.effect->Initialize (hosted.controller->unknown()), 0);
            return hosted;
        }

        // The processing procedure of the stereo component, once its fields are known to
        // be laid out as AlgorithmContext expects.
        AAX_CProcessProc stereoProcess()
        {
            // Only the second registered component is used: the stereo one, by the component order
            // the registration test checks. Its fields are checked before its procedure is
            // returned, so a changed layout fails here instead of processBlock reading past
            // AlgorithmContext.
            auto& descriptor = registerEffect();

            for (auto* candidate : host.objectsOfType<FakeComponentDescriptor>())
            {
                // A candidate is matched by pointer identity with the descriptor's second
                // component, cast through the V3 interface to its IACFUnknown base, as in the
                // registration test.
                if (descriptor.components.size() < 2
                     || static_cast<IACFUnknown*> (static_cast<AAX_IACFComponentDescriptor_V3*> (candidate)) != descriptor.components[1])
                    continue;

                for (const auto* field : { "AddAudioIn(0)", "AddAudioOut(1)", "AddAudioBufferLength(2)", "AddDataInPort(3,4,",
                                           "AddPrivateData(4,8,", "AddPrivateData(5,4,", "AddPrivateData(6,8,", "AddPrivateData(7,8," })
                    EXPECT_EQ (candidate->countInLog (field), 1u) << field;

                // The eight field calls counted once each above, plus one more log entry beginning
                // with "Add", give 9. Any other total means the layout differs from what
                // processBlock builds.
                EXPECT_EQ (candidate->countInLog ("Add"), 9u) << "one more field than the context holds";
                // Returns from the first matching candidate only, handing back the native
                // procedure the fake component recorded last.
                return candidate->lastNativeProc;
            }

            // With fewer than two components or no match, the test fails but keeps running.
            // Callers skip processBlock when this returns null.
            ADD_FAILURE() << "no stereo component";
            return nullptr;
        }

        // Each channel must hold only finite samples and have an RMS of at least 0.01. The first
        // channel that breaks either rule is named in the failure.
        static ::testing::AssertionResult finiteAndAudible (const std::vector<std::vector<float>>& block)
        {
            for (size_t c = 0; c < block.size(); ++c)
            {
                double sum = 0.0;

                for (auto sample : block[c])
                {
                    if (! std::isfinite (sample))
                        return ::testing::AssertionFailure() << "channel " << c << " holds " << sample;

                    // The sum of squares is kept in double so a long block is not rounded in
                    // float.
                    sum += (double) sample * sample;
                }

                // Example: the steady 0.5-amplitude tone over the default 512 samples gives an RMS
                // near 0.35 and passes; an all-zero block gives 0 and fails.
                if (std::sqrt (sum / (double) block[c].size()) < 0.01)
                    return ::testing::AssertionFailure() << "channel " << c << " is silent";
            }

            return ::testing::AssertionSuccess();
        }

        // Every chunked parameter at base + 0.01 * its index; the values the parameters then
        // hold, and the controls chunk of that state.
        static std::vector<char> saveWithAll (HostedEffect& hosted, double base, std::vector<double>& values)
        {
            // Index i gets base + 0.01 * i. Base 0.2 runs from 0.2 for stutterTimeFree to 0.34 for
            // stereoMix, and base 0.7 runs up to 0.84, all inside 0 to 1. The host-side update
            // needs no confirmation.
            for (size_t i = 0; i < 15; ++i)
                EXPECT_EQ (hosted->UpdateParameterNormalizedValue (parameterIDs[i].c_str(), base + 0.01 * (double) i, AAX_EUpdateSource (0)), 0);

            // The values are read back after all updates, because a parameter may hold something
            // other than what it was given. Callers compare against these, not against base + 0.01
            // * i.
            for (size_t i = 0; i < 15; ++i)
                values.push_back (hosted.value (parameterIDs[i]));

            // The chunk is taken after the values are read, so it describes exactly the returned
            // values.
            return hosted.fetchChunk (controlsChunkID);
        }

        // Whether every chunked parameter holds these values, and the host's last set request
        // for each stands for the same value. JUCE may repeat a stepped parameter's request
        // with its own unrounded value, so a request is compared as the value text it stands for.
        static bool holds (HostedEffect& hosted, HostParameterModel& model, const std::vector<double>& values)
        {
            // Turns a value into the effect's display text, at most 32 characters long. Two values
            // with the same text count as the same request.
            const auto valueText = [&] (const std::string& id, double value)
            {
                AAX_CString text;
                EXPECT_EQ (hosted->GetParameterStringFromValue (id.c_str(), value, &text, 32), 0) << id;
                return std::string (text.Get());
            };

            // The model's last set request for each parameter ID. A parameter with no request
            // makes holds return false.
            const auto requests = model.lastSetRequests();

            for (size_t i = 0; i < 15; ++i)
            {
                const auto request = requests.find (parameterIDs[i]);

                // Values are compared as float, so a double that rounds to the same float counts
                // as held.
                if ((float) hosted.value (parameterIDs[i]) != (float) values[i] || request == requests.end()
                     || valueText (parameterIDs[i], request->second) != valueText (parameterIDs[i], values[i]))
                    return false;
            }

            return true;
        }

        static bool activeChunkEquals (HostedEffect& hosted, const AAX_SPlugInChunk* chunk)
        {
            // Seeded with 7, which is neither 0 nor 1, so an output the call never writes cannot
            // pass for either answer. Only 1 counts as equal.
            AAX_CBoolean equal = 7;
            EXPECT_EQ (hosted->CompareActiveChunk (chunk, &equal), 0);
            return equal == 1;
        }

        // Restores both chunks on two host threads started together; both must succeed.
        static void restoreTogether (HostedEffect& hosted, const AAX_SPlugInChunk* first, const AAX_SPlugInChunk* second)
        {
            // A spin barrier: each thread increments ready and waits until both have, so the two
            // SetChunk calls start as close together as the scheduler allows.
            std::atomic<int> ready { 0 };
            const auto restore = [&] (const AAX_SPlugInChunk* chunk)
            {
                ++ready;

                while (ready.load() < 2)
                    std::this_thread::yield();

                return hosted->SetChunk (controlsChunkID, chunk);
            };

            // launch::async gives each restore its own thread. The lambda captures hosted by
            // reference, and both futures are waited on before this function returns.
            auto a = std::async (std::launch::async, restore, first);
            auto b = std::async (std::launch::async, restore, second);
            // Both restores share one deadline. A restore that never ends aborts the program,
            // because a std::async future would otherwise block in its destructor forever.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);

            if (a.wait_until (deadline) != std::future_status::ready || b.wait_until (deadline) != std::future_status::ready)
            {
                ADD_FAILURE() << "a restore did not end in time";
                std::abort();
            }

            // Both restores must report success. Which chunk won is judged afterwards from the
            // parameter values and CompareActiveChunk.
            EXPECT_EQ (a.get(), 0);
            EXPECT_EQ (b.get(), 0);
        }

        static void destroy (HostedEffect& hosted)
        {
            // Uninitialize comes first, then Release, which must drop the last reference; a
            // nonzero count means something still holds the effect.
            EXPECT_EQ (hosted->Uninitialize(), 0);
            EXPECT_EQ (hosted->Release(), 0u);
        }

        // Set in SetUp to the shared loader, once its load has been asserted.
        AAXModuleLoader* m = nullptr;
        // A fresh fake host per test, so logs, created objects and reference counts from one test
        // never reach the next.
        FakeHost host;
        // Filled by registerEffect on its first call. It points at an object the host holds, so it
        // lives as long as host.
        FakeEffectDescriptor* registered = nullptr;
    };
}

TEST_F (KestraneAAXModule, OnlyTheSevenEntryPointsAreExported)
{
    // None of these symbols may resolve through dlsym on the module's handle. The SDK version is
    // compared with a fixed number.
    EXPECT_EQ (dlsym (m->getHandle(), "GetEffectDescriptions"), nullptr);
    EXPECT_EQ (dlsym (m->getHandle(), "AAXRegisterPlugin"), nullptr);
    EXPECT_EQ (dlsym (m->getHandle(), "gActiveObjectCount"), nullptr);

    acfUInt64 version = 0;
    EXPECT_EQ (m->getSDKVersion (&version), 0);
    EXPECT_EQ (version, 0x0000020801345980ull);
}

TEST_F (KestraneAAXModule, RegistersOneEffectWithAMonoAndAStereoComponent)
{
    // Registration is driven here through registerEffect. The checks below walk the descriptor and
    // collection logs the fake host recorded during registration, comparing calls, their order and
    // their arguments.
    auto& descriptor = registerEffect();
    // Registration alone leaves no live module objects, so the count is still 0.
    EXPECT_EQ (m->canUnloadNow (nullptr), 0);

    std::vector<std::string> effectCalls;

    // QueryInterface, AddComponent and SetProperties entries are filtered out. What remains, in
    // order, are the effect-level calls.
    for (const auto& entry : descriptor.getLog())
        if (entry != "QueryInterface" && entry.rfind ("AddComponent", 0) != 0 && entry.rfind ("SetProperties", 0) != 0)
            effectCalls.push_back (entry);

    EXPECT_EQ (effectCalls, (std::vector<std::string> { "AddName(Kestrane)", "AddCategory(8192)", "AddProcPtr(1)", "AddProcPtr(0)" }));

    // Registration makes exactly one collection. Its calls are compared in order, including the
    // package name added twice.
    auto collections = host.objectsOfType<FakeCollection>();
    ASSERT_EQ (collections.size(), 1u);
    std::vector<std::string> packageCalls;

    for (const auto& entry : collections[0]->getLog())
        if (entry != "QueryInterface")
            packageCalls.push_back (entry);

    EXPECT_EQ (packageCalls, (std::vector<std::string> { "AddEffect(audio.orvale.kestrane,descriptor)", "SetManufacturerName(Orvale)",
                                                         "AddPackageName(Kestrane)", "AddPackageName(Kestrane)",
                                                         "SetPackageVersion(" + std::to_string (0x00010600) + ")" }));

    // Exactly two components, mono first; each with JUCE's properties in the order it adds them.
    ASSERT_EQ (descriptor.components.size(), 2u);
    // Two numbers passed as properties 11 and 12 on each component, and one stem format per
    // component index. They are compared as decimal text because the fake logs numbers that way.
    const int32_t orva = 0x4F727661, kstr = 0x4B737472;
    const int32_t stemFormats[] { 0x00000001, 0x00010002 };
    auto propertyMaps = host.objectsOfType<FakePropertyMap>();

    for (size_t c = 0; c < 2; ++c)
    {
        FakeComponentDescriptor* component = nullptr;

        // The component at index c is found by comparing each fake component's IACFUnknown with
        // the pointer the descriptor recorded; the last match wins.
        for (auto* candidate : host.objectsOfType<FakeComponentDescriptor>())
            if (static_cast<IACFUnknown*> (static_cast<AAX_IACFComponentDescriptor_V3*> (candidate)) == descriptor.components[c])
                component = candidate;

        ASSERT_NE (component, nullptr);
        FakePropertyMap* properties = nullptr;

        // The component's last property map is found the same way, by pointer identity with
        // lastProperties.
        for (auto* map : propertyMaps)
            if (static_cast<IACFUnknown*> (static_cast<AAX_IACFPropertyMap_V3*> (map)) == component->lastProperties)
                properties = map;

        ASSERT_NE (properties, nullptr) << "component " << c;
        std::vector<std::string> added;

        for (const auto& entry : properties->getLog())
            if (entry.rfind ("AddProperty(", 0) == 0)
                added.push_back (entry);

        const auto stem = std::to_string (stemFormats[c]);
        // Properties 13 and 14 are checked only for their place in the order, since their expected
        // text is built from the values the map itself recorded.
        const std::vector<std::string> expected {
            "AddProperty(11," + std::to_string (orva) + ")", "AddProperty(12," + std::to_string (kstr) + ")",
            "AddProperty(60,1)", "AddProperty(51," + stem + ")", "AddProperty(52," + stem + ")",
            "AddProperty(13," + std::to_string (properties->values[13]) + ")",
            "AddProperty(14," + std::to_string (properties->values[14]) + ")",
            "AddProperty(304,1)", "AddProperty(309,1)" };
        EXPECT_EQ (added, expected) << "component " << c;
        // Property 151 must not be set on either component.
        EXPECT_EQ (properties->values.count (151), 0u);
    }
}

TEST_F (KestraneAAXModule, RegistrationWithoutAUsableHostFailsWithoutCrashing)
{
    // Each registration runs in a child process, so that a crash inside JUCE's description
    // fails this test instead of ending the test program.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // name labels the failure. nullUnknown passes a null host unknown instead of the case host's.
    // prepare sets up the host's refusal before registration.
    struct Case
    {
        const char* name;
        bool nullUnknown;
        std::function<void (FakeHost&)> prepare;
    };

    const std::vector<Case> cases {
        { "null host unknown", true, [] (FakeHost&) {} },
        { "component factory refused", false, [] (FakeHost& h) { h.enableInterface (IID_IACFComponentFactory, false); } },
        { "factory refused yet handed back", false,
          [] (FakeHost& h) { h.failQueryButAnswer (IID_IACFComponentFactory, ACF_RESULT_NO_INTERFACE); } },
        { "collection class refused", false, [] (FakeHost& h) { h.refuseClass (AAXCompID_AAXCollection); } },
    };

    for (const auto& c : cases)
    {
        // Runs in the child only. It makes its own FakeHost, registers against it, prints the
        // outcome to stderr and leaves with _Exit(0), which skips destructors and exit handlers,
        // so only the printed line decides the case.
        const auto registerAndReport = [&]
        {
            FakeHost caseHost;
            c.prepare (caseHost);

            // The output pointer is seeded with a non-null value, so the test can tell that
            // registration wrote null rather than leaving it untouched.
            auto* out = reinterpret_cast<IACFPluginDefinition*> (0x5);
            const auto result = m->registerPlugin (c.nullUnknown ? nullptr : caseHost.unknown(), &out);

            std::fprintf (stderr, "result %d, out %s, references %s\n", (int) result, out == nullptr ? "null" : "written",
                          caseHost.allReferencesReturned() ? "balanced" : caseHost.referenceReport().c_str());
            std::fflush (stderr);
            std::_Exit (0);
        };

        // EXPECT_EXIT matches the regex against the child's stderr. A crash gives a different exit
        // and fails the case, tagged with its name.
        EXPECT_EXIT (registerAndReport(), ::testing::ExitedWithCode (0), "result -20004, out null, references balanced") << c.name;
    }
}

TEST_F (KestraneAAXModule, EffectPublishesFifteenParametersAndMasterBypass)
{
    // Checks the parameters' count, IDs and names by index, the master bypass ID, the error for an
    // index past the end, and that each parameter was registered with the host's automation.
    auto hosted = createEffect();
    // One live effect counts as one module object.
    EXPECT_EQ (m->canUnloadNow (nullptr), 1);

    int32_t count = 0;
    ASSERT_EQ (hosted->GetNumberOfParameters (&count), 0);
    ASSERT_EQ (count, 16);

    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CString id, name;
        EXPECT_EQ (hosted->GetParameterIDFromIndex (i, &id), 0);
        EXPECT_STREQ (id.Get(), parameterIDs[(size_t) i].c_str());
        EXPECT_EQ (hosted->GetParameterName (id.Get(), &name), 0);
        EXPECT_STREQ (name.Get(), parameterNames[(size_t) i].c_str());
    }

    AAX_CString bypass;
    EXPECT_EQ (hosted->GetMasterBypassParameter (&bypass), 0);
    EXPECT_STREQ (bypass.Get(), "MasterBypassID");

    // The string starts non-empty, so the test shows the effect clears it for an index past the
    // end while it returns -20001.
    AAX_CString beyond ("unchanged");
    EXPECT_EQ (hosted->GetParameterIDFromIndex (16, &beyond), -20001);
    EXPECT_STREQ (beyond.Get(), "");

    // Every parameter registered with the host's automation before the host sees it.
    EXPECT_EQ (hosted.automation->countInLog ("RegisterParameter("), 16u);

    destroy (hosted);
}

TEST_F (KestraneAAXModule, ParameterSetRequestAndHostConfirmation)
{
    // SetParameterNormalizedValue only posts a request; UpdateParameterNormalizedValue, called as
    // the host would, stores the value.
    auto hosted = createEffect();
    auto& automation = *hosted.automation;
    // Clearing the log and values drops whatever Initialize posted, so only the request below is
    // counted and only it gets answered.
    automation.clearLog();
    automation.values.clear();

    int32_t changesBefore = 0;
    ASSERT_EQ (hosted->GetNumberOfChanges (&changesBefore), 0);

    // The effect asks; the host hears the request with the value unchanged.
    ASSERT_EQ (hosted->SetParameterNormalizedValue ("mix", 0.25), 0);
    EXPECT_TRUE (automation.logContains ("PostSetValueRequest(mix)"));
    ASSERT_EQ (automation.values.size(), 1u);
    EXPECT_DOUBLE_EQ (automation.values[0], 0.25);

    // The host confirms: the value is stored and counted as one change.
    hosted.confirmSetRequests();
    EXPECT_DOUBLE_EQ (hosted.value ("mix"), 0.25);

    int32_t changesAfter = 0;
    ASSERT_EQ (hosted->GetNumberOfChanges (&changesAfter), 0);
    // One confirmation adds exactly one change to the effect's count.
    EXPECT_EQ (changesAfter, changesBefore + 1);

    AAX_CString text;
    EXPECT_EQ (hosted->GetParameterStringFromValue ("mix", 0.25, &text, 31), 0);
    // The text for mix at 0.25 shows two decimals.
    EXPECT_STREQ (text.Get(), "25.00");

    // A confirmed bypass marks its packet; the next coefficient request posts it to field 3.
    hosted.controller->packets.clear();
    // packets was just cleared, so the single packet after GenerateCoefficients must be the
    // bypass. It goes to field 3, the bypass port of AlgorithmContext, with a 4-byte payload
    // matching its int32_t.
    EXPECT_EQ (hosted->UpdateParameterNormalizedValue ("MasterBypassID", 1.0, AAX_EUpdateSource (0)), 0);
    EXPECT_EQ (hosted->GenerateCoefficients(), 0);
    ASSERT_EQ (hosted.controller->packets.size(), 1u);
    EXPECT_EQ (hosted.controller->packets[0].fieldIndex, 3u);
    EXPECT_EQ (hosted.controller->packets[0].payload.size(), 4u);

    // An unknown ID is rejected with -20001, the same code as a parameter index past the end.
    EXPECT_EQ (hosted->UpdateParameterNormalizedValue ("noSuchParameter", 0.5, AAX_EUpdateSource (0)), -20001);

    destroy (hosted);
}

TEST_F (KestraneAAXModule, RegistrationThatThrowsLeavesTheEffectUsable)
{
    // The host's automation throws on every registration, in the first Initialize (JUCE's
    // start-up hook stops at its first parameter) or in a second one. Each case runs in a
    // child process, as a freed automation wrapper may crash it.
    GTEST_FLAG_SET (death_test_style, "threadsafe");   // see ChildProcess.h

    // numInitializations is how many times Initialize runs against the throwing host.
    // numHeldParameters is how many parameters usableAfterRegistration then expects: 1 when the
    // first Initialize throws at its first parameter, all 16 when the throw comes in the second.
    struct Case
    {
        const char* what;
        int numInitializations;
        int32_t numHeldParameters;
    };

    for (const auto& c : { Case { "first Initialize", 1, 1 }, Case { "second Initialize", 2, 16 } })
    {
        // Reports through an AssertionResult rather than EXPECT, so the child hands its verdict to
        // exitWithNothingKept instead of recording it in a test the parent never sees.
        const auto initializeUseAndRelease = [&]() -> ::testing::AssertionResult
        {
            auto* effect = create<AAX_IACFEffectParameters_V4> (createEffectProcID, IID_IAAXEffectParametersV4);

            if (! initializeWithAHostThatThrows (*effect, host, c.numInitializations, c.numInitializations - 1, "RegisterParameter"))
                return ::testing::AssertionFailure() << "Initialize did not pass the host's exception on";

            const auto used = usableAfterRegistration (*effect, *host.objectsOfType<FakeAutomationDelegate>().back(), c.numHeldParameters);

            if (! used)
                return used;

            // By now the effect must be released, leaving no module objects alive.
            if (m->canUnloadNow (nullptr) != 0)
                return ::testing::AssertionFailure() << "objects of the module still live";

            return ::testing::AssertionSuccess();
        };

        // The child limits itself to 30 seconds, shuts the module down itself and exits through
        // exitWithNothingKept. The empty regex accepts any output, so only exit code 0 passes.
        EXPECT_EXIT ({
            ChildProcess::timeOutAfter (30);
            auto result = initializeUseAndRelease();
            m->shutdown (nullptr);
            exitWithNothingKept (result, host);
        }, ::testing::ExitedWithCode (0), "") << c.what;
    }
}

TEST_F (KestraneAAXModule, ChunksRestoreIntoASecondInstance)
{
    // A changed first instance saves both chunks, and each chunk is restored into a fresh
    // instance. The controls chunk must go through set requests and leave the bypass alone.
    auto first = createEffect();

    int32_t numChunks = 0;
    ASSERT_EQ (first->GetNumberOfChunks (&numChunks), 0);
    ASSERT_EQ (numChunks, 2);

    AAX_CTypeID ids[2] {};
    EXPECT_EQ (first->GetChunkIDFromIndex (0, &ids[0]), 0);
    EXPECT_EQ (first->GetChunkIDFromIndex (1, &ids[1]), 0);
    EXPECT_EQ (ids[0], controlsChunkID);
    EXPECT_EQ (ids[1], processorChunkID);

    const std::vector<std::pair<std::string, double>> changes { { "stutterTimeFree", 0.5 }, { "stutterSync", 1.0 },
                                                                { "mix", 0.25 }, { "filterFreq", 0.75 }, { "stereoMix", 0.1 } };

    // Set requests for five parameters, then confirmed, so the first instance really holds these
    // values before it saves.
    for (const auto& [id, value] : changes)
        ASSERT_EQ (first->SetParameterNormalizedValue (id.c_str(), value), 0);

    first.confirmSetRequests();
    // The bypass is turned on right before the saves, so its absence from the controls chunk below
    // is meaningful.
    ASSERT_EQ (first->UpdateParameterNormalizedValue ("MasterBypassID", 1.0, AAX_EUpdateSource (0)), 0);

    auto controls = first.fetchChunk (controlsChunkID);
    auto state = first.fetchChunk (processorChunkID);
    auto* controlsChunk = reinterpret_cast<AAX_SPlugInChunk*> (controls.data());
    // The controls chunk carries version -1 and a fixed name. The bypass ID must not appear
    // anywhere in the data past the header.
    EXPECT_EQ (controlsChunk->fVersion, -1);
    EXPECT_STREQ (reinterpret_cast<const char*> (controlsChunk->fName), "Complete Controls State");
    EXPECT_EQ (std::string (controls.data() + sizeof (AAX_SPlugInChunkHeader), controls.size() - sizeof (AAX_SPlugInChunkHeader)).find ("MasterBypassID"),
               std::string::npos);

    // Seeded with 9, so a written 1 can be told apart from an output left untouched.
    AAX_CBoolean equal = 9;
    EXPECT_EQ (first->CompareActiveChunk (controlsChunk, &equal), 0);
    EXPECT_EQ (equal, 1);

    // The controls chunk: each restored value is a set request that the host confirms.
    auto second = createEffect();
    // Two live effects count as two module objects. The fresh instance, still at its defaults,
    // must compare unequal with the saved chunk.
    EXPECT_EQ (m->canUnloadNow (nullptr), 2);
    EXPECT_EQ (second->CompareActiveChunk (controlsChunk, &equal), 0);
    EXPECT_EQ (equal, 0);

    second.automation->clearLog();
    second.automation->values.clear();
    // Restoring the controls chunk posts one set request per chunked parameter, 15 in all. The
    // values are checked only after confirmSetRequests answers them.
    ASSERT_EQ (second->SetChunk (controlsChunkID, controlsChunk), 0);
    EXPECT_EQ (second.automation->countInLog ("PostSetValueRequest("), 15u);
    second.confirmSetRequests();

    for (size_t i = 0; i < 15; ++i)
        EXPECT_FLOAT_EQ ((float) second.value (parameterIDs[i]), (float) first.value (parameterIDs[i])) << parameterIDs[i];

    EXPECT_DOUBLE_EQ (second.value ("MasterBypassID"), 0.0); // the bypass is not part of the chunk
    EXPECT_EQ (second->CompareActiveChunk (controlsChunk, &equal), 0);
    EXPECT_EQ (equal, 1);
    destroy (second);

    // JUCE's processor-state chunk restores the processor itself.
    auto third = createEffect();
    // The processor chunk is restored without any confirmation step, yet all 15 values must equal
    // the first instance's.
    ASSERT_EQ (third->SetChunk (processorChunkID, reinterpret_cast<AAX_SPlugInChunk*> (state.data())), 0);

    for (size_t i = 0; i < 15; ++i)
        EXPECT_FLOAT_EQ ((float) third.value (parameterIDs[i]), (float) first.value (parameterIDs[i])) << parameterIDs[i];

    destroy (third);
    // The chunks came from first but are copies held in vectors, so destroying first last is a
    // matter of order only.
    destroy (first);
}

TEST_F (KestraneAAXModule, ControlsChunkOperationsFromSeveralThreadsAtOnce)
{
    // Four threads repeat save, compare and restore while a fifth updates two parameters. No
    // GetChunk may write past its exact-size record, and a lone save afterwards must compare
    // equal.
    auto hosted = createEffect();
    const auto saved = hosted.fetchChunk (controlsChunkID);
    const auto* savedChunk = reinterpret_cast<const AAX_SPlugInChunk*> (saved.data());

    // Each chunk thread saves (size, then data into a record of exactly that size),
    // compares and restores, over and over, while the host confirms parameter changes
    // on a thread of its own. Parameter changes keep the size of the controls chunk,
    // so every save succeeds whole.
    constexpr int numChunkThreads = 4;
    constexpr int rounds = 150;
    const auto saveCompareRestore = [&]
    {
        uint32_t size = 0;
        ASSERT_EQ (hosted->GetChunkSize (controlsChunkID, &size), 0);
        // The size must equal the one saved at the start, which relies on value changes never
        // changing the size of the controls chunk.
        ASSERT_EQ (size, (uint32_t) savedChunk->fSize);

        // GuardedChunkRecord gives exactly size bytes of data; guardIntact then checks that
        // GetChunk wrote nothing past them.
        GuardedChunkRecord record (size, controlsChunkID);
        ASSERT_EQ (hosted->GetChunk (controlsChunkID, record.chunk()), 0);
        EXPECT_EQ (record.chunk()->fSize, (int32_t) size);
        ASSERT_TRUE (record.guardIntact());

        AAX_CBoolean equal = 7;
        EXPECT_EQ (hosted->CompareActiveChunk (record.chunk(), &equal), 0);
        // With concurrent updates the comparison may go either way, so only a valid boolean is
        // required.
        EXPECT_TRUE (equal == 0 || equal == 1);
        EXPECT_EQ (hosted->SetChunk (controlsChunkID, savedChunk), 0);
    };

    // Counts the chunk threads still running. The updater loops until this reaches 0 and it has
    // made at least rounds updates.
    std::atomic<int> chunkThreadsRunning { numChunkThreads };
    std::vector<std::thread> threads;

    for (int t = 0; t < numChunkThreads; ++t)
    {
        threads.emplace_back ([&]
        {
            // An ASSERT inside saveCompareRestore returns only from that lambda. Checking
            // HasFatalFailure ends this thread's loop instead of repeating a failed round.
            for (int round = 0; round < rounds && ! ::testing::Test::HasFatalFailure(); ++round)
                saveCompareRestore();

            --chunkThreadsRunning;
        });
    }

    threads.emplace_back ([&]
    {
        for (int i = 0; chunkThreadsRunning > 0 || i < rounds; ++i)
        {
            // Example: i = 13 sets mix to 0.3 and filterFreq to 6/7, so both values keep cycling
            // through tenths and sevenths.
            EXPECT_EQ (hosted->UpdateParameterNormalizedValue ("mix", (i % 10) / 10.0, AAX_EUpdateSource (0)), 0);
            EXPECT_EQ (hosted->UpdateParameterNormalizedValue ("filterFreq", (i % 7) / 7.0, AAX_EUpdateSource (0)), 0);
        }
    });

    for (auto& thread : threads)
        thread.join();

    // Alone again, the effect saves and compares as before.
    const auto after = hosted.fetchChunk (controlsChunkID);
    // All threads have joined; a fresh save must compare equal with the live state.
    AAX_CBoolean equal = 0;
    EXPECT_EQ (hosted->CompareActiveChunk (reinterpret_cast<const AAX_SPlugInChunk*> (after.data()), &equal), 0);
    EXPECT_EQ (equal, 1);

    destroy (hosted);
}

TEST_F (KestraneAAXModule, TwoRestoresAtOnceLeaveOneWholeChunk)
{
    // Two chunks with distinct values for all 15 parameters are restored at once, 150 rounds per
    // host style. Each round must end wholly as A or wholly as B, and CompareActiveChunk must
    // agree.
    auto hosted = createEffect();
    std::vector<double> valuesA, valuesB;
    auto chunkA = saveWithAll (hosted, 0.2, valuesA);
    auto chunkB = saveWithAll (hosted, 0.7, valuesB);
    auto* a = reinterpret_cast<AAX_SPlugInChunk*> (chunkA.data());
    auto* b = reinterpret_cast<AAX_SPlugInChunk*> (chunkB.data());

    constexpr int rounds = 150;

    // Both host styles are run in turn. Each set request reaches the model through
    // onSetValueRequest, and whatever the model queued is applied after both restores return.
    for (const auto setRequests : { SetRequests::appliedAtOnce, SetRequests::queued })
    {
        const auto hostName = setRequests == SetRequests::queued ? "queued" : "applied at once";
        HostParameterModel model (*hosted.effect, setRequests);
        hosted.automation->onSetValueRequest = [&model] (const std::string& id, double value) { model.setRequestArrived (id, value); };
        int mixedRounds = 0;

        for (int round = 0; round < rounds; ++round)
        {
            restoreTogether (hosted, a, b);
            model.applyQueued();

            // holds also checks the model's last request for each parameter, so a round whose
            // values match A while its requests stand for B counts as mixed.
            const bool heldA = holds (hosted, model, valuesA), heldB = holds (hosted, model, valuesB);

            if (! heldA && ! heldB)
            {
                ++mixedRounds;
                continue;
            }

            // When exactly one chunk held, CompareActiveChunk must report equal for that chunk and
            // unequal for the other.
            EXPECT_EQ (activeChunkEquals (hosted, a), heldA) << hostName;
            EXPECT_EQ (activeChunkEquals (hosted, b), heldB) << hostName;
        }

        // The callback captures this loop's model by reference, so it is cleared before the model
        // goes out of scope.
        hosted.automation->onSetValueRequest = nullptr;
        EXPECT_EQ (mixedRounds, 0) << hostName << ": rounds of " << rounds << " that left parameters from both chunks";
    }

    // Nested: the host restores B from inside the first set request of the restore of A.
    HostParameterModel model (*hosted.effect, SetRequests::appliedAtOnce);
    // The nested case uses the applied-at-once host, so the restore of B runs inside the first
    // request of A's restore.
    bool nested = false;

    hosted.automation->onSetValueRequest = [&] (const std::string& id, double value)
    {
        model.setRequestArrived (id, value);

        // exchange returns the old flag and sets it, so only the very first request starts the
        // nested restore. The requests from B's restore then reach the model without nesting
        // again.
        if (! std::exchange (nested, true))
            EXPECT_EQ (hosted->SetChunk (controlsChunkID, b), 0);
    };

    EXPECT_EQ (hosted->SetChunk (controlsChunkID, a), 0);
    hosted.automation->onSetValueRequest = nullptr;
    EXPECT_TRUE (nested);
    // The inner restore began last and must win in full, both in values and in the chunk
    // comparison.
    EXPECT_TRUE (holds (hosted, model, valuesB)) << "nested";
    EXPECT_TRUE (activeChunkEquals (hosted, b)) << "nested";

    destroy (hosted);
}

TEST_F (KestraneAAXModule, APresetWithoutItsLastParametersRestoredWithAFullOneEndsAsOneAfterTheOther)
{
    // A 13-entry preset without the last two stereo parameters is restored together with a full
    // chunk, nested and on two threads. The result must always match one chunk applied after the
    // other.
    auto hosted = createEffect();
    std::vector<double> start, full, preset;
    // start is kept only for restart. The saves happen in order, so the effect ends holding the
    // base-0.7 values.
    saveWithAll (hosted, 0.1, start);
    auto fullRecord = saveWithAll (hosted, 0.2, full);
    const auto presetSaved = saveWithAll (hosted, 0.7, preset);

    // A preset saved by an older version, which did not have stereoWidth and stereoMix yet.
    constexpr size_t numInPreset = 13;
    // reader reads the saved 15-entry chunk, and writer builds the 13-entry preset.
    // fullThenPresetWriter builds what a full chunk overlaid by the preset should give: preset
    // values for the first 13 entries and full values for the last 2.
    AAX_CChunkDataParser reader, writer, fullThenPresetWriter;
    reader.LoadChunk (reinterpret_cast<const AAX_SPlugInChunk*> (presetSaved.data()));

    for (size_t i = 0; i < 15; ++i)
    {
        double value = 0.0;
        EXPECT_TRUE (reader.FindDouble (parameterIDs[i].c_str(), &value)) << parameterIDs[i];

        if (i < numInPreset)
            writer.AddDouble (parameterIDs[i].c_str(), value);

        // Example: i = 13, stereoWidth, takes full[13], the value held at base 0.2, because the
        // preset has no entry for it.
        fullThenPresetWriter.AddDouble (parameterIDs[i].c_str(), i < numInPreset ? value : full[i]);
    }

    const auto written = [] (AAX_CChunkDataParser& parser)
    {
        // Same layout as fetchChunk: the header, the data size and 4 spare bytes, with the chunk
        // ID set before GetChunkData fills the rest.
        std::vector<char> record (sizeof (AAX_SPlugInChunkHeader) + (size_t) parser.GetChunkDataSize() + 4, 0);
        reinterpret_cast<AAX_SPlugInChunk*> (record.data())->fChunkID = controlsChunkID;
        EXPECT_EQ (parser.GetChunkData (reinterpret_cast<AAX_SPlugInChunk*> (record.data())), 0);
        return record;
    };

    auto presetRecord = written (writer), fullThenPresetRecord = written (fullThenPresetWriter);
    const auto* fullChunk = reinterpret_cast<const AAX_SPlugInChunk*> (fullRecord.data());
    const auto* presetChunk = reinterpret_cast<const AAX_SPlugInChunk*> (presetRecord.data());
    const auto* fullThenPresetChunk = reinterpret_cast<const AAX_SPlugInChunk*> (fullThenPresetRecord.data());

    // Restored one after the other: the full chunk, then the preset over it; or the full
    // chunk over the preset, whole.
    auto fullThenPreset = full;
    // Expected values when the preset lands over the full chunk: the first 13 come from preset,
    // and the last two stay from full.
    std::copy (preset.begin(), preset.begin() + (std::ptrdiff_t) numInPreset, fullThenPreset.begin());

    // Puts every parameter back at the start values through the model and forgets its requests, so
    // one case's outcome is not read as the next one's.
    const auto restart = [&] (HostParameterModel& model)
    {
        for (size_t i = 0; i < 15; ++i)
            model.update (parameterIDs[i], start[i]);

        model.forgetSetRequests();
    };

    // Nested in the first set request of the other: the outer one began first.
    struct Nesting
    {
        const char* what;
        const AAX_SPlugInChunk* outer;
        const AAX_SPlugInChunk* inner;
        // Refers to vectors declared above, which outlive the loop.
        const std::vector<double>& expected;
        const AAX_SPlugInChunk* expectedChunk;
    };

    // With the preset nested inside the full restore, the result is full then preset. With the
    // full chunk nested inside the preset's restore, the result is full alone, since its 15
    // entries overwrite all 13 of the preset's.
    for (const auto& c : { Nesting { "the preset nested in the full chunk's restore", fullChunk, presetChunk, fullThenPreset, fullThenPresetChunk },
                           Nesting { "the full chunk nested in the preset's restore", presetChunk, fullChunk, full, fullChunk } })
    {
        HostParameterModel model (*hosted.effect, SetRequests::appliedAtOnce);
        restart (model);
        bool nested = false;

        hosted.automation->onSetValueRequest = [&] (const std::string& id, double value)
        {
            model.setRequestArrived (id, value);

            if (! std::exchange (nested, true))
                EXPECT_EQ (hosted->SetChunk (controlsChunkID, c.inner), 0) << c.what;
        };

        EXPECT_EQ (hosted->SetChunk (controlsChunkID, c.outer), 0) << c.what;
        hosted.automation->onSetValueRequest = nullptr;
        EXPECT_TRUE (nested) << c.what;
        EXPECT_TRUE (holds (hosted, model, c.expected)) << c.what;
        EXPECT_TRUE (activeChunkEquals (hosted, c.expectedChunk)) << c.what;
    }

    // On two host threads: either order.
    constexpr int rounds = 150;

    // Each round restarts the model, attaches a fresh callback, restores both chunks at once, then
    // applies what the model queued.
    for (const auto setRequests : { SetRequests::appliedAtOnce, SetRequests::queued })
    {
        const auto hostName = setRequests == SetRequests::queued ? "queued" : "applied at once";
        HostParameterModel model (*hosted.effect, setRequests);
        int roundsInNoOrder = 0;

        for (int round = 0; round < rounds; ++round)
        {
            restart (model);
            hosted.automation->onSetValueRequest = [&model] (const std::string& id, double value) { model.setRequestArrived (id, value); };
            restoreTogether (hosted, fullChunk, presetChunk);
            model.applyQueued();
            hosted.automation->onSetValueRequest = nullptr;

            // presetLast means the preset landed over the full chunk, and fullLast the full chunk
            // over the preset. Neither means a state that matches no order.
            const bool presetLast = holds (hosted, model, fullThenPreset), fullLast = holds (hosted, model, full);

            if (! presetLast && ! fullLast)
            {
                // Only the first such round prints the stereo values, which keeps the output
                // short; the total is checked after the loop.
                if (++roundsInNoOrder == 1)
                    ADD_FAILURE() << hostName << ": stereoWidth " << hosted.value ("stereoWidth") << ", stereoMix " << hosted.value ("stereoMix");

                continue;
            }

            EXPECT_EQ (activeChunkEquals (hosted, fullThenPresetChunk), presetLast) << hostName;
            EXPECT_EQ (activeChunkEquals (hosted, fullChunk), fullLast) << hostName;
            // A 13-entry chunk must not compare equal with the effect's 15-parameter state after
            // either order.
            EXPECT_FALSE (activeChunkEquals (hosted, presetChunk)) << hostName;
        }

        EXPECT_EQ (roundsInNoOrder, 0) << hostName << ": rounds of " << rounds << " that ended as neither order";
    }

    destroy (hosted);
}

namespace
{
    // How long one host thread waits for another before it gives up. An effect that holds
    // a lock while it calls the host makes these waits run out instead of hanging the test.
    constexpr auto hostWaitLimit = std::chrono::seconds (10);
}

TEST_F (KestraneAAXModule, RestoreWhileAnotherHostThreadHoldsTheModelLockAndAsksTheChunkSize)
{
    // The restore's set request waits for the host's model lock, while the thread holding that
    // lock asks for the chunk size. Both must finish before the deadline.
    auto hosted = createEffect();
    const auto saved = hosted.fetchChunk (controlsChunkID);
    const auto* savedChunk = reinterpret_cast<const AAX_SPlugInChunk*> (saved.data());
    const auto deadline = std::chrono::steady_clock::now() + hostWaitLimit;

    // The host keeps its parameter model under one lock: its set-request handler takes
    // it, and its model thread asks the chunk size while holding it. The first request
    // lets the model thread take the lock first.
    std::mutex modelLock;
    // requestArrived tells the test thread that the restore has reached the host. modelLocked
    // tells the handler that the test thread now holds modelLock.
    std::promise<void> requestArrived, modelLocked;
    auto modelLockedFuture = modelLocked.get_future();
    std::once_flag firstRequest;
    std::atomic<int> lockTimeouts { 0 };

    // Runs on the restore's thread for each request. The first request waits until the test thread
    // holds the lock. Every request then polls for the lock, and gives up and counts a timeout
    // once the deadline passes.
    hosted.automation->onSetValueRequest = [&] (const std::string&, double)
    {
        std::call_once (firstRequest, [&]
        {
            requestArrived.set_value();
            modelLockedFuture.wait_until (deadline);
        });

        // Tried over and over rather than with a timed lock, which ThreadSanitizer does not follow.
        while (! modelLock.try_lock())
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                ++lockTimeouts;
                return;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        // The lock is taken only to show that it can be; it is released at once.
        modelLock.unlock();
    };

    // The restore runs on its own thread. The test thread waits, up to the deadline, for the first
    // request before it takes the lock.
    auto restore = std::async (std::launch::async, [&] { return hosted->SetChunk (controlsChunkID, savedChunk); });
    const bool requested = requestArrived.get_future().wait_until (deadline) == std::future_status::ready;

    uint32_t size = 0;
    AAX_Result sizeResult = -1;

    {
        // The chunk size is asked while the host's lock is held, which the first set request is
        // waiting for. If this call blocked, the handler would give up at the deadline and count a
        // timeout.
        const std::lock_guard<std::mutex> lock (modelLock);
        modelLocked.set_value();
        sizeResult = hosted->GetChunkSize (controlsChunkID, &size);
    }

    // get waits for the restore to end. The callback is then cleared, so later requests no longer
    // go through it.
    EXPECT_EQ (restore.get(), 0);
    hosted.automation->onSetValueRequest = nullptr;

    EXPECT_TRUE (requested) << "the restore sent no set request";
    EXPECT_EQ (lockTimeouts, 0) << "set requests that waited in vain for the host's model lock";
    EXPECT_EQ (sizeResult, 0);
    EXPECT_EQ (size, (uint32_t) savedChunk->fSize);
    destroy (hosted);
}

TEST_F (KestraneAAXModule, RestoreWhoseSetRequestsWaitForTheHostMainThreadWhileItComparesChunks)
{
    // Set requests wait for a simulated main thread, which compares chunks before it serves them.
    // The restore must then finish once the requests are served.
    auto hosted = createEffect();
    const auto saved = hosted.fetchChunk (controlsChunkID);
    const auto* savedChunk = reinterpret_cast<const AAX_SPlugInChunk*> (saved.data());
    // mix is moved off its saved value, so the state differs from the saved chunk and the first
    // comparison reports unequal.
    ASSERT_EQ (hosted->UpdateParameterNormalizedValue ("mix", 0.25, AAX_EUpdateSource (0)), 0);
    const auto deadline = std::chrono::steady_clock::now() + hostWaitLimit;

    // The host hands every set request to its main thread, which confirms it, and waits.
    HostMainThreadQueue mainThread;
    std::promise<void> requestArrived;
    std::once_flag firstRequest;
    std::atomic<int> waitTimeouts { 0 };

    hosted.automation->onSetValueRequest = [&] (const std::string& id, double value)
    {
        std::call_once (firstRequest, [&] { requestArrived.set_value(); });
        // id and value are captured by copy, because the task runs on the main thread while this
        // handler waits.
        const auto confirm = [&hosted, id, value]
        {
            EXPECT_EQ (hosted->UpdateParameterNormalizedValue (id.c_str(), value, AAX_EUpdateSource (0)), 0) << id;
        };

        // runOnMainThread returns false if the deadline passes before the task has run; each such
        // request is counted.
        if (! mainThread.runOnMainThread (confirm, deadline))
            ++waitTimeouts;
    };

    auto restore = std::async (std::launch::async, [&] { return hosted->SetChunk (controlsChunkID, savedChunk); });
    const bool requested = requestArrived.get_future().wait_until (deadline) == std::future_status::ready;

    // The main thread compares before it gets to the requests: nothing is restored yet.
    AAX_CBoolean equal = 7;
    EXPECT_EQ (hosted->CompareActiveChunk (savedChunk, &equal), 0);
    EXPECT_EQ (equal, 0);

    // The test thread plays the main thread: it runs queued confirmations until the restore
    // finishes, then once more for any that remain.
    while (restore.wait_for (std::chrono::milliseconds (1)) != std::future_status::ready)
        mainThread.runPending();

    mainThread.runPending();
    EXPECT_EQ (restore.get(), 0);
    hosted.automation->onSetValueRequest = nullptr;

    EXPECT_TRUE (requested) << "the restore sent no set request";
    EXPECT_EQ (waitTimeouts, 0) << "set requests that waited in vain for the host's main thread";
    EXPECT_EQ (hosted->CompareActiveChunk (savedChunk, &equal), 0);
    EXPECT_EQ (equal, 1);
    destroy (hosted);
}

TEST_F (KestraneAAXModule, GuiOpensAndClosesItsEditor)
{
    // The GUI opens its editor in a container without a native window. Sizes, reference counts and
    // module object counts are checked as everything is torn down.
    auto hosted = createEffect();
    auto* gui = create<AAX_IACFEffectGUI> (createGUIProcID, IID_IAAXEffectGUIV1);
    ASSERT_NE (gui, nullptr);
    // The effect and the GUI count as two module objects.
    EXPECT_EQ (m->canUnloadNow (nullptr), 2);

    // unique_ptr keeps the fake GUI controller alive until after the GUI is released, so its final
    // reference count can be read.
    auto guiController = std::make_unique<FakeGUIController> (hosted.effect, hosted.controller->unknown());
    ASSERT_EQ (gui->Initialize (guiController->unknown()), 0);

    AAX_Point size;
    EXPECT_EQ (gui->GetViewSize (&size), 0);
    EXPECT_EQ (size.horz, 800.0f);
    EXPECT_EQ (size.vert, 600.0f);

    // A container without a native window: the editor is kept but not put on a desktop.
    FakeViewContainer container;
    EXPECT_EQ (gui->SetViewContainer (container.unknown()), 0);
    EXPECT_TRUE (container.logContains ("GetPtr()"));
    // The GUI holds a reference on the container while it is set. Clearing the container must
    // bring the count back to the container's own 1.
    EXPECT_GT (container.getRefCount(), 1);

    EXPECT_EQ (gui->SetControlHighlightInfo ("mix", 1, AAX_eHighlightColor_Red), 0);
    EXPECT_EQ (gui->SetControlHighlightInfo ("noSuchParameter", 1, AAX_eHighlightColor_Red), 0);

    EXPECT_EQ (gui->SetViewContainer (nullptr), 0);
    EXPECT_EQ (container.getRefCount(), 1);
    EXPECT_EQ (gui->GetViewSize (&size), -20004); // the editor went with the container

    EXPECT_EQ (gui->Uninitialize(), 0);
    EXPECT_EQ (gui->Release(), 0u);
    EXPECT_EQ (m->canUnloadNow (nullptr), 1);
    // After its release the GUI must have returned its controller reference, leaving only the
    // test's own.
    EXPECT_EQ (guiController->getRefCount(), 1);

    destroy (hosted);
}

// A host may hand over any double. JUCE's AAX client gives it to the plug-in's parameter
// and to the library's parameter object at once; the plug-in's parameter refuses NaN,
// while both the library's taper and JUCE's range bring an infinity to the nearer end.
TEST_F (KestraneAAXModule, NonFiniteNormalizedValuesFromTheHost)
{
    auto hosted = createEffect();
    // stereoProcess also checks the stereo component's field layout before any block is processed.
    const auto process = stereoProcess();

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case { const char* id; double known; double given; double expected; };   // expected NaN: the known value
    // NaN and negative NaN must be refused on each of the four parameters tried. On mix, +inf must
    // give 1.0, and on fadeVol, -inf must give 0.0.
    const Case cases[] { { "mix", 0.25, nan, nan }, { "filterFreq", 0.25, -nan, nan }, { "stutterTimeBpm", 0.25, nan, nan },
                         { "stutterSync", 0.0, nan, nan }, { "mix", 0.25, inf, 1.0 }, { "fadeVol", 0.25, -inf, 0.0 } };

    for (const auto& c : cases)
    {
        // A known value first, confirmed by the host.
        EXPECT_EQ (hosted->SetParameterNormalizedValue (c.id, c.known), 0);
        hosted.confirmSetRequests();
        const auto known = hosted.value (c.id);
        // Checked within 0.02, since the parameter may round the known value.
        EXPECT_NEAR (known, c.known, 0.02) << c.id;
        // Example: the mix case given NaN keeps known, 0.25, while the mix case given +inf expects
        // 1.0 whatever known was.
        const auto expected = std::isnan (c.expected) ? known : c.expected;

        // The host's value, then its confirmation of whatever the effect asked for.
        EXPECT_EQ (hosted->SetParameterNormalizedValue (c.id, c.given), 0) << c.id;
        // Checked both before and after the host confirms, so neither the request nor the
        // confirmation can let a non-finite value in.
        EXPECT_DOUBLE_EQ (hosted.value (c.id), expected) << c.id << " given " << c.given;
        hosted.confirmSetRequests();
        EXPECT_DOUBLE_EQ (hosted.value (c.id), expected) << c.id << " given " << c.given << ", confirmed";

        AAX_CString text;
        EXPECT_EQ (hosted->GetParameterStringFromValue (c.id, hosted.value (c.id), &text, 31), 0);
        // Whatever value the parameter ends with must still have non-empty text.
        EXPECT_STRNE (text.Get(), "") << c.id;

        // The library's own parameter keeps a finite value too: the next controls chunk
        // holds it, and compares equal with the effect's state.
        auto saved = hosted.fetchChunk (controlsChunkID);
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (saved.data());
        AAX_CChunkDataParser reader;
        reader.LoadChunk (chunk);
        // Starts as NaN, so a FindDouble that writes nothing also fails the finiteness check.
        double stored = std::numeric_limits<double>::quiet_NaN();
        EXPECT_TRUE (reader.FindDouble (c.id, &stored)) << c.id;
        EXPECT_TRUE (std::isfinite (stored)) << c.id << " given " << c.given;
        AAX_CBoolean equal = 0;
        EXPECT_EQ (hosted->CompareActiveChunk (chunk, &equal), 0);
        EXPECT_EQ (equal, 1) << c.id << " given " << c.given;

        // Skipped when stereoProcess found no stereo component; that case has already failed
        // there.
        if (process != nullptr)
            EXPECT_TRUE (finiteAndAudible (hosted.processBlock (process))) << c.id << " given " << c.given;
    }

    destroy (hosted);
}

// A saved controls chunk whose entries are not finite numbers: those entries are skipped,
// every other entry still applies.
TEST_F (KestraneAAXModule, ControlsChunkSkipsEntriesThatAreNotFinite)
{
    // Source and target differ on four parameters. The source's chunk, with three entries replaced
    // by non-finite values, is restored into the target, which must keep its own value for those
    // three and take the source's for the rest.
    auto source = createEffect();
    auto target = createEffect();
    const auto process = stereoProcess();

    // stereoMix at 0.9 is set on the source only, so its value reaches the target only through the
    // chunk.
    for (const auto& [id, value] : std::vector<std::pair<std::string, double>> { { "mix", 0.25 }, { "filterFreq", 0.5 }, { "fadeVol", 0.5 },
                                                                                 { "stutterSync", 0.0 }, { "stereoMix", 0.9 } })
        EXPECT_EQ (source->SetParameterNormalizedValue (id.c_str(), value), 0);

    source.confirmSetRequests();

    for (const auto& [id, value] : std::vector<std::pair<std::string, double>> { { "mix", 0.75 }, { "filterFreq", 0.1 }, { "fadeVol", 0.2 },
                                                                                 { "stutterSync", 1.0 } })
        EXPECT_EQ (target->SetParameterNormalizedValue (id.c_str(), value), 0);

    target.confirmSetRequests();

    // The source's chunk, rewritten with three entries that are not finite.
    auto saved = source.fetchChunk (controlsChunkID);
    AAX_CChunkDataParser reader, writer;
    reader.LoadChunk (reinterpret_cast<AAX_SPlugInChunk*> (saved.data()));

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<std::string, double>> broken { { "mix", nan }, { "filterFreq", inf }, { "stutterSync", -inf } };

    for (size_t i = 0; i < 15; ++i)
    {
        double value = 0.0;
        EXPECT_TRUE (reader.FindDouble (parameterIDs[i].c_str(), &value)) << parameterIDs[i];

        // Every other entry is copied unchanged, in parameterIDs order.
        for (const auto& [id, replacement] : broken)
            if (id == parameterIDs[i])
                value = replacement;

        writer.AddDouble (parameterIDs[i].c_str(), value);
    }

    // Same record layout as fetchChunk: the header, the data size and 4 spare bytes.
    std::vector<char> record (sizeof (AAX_SPlugInChunkHeader) + (size_t) writer.GetChunkDataSize() + 4, 0);
    EXPECT_EQ (writer.GetChunkData (reinterpret_cast<AAX_SPlugInChunk*> (record.data())), 0);

    // The target's values are read before the restore, so the skipped entries can be checked
    // against what the target held.
    std::vector<double> before;

    for (size_t i = 0; i < 15; ++i)
        before.push_back (target.value (parameterIDs[i]));

    target.automation->clearLog();
    target.automation->values.clear();
    EXPECT_EQ (target->SetChunk (controlsChunkID, reinterpret_cast<AAX_SPlugInChunk*> (record.data())), 0);
    // 15 entries minus the 3 non-finite ones leave 12 set requests.
    EXPECT_EQ (target.automation->countInLog ("PostSetValueRequest("), 12u);
    target.confirmSetRequests();

    for (size_t i = 0; i < 15; ++i)
    {
        const auto& id = parameterIDs[i];
        const bool skipped = std::any_of (broken.begin(), broken.end(), [&] (const auto& entry) { return entry.first == id; });
        // Compared as float, as elsewhere, since a confirmed value may differ in its low double
        // bits.
        EXPECT_FLOAT_EQ ((float) target.value (id), (float) (skipped ? before[i] : source.value (id))) << id;
    }

    // fadeVol was a restored entry, so the source's 0.5 must have replaced the target's 0.2.
    EXPECT_NEAR (target.value ("fadeVol"), 0.5, 0.01);
    if (process != nullptr)
        EXPECT_TRUE (finiteAndAudible (target.processBlock (process)));

    // Target and source are both released here, and TearDown then expects no module objects to
    // remain.
    destroy (target);
    destroy (source);
}
