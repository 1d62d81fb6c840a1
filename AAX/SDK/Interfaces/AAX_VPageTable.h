/*
 * Declares the module-side wrapper for one host page-table object. It holds the page table's V1
 * and V2 interfaces in separate pointers and implements the nine V1 and eight V2 forwarding calls
 * of AAX_IPageTable; HasFirstVersion lets a caller check that the V1 interface is present before
 * relying on the wrapper.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFPageTable.h"
#include "AAX_IPageTable.h"

// A host page-table object.
class AAX_VPageTable : public AAX_IPageTable
{
public:
    // Explicit, so a raw IACFUnknown pointer never converts to a page table implicitly.
    explicit AAX_VPageTable (IACFUnknown* hostUnknown);
    ~AAX_VPageTable() override;

    // Copying is disallowed, so only one wrapper holds these host pointers.
    AAX_VPageTable (const AAX_VPageTable&) = delete;
    AAX_VPageTable& operator= (const AAX_VPageTable&) = delete;

    // Whether the host object offers the first page-table interface version.
    bool HasFirstVersion() const noexcept   { return static_cast<bool> (mIPageTable); }

    AAX_Result ForwardV1First (int32_t a) override;
    AAX_Result ForwardV1Second (int32_t a) override;
    AAX_Result ForwardV1Third (int32_t a) override;
    AAX_Result ForwardV1Fourth (int32_t a) override;
    AAX_Result ForwardV1Fifth (int32_t a) override;
    AAX_Result ForwardV1Sixth (int32_t a) override;
    AAX_Result ForwardV1Seventh (int32_t a) override;
    AAX_Result ForwardV1Eighth (int32_t a) override;
    AAX_Result ForwardV1Ninth (int32_t a) override;
    AAX_Result ForwardV2First (int32_t a) override;
    AAX_Result ForwardV2Second (int32_t a) override;
    AAX_Result ForwardV2Third (int32_t a) override;
    AAX_Result ForwardV2Fourth (int32_t a) override;
    AAX_Result ForwardV2Fifth (int32_t a) override;
    AAX_Result ForwardV2Sixth (int32_t a) override;
    AAX_Result ForwardV2Seventh (int32_t a) override;
    AAX_Result ForwardV2Eighth (int32_t a) override;

private:
    // HasFirstVersion tests only this pointer, through ACFPtr's conversion to bool.
    ACFPtr<AAX_IACFPageTable> mIPageTable;
    ACFPtr<AAX_IACFPageTable_V2> mIPageTableV2;
};
