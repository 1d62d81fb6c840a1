/*
 * Declares the host view that holds the effect's GUI: its type and native handle, modifier keys,
 * resizing, and parameter mouse-down, drag and up events identified by parameter ID.
 */
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

// The host's native view that holds the effect's GUI.
class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;

    virtual int32_t ContainerType() = 0;
    // Untyped native pointer, to be read together with ContainerType.
    virtual void* ContainerPointer() = 0;
    virtual AAX_Result GetModifiers (uint32_t* outModifiers) = 0;
    // Takes a non-const reference, so the host may write back into inSize.
    virtual AAX_Result SetViewSize (AAX_Point& inSize) = 0;
    virtual AAX_Result HandleParameterMouseDown (AAX_CParamID inParamID, uint32_t inModifiers) = 0;
    virtual AAX_Result HandleParameterMouseDrag (AAX_CParamID inParamID, uint32_t inModifiers) = 0;
    virtual AAX_Result HandleParameterMouseUp (AAX_CParamID inParamID, uint32_t inModifiers) = 0;
    virtual AAX_Result ForwardV3First (void* argument) = 0;
    virtual AAX_Result ForwardV3Second (void* argument) = 0;
    virtual AAX_Result ForwardV2First (void* argument) = 0;
    virtual AAX_Result ForwardV2Second (void* argument) = 0;
    virtual AAX_Result ForwardV2Third (void* argument) = 0;
};
