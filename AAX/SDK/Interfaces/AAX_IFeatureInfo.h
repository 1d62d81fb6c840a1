/*
 * Declares the abstract view of one host feature: its support level, its properties and its
 * identifier.
 */
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

class AAX_IPropertyMap;

class AAX_IFeatureInfo
{
public:
    virtual ~AAX_IFeatureInfo() = default;

    virtual AAX_Result SupportLevel (AAX_ESupportLevel& outSupportLevel) const = 0;

    // The returned map belongs to the caller.
    virtual const AAX_IPropertyMap* AcquireProperties() const = 0;

    virtual const AAX_Feature_UID& FeatureID() const = 0;
};
