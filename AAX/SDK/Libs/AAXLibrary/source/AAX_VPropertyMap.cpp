/*
 * Builds or wraps the host's property map, which a plug-in description fills in. Create makes a
 * fresh map through the host's component factory and Acquire wraps a map the host already holds;
 * both then look for a description host. The interfaces that were found decide later behaviour.
 * Pointer properties go to the V3 map when it exists and otherwise to a local table limited to a
 * fixed set of IDs. Stem formats are range-checked only when no description host was found.
 */
#include "AAX_VPropertyMap.h"

#include "AAX_Errors.h"
#include "IACFComponentFactory.h"

#include <memory>
#include <set>

namespace
{
    // Pointer-valued properties the map keeps itself when the host's map cannot.
    // Built once, complete, by the thread-safe initialisation of statics.
    const std::set<int32_t>& PointerPropertyIDs()
    {
        // Without a V3 host map, these are the only IDs AddPointerProperty will store; any other
        // ID is refused with AAX_ERROR_UNIMPLEMENTED.
        static const std::set<int32_t> ids {
            AAX_eProperty_NativeProcessProc, AAX_eProperty_NativeInstanceInitProc, AAX_eProperty_NativeBackgroundProc,
            AAX_eProperty_TIDLLFileName, AAX_eProperty_TIProcessProc, AAX_eProperty_TIInstanceInitProc, AAX_eProperty_TIBackgroundProc };
        return ids;
    }

    // AddProperty lets these two stem-format values through even though their upper half falls
    // outside the index range it checks.
    constexpr uint32_t stemFormatNone = 0xFFFF0000u;
    constexpr uint32_t stemFormatAny  = 0xFF9C0000u;
}

AAX_VPropertyMap* AAX_VPropertyMap::Create (IACFUnknown* hostUnknown)
{
    if (hostUnknown == nullptr)
        return nullptr;

    ACFPtr<IACFComponentFactory> factory;

    // A host with no component factory yields null, so callers of Create must handle a missing
    // map.
    if (hostUnknown->QueryInterface (IID_IACFComponentFactory, factory.receive()) != ACF_OK)
        return nullptr;

    // The unique_ptr frees the map if a query below throws; release hands ownership to the caller,
    // who must delete it.
    std::unique_ptr<AAX_VPropertyMap> map (new AAX_VPropertyMap());

    // A successful query that yields no factory still returns a map: its host-backed calls return
    // an error or false, while pointer properties still go to the local table.
    if (! factory)
        return map.release();

    factory->CreateComponent (AAXCompID_AAXPropertyMap, nullptr, IID_IAAXPropertyMapV1, map->mIACFPropertyMap.receive());
    // V2 and V3 are looked up on the created V1 map, so both stay empty if the factory made none.
    map->QueryLaterVersions();

    // The description host is searched for in order: the host object, the factory, then the V2, V3
    // and V1 maps. Each later step runs only while none has been found.
    hostUnknown->QueryInterface (IID_IAAXDescriptionHostV1, map->mIACFDescriptionHost.receive());

    if (! map->mIACFDescriptionHost)
        factory->QueryInterface (IID_IAAXDescriptionHostV1, map->mIACFDescriptionHost.receive());

    if (! map->mIACFDescriptionHost && map->mIACFPropertyMapV2)
        map->mIACFPropertyMapV2->QueryInterface (IID_IAAXDescriptionHostV1, map->mIACFDescriptionHost.receive());

    if (! map->mIACFDescriptionHost && map->mIACFPropertyMapV3)
        map->mIACFPropertyMapV3->QueryInterface (IID_IAAXDescriptionHostV1, map->mIACFDescriptionHost.receive());

    if (! map->mIACFDescriptionHost && map->mIACFPropertyMap)
        map->mIACFPropertyMap->QueryInterface (IID_IAAXDescriptionHostV1, map->mIACFDescriptionHost.receive());

    return map.release();
}

