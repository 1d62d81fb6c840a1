#pragma once

#include "AAX_CString.h"
#include "AAX_IACFEffectParameters.h"
#include "FakeAutomationDelegate.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrane::aaxtest
{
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
}
