/*
 * Helpers for ACF identifiers and factories: a field-by-field UID comparison covering all eight
 * trailing bytes, and a factory lookup. The lookup turns a null host or failed query into an empty
 * pointer, but throws a result code when the query succeeds with no pointer.
 */
#include "ACFUtils.h"

bool ACF::IsEqualUID (const acfUID& a, const acfUID& b) noexcept
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;

    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;

    return true;
}

ACFPtr<IACFComponentFactory> ACF::QueryComponentFactory (IACFUnknown* hostUnknown)
{
    ACFPtr<IACFComponentFactory> factory;

    // On a failed query, whatever came back is released by the holder.
    if (hostUnknown == nullptr || hostUnknown->QueryInterface (IID_IACFComponentFactory, factory.receive()) != ACF_OK)
        return {};

    if (! factory)
        throw (int32_t) ACF_RESULT_NULL_POINTER;

    return factory;
}
