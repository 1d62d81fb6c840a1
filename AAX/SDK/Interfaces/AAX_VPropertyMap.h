#pragma once

#include "ACFPtr.h"
#include "AAX_IACFDescriptionHost.h"
#include "AAX_IACFPropertyMap.h"
#include "AAX_IPropertyMap.h"

#include <map>

class IACFComponentFactory;

// The host's property map. Keeps pointer-valued properties itself when the host's map
// cannot, and refuses stem formats an older host would not know.
class AAX_VPropertyMap : public AAX_IPropertyMap
{
public:
    // A new map made through the host's component factory; null when the object is null
    // or refuses the factory query.
    static AAX_VPropertyMap* Create (IACFUnknown* hostUnknown);

    // A wrapper around an existing host map, by query.
    static AAX_VPropertyMap* Acquire (IACFUnknown* hostPropertyMap);

    ~AAX_VPropertyMap() override;

    AAX_VPropertyMap (const AAX_VPropertyMap&) = delete;
    AAX_VPropertyMap& operator= (const AAX_VPropertyMap&) = delete;

    AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* outValue) const override;
    AAX_CBoolean GetPointerProperty (AAX_EProperty property, const void** outValue) const override;
    AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) override;
    AAX_Result AddPointerPropertyAlias (AAX_EProperty property, const void* value) override;
    AAX_Result AddPointerProperty (AAX_EProperty property, const void* value) override;
    AAX_Result RemoveProperty (AAX_EProperty property) override;
    AAX_Result HostV2Op6 (AAX_EProperty property, const AAX_CPropertyValue* values, uint32_t count) override;
    AAX_CBoolean HostV2Op7 (AAX_EProperty property, const AAX_CPropertyValue** outValues, uint32_t* outCount) const override;
    IACFUnknown* HostInterface() const override;

    void InitializeFromMap (IACFUnknown* hostPropertyMap, IACFUnknown* descriptionHostSource);
    void InitializeFromFactory (IACFComponentFactory* factory, IACFUnknown* descriptionHostSource);

private:
    AAX_VPropertyMap() = default;

    void QueryLaterVersions();

    ACFPtr<AAX_IACFPropertyMap> mIACFPropertyMap;
    ACFPtr<AAX_IACFPropertyMap_V2> mIACFPropertyMapV2;
    ACFPtr<AAX_IACFPropertyMap_V3> mIACFPropertyMapV3;
    ACFPtr<AAX_IACFDescriptionHost> mIACFDescriptionHost;
    std::map<int32_t, const void*> mLocalPointerProperties;
};
