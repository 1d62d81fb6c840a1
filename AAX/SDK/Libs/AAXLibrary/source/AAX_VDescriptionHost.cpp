/*
 * Wraps the host's description-host and definition interfaces, both queried from one host object,
 * and turns feature-property lookups into newly allocated AAX_VFeatureInfo wrappers.
 */
#include "AAX_VDescriptionHost.h"

#include "AAX_Errors.h"
#include "AAX_VFeatureInfo.h"

AAX_VDescriptionHost::AAX_VDescriptionHost (IACFUnknown* hostUnknown)
{
    if (hostUnknown != nullptr)
    {
        hostUnknown->QueryInterface (IID_IAAXDescriptionHostV1, mIACFDescriptionHost.receive());
        hostUnknown->QueryInterface (IID_IACFDefinition, mIACFHostDefinition.receive());
    }
}

AAX_VDescriptionHost::~AAX_VDescriptionHost()
{
    ReleaseInterfaces();
}

// The owning collection calls this during its own teardown, and the destructor calls it again.
void AAX_VDescriptionHost::ReleaseInterfaces() noexcept
{
    mIACFHostDefinition.reset();
    mIACFDescriptionHost.reset();
}

const AAX_IFeatureInfo* AAX_VDescriptionHost::AcquireFeatureProperties (const AAX_Feature_UID& featureID) const
{
    if (! mIACFDescriptionHost)
        return nullptr;

    ACFPtr<IACFUnknown> hostFeatureInfo;

    // A failing result or an empty object both give null, so a caller gets a wrapper only for a
    // feature the host described.
    if (mIACFDescriptionHost->AcquireFeatureProperties (featureID, reinterpret_cast<IACFUnknown**> (hostFeatureInfo.receive())) != AAX_SUCCESS
         || ! hostFeatureInfo)
        return nullptr;

    // The wrapper takes a reference of its own; the one handed out with the object is released here.
    return new AAX_VFeatureInfo (hostFeatureInfo.get(), featureID);
}
