#pragma once

#include "ACFTypes.h"

// {00000000-0000-0000-C000-000000000046}
inline constexpr acfIID IID_IACFUnknown { 0x00000000, 0x0000, 0x0000, { 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };

/*  The root interface of every object that crosses the host boundary. Its slot
    layout is fixed: QueryInterface, AddRef, Release, and no virtual destructor,
    so that host and module agree on it whatever their compilers do with destructors.
*/
class IACFUnknown
{
public:
    virtual ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) = 0;
    virtual acfUInt32 AddRef() = 0;
    virtual acfUInt32 Release() = 0;

protected:
    ~IACFUnknown() = default;
};
