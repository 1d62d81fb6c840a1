/*
 * Tests the host-facing wrappers for collections, effect and component descriptors, property maps
 * and host services against a FakeHost. Each wrapper queries the host for its interface versions.
 * Where a version is switched off or absent, its result-returning calls answer a fixed code
 * without reaching the host: -20004 for version-1 calls and -20009 for later ones. Present
 * versions forward the call and return the host's result unchanged. The fakes log each forwarded
 * call, so tests check both the result and whether the host saw it. Every test ends by requiring
 * all references taken on the host to be released, also when a constructor throws or the factory
 * misbehaves.
 */
#include "AAX_Errors.h"
#include "AAX_VCollection.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VEffectDescriptor.h"
#include "AAX_VHostServices.h"
#include "AAX_VPropertyMap.h"
#include "FakeHost.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kestrane::aaxtest;

namespace
{
    // Builds a wrapper over the host's unknown; the unique_ptr destroys it, and with it its host
    // references, when it leaves scope.
    template <typename Wrapper>
    std::unique_ptr<Wrapper> make (FakeHost& host)     { return std::make_unique<Wrapper> (host.unknown()); }

    // A native process procedure that does nothing, so that a function pointer can be passed.
    void noProc (void* const[], const void* const) {}
}

TEST (Wrappers, ComponentDescriptorForwardsOrAnswersAbsent)
{
    // Each op names a wrapper call, the entry the fake logs for it and the descriptor version that
    // carries it. Lambdas taking AAX_IComponentDescriptor& reach the call through the interface.
    // For AddDataInPort and AddPrivateData, the fake logs a third value that the call did not
    // pass.
    struct Op { const char* name; std::function<AAX_Result (AAX_VComponentDescriptor&)> call; const char* logEntry; int version; };

    const std::vector<Op> ops {
        { "HostOp3",       [] (auto& d) { return d.HostOp3(); },                        "Clear()", 1 },
        { "HostOp4",       [] (auto& d) { return d.HostOp4 (2, 9); },                   "AddReservedField(2,9)", 1 },
        { "AddAudioIn",    [] (auto& d) { return d.AddAudioIn (0); },                   "AddAudioIn(0)", 1 },
        { "AddAudioOut",   [] (auto& d) { return d.AddAudioOut (1); },                  "AddAudioOut(1)", 1 },
        { "BufferLength",  [] (auto& d) { return d.AddAudioBufferLength (2); },         "AddAudioBufferLength(2)", 1 },
        { "HostOp8",       [] (auto& d) { return d.HostOp8 (3); },                      "AddSampleRate(3)", 1 },
        { "HostOp9",       [] (auto& d) { return d.HostOp9 (3); },                      "AddClock(3)", 1 },
        { "SideChainIn",   [] (auto& d) { return d.AddSideChainIn (8); },               "AddSideChainIn(8)", 1 },
        { "DataInPort",    [] (AAX_IComponentDescriptor& d) { return d.AddDataInPort (3, 4); }, "AddDataInPort(3,4,1)", 1 },
        { "AuxOutput",     [] (auto& d) { return d.AddAuxOutputStem (0, 0x00010002, "Aux"); }, "AddAuxOutputStem(0,65538,Aux)", 1 },
        { "PrivateData",   [] (AAX_IComponentDescriptor& d) { return d.AddPrivateData (5, 8); }, "AddPrivateData(5,8,0)", 1 },
        { "HostOp14",      [] (auto& d) { return d.HostOp14 (4, 1); },                  "AddDmaInstance(4,1)", 1 },
        { "Meters",        [] (auto& d) { const AAX_CTypeID ids[] { 1, 2 }; return d.AddMeters (6, ids, 2); }, "AddMeters(6,2)", 1 },
        { "MIDINode",      [] (auto& d) { return d.AddMIDINode (4, AAX_eMIDINodeType_LocalInput, "In", 0xffff); }, "AddMIDINode(4,0,In,65535)", 1 },
        { "Native",        [] (AAX_IComponentDescriptor& d) { return d.AddProcessProc_Native (noProc, nullptr); }, "AddProcessProc_Native", 1 },
        { "TI",            [] (AAX_IComponentDescriptor& d) { return d.AddProcessProc_TI ("a.dll", "proc"); }, "AddProcessProc_TI", 1 },
        { "HostV2Op19",    [] (auto& d) { return d.HostV2Op19 (7, 16); },               "AddTemporaryData(7,16)", 2 },
    };

    // off lists the versions switched off; v1 and v2 say whether calls of that version should
    // reach the host. With version 1 off, version-2 calls do not reach it either.
    struct Versions { std::vector<acfIID> off; bool v1, v2; };
    const std::vector<Versions> hosts {
        { {}, true, true },
        { { IID_IAAXComponentDescriptorV2, IID_IAAXComponentDescriptorV3 }, true, false },
        { { IID_IAAXComponentDescriptorV1 }, false, false },
    };

    for (const auto& versions : hosts)
    {
        for (const auto& op : ops)
        {
            // A fresh host for every op and host setup, so each log and reference count starts
            // clean.
            FakeHost host;

            for (const auto& iid : versions.off)
                host.versionOff (iid);

            {
                auto descriptor = make<AAX_VComponentDescriptor> (host);
                // Exactly one fake component descriptor must exist, the one the wrapper obtained
                // from the host.
                auto fakes = host.objectsOfType<FakeComponentDescriptor>();
                ASSERT_EQ (fakes.size(), 1u);

                const bool present = op.version == 1 ? versions.v1 : versions.v2;
                const AAX_Result absent = op.version == 1 ? -20004 : -20009;

                // The log is cleared first so that only this call's entry counts, not anything
                // logged during construction.
                fakes[0]->clearLog();
                EXPECT_EQ (op.call (*descriptor), present ? 0 : absent) << op.name;
                EXPECT_EQ (fakes[0]->logContains (op.logEntry), present) << op.name;

                if (present)
                {
                    // The operation name is the log entry up to its '(', e.g. "AddReservedField"
                    // from "AddReservedField(2,9)". Making it fail with -20777 checks that the
                    // wrapper passes host errors through unchanged.
                    fakes[0]->failOperation (std::string (op.logEntry).substr (0, std::string (op.logEntry).find ('(')), -20777);
                    EXPECT_EQ (op.call (*descriptor), -20777) << op.name << ": host results come back unchanged";
                }
            }

            // Checked after the inner scope, once the descriptor wrapper has been destroyed.
            EXPECT_TRUE (host.allReferencesReturned()) << op.name << ": " << host.referenceReport();
        }
    }
}

