/*
 * Declares the interface, identified by IID_IAAXEffectGUIV1, through which the host drives an
 * effect's GUI. Initialize receives the host's controller as a bare IACFUnknown, and Uninitialize
 * is its counterpart. Sizes and labels are returned through out-pointers from const methods.
 */
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "IACFUnknown.h"

// A forward declaration is enough because GetCustomLabel only takes a pointer to the string.
class AAX_IString;

// {964E323D-424C-5E1A-2227-282423222E1E}
inline constexpr acfUID IID_IAAXEffectGUIV1 { 0x964E323D, 0x424C, 0x5E1A, { 0x22, 0x27, 0x28, 0x24, 0x23, 0x22, 0x2E, 0x1E } };

// The effect's GUI side as the host calls it.
class AAX_IACFEffectGUI : public IACFUnknown
{
public:
    virtual AAX_Result Initialize (IACFUnknown* iController) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived (AAX_CTypeID inNotificationType, const void* inNotificationData, uint32_t inNotificationDataSize) = 0;
    virtual AAX_Result SetViewContainer (IACFUnknown* iViewContainer) = 0;
    virtual AAX_Result GetViewSize (AAX_Point* oViewSize) const = 0;
    virtual AAX_Result HostNoOp1 (void* iArgument) = 0;
    virtual AAX_Result HostNoOp2() = 0;
    virtual AAX_Result ParameterUpdated (AAX_CParamID inParamID) = 0;
    virtual AAX_Result GetCustomLabel (int32_t iSelector, AAX_IString* oString) const = 0;
    virtual AAX_Result SetControlHighlightInfo (AAX_CParamID iParameterID, AAX_CBoolean iIsHighlighted, AAX_EHighlightColor iColor) = 0;

protected:
    ~AAX_IACFEffectGUI() = default;
};
