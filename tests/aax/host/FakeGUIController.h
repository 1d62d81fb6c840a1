#pragma once

#include "AAX_IACFEffectParameters.h"
#include "FakeHostObject.h"

namespace kestrane::aaxtest
{
    /*  The unknown a host hands to a GUI's Initialize: it answers the effect-parameters
        query with the effect the GUI belongs to and every other query with the effect's
        controller (its transport, automation delegate and so on).
    */
    class FakeGUIController final : public IACFUnknown, public FakeHostObject
    {
    public:
        FakeGUIController (IACFUnknown* effectToUse, IACFUnknown* controllerToUse)
            : FakeHostObject ("GUIController"), effect (effectToUse), controller (controllerToUse)
        {
        }

        ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) override
        {
            record ("QueryInterface");

            if (uidKey (iid) == uidKey (IID_IAAXEffectParametersV1))
                return effect != nullptr ? effect->QueryInterface (iid, ppOut) : ACF_RESULT_NO_INTERFACE;

            if (uidKey (iid) == uidKey (IID_IACFUnknown))
            {
                if (ppOut == nullptr)
                    return ACF_RESULT_INVALID_ARGUMENT;

                addRef();
                *ppOut = static_cast<IACFUnknown*> (this);
                return ACF_OK;
            }

            return controller != nullptr ? controller->QueryInterface (iid, ppOut) : ACF_RESULT_NO_INTERFACE;
        }

        acfUInt32 AddRef() override     { return addRef(); }
        acfUInt32 Release() override    { return release(); }

        IACFUnknown* unknown()          { return this; }

    private:
        IACFUnknown* effect;
        IACFUnknown* controller;
    };
}