// Wraps a map the host already owns; a null argument still returns an empty map rather than null,
// unlike Create.
AAX_VPropertyMap* AAX_VPropertyMap::Acquire (IACFUnknown* hostPropertyMap)
{
    std::unique_ptr<AAX_VPropertyMap> map (new AAX_VPropertyMap());

    if (hostPropertyMap != nullptr)
    {
        hostPropertyMap->QueryInterface (IID_IAAXPropertyMapV1, map->mIACFPropertyMap.receive());
        hostPropertyMap->QueryInterface (IID_IAAXPropertyMapV2, map->mIACFPropertyMapV2.receive());
        hostPropertyMap->QueryInterface (IID_IAAXPropertyMapV3, map->mIACFPropertyMapV3.receive());
        hostPropertyMap->QueryInterface (IID_IAAXDescriptionHostV1, map->mIACFDescriptionHost.receive());

        if (! map->mIACFDescriptionHost)
            hostPropertyMap->QueryInterface (IID_IAAXDescriptionHostV1, map->mIACFDescriptionHost.receive());
    }

    return map.release();
}

AAX_VPropertyMap::~AAX_VPropertyMap()
{
    // The local table holds only addresses, so clearing it frees none of the pointed-to data; host
    // references are then given back newest first.
    mLocalPointerProperties.clear();
    mIACFDescriptionHost.reset();
    mIACFPropertyMapV3.reset();
    mIACFPropertyMapV2.reset();
    mIACFPropertyMap.reset();
}

void AAX_VPropertyMap::QueryLaterVersions()
{
    if (mIACFPropertyMap)
    {
        mIACFPropertyMap->QueryInterface (IID_IAAXPropertyMapV2, mIACFPropertyMapV2.receive());
        mIACFPropertyMap->QueryInterface (IID_IAAXPropertyMapV3, mIACFPropertyMapV3.receive());
    }
}

// Fills an existing wrapper from a host map. A description host from the given source takes
// precedence, and the map itself is asked only when that source is null or has none.
void AAX_VPropertyMap::InitializeFromMap (IACFUnknown* hostPropertyMap, IACFUnknown* descriptionHostSource)
{
    if (hostPropertyMap == nullptr)
        return;

    hostPropertyMap->QueryInterface (IID_IAAXPropertyMapV1, mIACFPropertyMap.receive());
    hostPropertyMap->QueryInterface (IID_IAAXPropertyMapV2, mIACFPropertyMapV2.receive());
    hostPropertyMap->QueryInterface (IID_IAAXPropertyMapV3, mIACFPropertyMapV3.receive());

    if (descriptionHostSource != nullptr)
        descriptionHostSource->QueryInterface (IID_IAAXDescriptionHostV1, mIACFDescriptionHost.receive());

    if (! mIACFDescriptionHost)
        hostPropertyMap->QueryInterface (IID_IAAXDescriptionHostV1, mIACFDescriptionHost.receive());
}

// Works like Create, but on an existing wrapper and with a caller-chosen first source for the
// description host, followed by the factory and the V2, V3 and V1 maps.
void AAX_VPropertyMap::InitializeFromFactory (IACFComponentFactory* factory, IACFUnknown* descriptionHostSource)
{
    if (factory == nullptr)
        return;

    factory->CreateComponent (AAXCompID_AAXPropertyMap, nullptr, IID_IAAXPropertyMapV1, mIACFPropertyMap.receive());

    if (mIACFPropertyMap)
    {
        mIACFPropertyMap->QueryInterface (IID_IAAXPropertyMapV2, mIACFPropertyMapV2.receive());
        mIACFPropertyMap->QueryInterface (IID_IAAXPropertyMapV3, mIACFPropertyMapV3.receive());
    }

    if (descriptionHostSource != nullptr)
        descriptionHostSource->QueryInterface (IID_IAAXDescriptionHostV1, mIACFDescriptionHost.receive());

    if (! mIACFDescriptionHost)
        factory->QueryInterface (IID_IAAXDescriptionHostV1, mIACFDescriptionHost.receive());

    if (! mIACFDescriptionHost && mIACFPropertyMapV2)
        mIACFPropertyMapV2->QueryInterface (IID_IAAXDescriptionHostV1, mIACFDescriptionHost.receive());

    if (! mIACFDescriptionHost && mIACFPropertyMapV3)
        mIACFPropertyMapV3->QueryInterface (IID_IAAXDescriptionHostV1, mIACFDescriptionHost.receive());

    if (! mIACFDescriptionHost && mIACFPropertyMap)
        mIACFPropertyMap->QueryInterface (IID_IAAXDescriptionHostV1, mIACFDescriptionHost.receive());
}

