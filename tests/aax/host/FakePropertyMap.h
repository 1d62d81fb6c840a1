/*
 * A property-map fake for tests that stores plain values and pointer values in two separate maps
 * keyed by property number. The add and remove calls log their arguments and then write straight
 * into those maps. The get calls are not logged and return an AAX_CBoolean telling whether the
 * property was found.
 */
#pragma once

#include "AAX_IACFPropertyMap.h"
#include "FakeHostObject.h"

namespace kestrane::aaxtest
{
    // A host property map holding plain and pointer-valued properties.
    class FakePropertyMap final : public AAX_IACFPropertyMap_V3, public FakeHostObject
    {
    public:
        FakePropertyMap() : FakeHostObject ("PropertyMap")
        {
            offer (IID_IAAXPropertyMapV1, this);
            offer (IID_IAAXPropertyMapV2, this);
            offer (IID_IAAXPropertyMapV3, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* outValue) const override
        {
            // A missing property gives 0 and leaves outValue untouched; passing a null outValue
            // still lets a caller test whether the property is present.
            const auto found = values.find (property);

            if (found == values.end())
                return 0;

            if (outValue != nullptr)
                *outValue = found->second;

            return 1;
        }

        AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) override
        {
            // The entry is logged before the failure check, so a failed add still shows in the log
            // but leaves values unchanged.
            record ("AddProperty(" + std::to_string (property) + "," + std::to_string (value) + ")");
            AAX_Result r = 0;

            if (failure ("AddProperty", r))
                return r;

            // Adding an existing property overwrites it: AddProperty(5,1) followed by
            // AddProperty(5,2) leaves 2.
            values[property] = value;
            return 0;
        }

        AAX_Result RemoveProperty (AAX_EProperty property) override
        {
            record ("RemoveProperty(" + std::to_string (property) + ")");
            AAX_Result r = 0;

            if (failure ("RemoveProperty", r))
                return r;

            // Removing a property that is not there does nothing and still returns 0.
            values.erase (property);
            return 0;
        }

        AAX_Result AddPropertyWithIDArray (AAX_EProperty property, const AAX_CPropertyValue*, uint32_t count) override
        {
            record ("AddPropertyWithIDArray(" + std::to_string (property) + "," + std::to_string (count) + ")");
            return 0;
        }

        AAX_CBoolean GetPropertyWithIDArray (AAX_EProperty, const AAX_CPropertyValue**, uint32_t*) const override
        {
            return 1;
        }

        AAX_CBoolean GetPointerProperty (AAX_EProperty property, const void** outValue) const override
        {
            const auto found = pointers.find (property);

            if (found == pointers.end())
                return 0;

            if (outValue != nullptr)
                *outValue = found->second;

            return 1;
        }

        AAX_Result AddPointerProperty (AAX_EProperty property, const void* value) override
        {
            record ("AddPointerProperty(" + std::to_string (property) + ")");
            // Pointer properties are kept apart from values, so GetProperty never finds them and
            // GetPointerProperty never finds plain values; no injected failure is checked here.
            pointers[property] = value;
            return 0;
        }

        std::map<int32_t, AAX_CPropertyValue> values;
        std::map<int32_t, const void*> pointers;
    };
}
