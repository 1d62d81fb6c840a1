/*
 * Acts as the effect descriptor a module fills in during registration. Each call is logged by name
 * and arguments and can be made to fail through failure. Added components are collected in order
 * in components, and proc pointers are filed under their ID in procs, so tests can walk the
 * components and look up the procedures the effect supplied.
 */
#pragma once

#include "AAX_IACFEffectDescriptor.h"
#include "FakeHostObject.h"

namespace kestrane::aaxtest
{
    class FakeEffectDescriptor final : public AAX_IACFEffectDescriptor_V2, public FakeHostObject
    {
    public:
        FakeEffectDescriptor() : FakeHostObject ("EffectDescriptor")
        {
            offer (IID_IAAXEffectDescriptorV1, this);
            offer (IID_IAAXEffectDescriptorV2, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        AAX_Result AddComponent (IACFUnknown* component) override
        {
            /* The component is stored before logging, so it is kept even when the call is made to
               fail; a null component is stored too. */
            components.push_back (component);
            return logged (std::string ("AddComponent(") + (component != nullptr ? "component" : "null") + ")");
        }

        AAX_Result AddName (const char* name) override                 { return logged ("AddName(" + std::string (name) + ")"); }
        AAX_Result AddCategory (uint32_t category) override            { return logged ("AddCategory(" + std::to_string (category) + ")"); }

        AAX_Result AddCategoryBypassParameter (uint32_t category, AAX_CParamID id) override
        {
            return logged ("AddCategoryBypassParameter(" + std::to_string (category) + "," + std::string (id != nullptr ? id : "null") + ")");
        }

        AAX_Result AddProcPtr (void* proc, AAX_CProcPtrID id) override
        {
            /* A repeated ID replaces the earlier pointer, so procs holds the last pointer given
               for each ID. */
            procs[id] = proc;
            return logged ("AddProcPtr(" + std::to_string (id) + ")");
        }

        AAX_Result SetProperties (IACFUnknown* properties) override
        {
            return logged (std::string ("SetProperties(") + (properties != nullptr ? "map" : "null") + ")");
        }

        AAX_Result AddResourceInfo (AAX_EResourceType type, const char* info) override
        {
            return logged ("AddResourceInfo(" + std::to_string (type) + "," + std::string (info != nullptr ? info : "null") + ")");
        }

        AAX_Result AddMeterDescription (AAX_CTypeID id, const char* name, IACFUnknown* properties) override
        {
            return logged ("AddMeterDescription(" + std::to_string (id) + "," + std::string (name) + "," + (properties != nullptr ? "map" : "null") + ")");
        }

        AAX_Result AddControlMIDINode (AAX_CTypeID id, AAX_EMIDINodeType, const char*, uint32_t) override
        {
            return logged ("AddControlMIDINode(" + std::to_string (id) + ")");
        }

        std::vector<IACFUnknown*> components;
        std::map<AAX_CProcPtrID, void*> procs;

    private:
        AAX_Result logged (const std::string& entry)
        {
            record (entry);
            AAX_Result r = 0;
            /* The failure key is the text before the first '('; for example, "AddName(Echo)" is
               checked as "AddName". */
            return failure (entry.substr (0, entry.find ('(')), r) ? r : AAX_Result (0);
        }
    };
}
