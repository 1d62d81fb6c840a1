/*
 * Declares the module-side effect descriptor. It wraps the host's effect-descriptor interface in
 * two versions and implements AAX_IEffectDescriptor on them, covering names, categories, procedure
 * pointers, properties, resources, meters and MIDI nodes. Component descriptors and property maps
 * are owned through vectors of unique_ptr and destroyed with the descriptor.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IEffectDescriptor.h"

#include <memory>
#include <vector>

/* Only declared; the out-of-line destructor lets the unique_ptr vectors hold these incomplete
   types. */
class AAX_VComponentDescriptor;
class AAX_VPropertyMap;

class AAX_VEffectDescriptor : public AAX_IEffectDescriptor
{
public:
    explicit AAX_VEffectDescriptor (IACFUnknown* hostUnknown);
    ~AAX_VEffectDescriptor() override;

    AAX_VEffectDescriptor (const AAX_VEffectDescriptor&) = delete;
    AAX_VEffectDescriptor& operator= (const AAX_VEffectDescriptor&) = delete;

    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent (AAX_IComponentDescriptor* componentDescriptor) override;
    AAX_Result AddName (const char* name) override;
    AAX_Result AddCategory (uint32_t category) override;
    AAX_Result HostOp6 (uint32_t category, AAX_CParamID paramID) override;
    AAX_Result AddProcPtr (void* procPtr, AAX_CProcPtrID procID) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetProperties (AAX_IPropertyMap* properties) override;
    AAX_Result AddResourceInfo (AAX_EResourceType type, const char* info) override;
    AAX_Result AddMeterDescription (AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties) override;
    AAX_Result HostV2Op11 (AAX_CTypeID nodeID, AAX_EMIDINodeType nodeType, const char* name, uint32_t channelMask) override;

    /* Non-owning pointer, valid only while this descriptor holds the interface. */
    AAX_IACFEffectDescriptor* HostInterface() const noexcept   { return mIACFEffectDescriptor.get(); }

private:
    ACFPtr<IACFUnknown> mUnkHost;
    ACFPtr<AAX_IACFEffectDescriptor> mIACFEffectDescriptor;
    ACFPtr<AAX_IACFEffectDescriptor_V2> mIACFEffectDescriptorV2;
    std::vector<std::unique_ptr<AAX_VComponentDescriptor>> mComponentDescriptors;
    /* Destroyed first, then the component descriptors, then the host pointers, by reverse member
       order. */
    std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;
};
