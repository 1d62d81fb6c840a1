/*
 * Builds host objects for a plug-in through a creator the test supplies, then returns the
 * interface the caller asked for.
 */
#pragma once

#include "FakeHostObject.h"
#include "IACFComponentFactory.h"

#include <functional>

namespace kestrane::aaxtest
{
    // The host's component factory: creates host objects by class ID.
    class FakeComponentFactory final : public IACFComponentFactory, public FakeHostObject
    {
    public:
        using Creator = std::function<IACFUnknown* (const acfCLSID&)>;

        explicit FakeComponentFactory (Creator creatorToUse)
            : FakeHostObject ("ComponentFactory"), creator (std::move (creatorToUse))
        {
            offer (IID_IACFComponentFactory, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        ACFRESULT CreateComponent (const acfCLSID& clsid, IACFUnknown* outer, const acfIID& iid, void** ppOut) override
        {
            // The call is logged before its arguments are checked, so even a rejected call leaves
            // an entry.
            record (outer == nullptr ? "CreateComponent" : "CreateComponent(outer)");
            AAX_Result r = 0;

            if (ppOut == nullptr)
                return ACF_RESULT_INVALID_ARGUMENT;

            *ppOut = nullptr;

            // The out pointer was cleared first, so every failing return after that point leaves
            // it null.
            if (failure ("CreateComponent", r))
                return r;

            auto* object = creator (clsid);

            if (object == nullptr)
                return ACF_RESULT_NO_INTERFACE;

            // Whether the requested IID is supported is decided by the created object.
            return object->QueryInterface (iid, ppOut);
        }

    private:
        Creator creator;
    };
}