TEST (Wrappers, PropertyMapForwardsOrAnswersAbsent)
{
    struct Versions { std::vector<acfIID> off; bool v1, v2, v3; };
    // Each host switches off more versions, and switching off version 1 leaves versions 2 and 3
    // unusable as well.
    const std::vector<Versions> hosts {
        { {}, true, true, true },
        { { IID_IAAXPropertyMapV3 }, true, true, false },
        { { IID_IAAXPropertyMapV2, IID_IAAXPropertyMapV3 }, true, false, false },
        { { IID_IAAXPropertyMapV1 }, false, false, false },
    };

    for (const auto& versions : hosts)
    {
        FakeHost host;

        for (const auto& iid : versions.off)
            host.versionOff (iid);

        {
            // A factory is present here, so Create must give a map rather than null.
            std::unique_ptr<AAX_VPropertyMap> map (AAX_VPropertyMap::Create (host.unknown()));
            ASSERT_NE (map, nullptr);
            auto fakes = host.objectsOfType<FakePropertyMap>();
            ASSERT_EQ (fakes.size(), 1u);
            auto& fake = *fakes[0];

            // Without version 1, AddProperty and RemoveProperty answer -20004, and GetProperty
            // answers 0 for not found. The version-2 calls likewise answer -20009 or 0 when
            // version 2 is absent.
            EXPECT_EQ (map->AddProperty (AAX_eProperty_ManufacturerID, 77), versions.v1 ? 0 : -20004);
            AAX_CPropertyValue value = 0;
            EXPECT_EQ (map->GetProperty (AAX_eProperty_ManufacturerID, &value), versions.v1 ? 1 : 0);
            EXPECT_EQ (map->RemoveProperty (AAX_eProperty_ManufacturerID), versions.v1 ? 0 : -20004);
            EXPECT_EQ (map->HostV2Op6 (AAX_eProperty_ManufacturerID, nullptr, 0), versions.v2 ? 0 : -20009);
            EXPECT_EQ (map->HostV2Op7 (AAX_eProperty_ManufacturerID, nullptr, nullptr), versions.v2 ? 1 : 0);

            // Pointer properties go to the host's map version 3, else to the local store.
            int target = 0;
            const void* read = nullptr;
            EXPECT_EQ (map->AddPointerProperty (AAX_eProperty_NativeProcessProc, &target), 0);
            // Either way the pointer reads back; fake.pointers shows whether the host or the local
            // store held it.
            EXPECT_EQ (map->GetPointerProperty (AAX_eProperty_NativeProcessProc, &read), 1);
            EXPECT_EQ (read, &target);
            EXPECT_EQ (fake.pointers.count (AAX_eProperty_NativeProcessProc), versions.v3 ? 1u : 0u);
            // Adding an alias succeeds whichever versions are present.
            EXPECT_EQ (map->AddPointerPropertyAlias (AAX_eProperty_TIProcessProc, &target), 0);
            // Property 43 has no local fallback like the process procedures: without version 3 it
            // answers -20009.
            EXPECT_EQ (map->AddPointerProperty ((AAX_EProperty) 43, &target), versions.v3 ? 0 : -20009);

            // Without version 3, the local lookup answers 0 when given a null output pointer.
            if (! versions.v3)
                EXPECT_EQ (map->GetPointerProperty (AAX_eProperty_NativeProcessProc, nullptr), 0);

            // Whenever version 1 is present, HostInterface gives the host's map object as seen
            // through its version-3 base, even when version 3 itself is off; otherwise it gives
            // null.
            IACFUnknown* expected = nullptr;

            if (versions.v1)
                expected = static_cast<AAX_IACFPropertyMap_V3*> (&fake);

            EXPECT_EQ (map->HostInterface(), expected);
        }

        EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
    }
}

