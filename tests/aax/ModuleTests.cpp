// Kestrane.aaxplugin driven like an AAX host drives it: loaded with dlopen, started,
// registered, its effect and GUI created through the registered creation procedures.

#include "AAXModuleLoader.h"
#include "AAX_IACFEffectGUI.h"
#include "AAX_IACFEffectParameters.h"
#include "AAX_CString.h"
#include "FakeGUIController.h"
#include "FakeHost.h"
#include "FakeViewContainer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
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

    // One effect instance as the host holds it: the interface it queried, the controller
    // it initialized it with.
    struct HostedEffect
    {
        AAX_IACFEffectParameters_V4* effect = nullptr;
        FakeController* controller = nullptr;
        FakeAutomationDelegate* automation = nullptr;

        AAX_IACFEffectParameters_V4* operator->() const   { return effect; }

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
            const auto values = automation->values;
            automation->clearLog();
            automation->values.clear();
            size_t valueIndex = 0;

            for (const auto& entry : log)
            {
                const bool isSet = entry.rfind ("PostSetValueRequest(", 0) == 0;

                if (isSet || entry.rfind ("PostCurrentValue(", 0) == 0)
                {
                    const auto value = values.at (valueIndex++);

                    if (isSet)
                    {
                        const auto id = entry.substr (20, entry.size() - 21);
                        EXPECT_EQ (effect->UpdateParameterNormalizedValue (id.c_str(), value, AAX_EUpdateSource (0)), 0) << id;
                    }
                }
            }
        }

        std::vector<char> fetchChunk (AAX_CTypeID id) const
        {
            uint32_t size = 0;
            EXPECT_EQ (effect->GetChunkSize (id, &size), 0);
            std::vector<char> record (sizeof (AAX_SPlugInChunkHeader) + size + 4, 0);
            auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (record.data());
            chunk->fChunkID = id;
            EXPECT_EQ (effect->GetChunk (id, chunk), 0);
            EXPECT_EQ ((uint32_t) chunk->fSize, size);
            return record;
        }
    };

    class KestraneAAXModule : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (kestraneModule().isLoaded()) << kestraneModule().getError();
            m = &kestraneModule();
            ASSERT_EQ (m->startup (host.unknown()), 0);
        }

        void TearDown() override
        {
            EXPECT_EQ (m->canUnloadNow (nullptr), 0);
            EXPECT_EQ (m->shutdown (nullptr), 0);
            EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
        }

        // Registers the plug-in once per test, as a host does before it creates effects.
        FakeEffectDescriptor& registerEffect()
        {
            if (registered != nullptr)
                return *registered;

            IACFPluginDefinition* definition = nullptr;
            EXPECT_EQ (m->registerPlugin (host.unknown(), &definition), 0);

            if (definition != nullptr)
                definition->Release();

            auto descriptors = host.objectsOfType<FakeEffectDescriptor>();
            EXPECT_EQ (descriptors.size(), 1u);
            registered = descriptors.at (0);
            return *registered;
        }

        template <typename Interface>
        Interface* create (AAX_CProcPtrID procID, const acfIID& iid)
        {
            auto& procs = registerEffect().procs;
            const auto found = procs.find (procID);

            if (found == procs.end())
                return nullptr;

            auto* object = reinterpret_cast<IACFUnknown* (*)()> (found->second)();
            void* answer = nullptr;
            EXPECT_EQ (object->QueryInterface (iid, &answer), 0);
            return static_cast<Interface*> (answer);
        }

        HostedEffect createEffect()
        {
            HostedEffect hosted;
            hosted.effect = create<AAX_IACFEffectParameters_V4> (createEffectProcID, IID_IAAXEffectParametersV4);
            hosted.controller = &host.makeController();
            hosted.automation = host.objectsOfType<FakeAutomationDelegate>().back();
            EXPECT_EQ (hosted.effect->Initialize (hosted.controller->unknown()), 0);
            return hosted;
        }

        static void destroy (HostedEffect& hosted)
        {
            EXPECT_EQ (hosted->Uninitialize(), 0);
            EXPECT_EQ (hosted->Release(), 0u);
        }

        AAXModuleLoader* m = nullptr;
        FakeHost host;
        FakeEffectDescriptor* registered = nullptr;
    };
}

