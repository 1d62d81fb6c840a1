/*
 * Declares the GUI half of an effect as a reference-counted component. The host drives it through
 * view-protocol calls such as SetViewContainer, GetViewSize and ParameterUpdated, and a derived
 * class supplies the view itself by implementing the three pure virtual hooks that create and
 * delete it. The object owns its controller, view container and transport outright and holds the
 * effect's parameter object through a reference-counting pointer. Derived classes reach these
 * through the protected getters.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IViewContainer.h"
#include "CACFUnknown.h"

#include <memory>

class AAX_VController;
class AAX_VTransport;
class AAX_VViewContainer;

// Base of an effect's GUI side: speaks the host's view protocol and tells a derived
// class when to build, attach and detach its view contents.
class AAX_CEffectGUI : public AAX_IEffectGUI, public CACFUnknown
{
public:
    AAX_CEffectGUI();
    ~AAX_CEffectGUI() override;

    AAX_CEffectGUI (const AAX_CEffectGUI&) = delete;
    AAX_CEffectGUI& operator= (const AAX_CEffectGUI&) = delete;

    ACF_DECLARE_STANDARD_UNKNOWN()

    AAX_Result Initialize (IACFUnknown* iController) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived (AAX_CTypeID inNotificationType, const void* inNotificationData, uint32_t inNotificationDataSize) override;
    AAX_Result SetViewContainer (IACFUnknown* iViewContainer) override;
    AAX_Result GetViewSize (AAX_Point* oViewSize) const override;
    AAX_Result HostNoOp1 (void* iArgument) override;
    AAX_Result HostNoOp2() override;
    AAX_Result ParameterUpdated (AAX_CParamID inParamID) override;
    AAX_Result GetCustomLabel (int32_t iSelector, AAX_IString* oString) const override;
    AAX_Result SetControlHighlightInfo (AAX_CParamID iParameterID, AAX_CBoolean iIsHighlighted, AAX_EHighlightColor iColor) override;

protected:
    // A derived class must implement all three of these, because the class cannot be instantiated
    // while any of them stays pure.
    virtual void CreateViewContents() = 0;
    virtual void CreateViewContainer() = 0;
    virtual void DeleteViewContainer() = 0;
    // This one is virtual with a body, so overriding it is optional.
    virtual void UpdateAllParameters();

    ACFRESULT InternalQueryInterface (const acfIID& iid, void** ppOut) override;

    AAX_IViewContainer* GetViewContainer();
    const AAX_IViewContainer* GetViewContainer() const;
    AAX_IEffectParameters* GetEffectParameters();
    const AAX_IEffectParameters* GetEffectParameters() const;
    int32_t GetViewContainerType();
    void* GetViewContainerPtr();

private:
    std::unique_ptr<AAX_VController> mController;
    ACFPtr<AAX_IACFEffectParameters> mEffectParameters;
    std::unique_ptr<AAX_VViewContainer> mViewContainer;
    std::unique_ptr<AAX_VTransport> mTransport;
};
