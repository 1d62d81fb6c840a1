/*
 * Builds a plug-in collection description through a collection object created by the host's
 * component factory. It owns the effect descriptors and property maps it hands out, so their
 * pointers stay valid for the collection's lifetime. Setters forward to the host collection, or
 * return AAX_ERROR_NULL_OBJECT when none could be created. Host-version and description-host
 * queries go through a description-host wrapper built from the same host object.
 */
#include "AAX_VCollection.h"

#include "AAX_Errors.h"
#include "AAX_UIDs.h"
#include "AAX_VEffectDescriptor.h"
#include "AAX_VPropertyMap.h"
#include "ACFUtils.h"

// Keeps its own reference to the host object, which each new descriptor and property map is built
// from.
AAX_VCollection::AAX_VCollection (IACFUnknown* hostUnknown)
    : mUnkHost (ACFPtr<IACFUnknown>::shared (hostUnknown)),
      mDescriptionHost (hostUnknown)
{
    const auto factory = ACF::QueryComponentFactory (hostUnknown);

    // Without a factory the collection interface stays empty, and every forwarding setter returns
    // AAX_ERROR_NULL_OBJECT.
    if (! factory)
        return;

    factory->CreateComponent (AAXCompID_AAXCollection, nullptr, IID_IAAXCollectionV1, mIACFCollection.receive());
}

AAX_VCollection::~AAX_VCollection()
{
    // Owned descriptors and maps go first, before the host interfaces they were built from are
    // released.
    mEffectDescriptors.clear();
    mPropertyMaps.clear();
    mDescriptionHost.ReleaseInterfaces();
    mIACFCollection.reset();
    mUnkHost.reset();
}

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
    // Each descriptor sits behind its own unique_ptr, so the returned address stays valid when the
    // vector grows.
    mEffectDescriptors.emplace_back (std::make_unique<AAX_VEffectDescriptor> (mUnkHost.get()));
    return mEffectDescriptors.back().get();
}

AAX_Result AAX_VCollection::AddEffect (const char* effectID, AAX_IEffectDescriptor* effectDescriptor)
{
    // Only descriptors made by this library can be added; any other implementation fails the cast
    // and is refused.
    auto* descriptor = dynamic_cast<AAX_VEffectDescriptor*> (effectDescriptor);

    if (! mIACFCollection || descriptor == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFCollection->AddEffect (effectID, descriptor->HostInterface());
}

AAX_Result AAX_VCollection::SetManufacturerName (const char* name)
{
    if (! mIACFCollection)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFCollection->SetManufacturerName (name);
}

AAX_Result AAX_VCollection::AddPackageName (const char* name)
{
    if (! mIACFCollection)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFCollection->AddPackageName (name);
}

AAX_Result AAX_VCollection::SetPackageVersion (uint32_t version)
{
    if (! mIACFCollection)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFCollection->SetPackageVersion (version);
}

AAX_IPropertyMap* AAX_VCollection::NewPropertyMap()
{
    mPropertyMaps.emplace_back (AAX_VPropertyMap::Create (mUnkHost.get()));
    return mPropertyMaps.back().get();
}

AAX_Result AAX_VCollection::SetProperties (AAX_IPropertyMap* properties)
{
    if (! mIACFCollection)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFCollection->SetProperties (properties != nullptr ? properties->HostInterface() : nullptr);
}

AAX_Result AAX_VCollection::GetHostVersion (uint32_t* outVersion) const
{
    if (outVersion == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    auto* hostDefinition = mDescriptionHost.HostDefinition();

    if (hostDefinition == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    acfUID typeID {};
    acfUInt32 size = 0;

    // The attribute's size is read first so that a value of another width is refused before any
    // copy. A host reporting 8 bytes gets AAX_ERROR_INVALID_ARGUMENT, and *outVersion is left
    // untouched.
    if (const auto result = hostDefinition->GetAttributeInfo (AAXATTR_Client_Version, &typeID, &size); result != ACF_OK)
        return result;

    if (size != sizeof (uint32_t))
        return AAX_ERROR_INVALID_ARGUMENT;

    uint32_t version = 0;

    if (const auto result = hostDefinition->CopyAttribute (AAXATTR_Client_Version, typeID, &version, sizeof (version)); result != ACF_OK)
        return result;

    *outVersion = version;
    return AAX_SUCCESS;
}

const AAX_IDescriptionHost* AAX_VCollection::DescriptionHost() const
{
    // Returns null when Supported() reports false, so callers must test the pointer.
    return mDescriptionHost.Supported() ? &mDescriptionHost : nullptr;
}

AAX_IDescriptionHost* AAX_VCollection::DescriptionHost()
{
    return mDescriptionHost.Supported() ? &mDescriptionHost : nullptr;
}

IACFDefinition* AAX_VCollection::HostDefinition() const
{
    return mDescriptionHost.HostDefinition();
}
