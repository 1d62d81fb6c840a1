#include "AAX_CEffectDirectData.h"
#include "AAX_CEffectGUI.h"
#include "AAX_CHostProcessor.h"
#include "AAX_Init.h"
#include "AAX_VAutomationDelegate.h"
#include "ChildProcess.h"
#include "FakeHost.h"
#include "FakeViewContainer.h"
#include "TestEffect.h"
#include "UsableAfterRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kestrane::aaxtest;

namespace
{
    // A GUI with no view contents of its own.
    class PlainGUI : public AAX_CEffectGUI
    {
    public:
        void CreateViewContents() override     {}
        void CreateViewContainer() override    {}
        void DeleteViewContainer() override    {}

        AAX_IACFEffectGUI* primary()           { return this; }
    };

    FakeAutomationDelegate& automationOf (FakeHost& host)  { return *host.objectsOfType<FakeAutomationDelegate>().back(); }

    ::testing::AssertionResult unregistersBoth (FakeHost& host)
    {
        auto& automation = automationOf (host);

        if (automation.logContains ("UnregisterParameter(a)") && automation.logContains ("UnregisterParameter(b)"))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "the host saw " << automation.countInLog ("UnregisterParameter(") << " of 2 unregistrations";
    }
}

// An object destroyed while the host throws from the call it makes there: the host's
// exception must not leave the destructor (std::terminate would end the host's process),
// and the rest of the teardown still happens. Each case runs in a child process, so that
// a terminate fails its case instead of ending the test program.
TEST (HostExceptions, NoDestructorLetsAHostExceptionOut)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");   // see ChildProcess.h

    using Teardown = std::function<::testing::AssertionResult (FakeHost&, FakeController&)>;

    struct Case
    {
        const char* what;
        Teardown teardown;
    };

    const std::vector<Case> cases {
        { "a parameter deleted, the host throws on its unregistration", [] (FakeHost& host, FakeController& controller)
          {
              AAX_VAutomationDelegate automation (controller.unknown());
              auto* parameter = makeFloatParameter ("a");
              parameter->SetAutomationDelegate (&automation);
              automationOf (host).throwOnOperation ("UnregisterParameter");
              delete parameter;
              return ::testing::AssertionResult (automationOf (host).logContains ("UnregisterParameter(a)"));
          } },
        { "an effect released without Uninitialize, the host throws on unregistrations", [] (FakeHost& host, FakeController& controller)
          {
              auto* effect = makeEffectWithTwoParameters();
              effect->primary()->Initialize (controller.unknown());
              automationOf (host).throwOnOperation ("UnregisterParameter");
              effect->primary()->Release();
              return unregistersBoth (host);
          } },
        { "an effect uninitialized, the host throws on unregistrations", [] (FakeHost& host, FakeController& controller)
          {
              auto* effect = makeEffectWithTwoParameters();
              effect->primary()->Initialize (controller.unknown());
              automationOf (host).throwOnOperation ("UnregisterParameter");
              const auto result = effect->primary()->Uninitialize();
              effect->primary()->Release();

              if (result != AAX_SUCCESS)
                  return ::testing::AssertionFailure() << "Uninitialize gave " << result;

              return unregistersBoth (host);
          } },
        { "an effect released without Uninitialize, the host's controller throws on release", [] (FakeHost&, FakeController& controller)
          {
              auto* effect = makeEffectWithTwoParameters();
              effect->primary()->Initialize (controller.unknown());
              controller.throwOnRelease (-7);
              effect->primary()->Release();
              return ::testing::AssertionSuccess();
          } },
        { "a host processor released, the host's controller throws on release", [] (FakeHost&, FakeController& controller)
          {
              auto* processor = new AAX_CHostProcessor();
              static_cast<AAX_IACFHostProcessor*> (processor)->AddRef();
              processor->Initialize (controller.unknown());
              controller.throwOnRelease (-7);
              static_cast<AAX_IACFHostProcessor*> (processor)->Release();
              return ::testing::AssertionSuccess();
          } },
        { "a direct-data object released, the host's controller throws on release", [] (FakeHost&, FakeController& controller)
          {
              auto* directData = new AAX_CEffectDirectData();
              static_cast<AAX_IACFEffectDirectData*> (directData)->AddRef();
              directData->Initialize (controller.unknown());
              controller.throwOnRelease (-7);
              static_cast<AAX_IACFEffectDirectData*> (directData)->Release();
              return ::testing::AssertionSuccess();
          } },
        { "a GUI released with its view, the view's release and the trace of it throw", [] (FakeHost& host, FakeController&)
          {
              FakeViewContainer view;
              auto* gui = new PlainGUI();
              gui->primary()->AddRef();
              gui->primary()->SetViewContainer (view.unknown());
              view.throwOnRelease (-7);
              host.hostServices().onReport = [] { throw std::runtime_error ("the host failed to trace"); };
              gui->primary()->Release();
              host.hostServices().onReport = nullptr;

              if (view.getRefCount() != 1)
                  return ::testing::AssertionFailure() << "the view holds " << view.getRefCount() << " references";

              // Each of the three interface versions is traced, though the host threw on the first trace.
              size_t numTraced = 0;

              for (const auto& trace : host.hostServices().traces)
                  if (trace.text.rfind ("AAX_VViewContainer error when detaching", 0) == 0)
                      ++numTraced;

              if (numTraced != 3)
                  return ::testing::AssertionFailure() << numTraced << " of 3 detach failures traced";

              return ::testing::AssertionSuccess();
          } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EXIT ({
            ChildProcess::timeOutAfter (30);

            FakeHost host;
            AAXStartup (host.unknown());
            auto teardownResult = c.teardown (host, host.makeController());
            AAXShutdown (nullptr);

            if (teardownResult && CACFUnknown::LiveObjectCount() != 0)
                teardownResult = ::testing::AssertionFailure() << CACFUnknown::LiveObjectCount() << " objects still live";

            if (teardownResult && ! host.allReferencesReturned())
                teardownResult = ::testing::AssertionFailure() << "references kept: " << host.referenceReport();

            ChildProcess::exitWith (teardownResult);
        }, ::testing::ExitedWithCode (0), "") << c.what;
    }
}

