#pragma once

#include "ACFTypes.h"

#include <cstdint>

typedef int32_t     AAX_Result;
typedef const char* AAX_CParamID;
typedef uint32_t    AAX_CTypeID;
typedef uint8_t     AAX_CBoolean;
typedef int32_t     AAX_CFieldIndex;
typedef int32_t     AAX_CPropertyValue;
typedef float       AAX_CSampleRate;
typedef uint32_t    AAX_CProcPtrID;
typedef uint32_t    AAX_CSelector;
typedef acfUID      AAX_Feature_UID;

#if defined (_WIN32)
 #define AAX_CALLBACK __cdecl
#else
 #define AAX_CALLBACK
#endif

// Index of a field of a processing context structure, counted in pointer-sized slots.
#define AAX_FIELD_INDEX(contextType, field) \
    ((AAX_CFieldIndex) (offsetof (contextType, field) / sizeof (void*)))

// A stem format holds its index in the upper 16 bits and its channel count in the lower 16.
#define AAX_STEM_FORMAT(index, channels)        ((int32_t) ((((uint32_t) (index)) << 16) | ((uint32_t) (channels) & 0xFFFFu)))
#define AAX_STEM_FORMAT_INDEX(format)           ((int16_t) ((((uint32_t) (format)) >> 16) & 0xFFFFu))
#define AAX_STEM_FORMAT_CHANNEL_COUNT(format)   ((uint16_t) (((uint32_t) (format)) & 0xFFFFu))

// A view size or position: vertical first.
struct AAX_Point
{
    float vert = 0.0f;
    float horz = 0.0f;
};

// A state chunk as the host passes it: header fields, a 32-byte name, then the data.
struct AAX_SPlugInChunkHeader
{
    int32_t     fSize;
    int32_t     fVersion;
    AAX_CTypeID fManID;
    AAX_CTypeID fProdID;
    AAX_CTypeID fPlugID;
    AAX_CTypeID fChunkID;
    uint8_t     fName[32];
};

struct AAX_SPlugInChunk : AAX_SPlugInChunkHeader
{
    char fData[1];
};

// The module's processing and creation procedures, as the descriptors register them.
enum AAX_EComponentInstanceInitAction : int32_t
{
    AAX_eComponentInstanceInitAction_AddingNewInstance = 0,
    AAX_eComponentInstanceInitAction_RemovingInstance  = 1,
    AAX_eComponentInstanceInitAction_ResetInstance     = 2
};

typedef void    (AAX_CALLBACK *AAX_CProcessProc)      (void* const inInstancesBegin[], const void* const inInstancesEnd);
typedef int32_t (AAX_CALLBACK *AAX_CInstanceInitProc) (const void* inInstanceContext, AAX_EComponentInstanceInitAction inAction);
typedef int32_t (AAX_CALLBACK *AAX_CBackgroundProc)   ();
