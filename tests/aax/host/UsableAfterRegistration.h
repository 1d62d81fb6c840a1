#pragma once

#include "AAX_CString.h"
#include "AAX_IACFEffectParameters.h"
#include "ChildProcess.h"
#include "FakeAutomationDelegate.h"
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace kestrane::aaxtest
{
/** Initializes the effect the given number of times, each time with a new controller of the
    host; from Initialize number throwingFrom on (counted from 0), the newest host automation
    throws on the given operation. Answers whether the host's exception came out of an
    Initialize. */
inline bool initializeWithAHostThatThrows (AAX_IACFEffectParameters_V4& effect, FakeHost& host, int numInitializations,
                                           int throwingFrom, const char* throwingOperation)
{
    bool hostSawItsException = false;

    for (int i = 0; i < numInitializations; ++i)
    {
        auto& controller = host.makeController();

        if (i == throwingFrom)
            host.objectsOfType<FakeAutomationDelegate>().back()->throwOnOperation (throwingOperation);

        try
        {
            effect.Initialize (controller.unknown());
        }
        catch (const std::runtime_error&)
        {
            hostSawItsException = true;
        }
    }

    return hostSawItsException;
}

/** After a registration the host threw on: the effect holds the expected number of
    parameters, a set request of each reaches the automation it was last initialized with,
    and Uninitialize and Release end it with no reference left. */
inline ::testing::AssertionResult usableAfterRegistration (AAX_IACFEffectParameters_V4& effect,
                                                           const FakeAutomationDelegate& lastAutomation,
                                                           int32_t expectedNumParameters)
{
    int32_t numParameters = -1;
    effect.GetNumberOfParameters (&numParameters);

    if (numParameters != expectedNumParameters)
        return ::testing::AssertionFailure() << "the effect holds " << numParameters << " parameters";

    for (int32_t i = 0; i < numParameters; ++i)
    {
        AAX_CString id;
        effect.GetParameterIDFromIndex (i, &id);

        if (const auto result = effect.SetParameterNormalizedValue (id.Get(), 0.5); result != AAX_SUCCESS)
            return ::testing::AssertionFailure() << "setting " << id.Get() << " gave " << result;

        if (! lastAutomation.logContains ("PostSetValueRequest(" + std::string (id.Get()) + ")"))
            return ::testing::AssertionFailure() << "the set request of " << id.Get() << " did not reach the last host automation";
    }

    if (const auto result = effect.Uninitialize(); result != AAX_SUCCESS)
        return ::testing::AssertionFailure() << "Uninitialize gave " << result;

    if (const auto count = effect.Release(); count != 0)
        return ::testing::AssertionFailure() << "Release left " << count << " references";

    return ::testing::AssertionSuccess();
}

/** Ends the child process of such a test: with the result, unless the host still lends a
    reference or LeakSanitizer finds memory lost. */
[[noreturn]] inline void exitWithNothingKept (::testing::AssertionResult result, const FakeHost& host)
{
    if (result && ! host.allReferencesReturned())
        result = ::testing::AssertionFailure() << "references kept: " << host.referenceReport();

    if (result)
        result = ChildProcess::nothingLeaked();

    ChildProcess::exitWith (result);
}
}