TEST_F (KestraneAAXModule, OnlyTheSevenEntryPointsAreExported)
{
    EXPECT_EQ (dlsym (m->getHandle(), "GetEffectDescriptions"), nullptr);
    EXPECT_EQ (dlsym (m->getHandle(), "AAXRegisterPlugin"), nullptr);
    EXPECT_EQ (dlsym (m->getHandle(), "gActiveObjectCount"), nullptr);

    acfUInt64 version = 0;
    EXPECT_EQ (m->getSDKVersion (&version), 0);
    EXPECT_EQ (version, 0x0000020801345980ull);
}

TEST_F (KestraneAAXModule, RegistersOneEffectWithAMonoAndAStereoComponent)
{
    auto& descriptor = registerEffect();
    EXPECT_EQ (m->canUnloadNow (nullptr), 0);

    std::vector<std::string> effectCalls;

    for (const auto& entry : descriptor.getLog())
        if (entry != "QueryInterface" && entry.rfind ("AddComponent", 0) != 0 && entry.rfind ("SetProperties", 0) != 0)
            effectCalls.push_back (entry);

    EXPECT_EQ (effectCalls, (std::vector<std::string> { "AddName(Kestrane)", "AddCategory(8192)", "AddProcPtr(1)", "AddProcPtr(0)" }));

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
    const int32_t orva = 0x4F727661, kstr = 0x4B737472;
    const int32_t stemFormats[] { 0x00000001, 0x00010002 };
    auto propertyMaps = host.objectsOfType<FakePropertyMap>();

    for (size_t c = 0; c < 2; ++c)
    {
        FakeComponentDescriptor* component = nullptr;

        for (auto* candidate : host.objectsOfType<FakeComponentDescriptor>())
            if (static_cast<IACFUnknown*> (static_cast<AAX_IACFComponentDescriptor_V3*> (candidate)) == descriptor.components[c])
                component = candidate;

        ASSERT_NE (component, nullptr);
        FakePropertyMap* properties = nullptr;

        for (auto* map : propertyMaps)
            if (static_cast<IACFUnknown*> (static_cast<AAX_IACFPropertyMap_V3*> (map)) == component->lastProperties)
                properties = map;

        ASSERT_NE (properties, nullptr) << "component " << c;
        std::vector<std::string> added;

        for (const auto& entry : properties->getLog())
            if (entry.rfind ("AddProperty(", 0) == 0)
                added.push_back (entry);

        const auto stem = std::to_string (stemFormats[c]);
        const std::vector<std::string> expected {
            "AddProperty(11," + std::to_string (orva) + ")", "AddProperty(12," + std::to_string (kstr) + ")",
            "AddProperty(60,1)", "AddProperty(51," + stem + ")", "AddProperty(52," + stem + ")",
            "AddProperty(13," + std::to_string (properties->values[13]) + ")",
            "AddProperty(14," + std::to_string (properties->values[14]) + ")",
            "AddProperty(304,1)", "AddProperty(309,1)" };
        EXPECT_EQ (added, expected) << "component " << c;
        EXPECT_EQ (properties->values.count (151), 0u);
    }
}

TEST_F (KestraneAAXModule, RegistrationWithoutAUsableHostFailsWithoutCrashing)
{
    // Each registration runs in a child process, so that a crash inside JUCE's description
    // fails this test instead of ending the test program.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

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
        const auto registerAndReport = [&]
        {
            FakeHost caseHost;
            c.prepare (caseHost);

            auto* out = reinterpret_cast<IACFPluginDefinition*> (0x5);
            const auto result = m->registerPlugin (c.nullUnknown ? nullptr : caseHost.unknown(), &out);

            std::fprintf (stderr, "result %d, out %s, references %s\n", (int) result, out == nullptr ? "null" : "written",
                          caseHost.allReferencesReturned() ? "balanced" : caseHost.referenceReport().c_str());
            std::fflush (stderr);
            std::_Exit (0);
        };

        EXPECT_EXIT (registerAndReport(), ::testing::ExitedWithCode (0), "result -20004, out null, references balanced") << c.name;
    }
}

TEST_F (KestraneAAXModule, EffectPublishesFifteenParametersAndMasterBypass)
{
    auto hosted = createEffect();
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

    AAX_CString beyond ("unchanged");
    EXPECT_EQ (hosted->GetParameterIDFromIndex (16, &beyond), -20001);
    EXPECT_STREQ (beyond.Get(), "");

    // Every parameter registered with the host's automation before the host sees it.
    EXPECT_EQ (hosted.automation->countInLog ("RegisterParameter("), 16u);

    destroy (hosted);
}