// With a null host object each wrapper still builds, and its calls answer the absent results or
// null.
TEST (Wrappers, NullHostObjectGivesEmptyWrappers)
{
    AAX_VCollection collection (nullptr);
    EXPECT_EQ (collection.SetManufacturerName ("x"), -20004);
    EXPECT_EQ (collection.NewPropertyMap(), nullptr);
    EXPECT_EQ (collection.DescriptionHost(), nullptr);
    EXPECT_EQ (collection.HostDefinition(), nullptr);

    // NewDescriptor still hands out a descriptor, whose calls then answer the absent results.
    auto* descriptor = collection.NewDescriptor();
    ASSERT_NE (descriptor, nullptr);
    EXPECT_EQ (descriptor->AddName ("x"), -20004);
    EXPECT_EQ (descriptor->HostV2Op11 (1, AAX_eMIDINodeType_Global, "n", 1), -20009);
    EXPECT_EQ (descriptor->NewPropertyMap(), nullptr);
    // Adding that descriptor to a collection without a host answers -20004.
    EXPECT_EQ (collection.AddEffect ("id", descriptor), -20004);

    auto* component = descriptor->NewComponentDescriptor();
    EXPECT_EQ (component->AddAudioIn (0), -20004);
    EXPECT_EQ (component->AddProcessProc (nullptr, nullptr, 0), -20004);
    EXPECT_EQ (AAX_VPropertyMap::Create (nullptr), nullptr);

    // JUCE's description fills a component's map without a null check, so the component
    // hands out a map without host interfaces where the others give null.
    auto* componentMap = component->NewPropertyMap();
    ASSERT_NE (componentMap, nullptr);
    EXPECT_EQ (componentMap->AddProperty (AAX_eProperty_ProductID, 1), -20004);
    EXPECT_EQ (componentMap->HostInterface(), nullptr);
    // Passing the host-less component map to AddProcessProc still answers -20004.
    EXPECT_EQ (component->AddProcessProc (componentMap, nullptr, 0), -20004);

    // Host services over a null object answer -20004 to a trace.
    AAX_VHostServices services (nullptr);
    EXPECT_EQ (services.Trace (1, "t"), -20004);
}

