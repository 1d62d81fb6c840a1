/*
 * Declares the property map that descriptions fill: scalar and pointer values keyed by
 * AAX_EProperty, a list form that takes a value array with its count, and a getter for the host
 * interface underneath.
 */
#pragma once

#include "AAX.h"
#include "AAX_Properties.h"

class IACFUnknown;

class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;

    // The getters return AAX_CBoolean rather than AAX_Result, so their answer is a yes or no, not
    // an error code, and the value comes back through the out-parameter.
    virtual AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* outValue) const = 0;
    virtual AAX_CBoolean GetPointerProperty (AAX_EProperty property, const void** outValue) const = 0;
    virtual AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) = 0;
    virtual AAX_Result AddPointerPropertyAlias (AAX_EProperty property, const void* value) = 0;
    virtual AAX_Result AddPointerProperty (AAX_EProperty property, const void* value) = 0;
    virtual AAX_Result RemoveProperty (AAX_EProperty property) = 0;
    virtual AAX_Result HostV2Op6 (AAX_EProperty property, const AAX_CPropertyValue* values, uint32_t count) = 0;
    // Hands back an array pointer and its length through outValues and outCount, with the same
    // boolean result as the single-value getters.
    virtual AAX_CBoolean HostV2Op7 (AAX_EProperty property, const AAX_CPropertyValue** outValues, uint32_t* outCount) const = 0;

    // The newest host interface the map holds (no reference is added).
    virtual IACFUnknown* HostInterface() const = 0;
};
