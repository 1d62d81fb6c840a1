/*
 * Checks the description-side wrappers against a fake host. It covers the collection's
 * host-version query and feature-properties lookup, the stem-format check in property maps,
 * property-map duplication, and the descriptor's manual registration of process procedures. Each
 * test builds a FakeHost, wraps host.unknown() and then inspects three things: the fake objects
 * the host created (found with objectsOfType), the traces and assertions the host services
 * recorded, and the host's reference count. The ManualProcessProcs fixture starts the module
 * before it builds a descriptor, so traces and assertions reach the host. At tear-down it destroys
 * the descriptor before shutdown, then checks that every reference came back.
 */
#include "AAX_Errors.h"
#include "AAX_IFeatureInfo.h"
#include "AAX_Init.h"
#include "AAX_UIDs.h"
#include "AAX_VCollection.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VPropertyMap.h"
#include "FakeHost.h"

#include <gtest/gtest.h>

using namespace kestrane::aaxtest;

namespace
{
    // Its body is empty because only its address matters: it is registered as the native process
    // procedure and compared with what the fake descriptor received.
    void nativeProc (void* const[], const void* const) {}

    // A started module (for trace and assertion capture) and a component descriptor
    // on a host without the newest descriptor version.
    class ManualProcessProcs : public ::testing::Test
    {
    protected:
        // The order is needed. The newest descriptor interface is switched off before the wrapper
        // asks for it. The module is started so traces and assertions reach the host services. The
        // fake descriptor can be looked up only after the wrapper has made the host create it, as
        // the first object of its type.
        void SetUp() override
        {
            // Without this interface version, AddProcessProc takes the path whose trace texts,
            // below, name ManuallyAddProcessProcs().
            host.versionOff (IID_IAAXComponentDescriptorV3);
            AAXStartup (host.unknown());
            descriptor = std::make_unique<AAX_VComponentDescriptor> (host.unknown());
            fake = host.objectsOfType<FakeComponentDescriptor>().at (0);
        }

        // The descriptor is destroyed before shutdown, so its references go back to the host while
        // the module still runs. The final check then fails with the host's reference report if
        // anything was kept.
        void TearDown() override
        {
            descriptor.reset();
            AAXShutdown (nullptr);
            EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
        }

        // Gathers the recorded trace texts in order, so a test can compare whole message lists,
        // and checks on the way that each trace came at the same priority.
        std::vector<std::string> traceTexts()
        {
            std::vector<std::string> texts;

            for (auto& t : host.hostServices().traces)
            {
                EXPECT_EQ (t.priority, 0x08000000);
                texts.push_back (t.text);
            }

            return texts;
        }

        FakeHost host;
        std::unique_ptr<AAX_VComponentDescriptor> descriptor;
        // Points at the fake that the host created behind descriptor. The host owns it, so it is
        // never deleted here and stays valid for the whole test.
        FakeComponentDescriptor* fake = nullptr;
    };

    // Expected trace texts, one for each property the manual path looks for and does not find. The
    // test with missing procedures expects exactly these three, in this order.
    const std::string missingNative = "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_NativeProcessProc";
    const std::string missingDll    = "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIDLLFileName";
    const std::string missingTIProc = "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIProcessProc";
    // The file the assertion report must name, compared as an exact string with backslash
    // separators.
    const std::string assertPath    = "JUCE\\modules\\juce_audio_plugin_client\\AAX\\SDK\\Libs\\AAXLibrary\\source\\AAX_VComponentDescriptor";
}

