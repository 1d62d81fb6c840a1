/*
 * Declares the module-side wrapper for the host's description services: feature lookups and the
 * host definition. Supported reports whether the description-host interface was obtained, and
 * ReleaseInterfaces drops both host pointers on request.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFDescriptionHost.h"
#include "AAX_IDescriptionHost.h"
#include "IACFDefinition.h"

class AAX_VDescriptionHost : public AAX_IDescriptionHost
{
public:
    explicit AAX_VDescriptionHost (IACFUnknown* hostUnknown);
    ~AAX_VDescriptionHost() override;

    AAX_VDescriptionHost (const AAX_VDescriptionHost&) = delete;
    AAX_VDescriptionHost& operator= (const AAX_VDescriptionHost&) = delete;

    // Returns a const AAX_IFeatureInfo pointer whose public virtual destructor lets it be deleted
    // through that type.
    const AAX_IFeatureInfo* AcquireFeatureProperties (const AAX_Feature_UID& featureID) const override;

    bool Supported() const noexcept                       { return mIACFDescriptionHost.get() != nullptr; }
    // Non-owning pointer, null when no host definition is held.
    IACFDefinition* HostDefinition() const noexcept       { return mIACFHostDefinition.get(); }

    // Releases both host interfaces, the host definition first.
    void ReleaseInterfaces() noexcept;

private:
    ACFPtr<AAX_IACFDescriptionHost> mIACFDescriptionHost;
    ACFPtr<IACFDefinition> mIACFHostDefinition;
};
