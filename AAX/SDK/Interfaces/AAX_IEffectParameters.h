/*
 * Adds a typed page-table update to the V4 parameters interface, and the using declaration keeps
 * the base's own UpdatePageTable overloads visible beside it.
 */
#pragma once

#include "AAX_IACFEffectParameters.h"

class AAX_IPageTable;

class AAX_IEffectParameters : public AAX_IACFEffectParameters_V4
{
public:
    using AAX_IACFEffectParameters_V4::UpdatePageTable;

    // The typed form, for derived classes.
    virtual AAX_Result UpdatePageTable (uint32_t inTableType, int32_t inTablePageSize, AAX_IPageTable& ioPageTable) const = 0;

protected:
    ~AAX_IEffectParameters() = default;
};