TEST (Description, GetHostVersionPaths)
{
    {
        FakeHost host;
        AAX_VCollection collection (host.unknown());
        uint32_t version = 1;
        // A null output is refused with its own code before anything is asked of the host. The
        // second block shows this check also comes before the missing-host check.
        EXPECT_EQ (collection.GetHostVersion (nullptr), -20044);
        // On success the host's version is copied into the output, and the host log shows the
        // attribute copy.
        EXPECT_EQ (collection.GetHostVersion (&version), 0);
        EXPECT_EQ (version, host.hostVersion);
        EXPECT_TRUE (host.logContains ("CopyAttribute(4)"));

        // An attribute the host reports as 2 bytes, instead of the 4 a uint32_t needs, is refused.
        // The output keeps its earlier value 1.
        host.hostVersionSize = 2;
        version = 1;
        EXPECT_EQ (collection.GetHostVersion (&version), -20043);
        EXPECT_EQ (version, 1u);

        host.hostVersionSize = 4;
        // Host failures come back unchanged. While CopyAttribute still fails, a failing
        // GetAttributeInfo yields -20666 rather than -20777, so the size is asked for before the
        // copy. The output stays 1 throughout.
        host.failOperation ("CopyAttribute", -20777);
        EXPECT_EQ (collection.GetHostVersion (&version), -20777);
        host.failOperation ("GetAttributeInfo", -20666);
        EXPECT_EQ (collection.GetHostVersion (&version), -20666);
        EXPECT_EQ (version, 1u);
    }
    {
        FakeHost host;
        // With both interfaces off, the collection gets no description host. The version query
        // fails with a code and leaves the output at 3, and both the const and the non-const
        // accessor return null.
        host.enableInterface (IID_IACFDefinition, false);
        host.enableInterface (IID_IAAXDescriptionHostV1, false);
        AAX_VCollection collection (host.unknown());
        uint32_t version = 3;
        EXPECT_EQ (collection.GetHostVersion (&version), -20004);
        EXPECT_EQ (version, 3u);
        EXPECT_EQ (collection.GetHostVersion (nullptr), -20044);
        EXPECT_EQ (collection.DescriptionHost(), nullptr);
        EXPECT_EQ (static_cast<const AAX_VCollection&> (collection).DescriptionHost(), nullptr);
    }
}

TEST (Description, FeaturePropertiesAreOwnedByTheCallerAndReleased)
{
    FakeHost host;

    {
        AAX_VCollection collection (host.unknown());
        auto* descriptionHost = collection.DescriptionHost();
        ASSERT_NE (descriptionHost, nullptr);

        // The caller owns the returned feature info and the property map it hands out. unique_ptr
        // deletes them at the end of the scope, and the check after the scope shows this returned
        // every host reference.
        std::unique_ptr<const AAX_IFeatureInfo> info (descriptionHost->AcquireFeatureProperties (AAXATTR_ClientFeature_StemFormat));
        ASSERT_NE (info, nullptr);
        AAX_ESupportLevel level = AAX_eSupportLevel_Uninitialized;
        // The fake host reports the stem-format feature as supported by property, and the level is
        // written through the reference.
        EXPECT_EQ (info->SupportLevel (level), 0);
        EXPECT_EQ (level, AAX_eSupportLevel_ByProperty);

        std::unique_ptr<const AAX_IPropertyMap> props (info->AcquireProperties());
        ASSERT_NE (props, nullptr);

        // A failing host call makes the acquire return null; no result code reaches the caller.
        host.failOperation ("AcquireFeatureProperties", -20777);
        EXPECT_EQ (descriptionHost->AcquireFeatureProperties (AAXATTR_ClientFeature_StemFormat), nullptr);
    }

    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}

TEST (Description, StemFormatCheckOnOlderHosts)
{
    // Each case is a value, whether the host offers the description-host interface, and the result
    // AddProperty must give. On the older host, (13, 9) and (-2, 0) are refused, while (12, 8),
    // the two raw values and mono pass. The newer host accepts (13, 9).
    struct Case { int32_t value; bool newerHost; AAX_Result result; };
    const std::vector<Case> cases {
        { AAX_STEM_FORMAT (13, 9), false, -20039 },
        { AAX_STEM_FORMAT (13, 9), true, 0 },
        { AAX_STEM_FORMAT (12, 8), false, 0 },
        { (int32_t) 0xFFFF0000, false, 0 },
        { (int32_t) 0xFF9C0000, false, 0 },
        { AAX_STEM_FORMAT (-2, 0), false, -20039 },
        { AAX_eStemFormat_Mono, false, 0 },
    };

    for (const auto& c : cases)
    {
        FakeHost host;

        // Switching off IID_IAAXDescriptionHostV1 is what makes the host count as older for this
        // check.
        if (! c.newerHost)
            host.enableInterface (IID_IAAXDescriptionHostV1, false);

        std::unique_ptr<AAX_VPropertyMap> map (AAX_VPropertyMap::Create (host.unknown()));
        auto& fake = *host.objectsOfType<FakePropertyMap>().at (0);

        for (auto property : { AAX_eProperty_InputStemFormat, AAX_eProperty_OutputStemFormat })
        {
            // Both stem-format properties are checked the same way. A refused value must never
            // reach the fake map: the map holds the property only when the result is 0.
            EXPECT_EQ (map->AddProperty (property, c.value), c.result) << c.value;
            EXPECT_EQ (fake.values.count (property), c.result == 0 ? 1u : 0u) << c.value;
        }

        // The check applies only to the stem-format properties: ProductID takes the value that an
        // older host refuses as a stem format.
        EXPECT_EQ (map->AddProperty (AAX_eProperty_ProductID, AAX_STEM_FORMAT (13, 9)), 0);
    }
}

