/*
 * Drives a module's registration against the fake host and reads back what the module described.
 * registerPlugin requires exactly one effect descriptor and takes its create procedures. For each
 * of its components it then finds the host's own descriptor object, takes the last native process
 * procedure, turns the logged calls into context fields and reads the stem formats from the last
 * property map. findComponent then selects one component by its pair of stem formats.
 */
#include "AAXRegistration.h"

#include "AAXModuleLoader.h"
#include "AAX_Properties.h"
#include "FakeHost.h"

#include <cstdlib>
#include <sstream>

namespace kestrane::aaxtest
{
    namespace
    {
        // "AddPrivateData(4,8,0)" as a field; calls that add no field give none.
        bool parseField (const std::string& entry, AAXContextField& field)
        {
            // Splits the entry into a call name and comma-separated numbers. For example,
            // "AddDataInPort(2,4)" becomes a dataInPort at index 2 with a size of 4.
            const auto open = entry.find ('(');

            if (open == std::string::npos || entry.back() != ')')
                return false;

            const auto name = entry.substr (0, open);
            std::vector<long> arguments;
            // The substring drops the opening parenthesis and the final ')'.
            std::istringstream list (entry.substr (open + 1, entry.size() - open - 2));

            for (std::string item; std::getline (list, item, ',');)
                arguments.push_back (std::strtol (item.c_str(), nullptr, 10));

            using Kind = AAXContextField::Kind;
            static const std::vector<std::pair<std::string, Kind>> kinds {
                { "AddAudioIn", Kind::audioIn }, { "AddAudioOut", Kind::audioOut },
                { "AddAudioBufferLength", Kind::bufferLength }, { "AddDataInPort", Kind::dataInPort },
                { "AddPrivateData", Kind::privateData }, { "AddSampleRate", Kind::unsupported },
                { "AddClock", Kind::unsupported }, { "AddSideChainIn", Kind::unsupported },
                { "AddAuxOutputStem", Kind::unsupported }, { "AddDmaInstance", Kind::unsupported },
                { "AddMIDINode", Kind::unsupported }, { "AddMeters", Kind::unsupported },
                { "AddTemporaryData", Kind::unsupported }, { "AddReservedField", Kind::unsupported } };

            for (const auto& [callName, kind] : kinds)
            {
                // The name must match exactly, and at least one argument is needed for the index.
                if (callName == name && ! arguments.empty())
                {
                    field.kind = kind;
                    field.index = (AAX_CFieldIndex) arguments[0];
                    // A size is kept only for ports and private data, and only when a second
                    // argument exists; otherwise it is 0.
                    field.size = (kind == Kind::dataInPort || kind == Kind::privateData) && arguments.size() > 1
                                    ? (uint32_t) arguments[1] : 0u;
                    field.description = entry;
                    return true;
                }
            }

            return false;
        }

        // Compares addresses after casting through Interface to IACFUnknown, because the component
        // list holds that view of the object, and under multiple inheritance it can differ from
        // the concrete pointer.
        template <typename Type, typename Interface>
        Type* findHostObject (FakeHost& host, const void* unknown)
        {
            for (auto* candidate : host.objectsOfType<Type>())
                if (static_cast<const void*> (static_cast<IACFUnknown*> (static_cast<Interface*> (candidate))) == unknown)
                    return candidate;

            return nullptr;
        }
    }

    AAXRegistration AAXRegistration::registerPlugin (AAXModuleLoader& module, FakeHost& host)
    {
        AAXRegistration registration;

        if (! module.isLoaded())
        {
            registration.error = module.getError();
            return registration;
        }

        IACFPluginDefinition* definition = nullptr;
        registration.result = module.registerPlugin (host.unknown(), &definition);

        // The definition is released here because the results are read from the host's own
        // objects.
        if (definition != nullptr)
            definition->Release();

        const auto effects = host.objectsOfType<FakeEffectDescriptor>();

        if (registration.result != AAX_SUCCESS || effects.size() != 1)
        {
            registration.error = "registration gave " + std::to_string (registration.result) + " and "
                                 + std::to_string (effects.size()) + " effect descriptors";
            return registration;
        }

        const auto& procs = effects[0]->procs;

        // A missing procedure leaves the pointer null. The runner's createThroughProc then returns
        // null, and the runner fails.
        if (const auto found = procs.find (kAAX_ProcPtrID_Create_EffectParameters); found != procs.end())
            registration.createEffect = found->second;

        if (const auto found = procs.find (kAAX_ProcPtrID_Create_EffectGUI); found != procs.end())
            registration.createGUI = found->second;

        for (auto* unknown : effects[0]->components)
        {
            auto* descriptor = findHostObject<FakeComponentDescriptor, AAX_IACFComponentDescriptor_V3> (host, unknown);

            if (descriptor == nullptr)
            {
                registration.error = "a component that the host did not make";
                return registration;
            }

            AAXComponent component;
            component.processProc = descriptor->lastNativeProc;

            // Log entries that describe no field are skipped.
            for (const auto& entry : descriptor->getLog())
            {
                AAXContextField field;

                if (parseField (entry, field))
                    component.fields.push_back (field);
            }

            // When no host property map matches, the component keeps its default stem formats.
            if (auto* properties = findHostObject<FakePropertyMap, AAX_IACFPropertyMap_V3> (host, descriptor->lastProperties))
            {
                component.inputStemFormat = (AAX_EStemFormat) properties->values[AAX_eProperty_InputStemFormat];
                component.outputStemFormat = (AAX_EStemFormat) properties->values[AAX_eProperty_OutputStemFormat];
            }

            registration.components.push_back (component);
        }

        return registration;
    }

    const AAXComponent* AAXRegistration::findComponent (AAX_EStemFormat input, AAX_EStemFormat output) const
    {
        // Returns the first match, as a pointer into components that stays valid while the
        // registration is not changed.
        for (const auto& component : components)
            if (component.inputStemFormat == input && component.outputStemFormat == output)
                return &component;

        return nullptr;
    }
}
