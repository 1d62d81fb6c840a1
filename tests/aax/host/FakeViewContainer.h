/*
 * Plays the native view that an effect's window is placed in. Its kind, native pointer and
 * modifier keys come from public fields that a test sets, and each call is logged by name with its
 * arguments. Calls that return a value rather than a result use record; the rest go through answer
 * and return its result. A size request is also kept in lastSize, so a test can read the last one.
 */
#pragma once

#include "AAX_IACFViewContainer.h"
#include "FakeHostObject.h"

namespace kestrane::aaxtest
{
    // The host's native view for an effect's window: reports its kind and native
    // pointer from its fields, logs every call and keeps the last size requested.
    class FakeViewContainer final : public AAX_IACFViewContainer_V3, public FakeHostObject
    {
    public:
        FakeViewContainer() : FakeHostObject ("ViewContainer")
        {
            // All three version IIDs are offered the same pointer, so a query for any of them
            // reaches this one object.
            offer (IID_IAAXViewContainerV1, this);
            offer (IID_IAAXViewContainerV2, this);
            offer (IID_IAAXViewContainerV3, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        IACFUnknown* unknown()      { return static_cast<AAX_IACFViewContainer_V3*> (this); }

        // It returns an int32_t rather than a result, so it logs through record and then answers
        // from the type field.
        int32_t GetType() override
        {
            record ("GetType()");
            return type;
        }

        void* GetPtr() override
        {
            record ("GetPtr()");
            return pointer;
        }

        // The modifiers are written only when the caller passed a place for them, but the call is
        // logged either way.
        AAX_Result GetModifiers (uint32_t* outModifiers) override
        {
            if (outModifiers != nullptr)
                *outModifiers = modifiers;

            return answer ("GetModifiers", "");
        }

        // The size is kept before answering and is logged as vertical, then horizontal.
        AAX_Result SetViewSize (AAX_Point& size) override
        {
            lastSize = size;
            return answer ("SetViewSize", joinArguments (size.vert, size.horz));
        }

        // The mouse handlers only log the parameter ID and modifier bits; they read and change no
        // field.
        AAX_Result HandleParameterMouseDown (AAX_CParamID id, uint32_t mods) override   { return answer ("HandleParameterMouseDown", joinArguments (id, mods)); }
        AAX_Result HandleParameterMouseDrag (AAX_CParamID id, uint32_t mods) override   { return answer ("HandleParameterMouseDrag", joinArguments (id, mods)); }
        AAX_Result HandleParameterMouseUp (AAX_CParamID id, uint32_t mods) override     { return answer ("HandleParameterMouseUp", joinArguments (id, mods)); }
        AAX_Result HostOpV2First (void*) override                                       { return answer ("HostOpV2First", ""); }
        AAX_Result HostOpV2Second (void*) override                                      { return answer ("HostOpV2Second", ""); }
        AAX_Result HostOpV2Third (void*) override                                       { return answer ("HostOpV2Third", ""); }
        AAX_Result HostOpV3First (void*) override                                       { return answer ("HostOpV3First", ""); }
        AAX_Result HostOpV3Second (void*) override                                      { return answer ("HostOpV3Second", ""); }

        int32_t type = 0;
        void* pointer = nullptr;
        uint32_t modifiers = 0;
        AAX_Point lastSize;
    };
}