TEST (Description, DuplicateCopiesTheRangeTenTo401)
{
    FakeHost host;
    AAX_VComponentDescriptor descriptor (host.unknown());
    auto* source = descriptor.NewPropertyMap();
    auto& sourceFake = *host.objectsOfType<FakePropertyMap>().at (0);
    // The source holds ids 9, 10, 401 and 402, and the duplicate keeps just 10 and 401. So the
    // copied range runs from 10 to 401 inclusive, and the ids just outside it are dropped.
    sourceFake.values = { { 9, 1 }, { 10, 2 }, { 401, 3 }, { 402, 4 } };
    int target = 0;
    // Pointer property 36 is expected in the copy with the same address, so the pointer itself is
    // passed on, not what it points to.
    sourceFake.pointers = { { 36, &target } };

    auto* duplicate = descriptor.DuplicatePropertyMap (source);
    ASSERT_NE (duplicate, nullptr);
    // The duplicate is the second fake property map the host created, after the source at index 0.
    auto& copy = *host.objectsOfType<FakePropertyMap>().at (1);
    EXPECT_EQ (copy.values, (std::map<int32_t, AAX_CPropertyValue> { { 10, 2 }, { 401, 3 } }));
    EXPECT_EQ (copy.pointers.at (36), &target);
    // A null source yields a null duplicate.
    EXPECT_EQ (descriptor.DuplicatePropertyMap (nullptr), nullptr);
}

TEST_F (ManualProcessProcs, NativeOnlyWritesItsIDAndATerminatingZero)
{
    auto* map = descriptor->NewPropertyMap();
    map->AddProperty (AAX_eProperty_PlugInID_Native, 1);
    map->AddPointerProperty (AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*> (&nativeProc));

    // Three slots hold 7 but a size of 2 is passed, so the third slot shows nothing is written
    // past the given size.
    AAX_CSelector ids[3] { 7, 7, 7 };
    EXPECT_EQ (descriptor->AddProcessProc (map, ids, 2), 0);
    // One native procedure gives its ID in the first slot and a terminating zero in the second.
    EXPECT_EQ (ids[0], 100u);
    EXPECT_EQ (ids[1], 0u);
    EXPECT_EQ (ids[2], 7u);
    EXPECT_EQ (fake->lastNativeProc, reinterpret_cast<AAX_CProcessProc> (&nativeProc));
    // With no buffer-length property, the host receives the caller's own map rather than a
    // duplicate. With nothing missing, no trace is made.
    EXPECT_EQ (fake->lastProperties, map->HostInterface());
    EXPECT_TRUE (traceTexts().empty());

    // One slot leaves no room for an ID plus the terminating zero, so the call fails and the slot
    // is left as it was.
    AAX_CSelector small[1] { 7 };
    EXPECT_EQ (descriptor->AddProcessProc (map, small, 1), -20046);
    EXPECT_EQ (small[0], 7u);
}

TEST_F (ManualProcessProcs, NothingToRegisterWritesASingleZero)
{
    auto* map = descriptor->NewPropertyMap();
    AAX_CSelector ids[1] { 7 };
    // An empty map registers nothing and writes only the terminating zero. A null map is refused
    // with a code, and neither call reaches the host's AddProcessProc.
    EXPECT_EQ (descriptor->AddProcessProc (map, ids, 1), 0);
    EXPECT_EQ (ids[0], 0u);
    EXPECT_EQ (descriptor->AddProcessProc (nullptr, ids, 1), -20004);
    EXPECT_EQ (fake->countInLog ("AddProcessProc"), 0u);
}

