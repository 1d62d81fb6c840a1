/*
 * Declares the module-side automation interface. It has the same seven operations as
 * AAX_IACFAutomationDelegate, plus ParameterNameChanged. The two post calls are const. The public
 * virtual destructor allows implementations to be deleted through this base.
 */
#pragma once

#include "AAX.h"

// How parameters take part in host automation.
class AAX_IAutomationDelegate
{
public:
    virtual ~AAX_IAutomationDelegate() = default;

    virtual AAX_Result RegisterParameter (AAX_CParamID iParameterID) = 0;
    virtual AAX_Result UnregisterParameter (AAX_CParamID iParameterID) = 0;
    virtual AAX_Result PostSetValueRequest (AAX_CParamID iParameterID, double normalizedValue) const = 0;
    virtual AAX_Result PostCurrentValue (AAX_CParamID iParameterID, double normalizedValue) const = 0;
    virtual AAX_Result PostTouchRequest (AAX_CParamID iParameterID) = 0;
    virtual AAX_Result PostReleaseRequest (AAX_CParamID iParameterID) = 0;
    // Has the same signature as HostOp7 of AAX_IACFAutomationDelegate; the result is written
    // through oTouched.
    virtual AAX_Result ForwardV1Seventh (AAX_CParamID iParameterID, AAX_CBoolean* oTouched) = 0;
    virtual AAX_Result ParameterNameChanged (AAX_CParamID iParameterID) = 0;
};
