/*
 * Declares the host interface, identified by IID_IAAXPrivateDataAccessV1, for reaching an effect's
 * private data. Its two operations each take an untyped void* argument.
 */
#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

// {9D5E6E3F-52DE-5EFD-2218-DF1FE3E83F4C}
inline constexpr acfUID IID_IAAXPrivateDataAccessV1 { 0x9D5E6E3F, 0x52DE, 0x5EFD, { 0x22, 0x18, 0xDF, 0x1F, 0xE3, 0xE8, 0x3F, 0x4C } };

// The host's access to an effect's private data.
class AAX_IACFPrivateDataAccess : public IACFUnknown
{
public:
    virtual AAX_Result HostOpV1First (void* argument) = 0;
    virtual AAX_Result HostOpV1Second (void* argument) = 0;

protected:
    ~AAX_IACFPrivateDataAccess() = default;
};