TEST (Wrappers, RefusedOrNullFactory)
{
    using Make = std::function<void (IACFUnknown*)>;
    // Each wrapper is built and used inside its lambda, so its destructor has run before the
    // reference check.
    const std::vector<std::pair<const char*, Make>> wrappers {
        { "collection",  [] (IACFUnknown* u) { AAX_VCollection w (u); EXPECT_EQ (w.AddPackageName ("p"), -20004); } },
        { "effect",      [] (IACFUnknown* u) { AAX_VEffectDescriptor w (u); EXPECT_EQ (w.AddName ("n"), -20004); } },
        { "component",   [] (IACFUnknown* u) { AAX_VComponentDescriptor w (u); EXPECT_EQ (w.AddAudioIn (0), -20004); } },
        { "services",    [] (IACFUnknown* u) { AAX_VHostServices w (u); EXPECT_EQ (w.Trace (1, "t"), -20004); } },
    };

    for (const auto& [name, makeWrapper] : wrappers)
    {
        {
            FakeHost host;
            // First, a factory query that reports no interface yet hands an object out: the
            // wrapper must release it and answer -20004.
            host.failQueryButAnswer (IID_IACFComponentFactory, ACF_RESULT_NO_INTERFACE);
            makeWrapper (host.unknown());
            EXPECT_TRUE (host.allReferencesReturned()) << name << ": " << host.referenceReport();
        }
        {
            // The constructor throws after it took a reference on the host's unknown and
            // its description-host interfaces: all of them come back.
            FakeHost host;
            // Then a null factory reported as success, which makes the constructor throw.
            host.answerNullFor (IID_IACFComponentFactory);

            try
            {
                makeWrapper (host.unknown());
                ADD_FAILURE() << name << ": no exception";
            }
            catch (int32_t code)
            {
                EXPECT_EQ (code, (int32_t) 0x80000005) << name;
            }

            EXPECT_TRUE (host.allReferencesReturned()) << name << ": " << host.referenceReport();
        }
    }

    // Create gives null when the factory interface is missing. A null factory still yields a map,
    // but every call on it answers -20004.
    FakeHost host;
    host.enableInterface (IID_IACFComponentFactory, false);
    EXPECT_EQ (AAX_VPropertyMap::Create (host.unknown()), nullptr);

    FakeHost nullFactoryHost;
    nullFactoryHost.answerNullFor (IID_IACFComponentFactory);
    std::unique_ptr<AAX_VPropertyMap> emptyMap (AAX_VPropertyMap::Create (nullFactoryHost.unknown()));
    ASSERT_NE (emptyMap, nullptr);
    EXPECT_EQ (emptyMap->AddProperty (AAX_eProperty_ProductID, 1), -20004);
}

// Children made through the collection, descriptor and component are released when the collection
// is destroyed.
TEST (Wrappers, CollectionOwnsItsChildrenAndReleasesEverything)
{
    FakeHost host;

    {
        AAX_VCollection collection (host.unknown());
        auto* descriptor = collection.NewDescriptor();
        auto* component = descriptor->NewComponentDescriptor();
        auto* map = component->NewPropertyMap();
        ASSERT_NE (map, nullptr);
        EXPECT_EQ (map->AddProperty (AAX_eProperty_InputStemFormat, AAX_eStemFormat_Stereo), 0);
        EXPECT_NE (descriptor->NewPropertyMap(), nullptr);
        EXPECT_NE (collection.NewPropertyMap(), nullptr);

        EXPECT_EQ (descriptor->AddComponent (component), 0);
        // A null component is still forwarded and logged as "AddComponent(null)", answering 0. A
        // null descriptor makes AddEffect answer -20004 without reaching the host, which is why
        // the log counts only one AddEffect.
        EXPECT_EQ (descriptor->AddComponent (nullptr), 0);
        EXPECT_EQ (collection.AddEffect ("id", descriptor), 0);
        EXPECT_EQ (collection.AddEffect ("id", nullptr), -20004);

        auto fakeDescriptors = host.objectsOfType<FakeEffectDescriptor>();
        ASSERT_EQ (fakeDescriptors.size(), 1u);
        EXPECT_TRUE (fakeDescriptors[0]->logContains ("AddComponent(component)"));
        EXPECT_TRUE (fakeDescriptors[0]->logContains ("AddComponent(null)"));
        EXPECT_EQ (host.objectsOfType<FakeCollection>()[0]->countInLog ("AddEffect"), 1u);
        // While the collection lives, its children still hold host references.
        EXPECT_FALSE (host.allReferencesReturned());
    }

    // Once the collection is gone, every reference taken through it and its children has come
    // back.
    EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
}
