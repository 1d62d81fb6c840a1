/*
 * Checks the library's effect GUI base through a recording subclass and fake host objects. It
 * covers initialization against a GUI controller; attaching, replacing and detaching view
 * containers; and the references given back on every path, including thrown exceptions. It also
 * checks the fixed answers of the calls the GUI leaves alone. The view-container wrapper is tested
 * separately over containers that offer only some interface versions or none, or whose query or
 * release throws. The GUIBase fixture starts the module, builds an effect with parameters a, b and
 * c and a controller bound to it, and holds one reference each to the effect and the GUI.
 * Tear-down releases both and checks that no counted object stays alive and the host got every
 * reference back.
 */
#include "AAX_CEffectGUI.h"
#include "AAX_CString.h"
#include "AAX_Init.h"
#include "AAX_VViewContainer.h"
#include "FakeGUIController.h"
#include "FakeHost.h"
#include "FakeViewContainer.h"
#include "TestEffect.h"

#include <gtest/gtest.h>

using namespace kestrane::aaxtest;

namespace
{
    // A GUI on the library's base that records when the base asks it to act.
    class RecordingGUI : public AAX_CEffectGUI
    {
    public:
        void CreateViewContents() override     { calls.push_back ("make"); }
        // Records the container type in use at attach time, so a test can tell which container the
        // base attached.
        void CreateViewContainer() override    { calls.push_back ("attach:" + std::to_string (GetViewContainerType())); }
        void DeleteViewContainer() override    { calls.push_back ("detach"); }

        // Records each parameter the base reports, in order, and answers success.
        AAX_Result ParameterUpdated (AAX_CParamID id) override
        {
            calls.push_back (std::string ("updated:") + id);
            return AAX_SUCCESS;
        }

        // The interface a host would hold. effect() exposes the effect the base obtained from the
        // controller, which is null when it has none.
        AAX_IACFEffectGUI* primary()           { return this; }
        AAX_IEffectParameters* effect()        { return GetEffectParameters(); }

        std::vector<std::string> calls;
    };

    // A view container whose Release throws a result code, as a broken host might.
    class ThrowingViewContainer final : public AAX_IACFViewContainer, public FakeHostObject
    {
    public:
        // Offers only the first view-container interface version.
        ThrowingViewContainer() : FakeHostObject ("ThrowingViewContainer")   { offer (IID_IAAXViewContainerV1, this); }

        ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) override   { return query (iid, ppOut); }
        acfUInt32 AddRef() override                                           { return addRef(); }
        // Drops its reference before throwing, so the count is right even though the caller gets
        // an exception.
        acfUInt32 Release() override                                          { release(); throw (ACFRESULT) -7; }

        int32_t GetType() override                                            { return 0; }
        void* GetPtr() override                                               { return nullptr; }
        AAX_Result GetModifiers (uint32_t*) override                          { return 0; }
        AAX_Result SetViewSize (AAX_Point&) override                          { return 0; }
        AAX_Result HandleParameterMouseDown (AAX_CParamID, uint32_t) override { return 0; }
        AAX_Result HandleParameterMouseDrag (AAX_CParamID, uint32_t) override { return 0; }
        AAX_Result HandleParameterMouseUp (AAX_CParamID, uint32_t) override   { return 0; }
    };

    class GUIBase : public ::testing::Test
    {
    protected:
        // The effect and the GUI each start with one reference, as a host holds them, and the
        // controller joins the effect to a host controller. Three parameters mean every attach is
        // followed by exactly three updates.
        void SetUp() override
        {
            ASSERT_EQ (AAXStartup (host.unknown()), 0);

            effect = new TestEffect();
            effect->primary()->AddRef();

            for (const char* id : { "a", "b", "c" })
                effect->add (makeFloatParameter (id));

            guiController = std::make_unique<FakeGUIController> (effect->primary(), host.makeController().unknown());
            gui = new RecordingGUI();
            gui->primary()->AddRef();
        }

        void TearDown() override
        {
            // gui is null when a test released it itself.
            if (gui != nullptr)
                EXPECT_EQ (gui->primary()->Release(), 0u);

            EXPECT_EQ (effect->primary()->Release(), 0u);
            // The controller back at one reference shows the GUI released what it took from it.
            // After that, no counted object may be alive and the host must have every reference
            // back.
            EXPECT_EQ (guiController->getRefCount(), 1);
            EXPECT_EQ (CACFUnknown::LiveObjectCount(), 0);
            AAXShutdown (nullptr);
            EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
        }

        FakeHost host;
        TestEffect* effect = nullptr;
        std::unique_ptr<FakeGUIController> guiController;
        RecordingGUI* gui = nullptr;
    };
}

TEST_F (GUIBase, InitializeWithoutAControllerFails)
{
    // A null controller fails with a code, builds no view contents and leaves no effect.
    // Uninitialize after that still succeeds.
    EXPECT_EQ (gui->primary()->Initialize (nullptr), -20011);
    EXPECT_TRUE (gui->calls.empty());
    EXPECT_EQ (gui->effect(), nullptr);
    EXPECT_EQ (gui->primary()->Uninitialize(), 0);
}

