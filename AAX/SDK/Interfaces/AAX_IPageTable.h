#pragma once

#include "AAX.h"

// A host page table (control-surface layout). The effect offers no page tables, so nothing
// in the module calls these; they pass their arguments to the host unchanged.
class AAX_IPageTable
{
public:
    virtual ~AAX_IPageTable() = default;

    virtual AAX_Result ForwardV1First (int32_t a) = 0;
    virtual AAX_Result ForwardV1Second (int32_t a) = 0;
    virtual AAX_Result ForwardV1Third (int32_t a) = 0;
    virtual AAX_Result ForwardV1Fourth (int32_t a) = 0;
    virtual AAX_Result ForwardV1Fifth (int32_t a) = 0;
    virtual AAX_Result ForwardV1Sixth (int32_t a) = 0;
    virtual AAX_Result ForwardV1Seventh (int32_t a) = 0;
    virtual AAX_Result ForwardV1Eighth (int32_t a) = 0;
    virtual AAX_Result ForwardV1Ninth (int32_t a) = 0;
    virtual AAX_Result ForwardV2First (int32_t a) = 0;
    virtual AAX_Result ForwardV2Second (int32_t a) = 0;
    virtual AAX_Result ForwardV2Third (int32_t a) = 0;
    virtual AAX_Result ForwardV2Fourth (int32_t a) = 0;
    virtual AAX_Result ForwardV2Fifth (int32_t a) = 0;
    virtual AAX_Result ForwardV2Sixth (int32_t a) = 0;
    virtual AAX_Result ForwardV2Seventh (int32_t a) = 0;
    virtual AAX_Result ForwardV2Eighth (int32_t a) = 0;
};