AAX_CBoolean AAX_VPropertyMap::GetProperty (AAX_EProperty property, AAX_CPropertyValue* outValue) const
{
    if (! mIACFPropertyMap)
        return 0;

    return mIACFPropertyMap->GetProperty (property, outValue);
}

// With a V3 map the host answers; otherwise a value is found only if AddPointerProperty stored it
// on this same wrapper. An unknown ID leaves *outValue untouched.
AAX_CBoolean AAX_VPropertyMap::GetPointerProperty (AAX_EProperty property, const void** outValue) const
{
    if (mIACFPropertyMapV3)
        return mIACFPropertyMapV3->GetPointerProperty (property, outValue);

    if (outValue == nullptr)
        return 0;

    const auto found = mLocalPointerProperties.find (property);

    if (found == mLocalPointerProperties.end())
        return 0;

    *outValue = found->second;
    return 1;
}

AAX_Result AAX_VPropertyMap::AddProperty (AAX_EProperty property, AAX_CPropertyValue value)
{
    if ((property == AAX_eProperty_InputStemFormat || property == AAX_eProperty_OutputStemFormat) && ! mIACFDescriptionHost)
    {
        // An older host (no description host) knows only the first thirteen stem formats.
        const auto index = (int16_t) (((uint32_t) value >> 16) & 0xFFFFu);

        // Example: with no description host, a value whose upper 16 bits read 12 passes and one
        // reading 13 is refused before the host map is consulted; upper halves of 0x8000 and above
        // read as negative and are refused too, apart from the two named values.
        if ((index < 0 || index > 12) && (uint32_t) value != stemFormatNone && (uint32_t) value != stemFormatAny)
            return AAX_ERROR_PROPERTY_UNDEFINED;
    }

    if (! mIACFPropertyMap)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFPropertyMap->AddProperty (property, value);
}

// Behaves exactly like AddPointerProperty under a second name.
AAX_Result AAX_VPropertyMap::AddPointerPropertyAlias (AAX_EProperty property, const void* value)
{
    return AddPointerProperty (property, value);
}

AAX_Result AAX_VPropertyMap::AddPointerProperty (AAX_EProperty property, const void* value)
{
    // Without V3, only IDs in the fixed set are kept locally, and storing the same ID again
    // overwrites the earlier address.
    if (mIACFPropertyMapV3)
        return mIACFPropertyMapV3->AddPointerProperty (property, value);

    if (PointerPropertyIDs().count (property) == 0)
        return AAX_ERROR_UNIMPLEMENTED;

    mLocalPointerProperties[property] = value;
    return AAX_SUCCESS;
}

AAX_Result AAX_VPropertyMap::RemoveProperty (AAX_EProperty property)
{
    if (! mIACFPropertyMap)
        return AAX_ERROR_NULL_OBJECT;

    return mIACFPropertyMap->RemoveProperty (property);
}

// Stores an array of count values under one property; this needs the V2 map and returns
// AAX_ERROR_UNIMPLEMENTED without it.
AAX_Result AAX_VPropertyMap::HostV2Op6 (AAX_EProperty property, const AAX_CPropertyValue* values, uint32_t count)
{
    if (! mIACFPropertyMapV2)
        return AAX_ERROR_UNIMPLEMENTED;

    return mIACFPropertyMapV2->AddPropertyWithIDArray (property, values, count);
}

// Returns false without V2; otherwise the host fills the output pointer and count.
AAX_CBoolean AAX_VPropertyMap::HostV2Op7 (AAX_EProperty property, const AAX_CPropertyValue** outValues, uint32_t* outCount) const
{
    if (! mIACFPropertyMapV2)
        return 0;

    return mIACFPropertyMapV2->GetPropertyWithIDArray (property, outValues, outCount);
}

// Returns the newest map version held: V3, else V2, else V1, or null when none was obtained.
IACFUnknown* AAX_VPropertyMap::HostInterface() const
{
    if (mIACFPropertyMapV3)
        return mIACFPropertyMapV3.get();

    if (mIACFPropertyMapV2)
        return mIACFPropertyMapV2.get();

    return mIACFPropertyMap.get();
}