TEST_F (GUIBase, ContainersAttachAndReportEveryParameter)
{
    // Initialize builds the view contents once and takes the effect from the controller.
    ASSERT_EQ (gui->primary()->Initialize (guiController->unknown()), 0);
    EXPECT_EQ (gui->calls, (std::vector<std::string> { "make" }));
    EXPECT_EQ (gui->effect(), effect->primary());

    FakeViewContainer first, second;
    first.type = 3;
    second.type = 1;
    gui->calls.clear();

    EXPECT_EQ (gui->primary()->SetViewContainer (first.unknown()), 0);
    EXPECT_EQ (first.getRefCount(), 4); // one reference per interface version

    // A second container replaces the first without a detach; the first is given back.
    EXPECT_EQ (gui->primary()->SetViewContainer (second.unknown()), 0);
    EXPECT_EQ (first.getRefCount(), 1);
    // Each attach is followed by one update per parameter, in the order the parameters were added.
    EXPECT_EQ (gui->calls, (std::vector<std::string> { "attach:3", "updated:a", "updated:b", "updated:c",
                                                        "attach:1", "updated:a", "updated:b", "updated:c" }));

    gui->calls.clear();
    // Each clear calls detach, even when no container is left, and the second container is given
    // back.
    EXPECT_EQ (gui->primary()->SetViewContainer (nullptr), 0);
    EXPECT_EQ (gui->primary()->SetViewContainer (nullptr), 0);
    EXPECT_EQ (gui->calls, (std::vector<std::string> { "detach", "detach" }));
    EXPECT_EQ (second.getRefCount(), 1);

    // Uninitialize detaches a container that is still set.
    EXPECT_EQ (gui->primary()->SetViewContainer (first.unknown()), 0);
    gui->calls.clear();
    EXPECT_EQ (gui->primary()->Uninitialize(), 0);
    EXPECT_EQ (gui->calls, (std::vector<std::string> { "detach" }));
    EXPECT_EQ (first.getRefCount(), 1);
    // Uninitialize also drops the effect.
    EXPECT_EQ (gui->effect(), nullptr);
}

TEST_F (GUIBase, AContainerWhoseQueryThrowsLeavesTheOpenOneInPlace)
{
    ASSERT_EQ (gui->primary()->Initialize (guiController->unknown()), 0);
    FakeViewContainer open, broken;
    open.type = 3;
    broken.type = 1;
    // The third argument makes the query throw only after it has handed out the interface, so the
    // base must release that reference too.
    broken.throwOnQuery (IID_IAAXViewContainerV3, (ACFRESULT) -5, true);

    // With no container yet, and with one open: the host's exception comes back to it,
    // the broken container gets every reference back, nothing is attached.
    EXPECT_THROW (gui->primary()->SetViewContainer (broken.unknown()), ACFRESULT);
    EXPECT_EQ (broken.getRefCount(), 1);

    ASSERT_EQ (gui->primary()->SetViewContainer (open.unknown()), 0);
    gui->calls.clear();
    EXPECT_THROW (gui->primary()->SetViewContainer (broken.unknown()), ACFRESULT);
    EXPECT_EQ (broken.getRefCount(), 1);
    // The open container keeps its four references, and nothing was attached, detached or
    // reported.
    EXPECT_EQ (open.getRefCount(), 4);
    EXPECT_TRUE (gui->calls.empty());

    // The open container is still the one in use, and is given back when it closes.
    EXPECT_EQ (gui->primary()->SetViewContainer (nullptr), 0);
    EXPECT_EQ (gui->calls, (std::vector<std::string> { "detach" }));
    EXPECT_EQ (open.getRefCount(), 1);
}

TEST_F (GUIBase, ReleasedWhileOpenItGivesEverythingBack)
{
    ASSERT_EQ (gui->primary()->Initialize (guiController->unknown()), 0);
    FakeViewContainer container;
    EXPECT_EQ (gui->primary()->SetViewContainer (container.unknown()), 0);

    // Releasing the last reference while a container is attached gives the container back. gui is
    // nulled so tear-down does not release it again.
    EXPECT_EQ (gui->primary()->Release(), 0u);
    gui = nullptr;
    EXPECT_EQ (container.getRefCount(), 1);
}

