/*
 * Declares the module-side collection that GetEffectDescriptions fills. It wraps the host's
 * collection interface, owns a description-host wrapper by value, and holds effect descriptors and
 * property maps through vectors of unique_ptr, which destroy them with the collection.
 * Manufacturer, package and property calls plus host-version and host-definition queries make up
 * the rest.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFCollection.h"
#include "AAX_ICollection.h"
#include "AAX_VDescriptionHost.h"

#include <memory>
#include <vector>

/* Only declared here; the out-of-line destructor lets the unique_ptr vectors below hold these
   incomplete types. */
class AAX_VEffectDescriptor;
class AAX_VPropertyMap;

class AAX_VCollection : public AAX_ICollection
{
public:
    explicit AAX_VCollection (IACFUnknown* hostUnknown);
    ~AAX_VCollection() override;

    AAX_VCollection (const AAX_VCollection&) = delete;
    AAX_VCollection& operator= (const AAX_VCollection&) = delete;

    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect (const char* effectID, AAX_IEffectDescriptor* effectDescriptor) override;
    AAX_Result SetManufacturerName (const char* name) override;
    AAX_Result AddPackageName (const char* name) override;
    AAX_Result SetPackageVersion (uint32_t version) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetProperties (AAX_IPropertyMap* properties) override;
    AAX_Result GetHostVersion (uint32_t* outVersion) const override;
    const AAX_IDescriptionHost* DescriptionHost() const override;
    AAX_IDescriptionHost* DescriptionHost() override;
    IACFDefinition* HostDefinition() const override;

    /* Non-owning pointer, valid only while this collection holds the interface. */
    AAX_IACFCollection* HostInterface() const noexcept   { return mIACFCollection.get(); }

private:
    ACFPtr<IACFUnknown> mUnkHost;
    ACFPtr<AAX_IACFCollection> mIACFCollection;
    AAX_VDescriptionHost mDescriptionHost;
    /* Members are destroyed in reverse order, so property maps go first, then descriptors, then
       the description host and the host pointers. */
    std::vector<std::unique_ptr<AAX_VEffectDescriptor>> mEffectDescriptors;
    std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;
};
