/*
 * A host feature-info object for tests. SupportLevel reports a level the owner can set.
 * AcquireProperties builds a property map through the function given at construction, adds one
 * reference for the caller and hands the map out. Every call is logged. When a failure is injected
 * for AcquireProperties, it returns that result before any map is made.
 */
#pragma once

#include "AAX_IACFFeatureInfo.h"
#include "FakeHostObject.h"

#include <functional>

namespace kestrane::aaxtest
{
    // A host feature: its support level and, on request, its property map.
    class FakeFeatureInfo final : public AAX_IACFFeatureInfo, public FakeHostObject
    {
    public:
        explicit FakeFeatureInfo (std::function<IACFUnknown*()> makePropertyMap)
            : FakeHostObject ("FeatureInfo"), makeMap (std::move (makePropertyMap))
        {
            offer (IID_IAAXFeatureInfoV1, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        AAX_Result SupportLevel (AAX_ESupportLevel* outSupportLevel) override
        {
            record ("SupportLevel");

            if (outSupportLevel != nullptr)
                *outSupportLevel = supportLevel;

            return AAX_Result (0);
        }

        // Hands out a new host property map with one reference for the caller.
        AAX_Result AcquireProperties (IACFUnknown** outProperties) override
        {
            record ("AcquireProperties");
            AAX_Result r = 0;

            if (failure ("AcquireProperties", r))
                return r;

            auto* map = makeMap();
            // This reference is the caller's, who must Release it once; any reference the map
            // already holds stays with whoever made it.
            map->AddRef();
            *outProperties = map;
            return AAX_Result (0);
        }

        AAX_ESupportLevel supportLevel = AAX_eSupportLevel_ByProperty;

    private:
        std::function<IACFUnknown*()> makeMap;
    };
}
