#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

// {89882C2D-77BC-42EF-707B-7981B7BD0CCA}
inline constexpr acfUID AAXCompID_AAXCollection { 0x89882C2D, 0x77BC, 0x42EF, { 0x70, 0x7B, 0x79, 0x81, 0xB7, 0xBD, 0x0C, 0xCA } };
// {96D42C2D-EBBC-41DF-B1AB-9991A2EE0CCA}
inline constexpr acfUID IID_IAAXCollectionV1 { 0x96D42C2D, 0xEBBC, 0x41DF, { 0xB1, 0xAB, 0x99, 0x91, 0xA2, 0xEE, 0x0C, 0xCA } };

// The host's description collection. The first four own operations are the host's
// and are not used by the module.
class AAX_IACFCollection : public IACFUnknown
{
public:
    virtual AAX_Result HostOp3() = 0;
    virtual AAX_Result HostOp4() = 0;
    virtual AAX_Result HostOp5() = 0;
    virtual AAX_Result HostOp6() = 0;
    virtual AAX_Result AddEffect (const char* effectID, IACFUnknown* effectDescriptor) = 0;
    virtual AAX_Result SetManufacturerName (const char* name) = 0;
    virtual AAX_Result AddPackageName (const char* name) = 0;
    virtual AAX_Result SetPackageVersion (uint32_t version) = 0;
    virtual AAX_Result SetProperties (IACFUnknown* properties) = 0;

protected:
    ~AAX_IACFCollection() = default;
};
