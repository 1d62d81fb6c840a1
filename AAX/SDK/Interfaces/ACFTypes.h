#pragma once

#include <cstdint>

// Basic types of the component model through which the host and the module talk.

typedef int32_t  ACFRESULT;
typedef uint32_t acfUInt32;
typedef int32_t  acfSInt32;
typedef uint64_t acfUInt64;

// A 128-bit identifier: a 32-bit field, two 16-bit fields and eight bytes.
struct acfUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t  Data4[8];
};

typedef acfUID acfIID;
typedef acfUID acfCLSID;

#define ACF_OK                          ((ACFRESULT) 0)
#define ACF_RESULT_INVALID_ARGUMENT     ((ACFRESULT) 0x80000003)
#define ACF_RESULT_NO_INTERFACE         ((ACFRESULT) 0x80000004)
#define ACF_RESULT_NULL_POINTER         ((ACFRESULT) 0x80000005)

#ifndef E_UNEXPECTED
 #define E_UNEXPECTED                   ((ACFRESULT) 0x8000FFFF)
#endif

#ifndef CLASS_E_NOAGGREGATION
 #define CLASS_E_NOAGGREGATION          ((ACFRESULT) 0x80040110)
#endif
