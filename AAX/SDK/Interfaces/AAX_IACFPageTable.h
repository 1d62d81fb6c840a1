/*
 * Declares the class ID and two interface versions of a host page-table object. Every operation
 * takes a single int32_t and returns AAX_Result. V2 appends eight operations after V1's nine, so
 * each V1 operation keeps its place and a V2 pointer can stand in for a V1 pointer. The class ID
 * AAXCompID_PageTable identifies the object type itself, while the two interface IDs select which
 * set of operations the caller receives.
 */
#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

// Class of the page-table objects the host creates for the module's copy requests.
// {DBC22879-A24E-4AC6-9721-938B72D8E81B}
inline constexpr acfUID AAXCompID_PageTable { 0xDBC22879, 0xA24E, 0x4AC6, { 0x97, 0x21, 0x93, 0x8B, 0x72, 0xD8, 0xE8, 0x1B } };
// {33C9E5BE-1CE3-4085-91A7-09D6F8EE4B64}
inline constexpr acfUID IID_IAAXPageTableV1 { 0x33C9E5BE, 0x1CE3, 0x4085, { 0x91, 0xA7, 0x09, 0xD6, 0xF8, 0xEE, 0x4B, 0x64 } };
// {D0F25D1B-9C5B-4D2E-8F1F-45BC934732F7}
inline constexpr acfUID IID_IAAXPageTableV2 { 0xD0F25D1B, 0x9C5B, 0x4D2E, { 0x8F, 0x1F, 0x45, 0xBC, 0x93, 0x47, 0x32, 0xF7 } };

// A host page table (control-surface layout). The module passes its operations through unread.
class AAX_IACFPageTable : public IACFUnknown
{
public:
    virtual AAX_Result HostOp1 (int32_t a) = 0;
    virtual AAX_Result HostOp2 (int32_t a) = 0;
    virtual AAX_Result HostOp3 (int32_t a) = 0;
    virtual AAX_Result HostOp4 (int32_t a) = 0;
    virtual AAX_Result HostOp5 (int32_t a) = 0;
    virtual AAX_Result HostOp6 (int32_t a) = 0;
    virtual AAX_Result HostOp7 (int32_t a) = 0;
    virtual AAX_Result HostOp8 (int32_t a) = 0;
    virtual AAX_Result HostOp9 (int32_t a) = 0;

protected:
    // Protected and non-virtual, so holders of this interface pointer cannot delete the object
    // through it.
    ~AAX_IACFPageTable() = default;
};

// Derives from V1 rather than repeating it, which keeps V1's operations at the front.
class AAX_IACFPageTable_V2 : public AAX_IACFPageTable
{
public:
    virtual AAX_Result HostV2Op1 (int32_t a) = 0;
    virtual AAX_Result HostV2Op2 (int32_t a) = 0;
    virtual AAX_Result HostV2Op3 (int32_t a) = 0;
    virtual AAX_Result HostV2Op4 (int32_t a) = 0;
    virtual AAX_Result HostV2Op5 (int32_t a) = 0;
    virtual AAX_Result HostV2Op6 (int32_t a) = 0;
    virtual AAX_Result HostV2Op7 (int32_t a) = 0;
    virtual AAX_Result HostV2Op8 (int32_t a) = 0;

protected:
    ~AAX_IACFPageTable_V2() = default;
};
