/*
 * Declares the module-side wrapper for one host feature: it stores its own copy of the feature's
 * ID and the host's feature-info interface, and answers support level and properties through that
 * interface.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFFeatureInfo.h"
#include "AAX_IFeatureInfo.h"

class AAX_VFeatureInfo : public AAX_IFeatureInfo
{
public:
    AAX_VFeatureInfo (IACFUnknown* hostFeatureInfo, const AAX_Feature_UID& featureID);
    ~AAX_VFeatureInfo() override;

    AAX_VFeatureInfo (const AAX_VFeatureInfo&) = delete;
    AAX_VFeatureInfo& operator= (const AAX_VFeatureInfo&) = delete;

    AAX_Result SupportLevel (AAX_ESupportLevel& outSupportLevel) const override;
    const AAX_IPropertyMap* AcquireProperties() const override;
    /* Returns a reference to the stored ID, valid as long as this object lives. */
    const AAX_Feature_UID& FeatureID() const override;

private:
    AAX_Feature_UID mFeatureID;
    ACFPtr<AAX_IACFFeatureInfo> mIACFFeatureInfo;
};
