/*
 * Declares two versions of the host's page-table service, each with its own interface ID. All four
 * copy operations end with an IACFUnknown* that receives the copied table. V2 derives from V1 and
 * adds CopyTable3 and CopyTable4 after V1's two.
 */
#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

// {2E9D35FB-BACC-4B2C-B5D7-C6E851F569BD}
inline constexpr acfUID IID_IAAXPageTableControllerV1 { 0x2E9D35FB, 0xBACC, 0x4B2C, { 0xB5, 0xD7, 0xC6, 0xE8, 0x51, 0xF5, 0x69, 0xBD } };
// {06C6B83E-9D87-4938-8A38-F8E45B10A24A}
inline constexpr acfUID IID_IAAXPageTableControllerV2 { 0x06C6B83E, 0x9D87, 0x4938, { 0x8A, 0x38, 0xF8, 0xE4, 0x5B, 0x10, 0xA2, 0x4A } };

// The host's page-table service: fills page-table objects that the module creates.
class AAX_IACFPageTableController : public IACFUnknown
{
public:
    // Takes five integer arguments and fills oPageTable.
    virtual AAX_Result CopyTable1 (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, IACFUnknown* oPageTable) = 0;
    // Takes two untyped pointers and two integers, and fills oPageTable.
    virtual AAX_Result CopyTable2 (const void* a, const void* b, int32_t c, int32_t d, IACFUnknown* oPageTable) = 0;

protected:
    ~AAX_IACFPageTableController() = default;
};

class AAX_IACFPageTableController_V2 : public AAX_IACFPageTableController
{
public:
    virtual AAX_Result CopyTable3 (const void* a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, IACFUnknown* oPageTable) = 0;
    virtual AAX_Result CopyTable4 (const void* a, int32_t b, const void* c, int32_t d, int32_t e, IACFUnknown* oPageTable) = 0;

protected:
    ~AAX_IACFPageTableController_V2() = default;
};
