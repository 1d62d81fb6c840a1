/*
 * Wraps a host object's automation-delegate and V2 controller interfaces, which are queried once
 * at construction and forwarded to by each method. Calls that need the automation interface return
 * AAX_ERROR_NULL_OBJECT when the host lacks it. ParameterNameChanged needs the V2 controller and
 * returns AAX_ERROR_UNIMPLEMENTED without it; it checks the identifier's length before sending the
 * identifier as a notification payload.
 */
#include "AAX_VAutomationDelegate.h"

#include "AAX_CParameterValue.h"
#include "AAX_Errors.h"

AAX_VAutomationDelegate::AAX_VAutomationDelegate (IACFUnknown* hostUnknown)
{
    // Without a host object both interface pointers stay empty, so each later call takes its error
    // branch instead of dereferencing.
    if (hostUnknown == nullptr)
        return;

    // Each query stands alone: a host offering only one of the two interfaces leaves the other
    // pointer empty, and only the methods that need it fail.
    hostUnknown->QueryInterface (IID_IAAXAutomationDelegateV1, mIAutomationDelegate.receive());
    hostUnknown->QueryInterface (IID_IAAXControllerV2, mIControllerV2.receive());
}

AAX_VAutomationDelegate::~AAX_VAutomationDelegate()
{
    mIControllerV2.reset();
    mIAutomationDelegate.reset();
}

AAX_Result AAX_VAutomationDelegate::RegisterParameter (AAX_CParamID iParameterID)
{
    return mIAutomationDelegate ? mIAutomationDelegate->RegisterParameter (iParameterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::UnregisterParameter (AAX_CParamID iParameterID)
{
    return mIAutomationDelegate ? mIAutomationDelegate->UnregisterParameter (iParameterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::PostSetValueRequest (AAX_CParamID iParameterID, double normalizedValue) const
{
    return mIAutomationDelegate ? mIAutomationDelegate->PostSetValueRequest (iParameterID, normalizedValue) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::PostCurrentValue (AAX_CParamID iParameterID, double normalizedValue) const
{
    return mIAutomationDelegate ? mIAutomationDelegate->PostCurrentValue (iParameterID, normalizedValue) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::PostTouchRequest (AAX_CParamID iParameterID)
{
    return mIAutomationDelegate ? mIAutomationDelegate->PostTouchRequest (iParameterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::PostReleaseRequest (AAX_CParamID iParameterID)
{
    return mIAutomationDelegate ? mIAutomationDelegate->PostReleaseRequest (iParameterID) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::ForwardV1Seventh (AAX_CParamID iParameterID, AAX_CBoolean* oTouched)
{
    return mIAutomationDelegate ? mIAutomationDelegate->HostOp7 (iParameterID, oTouched) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VAutomationDelegate::ParameterNameChanged (AAX_CParamID iParameterID)
{
    if (! mIControllerV2)
        return AAX_ERROR_UNIMPLEMENTED;

    // The identifier must end within the identifier size; it is read no further than its
    // terminator. A null identifier is refused like an empty one.
    uint32_t length = 0;

    if (iParameterID != nullptr)
        while (length < (uint32_t) eParameterDefaultMaxIdentifierSize && iParameterID[length] != 0)
            ++length;

    // A length equal to the limit means no terminator turned up within it; an ID such as "Gain"
    // stops at 4 and passes.
    if (iParameterID == nullptr || length == 0 || length == (uint32_t) eParameterDefaultMaxIdentifierSize)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    // The payload size includes the terminator, so "Gain" goes to the host as 5 bytes.
    return mIControllerV2->SendNotification (AAX_eNotificationEvent_ParameterNameChanged, iParameterID, length + 1);
}