// A host that throws while the effect's parameters register with its automation, in the
// first Initialize (inside the start-up hook's AddParameter) or in a second one (as the
// parameters move to the new automation). The exception reaches the host; afterwards every
// parameter the effect holds sends its requests to the automation it was last initialized
// with, and Uninitialize and Release leave nothing freed in use and nothing lost. Each case
// runs in a child process, as a freed automation wrapper may crash it.
TEST (HostExceptions, RegistrationThatThrowsLeavesTheEffectUsable)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");   // see ChildProcess.h

    struct Case
    {
        const char* what;
        int numInitializations;
        int throwingInitialization;     // whose host automation throws, counted from 0
        const char* throwingOperation;
        std::vector<std::string> heldParameters;
    };

    const std::vector<Case> cases {
        // The start-up hook stops at "a"; "b" is never made.
        { "first Initialize, the host throws on the registration", 1, 0, "RegisterParameter", { "a" } },
        { "second Initialize, the new host throws on every registration", 2, 1, "RegisterParameter", { "a", "b" } },
        { "second Initialize, the old host throws on every unregistration", 2, 0, "UnregisterParameter", { "a", "b" } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EXIT ({
            ChildProcess::timeOutAfter (30);

            FakeHost host;
            AAXStartup (host.unknown());

            const auto useAfterRegistration = [&]() -> ::testing::AssertionResult
            {
                auto* effect = makeEffectWithTwoParameters();

                if (! initializeWithAHostThatThrows (*effect->primary(), host, c.numInitializations,
                                                     c.throwingInitialization, c.throwingOperation))
                    return ::testing::AssertionFailure() << "Initialize did not pass the host's exception on";

                return usableAfterRegistration (*effect->primary(), automationOf (host), (int32_t) c.heldParameters.size());
            };

            auto result = useAfterRegistration();
            AAXShutdown (nullptr);

            if (result && CACFUnknown::LiveObjectCount() != 0)
                result = ::testing::AssertionFailure() << CACFUnknown::LiveObjectCount() << " objects still live";

            exitWithNothingKept (result, host);
        }, ::testing::ExitedWithCode (0), "") << c.what;
    }
}
