/*
 * Declares the host's automation service as the module reaches it through the interface ID
 * IID_IAAXAutomationDelegateV1. Each call names a parameter by its ID, and the set-value and
 * current-value posts also carry a double. The protected non-virtual destructor prevents anyone
 * from deleting the host object through this pointer.
 */
#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

// {9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E}
inline constexpr acfUID IID_IAAXAutomationDelegateV1 { 0x9D5E3D3D, 0x42DC, 0x5EFA, { 0x22, 0x17, 0xEE, 0xE2, 0xE8, 0xE5, 0x3E, 0x2E } };

// The host's automation service for the effect's parameters.
class AAX_IACFAutomationDelegate : public IACFUnknown
{
public:
    virtual AAX_Result RegisterParameter (AAX_CParamID iParameterID) = 0;
    virtual AAX_Result UnregisterParameter (AAX_CParamID iParameterID) = 0;
    virtual AAX_Result PostSetValueRequest (AAX_CParamID iParameterID, double normalizedValue) = 0;
    virtual AAX_Result PostCurrentValue (AAX_CParamID iParameterID, double normalizedValue) = 0;
    virtual AAX_Result PostTouchRequest (AAX_CParamID iParameterID) = 0;
    virtual AAX_Result PostReleaseRequest (AAX_CParamID iParameterID) = 0;
    virtual AAX_Result HostOp7 (AAX_CParamID iParameterID, AAX_CBoolean* oTouched) = 0;

protected:
    ~AAX_IACFAutomationDelegate() = default;
};
