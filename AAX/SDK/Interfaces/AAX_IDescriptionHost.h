#pragma once

#include "AAX.h"

class AAX_IFeatureInfo;

class AAX_IDescriptionHost
{
public:
    virtual ~AAX_IDescriptionHost() = default;

    // The returned feature info belongs to the caller.
    virtual const AAX_IFeatureInfo* AcquireFeatureProperties (const AAX_Feature_UID& featureID) const = 0;
};
