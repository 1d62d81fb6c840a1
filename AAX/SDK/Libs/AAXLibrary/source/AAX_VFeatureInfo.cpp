/*
 * Wraps the host's feature-info interface for one feature ID, answering the support level and
 * handing out the feature's property map as a new wrapper.
 */
#include "AAX_VFeatureInfo.h"

#include "AAX_Errors.h"
#include "AAX_VPropertyMap.h"

AAX_VFeatureInfo::AAX_VFeatureInfo (IACFUnknown* hostFeatureInfo, const AAX_Feature_UID& featureID)
    : mFeatureID (featureID)
{
    // A null host object or a refused query leaves the interface empty, so both queries return
    // their failure values.
    if (hostFeatureInfo != nullptr)
        hostFeatureInfo->QueryInterface (IID_IAAXFeatureInfoV1, mIACFFeatureInfo.receive());
}

AAX_VFeatureInfo::~AAX_VFeatureInfo()
{
    mIACFFeatureInfo.reset();
}

AAX_Result AAX_VFeatureInfo::SupportLevel (AAX_ESupportLevel& outSupportLevel) const
{
    if (! mIACFFeatureInfo)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFFeatureInfo->SupportLevel (&outSupportLevel);
}

const AAX_IPropertyMap* AAX_VFeatureInfo::AcquireProperties() const
{
    if (! mIACFFeatureInfo)
        return nullptr;

    ACFPtr<IACFUnknown> hostMap;

    if (mIACFFeatureInfo->AcquireProperties (reinterpret_cast<IACFUnknown**> (hostMap.receive())) != AAX_SUCCESS || ! hostMap)
        return nullptr;

    // The wrapper takes references of its own; the one handed out with the object is released here.
    return AAX_VPropertyMap::Acquire (hostMap.get());
}

const AAX_Feature_UID& AAX_VFeatureInfo::FeatureID() const
{
    // The ID was copied at construction, so it stays valid after the caller's ID is gone.
    return mFeatureID;
}
