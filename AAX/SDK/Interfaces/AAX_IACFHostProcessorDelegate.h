/*
 * Declares three versions of the host's side of a host-processor component, each with its own
 * interface ID. Each version derives from the previous one and adds a single operation. Every
 * operation takes an untyped void* argument, so the caller and the host must agree on the
 * pointed-to type outside this declaration.
 */
#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

// {9D4E3D3D-43DC-5EDA-8227-E2F2F8D56E8E}
inline constexpr acfUID IID_IAAXHostProcessorDelegateV1 { 0x9D4E3D3D, 0x43DC, 0x5EDA, { 0x82, 0x27, 0xE2, 0xF2, 0xF8, 0xD5, 0x6E, 0x8E } };
// {FB6DE2C9-29D0-4683-B348-C778F4CD625B}
inline constexpr acfUID IID_IAAXHostProcessorDelegateV2 { 0xFB6DE2C9, 0x29D0, 0x4683, { 0xB3, 0x48, 0xC7, 0x78, 0xF4, 0xCD, 0x62, 0x5B } };
// {5DFEF2B3-7027-46B5-AE3A-2794C6E0A8A0}
inline constexpr acfUID IID_IAAXHostProcessorDelegateV3 { 0x5DFEF2B3, 0x7027, 0x46B5, { 0xAE, 0x3A, 0x27, 0x94, 0xC6, 0xE0, 0xA8, 0xA0 } };

// The host's side of a host-processor component.
class AAX_IACFHostProcessorDelegate : public IACFUnknown
{
public:
    virtual AAX_Result HostOpV1First (void* argument) = 0;
    virtual AAX_Result HostOpV1Second (void* argument) = 0;

protected:
    // Protected and non-virtual, so the object cannot be deleted through this pointer; the same
    // holds for the V2 and V3 destructors.
    ~AAX_IACFHostProcessorDelegate() = default;
};

class AAX_IACFHostProcessorDelegate_V2 : public AAX_IACFHostProcessorDelegate
{
public:
    virtual AAX_Result HostOpV2First (void* argument) = 0;

protected:
    ~AAX_IACFHostProcessorDelegate_V2() = default;
};

class AAX_IACFHostProcessorDelegate_V3 : public AAX_IACFHostProcessorDelegate_V2
{
public:
    virtual AAX_Result HostOpV3First (void* argument) = 0;

protected:
    ~AAX_IACFHostProcessorDelegate_V3() = default;
};
