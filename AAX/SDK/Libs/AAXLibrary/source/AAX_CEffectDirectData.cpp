/*
 * Base for an effect's direct-data object. Initialize wraps the host controller, asks it for the
 * effect's parameters interface and then runs the overridable InitializeDirectData. TimerWakeup
 * wraps the host's data-access object and passes it to TimerWakeupTyped. Uninitialize, which the
 * destructor also runs, drops both wrappers. The default hooks do nothing and succeed.
 */
#include "AAX_CEffectDirectData.h"

#include "AAX_Errors.h"
#include "AAX_VController.h"
#include "AAX_VPrivateDataAccess.h"
#include "ACFUtils.h"

AAX_CEffectDirectData::AAX_CEffectDirectData() = default;

AAX_CEffectDirectData::~AAX_CEffectDirectData()
{
    Uninitialize();
}

AAX_Result AAX_CEffectDirectData::Initialize (IACFUnknown* iController)
{
    // A second Initialize replaces what the first made instead of leaking it.
    mController = std::make_unique<AAX_VController> (iController);

    // A null controller still gets its wrapper, but nothing is queried and InitializeDirectData is
    // not run.
    if (iController == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    iController->QueryInterface (IID_IAAXEffectParametersV1, mEffectParameters.receive());
    return InitializeDirectData();
}

AAX_Result AAX_CEffectDirectData::Uninitialize()
{
    mEffectParameters.reset();
    mController.reset();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectDirectData::TimerWakeup (IACFUnknown* iDataAccessInterface)
{
    AAX_VPrivateDataAccess dataAccess (iDataAccessInterface);
    return TimerWakeupTyped (&dataAccess);
}

AAX_Result AAX_CEffectDirectData::NotificationReceived (AAX_CTypeID, const void*, uint32_t)   { return AAX_SUCCESS; }
AAX_Result AAX_CEffectDirectData::InitializeDirectData()                                      { return AAX_SUCCESS; }
AAX_Result AAX_CEffectDirectData::TimerWakeupTyped (AAX_IPrivateDataAccess*)                  { return AAX_SUCCESS; }

ACFRESULT AAX_CEffectDirectData::InternalQueryInterface (const acfIID& iid, void** ppOut)
{
    // Both interface versions answer with the same primary pointer. AddRef accounts for the
    // reference the caller now holds.
    if (ppOut != nullptr && (ACF::IsEqualUID (iid, IID_IAAXEffectDirectDataV1) || ACF::IsEqualUID (iid, IID_IAAXEffectDirectDataV2)))
    {
        auto* primary = static_cast<AAX_IEffectDirectData*> (this);
        *ppOut = primary;
        primary->AddRef();
        return ACF_OK;
    }

    return CACFUnknown::InternalQueryInterface (iid, ppOut);
}
