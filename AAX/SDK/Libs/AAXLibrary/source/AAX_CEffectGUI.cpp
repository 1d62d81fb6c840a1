/*
 * Base for an effect's GUI object. Initialize wraps the host controller and transport, asks for
 * the effect's parameters interface and calls CreateViewContents. SetViewContainer attaches a
 * view: it calls CreateViewContainer, then pushes every parameter to ParameterUpdated through
 * UpdateAllParameters. Passing nullptr, from the host or from Uninitialize, calls
 * DeleteViewContainer before the wrapper goes. Most host queries have defaults that do nothing and
 * succeed.
 */
#include "AAX_CEffectGUI.h"

#include "AAX_Assert.h"
#include "AAX_CString.h"
#include "AAX_Errors.h"
#include "AAX_VController.h"
#include "AAX_VTransport.h"
#include "AAX_VViewContainer.h"
#include "ACFUtils.h"

#include <utility>

AAX_CEffectGUI::AAX_CEffectGUI() = default;

AAX_CEffectGUI::~AAX_CEffectGUI()
{
    // The derived part is gone by now, so its view contents are not detached here.
    mViewContainer.reset();
    mEffectParameters.reset();
    mController.reset();
    mTransport.reset();
}

AAX_Result AAX_CEffectGUI::Initialize (IACFUnknown* iController)
{
    // A second Initialize replaces the wrappers of the first instead of leaking them.
    mController = std::make_unique<AAX_VController> (iController);

    // With a null controller only the controller wrapper is made: no transport is made and
    // CreateViewContents is not called.
    if (iController == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    iController->QueryInterface (IID_IAAXEffectParametersV1, mEffectParameters.receive());
    mTransport = std::make_unique<AAX_VTransport> (iController);

    CreateViewContents();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
    // Detaches only when a view is attached, so DeleteViewContainer runs only for a view that
    // exists.
    if (mViewContainer != nullptr)
        SetViewContainer (nullptr);

    mEffectParameters.reset();
    mController.reset();
    mTransport.reset();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::NotificationReceived (AAX_CTypeID, const void*, uint32_t)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer (IACFUnknown* iViewContainer)
{
    if (iViewContainer == nullptr)
    {
        DeleteViewContainer();
        mViewContainer.reset();
        return AAX_SUCCESS;
    }

    // The new wrapper is in place before the one it replaces goes.
    auto previous = std::exchange (mViewContainer, std::make_unique<AAX_VViewContainer> (iViewContainer));
    previous.reset();

    CreateViewContainer();
    // Runs after CreateViewContainer, so the new view receives every parameter's current state at
    // once.
    UpdateAllParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize (AAX_Point*) const        { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::HostNoOp1 (void*)                      { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::HostNoOp2()                            { return AAX_SUCCESS; }
AAX_Result AAX_CEffectGUI::ParameterUpdated (AAX_CParamID)        { return AAX_SUCCESS; }
// With no custom label, this default answers with an error rather than an empty string.
AAX_Result AAX_CEffectGUI::GetCustomLabel (int32_t, AAX_IString*) const   { return AAX_ERROR_NULL_OBJECT; }

AAX_Result AAX_CEffectGUI::SetControlHighlightInfo (AAX_CParamID, AAX_CBoolean, AAX_EHighlightColor)
{
    return AAX_SUCCESS;
}

void AAX_CEffectGUI::UpdateAllParameters()
{
    // Without the effect's parameters interface (null controller or a failed query) there is
    // nothing to push.
    if (! mEffectParameters)
        return;

    int32_t count = 0;

    if (mEffectParameters->GetNumberOfParameters (&count) != AAX_SUCCESS)
    {
        AAX::trace::TraceToHost (AAX::trace::kPriorityCountMissing,
                                 "AAX_CEffectGUI::UpdateAllParameters - error getting the number of parameters");
        return;
    }

    for (int32_t index = 0; index < count; ++index)
    {
        AAX_CString parameterID;

        // An index whose ID cannot be read is skipped, and the remaining parameters are still
        // sent.
        if (mEffectParameters->GetParameterIDFromIndex (index, &parameterID) == AAX_SUCCESS)
            ParameterUpdated (parameterID.Get());
    }
}

ACFRESULT AAX_CEffectGUI::InternalQueryInterface (const acfIID& iid, void** ppOut)
{
    if (ppOut != nullptr && ACF::IsEqualUID (iid, IID_IAAXEffectGUIV1))
    {
        auto* gui = static_cast<AAX_IACFEffectGUI*> (this);
        *ppOut = gui;
        gui->AddRef();
        return ACF_OK;
    }

    return CACFUnknown::InternalQueryInterface (iid, ppOut);
}

AAX_IViewContainer* AAX_CEffectGUI::GetViewContainer()                  { return mViewContainer.get(); }
const AAX_IViewContainer* AAX_CEffectGUI::GetViewContainer() const      { return mViewContainer.get(); }

// The host answers the query with the effect's primary interface, an AAX_IEffectParameters.
AAX_IEffectParameters* AAX_CEffectGUI::GetEffectParameters()              { return static_cast<AAX_IEffectParameters*> (mEffectParameters.get()); }
const AAX_IEffectParameters* AAX_CEffectGUI::GetEffectParameters() const  { return static_cast<const AAX_IEffectParameters*> (mEffectParameters.get()); }

int32_t AAX_CEffectGUI::GetViewContainerType()
{
    // Answers zero when no view is attached.
    return mViewContainer != nullptr ? mViewContainer->ContainerType() : 0;
}

void* AAX_CEffectGUI::GetViewContainerPtr()
{
    return mViewContainer != nullptr ? mViewContainer->ContainerPointer() : nullptr;
}
