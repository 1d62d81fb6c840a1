/*
 * Declares a reference-counted component that is handed a controller through Initialize and
 * answers the host's timer and notification calls with defaults that a derived class can override.
 * It owns its controller alone and holds the effect's parameter object through a
 * reference-counting pointer, and derived classes reach both through the protected accessors.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFEffectParameters.h"
#include "AAX_IEffectDirectData.h"
#include "CACFUnknown.h"

#include <memory>


class AAX_VController;

// Base of a component that reaches an effect's private data: defaults for a derived class to extend.
class AAX_CEffectDirectData : public AAX_IEffectDirectData, public CACFUnknown
{
public:
    AAX_CEffectDirectData();
    ~AAX_CEffectDirectData() override;

    AAX_CEffectDirectData (const AAX_CEffectDirectData&) = delete;
    AAX_CEffectDirectData& operator= (const AAX_CEffectDirectData&) = delete;

    ACF_DECLARE_STANDARD_UNKNOWN()

    AAX_Result Initialize (IACFUnknown* iController) override;
    AAX_Result Uninitialize() override;
    AAX_Result TimerWakeup (IACFUnknown* iDataAccessInterface) override;
    AAX_Result NotificationReceived (AAX_CTypeID inNotificationType, const void* inNotificationData, uint32_t inNotificationDataSize) override;
    AAX_Result InitializeDirectData() override;
    AAX_Result TimerWakeupTyped (AAX_IPrivateDataAccess* iPrivateDataAccess) override;

protected:
    ACFRESULT InternalQueryInterface (const acfIID& iid, void** ppOut) override;

    // Both accessors return raw pointers that this object keeps owning or holding, so a caller
    // must not delete them or keep them past this object's life.
    AAX_VController* Controller() const noexcept                   { return mController.get(); }
    AAX_IACFEffectParameters* EffectParameters() const noexcept    { return mEffectParameters.get(); }

private:
    std::unique_ptr<AAX_VController> mController;
    ACFPtr<AAX_IACFEffectParameters> mEffectParameters;
};