TEST_F (KestraneAAXModule, ParameterSetRequestAndHostConfirmation)
{
    auto hosted = createEffect();
    auto& automation = *hosted.automation;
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
    EXPECT_EQ (changesAfter, changesBefore + 1);

    AAX_CString text;
    EXPECT_EQ (hosted->GetParameterStringFromValue ("mix", 0.25, &text, 31), 0);
    EXPECT_STREQ (text.Get(), "25.00");

    // A confirmed bypass marks its packet; the next coefficient request posts it to field 3.
    hosted.controller->packets.clear();
    EXPECT_EQ (hosted->UpdateParameterNormalizedValue ("MasterBypassID", 1.0, AAX_EUpdateSource (0)), 0);
    EXPECT_EQ (hosted->GenerateCoefficients(), 0);
    ASSERT_EQ (hosted.controller->packets.size(), 1u);
    EXPECT_EQ (hosted.controller->packets[0].fieldIndex, 3u);
    EXPECT_EQ (hosted.controller->packets[0].payload.size(), 4u);

    EXPECT_EQ (hosted->UpdateParameterNormalizedValue ("noSuchParameter", 0.5, AAX_EUpdateSource (0)), -20001);

    destroy (hosted);
}

TEST_F (KestraneAAXModule, ChunksRestoreIntoASecondInstance)
{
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

    for (const auto& [id, value] : changes)
        ASSERT_EQ (first->SetParameterNormalizedValue (id.c_str(), value), 0);

    first.confirmSetRequests();
    ASSERT_EQ (first->UpdateParameterNormalizedValue ("MasterBypassID", 1.0, AAX_EUpdateSource (0)), 0);

    auto controls = first.fetchChunk (controlsChunkID);
    auto state = first.fetchChunk (processorChunkID);
    auto* controlsChunk = reinterpret_cast<AAX_SPlugInChunk*> (controls.data());
    EXPECT_EQ (controlsChunk->fVersion, -1);
    EXPECT_STREQ (reinterpret_cast<const char*> (controlsChunk->fName), "Complete Controls State");
    EXPECT_EQ (std::string (controls.data() + sizeof (AAX_SPlugInChunkHeader), controls.size() - sizeof (AAX_SPlugInChunkHeader)).find ("MasterBypassID"),
               std::string::npos);

    AAX_CBoolean equal = 9;
    EXPECT_EQ (first->CompareActiveChunk (controlsChunk, &equal), 0);
    EXPECT_EQ (equal, 1);

    // The controls chunk: each restored value is a set request that the host confirms.
    auto second = createEffect();
    EXPECT_EQ (m->canUnloadNow (nullptr), 2);
    EXPECT_EQ (second->CompareActiveChunk (controlsChunk, &equal), 0);
    EXPECT_EQ (equal, 0);

    second.automation->clearLog();
    second.automation->values.clear();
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
    ASSERT_EQ (third->SetChunk (processorChunkID, reinterpret_cast<AAX_SPlugInChunk*> (state.data())), 0);

    for (size_t i = 0; i < 15; ++i)
        EXPECT_FLOAT_EQ ((float) third.value (parameterIDs[i]), (float) first.value (parameterIDs[i])) << parameterIDs[i];

    destroy (third);
    destroy (first);
}

TEST_F (KestraneAAXModule, GuiOpensAndClosesItsEditor)
{
    auto hosted = createEffect();
    auto* gui = create<AAX_IACFEffectGUI> (createGUIProcID, IID_IAAXEffectGUIV1);
    ASSERT_NE (gui, nullptr);
    EXPECT_EQ (m->canUnloadNow (nullptr), 2);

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
    EXPECT_GT (container.getRefCount(), 1);

    EXPECT_EQ (gui->SetControlHighlightInfo ("mix", 1, AAX_eHighlightColor_Red), 0);
    EXPECT_EQ (gui->SetControlHighlightInfo ("noSuchParameter", 1, AAX_eHighlightColor_Red), 0);

    EXPECT_EQ (gui->SetViewContainer (nullptr), 0);
    EXPECT_EQ (container.getRefCount(), 1);
    EXPECT_EQ (gui->GetViewSize (&size), -20004); // the editor went with the container

    EXPECT_EQ (gui->Uninitialize(), 0);
    EXPECT_EQ (gui->Release(), 0u);
    EXPECT_EQ (m->canUnloadNow (nullptr), 1);
    EXPECT_EQ (guiController->getRefCount(), 1);

    destroy (hosted);
}
