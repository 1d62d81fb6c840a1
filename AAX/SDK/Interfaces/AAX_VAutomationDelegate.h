/*
 * Declares the module-side wrapper for the host's automation service. It is built from the host's
 * unknown, holds one host automation-delegate interface and one V2 controller interface, and
 * implements AAX_IAutomationDelegate on top of them: parameter registration, value and touch
 * posts, and name changes.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFAutomationDelegate.h"
#include "AAX_IACFController.h"
#include "AAX_IAutomationDelegate.h"

// The host's automation service, through which parameters register and post changes.
class AAX_VAutomationDelegate : public AAX_IAutomationDelegate
{
public:
    // Explicit, so a raw IACFUnknown pointer never converts to a delegate implicitly.
    explicit AAX_VAutomationDelegate (IACFUnknown* hostUnknown);
    ~AAX_VAutomationDelegate() override;

    // Copying is disallowed, so only one wrapper holds these host pointers.
    AAX_VAutomationDelegate (const AAX_VAutomationDelegate&) = delete;
    AAX_VAutomationDelegate& operator= (const AAX_VAutomationDelegate&) = delete;

    AAX_Result RegisterParameter (AAX_CParamID iParameterID) override;
    AAX_Result UnregisterParameter (AAX_CParamID iParameterID) override;
    // Both posts are const although they send requests to the host.
    AAX_Result PostSetValueRequest (AAX_CParamID iParameterID, double normalizedValue) const override;
    AAX_Result PostCurrentValue (AAX_CParamID iParameterID, double normalizedValue) const override;
    AAX_Result PostTouchRequest (AAX_CParamID iParameterID) override;
    AAX_Result PostReleaseRequest (AAX_CParamID iParameterID) override;
    AAX_Result ForwardV1Seventh (AAX_CParamID iParameterID, AAX_CBoolean* oTouched) override;
    AAX_Result ParameterNameChanged (AAX_CParamID iParameterID) override;

private:
    ACFPtr<AAX_IACFAutomationDelegate> mIAutomationDelegate;
    ACFPtr<AAX_IACFController_V2> mIControllerV2;
};