TEST_F (ManualProcessProcs, MissingProceduresAreTracedAndRegistrationGoesOn)
{
    auto* map = descriptor->NewPropertyMap();
    // There are IDs for AudioSuite and TI, but no procedures and no DLL file name. Each missing
    // property is traced, yet registration goes on.
    map->AddProperty (AAX_eProperty_PlugInID_AudioSuite, 1);
    map->AddProperty (AAX_eProperty_PlugInID_TI, 2);

    AAX_CSelector ids[3] {};
    EXPECT_EQ (descriptor->AddProcessProc (map, ids, 3), 0);
    EXPECT_EQ (traceTexts(), (std::vector<std::string> { missingNative, missingDll, missingTIProc }));
    // Two IDs come back, then the zero; the native procedure stays null since none was given.
    EXPECT_EQ (ids[0], 100u);
    EXPECT_EQ (ids[1], 101u);
    EXPECT_EQ (ids[2], 0u);
    EXPECT_EQ (fake->lastNativeProc, nullptr);

    // When the host's TI registration fails, its code is returned and the first output slot keeps
    // its 5.
    fake->failOperation ("AddProcessProc_TI", -20777);
    AAX_CSelector untouched[3] { 5, 5, 5 };
    EXPECT_EQ (descriptor->AddProcessProc (map, untouched, 3), -20777);
    EXPECT_EQ (untouched[0], 5u);
}

TEST_F (ManualProcessProcs, BufferLengthGoesToADuplicateWithoutIt)
{
    auto* map = descriptor->NewPropertyMap();
    map->AddProperty (AAX_eProperty_PlugInID_Native, 1);
    map->AddProperty (AAX_eProperty_AudioBufferLength, 5);
    map->AddPointerProperty (AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*> (&nativeProc));

    // A null ID buffer of size 0 is accepted.
    EXPECT_EQ (descriptor->AddProcessProc (map, nullptr, 0), 0);

    // The host now holds two fake maps. The original still has the buffer length, while the
    // duplicate the host received has lost it, and no assertion was raised on the way.
    auto maps = host.objectsOfType<FakePropertyMap>();
    ASSERT_EQ (maps.size(), 2u);
    EXPECT_EQ (maps[0]->values.count (AAX_eProperty_AudioBufferLength), 1u);
    EXPECT_EQ (maps[1]->values.count (AAX_eProperty_AudioBufferLength), 0u);
    EXPECT_EQ (fake->lastProperties, static_cast<IACFUnknown*> (static_cast<AAX_IACFPropertyMap_V3*> (maps[1])));
    EXPECT_TRUE (host.hostServices().assertions.empty());
}

TEST_F (ManualProcessProcs, BrokenDuplicatesAreReportedWithTheirExactTexts)
{
    // Each case names the operation that fails on the duplicate, the line and expression the
    // assertion must report, and whether the duplicate still reaches the host. When adding to the
    // duplicate fails, the caller's map is handed over; when only removing the buffer length
    // fails, the duplicate is.
    struct Case { const char* failingOperation; int32_t line; const char* expression; bool duplicateHandedOver; };
    const std::vector<Case> cases {
        { "AddProperty",    99,  "0 != gotPropertySuccess",                            false },
        { "RemoveProperty", 103, "AAX_SUCCESS == removeNativeAudioBufferLengthResult", true },
    };

    for (const auto& c : cases)
    {
        // Assertions pile up across cases in the shared host, so they are cleared first.
        host.hostServices().assertions.clear();
        auto* map = descriptor->NewPropertyMap();
        map->AddProperty (AAX_eProperty_PlugInID_Native, 1);
        map->AddProperty (AAX_eProperty_AudioBufferLength, 5);
        map->AddPointerProperty (AAX_eProperty_NativeProcessProc, reinterpret_cast<const void*> (&nativeProc));

        // The failure applies only to objects created from now on, so the map built above keeps
        // working and only the duplicate fails. It is cleared right after so the next case starts
        // clean.
        host.failOnNewObjects (c.failingOperation, -20777);
        // The call still succeeds; the failure shows only as one assertion report.
        EXPECT_EQ (descriptor->AddProcessProc (map, nullptr, 0), 0) << c.failingOperation;
        host.clearFailuresOnNewObjects();

        ASSERT_EQ (host.hostServices().assertions.size(), 1u) << c.failingOperation;
        const auto& a = host.hostServices().assertions[0];
        EXPECT_EQ (a.file, assertPath);
        EXPECT_EQ (a.line, c.line);
        EXPECT_EQ (a.expression, c.expression);
        EXPECT_EQ (a.flags, 1);

        // The duplicate is the most recently created fake map.
        auto* duplicate = host.objectsOfType<FakePropertyMap>().back();
        IACFUnknown* duplicateInterface = static_cast<AAX_IACFPropertyMap_V3*> (duplicate);
        EXPECT_EQ (fake->lastProperties, c.duplicateHandedOver ? duplicateInterface : map->HostInterface()) << c.failingOperation;
    }
}
