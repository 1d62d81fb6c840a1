#pragma once

#include "ACFPtr.h"
#include "IACFComponentFactory.h"
#include "IACFUnknown.h"

namespace ACF
{
    // True when all sixteen bytes of the two IDs are equal.
    bool IsEqualUID (const acfUID& a, const acfUID& b) noexcept;

    // The host's component factory, through which a wrapper creates its host object:
    // empty when the host offers none, and an ACF_RESULT_NULL_POINTER exception when
    // the host answers the query with a null factory.
    ACFPtr<IACFComponentFactory> QueryComponentFactory (IACFUnknown* hostUnknown);

    // Releases a held interface pointer, if any, and clears it.
    template <typename Interface>
    void ResetInterface (Interface** held) noexcept
    {
        if (held != nullptr && *held != nullptr)
        {
            (*held)->Release();
            *held = nullptr;
        }
    }
}
