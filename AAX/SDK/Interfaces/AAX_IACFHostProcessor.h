/*
 * Declares two versions of the interface the host uses to drive a host-processor component. V2 has
 * its own interface ID and appends one entry after all ten of V1's, so V1's slots keep their
 * positions.
 */
#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

// {457546C0-F6BC-4AF9-BFF7-EBDDC05E56DE}
inline constexpr acfUID IID_IAAXHostProcessorV1 { 0x457546C0, 0xF6BC, 0x4AF9, { 0xBF, 0xF7, 0xEB, 0xDD, 0xC0, 0x5E, 0x56, 0xDE } };
// {964E3F3D-434C-5E3A-A2E7-E8F4F3D22E2E}
inline constexpr acfUID IID_IAAXHostProcessorV2 { 0x964E3F3D, 0x434C, 0x5E3A, { 0xA2, 0xE7, 0xE8, 0xF4, 0xF3, 0xD2, 0x2E, 0x2E } };

// A component that processes audio on the host's behalf, as the host calls it.
class AAX_IACFHostProcessor : public IACFUnknown
{
public:
    virtual AAX_Result Initialize (IACFUnknown* iController) = 0;
    virtual AAX_Result Uninitialize() = 0;
    // Maps the source sample range given by iSrcStart and iSrcEnd to an output range, which is
    // written through oDstStart and oDstEnd. All positions are 64-bit sample positions.
    virtual AAX_Result InitOutputBounds (int64_t iSrcStart, int64_t iSrcEnd, int64_t* oDstStart, int64_t* oDstEnd) = 0;
    // Takes a 64-bit sample position.
    virtual AAX_Result SetLocation (int64_t iSample) = 0;
    virtual AAX_Result UnimplementedHookA() = 0;
    virtual AAX_Result EmptyHookA() = 0;
    virtual AAX_Result EmptyHookB() = 0;
    virtual AAX_Result UnimplementedHookB() = 0;
    virtual AAX_Result EmptyHookC() = 0;
    virtual AAX_Result EmptyHookD() = 0;

protected:
    ~AAX_IACFHostProcessor() = default;
};

class AAX_IACFHostProcessor_V2 : public AAX_IACFHostProcessor
{
public:
    virtual AAX_Result UnimplementedHookC() = 0;

protected:
    ~AAX_IACFHostProcessor_V2() = default;
};
