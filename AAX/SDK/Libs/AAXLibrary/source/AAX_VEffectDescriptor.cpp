/*
 * Describes one effect to the host through an effect descriptor created by the host's component
 * factory, with an optional V2 interface for control MIDI nodes. It owns the component descriptors
 * and property maps it creates, keeping their pointers valid until it is destroyed. It hands their
 * host interfaces over when components, properties and meters are added.
 */
#include "AAX_VEffectDescriptor.h"

#include "AAX_Errors.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VPropertyMap.h"
#include "ACFUtils.h"

namespace
{
    IACFUnknown* hostInterfaceOf (const AAX_IPropertyMap* map)
    {
        return map != nullptr ? map->HostInterface() : nullptr;
    }
}

AAX_VEffectDescriptor::AAX_VEffectDescriptor (IACFUnknown* hostUnknown)
{
    // The shared host reference is what each new component descriptor and property map is built
    // from.
    mUnkHost.share (hostUnknown);

    const auto factory = ACF::QueryComponentFactory (hostUnknown);

    if (! factory)
        return;

    factory->CreateComponent (AAXCompID_AAXEffectDescriptor, nullptr, IID_IAAXEffectDescriptorV1, mIACFEffectDescriptor.receive());

    if (mIACFEffectDescriptor)
        mIACFEffectDescriptor->QueryInterface (IID_IAAXEffectDescriptorV2, mIACFEffectDescriptorV2.receive());
}

AAX_VEffectDescriptor::~AAX_VEffectDescriptor()
{
    // Owned components and maps are released before the host interfaces.
    mComponentDescriptors.clear();
    mPropertyMaps.clear();
    mIACFEffectDescriptorV2.reset();
    mIACFEffectDescriptor.reset();
    mUnkHost.reset();
}

AAX_IComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
    mComponentDescriptors.emplace_back (std::make_unique<AAX_VComponentDescriptor> (mUnkHost.get()));
    return mComponentDescriptors.back().get();
}

AAX_Result AAX_VEffectDescriptor::AddComponent (AAX_IComponentDescriptor* componentDescriptor)
{
    if (! mIACFEffectDescriptor)
        return AAX_ERROR_NULL_OBJECT;

    // A descriptor of another implementation fails the cast and reaches the host as null, leaving
    // the result to the host.
    auto* component = dynamic_cast<AAX_VComponentDescriptor*> (componentDescriptor);
    return mIACFEffectDescriptor->AddComponent (component != nullptr ? component->HostInterface() : nullptr);
}

// Returns AAX_ERROR_NULL_OBJECT when no V1 descriptor was created, otherwise the host call's
// result.
#define AAX_FORWARD_V1(call) \
    if (! mIACFEffectDescriptor) return AAX_ERROR_NULL_OBJECT; \
    return mIACFEffectDescriptor->call;

AAX_Result AAX_VEffectDescriptor::AddName (const char* name)                               { AAX_FORWARD_V1 (AddName (name)) }
AAX_Result AAX_VEffectDescriptor::AddCategory (uint32_t category)                          { AAX_FORWARD_V1 (AddCategory (category)) }
AAX_Result AAX_VEffectDescriptor::HostOp6 (uint32_t category, AAX_CParamID paramID)        { AAX_FORWARD_V1 (AddCategoryBypassParameter (category, paramID)) }
AAX_Result AAX_VEffectDescriptor::AddProcPtr (void* procPtr, AAX_CProcPtrID procID)        { AAX_FORWARD_V1 (AddProcPtr (procPtr, procID)) }
AAX_Result AAX_VEffectDescriptor::SetProperties (AAX_IPropertyMap* properties)             { AAX_FORWARD_V1 (SetProperties (hostInterfaceOf (properties))) }
AAX_Result AAX_VEffectDescriptor::AddResourceInfo (AAX_EResourceType type, const char* info) { AAX_FORWARD_V1 (AddResourceInfo (type, info)) }

AAX_Result AAX_VEffectDescriptor::AddMeterDescription (AAX_CTypeID meterID, const char* name, AAX_IPropertyMap* properties)
{
    AAX_FORWARD_V1 (AddMeterDescription (meterID, name, hostInterfaceOf (properties)))
}

#undef AAX_FORWARD_V1

AAX_IPropertyMap* AAX_VEffectDescriptor::NewPropertyMap()
{
    // Each map sits behind its own owner in the vector, so its address survives later growth.
    mPropertyMaps.emplace_back (AAX_VPropertyMap::Create (mUnkHost.get()));
    return mPropertyMaps.back().get();
}

AAX_Result AAX_VEffectDescriptor::HostV2Op11 (AAX_CTypeID nodeID, AAX_EMIDINodeType nodeType, const char* name, uint32_t channelMask)
{
    // Without V2 the call reports AAX_ERROR_UNIMPLEMENTED instead of a null-object error.
    if (! mIACFEffectDescriptorV2)
        return AAX_ERROR_UNIMPLEMENTED;

    return mIACFEffectDescriptorV2->AddControlMIDINode (nodeID, nodeType, name, channelMask);
}
