/*
 * Declares how an effect is described to the host. Component descriptors made with
 * NewComponentDescriptor are filled in and then attached with AddComponent. Names, categories,
 * procedure pointers, properties, resource info and meter descriptions are added directly to the
 * effect.
 */
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

class AAX_IComponentDescriptor;
class AAX_IPropertyMap;

class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;

    // Component descriptors made here belong to this descriptor.
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    // Takes a descriptor made by NewComponentDescriptor.
    virtual AAX_Result AddComponent (AAX_IComponentDescriptor* componentDescriptor) = 0;
    virtual AAX_Result AddName (const char* name) = 0;
    virtual AAX_Result AddCategory (uint32_t category) = 0;
    virtual AAX_Result HostOp6 (uint32_t category, AAX_CParamID paramID) = 0;
    // The procedure is passed untyped, together with an ID that tells which procedure it is.
    virtual AAX_Result AddProcPtr (void* procPtr, AAX_CProcPtrID procID) = 0;
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result SetProperties (AAX_IPropertyMap* properties) = 0;
    virtual AAX_Result AddResourceInfo (AAX_EResourceType type, const char* info) = 0;
    // Pairs a meter ID, the same kind of ID passed to AddMeters on a component, with a display
    // name and a property map.
    virtual AAX_Result AddMeterDescription (AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties) = 0;
    virtual AAX_Result HostV2Op11 (AAX_CTypeID nodeID, AAX_EMIDINodeType nodeType, const char* name, uint32_t channelMask) = 0;
};