TEST_F (GUIBase, ConstantAnswersAndQueries)
{
    AAX_CString label;
    AAX_Point size;
    // The label lookup is refused with a code. The notification, the host no-ops, view size and
    // highlight calls all succeed.
    EXPECT_EQ (gui->primary()->GetCustomLabel (0, &label), -20004);
    EXPECT_EQ (gui->primary()->NotificationReceived (0, nullptr, 0), 0);
    EXPECT_EQ (gui->primary()->HostNoOp1 (nullptr), 0);
    EXPECT_EQ (gui->primary()->HostNoOp2(), 0);
    EXPECT_EQ (gui->primary()->GetViewSize (&size), 0);
    EXPECT_EQ (gui->primary()->SetControlHighlightInfo ("a", 1, AAX_eHighlightColor_Red), 0);

    // Preset to non-null so the test sees the failed query clear it. The GUI interface answers
    // with this same object and an added reference, which is released right after.
    void* answer = reinterpret_cast<void*> (1);
    EXPECT_EQ (gui->primary()->QueryInterface (IID_IAAXEffectParametersV1, &answer), (ACFRESULT) 0x80000004);
    EXPECT_EQ (answer, nullptr);
    ASSERT_EQ (gui->primary()->QueryInterface (IID_IAAXEffectGUIV1, &answer), 0);
    EXPECT_EQ (answer, static_cast<void*> (gui->primary()));
    gui->primary()->Release();
}

TEST (ViewContainerWrapper, VersionsAndAbsentResults)
{
    FakeViewContainer container;
    container.type = 3;
    // Only the first interface version stays available.
    container.enableInterface (IID_IAAXViewContainerV2, false);
    container.enableInterface (IID_IAAXViewContainerV3, false);

    {
        AAX_VViewContainer onlyFirst (container.unknown());
        AAX_VViewContainer none (nullptr);
        AAX_Point size { 600.0f, 800.0f };
        uint32_t modifiers = 0;

        EXPECT_EQ (onlyFirst.ContainerType(), 3);
        EXPECT_EQ (onlyFirst.SetViewSize (size), 0);
        // 800, given second in the point, arrives as horz.
        EXPECT_EQ (container.lastSize.horz, 800.0f);
        EXPECT_EQ (onlyFirst.GetModifiers (&modifiers), 0);
        EXPECT_EQ (onlyFirst.HandleParameterMouseDown ("a", 1), 0);
        EXPECT_TRUE (container.logContains ("HandleParameterMouseDown(a,1)"));

        // Calls that need the second or third version fail with the same code on a V1-only
        // container and on no container at all.
        for (auto* wrapper : { &onlyFirst, &none })
        {
            EXPECT_EQ (wrapper->ForwardV2First (nullptr), -20009);
            EXPECT_EQ (wrapper->ForwardV2Second (nullptr), -20009);
            EXPECT_EQ (wrapper->ForwardV2Third (nullptr), -20009);
            EXPECT_EQ (wrapper->ForwardV3First (nullptr), -20009);
            EXPECT_EQ (wrapper->ForwardV3Second (nullptr), -20009);
        }

        // Without a container the type is 0 and the pointer null. SetViewSize still succeeds while
        // the other calls fail with a code.
        EXPECT_EQ (none.ContainerType(), 0);
        EXPECT_EQ (none.ContainerPointer(), nullptr);
        EXPECT_EQ (none.SetViewSize (size), 0);
        EXPECT_EQ (none.GetModifiers (&modifiers), -20009);
        EXPECT_EQ (none.HandleParameterMouseUp ("a", 0), -20009);
    }

    // Leaving the scope destroys both wrappers, and the container is back at its own single
    // reference.
    EXPECT_EQ (container.getRefCount(), 1);
}

TEST (ViewContainerWrapper, AQueryThatThrowsGivesBackWhatWasTaken)
{
    // For every interface version, throwing before or after answering, constructing the wrapper
    // lets the host's code through. Every reference taken before the throw is given back.
    for (const auto& iid : { IID_IAAXViewContainerV1, IID_IAAXViewContainerV2, IID_IAAXViewContainerV3 })
    {
        for (const bool afterAnswering : { false, true })
        {
            FakeViewContainer container;
            container.throwOnQuery (iid, (ACFRESULT) -5, afterAnswering);

            try
            {
                AAX_VViewContainer wrapper (container.unknown());
                ADD_FAILURE() << "no exception";
            }
            catch (ACFRESULT code)
            {
                EXPECT_EQ (code, (ACFRESULT) -5);
            }

            EXPECT_EQ (container.getRefCount(), 1) << "after answering: " << afterAnswering;
        }
    }
}

TEST (ViewContainerWrapper, AReleaseThatThrowsIsTracedAndTheRestGoOn)
{
    FakeHost host;
    ASSERT_EQ (AAXStartup (host.unknown()), 0);

    ThrowingViewContainer container;
    // delete new runs the destructor at once. The throwing Release is caught there, traced with
    // its code, and the rest of the teardown goes on.
    delete new AAX_VViewContainer (static_cast<AAX_IACFViewContainer*> (&container));
    EXPECT_EQ (container.getRefCount(), 1);

    const auto& traces = host.hostServices().traces;
    ASSERT_EQ (traces.size(), 1u);
    EXPECT_EQ (traces[0].priority, 0x08000000);
    EXPECT_EQ (traces[0].text, "AAX_VViewContainer error when detaching mIViewContainer: -7");
    AAXShutdown (nullptr);
}
