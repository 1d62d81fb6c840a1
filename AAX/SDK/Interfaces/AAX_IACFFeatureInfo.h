/*
 * Declares the host interface, identified by IID_IAAXFeatureInfoV1, that reports one feature's
 * support level and returns its property set.
 */
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "IACFUnknown.h"

// {24545609-A7C4-44D4-ABB8-CF13EA9D0BDF}
inline constexpr acfUID IID_IAAXFeatureInfoV1 { 0x24545609, 0xA7C4, 0x44D4, { 0xAB, 0xB8, 0xCF, 0x13, 0xEA, 0x9D, 0x0B, 0xDF } };

class AAX_IACFFeatureInfo : public IACFUnknown
{
public:
    virtual AAX_Result SupportLevel (AAX_ESupportLevel* outSupportLevel) = 0;
    // The property object is written through outProperties as an IACFUnknown.
    virtual AAX_Result AcquireProperties (IACFUnknown** outProperties) = 0;

protected:
    ~AAX_IACFFeatureInfo() = default;
};
