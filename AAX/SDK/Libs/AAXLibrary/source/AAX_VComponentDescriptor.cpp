/*
 * Describes one processing component to the host by forwarding each request to a component
 * descriptor that the host's factory creates, using its V2 and V3 interfaces where the host has
 * them. Property maps made here are owned by the descriptor, which keeps their pointers valid
 * until it is destroyed. AddProcessProc hands the whole map to a V3 host. With only V1, it reads
 * the plug-in IDs and procedure pointers out of the map itself, registers native and TI procedures
 * one by one, and collects their selectors into a zero-terminated array.
 */
#include "AAX_VComponentDescriptor.h"

#include "AAX_Assert.h"
#include "AAX_Errors.h"
#include "AAX_VPropertyMap.h"
#include "ACFUtils.h"

#include <vector>

namespace
{
    // Where the host's assertion reports name this file.
    constexpr const char* assertionSourcePath = "JUCE\\modules\\juce_audio_plugin_client\\AAX\\SDK\\Libs\\AAXLibrary\\source\\AAX_VComponentDescriptor";

    // Lets a null map pass through as a null host interface instead of being dereferenced.
    IACFUnknown* hostInterfaceOf (const AAX_IPropertyMap* map)
    {
        return map != nullptr ? map->HostInterface() : nullptr;
    }

    template <typename Pointer>
    Pointer pointerProperty (const AAX_IPropertyMap& map, AAX_EProperty property, bool& found)
    {
        const void* value = nullptr;
        // found is overwritten on every call, so a caller must test it before the next lookup; a
        // missing property yields null.
        found = map.GetPointerProperty (property, &value) != 0;
        return found ? reinterpret_cast<Pointer> (const_cast<void*> (value)) : nullptr;
    }
}

AAX_VComponentDescriptor::AAX_VComponentDescriptor (IACFUnknown* hostUnknown)
{
    mUnkHost.share (hostUnknown);

    const auto factory = ACF::QueryComponentFactory (hostUnknown);

    if (! factory)
        return;

    // The V2 and V3 queries run only on a created V1 object. Each missing version leaves its
    // pointer empty, and the methods that need it take their fallback.
    factory->CreateComponent (AAXCompID_AAXComponentDescriptor, nullptr, IID_IAAXComponentDescriptorV1, mIACFComponentDescriptor.receive());

    if (mIACFComponentDescriptor)
    {
        mIACFComponentDescriptor->QueryInterface (IID_IAAXComponentDescriptorV2, mIACFComponentDescriptorV2.receive());
        mIACFComponentDescriptor->QueryInterface (IID_IAAXComponentDescriptorV3, mIACFComponentDescriptorV3.receive());
    }
}

AAX_VComponentDescriptor::~AAX_VComponentDescriptor()
{
    // Owned maps are released before the descriptor interfaces and the shared host reference.
    mPropertyMaps.clear();
    mIACFComponentDescriptorV3.reset();
    mIACFComponentDescriptorV2.reset();
    mIACFComponentDescriptor.reset();
    mUnkHost.reset();
}

// Expands to an early AAX_ERROR_NULL_OBJECT return when the V1 interface is missing, otherwise to
// the forwarded call's result.
#define AAX_FORWARD_V1(call) \
    if (! mIACFComponentDescriptor) return AAX_ERROR_NULL_OBJECT; \
    return mIACFComponentDescriptor->call;

// Each one-line forwarder returns the host's result unchanged, or the macro's null-object error.
AAX_Result AAX_VComponentDescriptor::HostOp3()                                         { AAX_FORWARD_V1 (Clear()) }
AAX_Result AAX_VComponentDescriptor::AddAudioIn (AAX_CFieldIndex fieldIndex)           { AAX_FORWARD_V1 (AddAudioIn (fieldIndex)) }
AAX_Result AAX_VComponentDescriptor::AddAudioOut (AAX_CFieldIndex fieldIndex)          { AAX_FORWARD_V1 (AddAudioOut (fieldIndex)) }
AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength (AAX_CFieldIndex fieldIndex) { AAX_FORWARD_V1 (AddAudioBufferLength (fieldIndex)) }
AAX_Result AAX_VComponentDescriptor::HostOp8 (AAX_CFieldIndex fieldIndex)              { AAX_FORWARD_V1 (AddSampleRate (fieldIndex)) }
AAX_Result AAX_VComponentDescriptor::HostOp9 (AAX_CFieldIndex fieldIndex)              { AAX_FORWARD_V1 (AddClock (fieldIndex)) }
AAX_Result AAX_VComponentDescriptor::AddSideChainIn (AAX_CFieldIndex fieldIndex)       { AAX_FORWARD_V1 (AddSideChainIn (fieldIndex)) }

AAX_Result AAX_VComponentDescriptor::AddDataInPort (AAX_CFieldIndex fieldIndex, uint32_t packetSize, AAX_EDataInPortType portType)
{
    AAX_FORWARD_V1 (AddDataInPort (fieldIndex, packetSize, portType))
}

AAX_Result AAX_VComponentDescriptor::AddAuxOutputStem (AAX_CFieldIndex fieldIndex, int32_t stemFormat, const char* name)
{
    AAX_FORWARD_V1 (AddAuxOutputStem (fieldIndex, stemFormat, name))
}

AAX_Result AAX_VComponentDescriptor::AddPrivateData (AAX_CFieldIndex fieldIndex, int32_t dataSize, uint32_t options)
{
    AAX_FORWARD_V1 (AddPrivateData (fieldIndex, dataSize, options))
}

// Needs the V2 interface and reports AAX_ERROR_UNIMPLEMENTED, rather than a null-object error,
// without it.
AAX_Result AAX_VComponentDescriptor::HostV2Op19 (AAX_CFieldIndex fieldIndex, uint32_t dataElementSize)
{
    if (! mIACFComponentDescriptorV2)
        return AAX_ERROR_UNIMPLEMENTED;

    return mIACFComponentDescriptorV2->AddTemporaryData (fieldIndex, dataElementSize);
}

AAX_Result AAX_VComponentDescriptor::HostOp14 (AAX_CFieldIndex fieldIndex, uint32_t dmaMode)
{
    AAX_FORWARD_V1 (AddDmaInstance (fieldIndex, dmaMode))
}

AAX_Result AAX_VComponentDescriptor::AddMeters (AAX_CFieldIndex fieldIndex, const AAX_CTypeID* meterIDs, uint32_t meterCount)
{
    AAX_FORWARD_V1 (AddMeters (fieldIndex, meterIDs, meterCount))
}

AAX_Result AAX_VComponentDescriptor::AddMIDINode (AAX_CFieldIndex fieldIndex, AAX_EMIDINodeType nodeType, const char* name, uint32_t channelMask)
{
    AAX_FORWARD_V1 (AddMIDINode (fieldIndex, nodeType, name, channelMask))
}

AAX_Result AAX_VComponentDescriptor::HostOp4 (AAX_CFieldIndex fieldIndex, uint32_t fieldType)
{
    AAX_FORWARD_V1 (AddReservedField (fieldIndex, fieldType))
}

AAX_IPropertyMap* AAX_VComponentDescriptor::NewPropertyMap()
{
    std::unique_ptr<AAX_VPropertyMap> map (AAX_VPropertyMap::Create (mUnkHost.get()));

    // JUCE's description fills a component's map without checking it for null. Where the
    // host can make no map (no host object, or no component factory), it gets a map
    // without host interfaces, whose operations give their absent results.
    if (map == nullptr)
        map.reset (AAX_VPropertyMap::Acquire (nullptr));

    mPropertyMaps.push_back (std::move (map));
    return mPropertyMaps.back().get();
}

AAX_IPropertyMap* AAX_VComponentDescriptor::DuplicatePropertyMap (AAX_IPropertyMap* source)
{
    if (source == nullptr)
        return nullptr;

    // The copy is a map owned by this descriptor, so it lives as long as the descriptor whether or
    // not it is later handed to the host.
    auto* duplicate = NewPropertyMap();

    if (duplicate == nullptr)
        return nullptr;

    // Tries every property number in the enum's range; numbers the source holds neither as a value
    // nor as a pointer are skipped.
    for (int32_t number = AAX_eProperty_MinProp; number <= AAX_eProperty_MaxProp; ++number)
    {
        const auto property = (AAX_EProperty) number;
        AAX_CPropertyValue value = 0;
        const void* pointer = nullptr;

        // A value entry wins over a pointer entry for the same property, so each property is
        // copied at most once.
        if (source->GetProperty (property, &value) != 0)
            duplicate->AddProperty (property, value);
        else if (source->GetPointerProperty (property, &pointer) != 0)
            duplicate->AddPointerProperty (property, pointer);
    }

    return duplicate;
}

// The map goes to the host as its host interface, or as null if no map was passed.
AAX_Result AAX_VComponentDescriptor::AddProcessProc_Native (AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                                            AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                                            AAX_CSelector* outProcID)
{
    AAX_FORWARD_V1 (AddProcessProc_Native (processProc, hostInterfaceOf (properties), instanceInitProc, backgroundProc, outProcID))
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc_TI (const char* dllFileName, const char* processProcSymbol, AAX_IPropertyMap* properties,
                                                        const char* instanceInitProcSymbol, const char* backgroundProcSymbol,
                                                        AAX_CSelector* outProcID)
{
    AAX_FORWARD_V1 (AddProcessProc_TI (dllFileName, processProcSymbol, hostInterfaceOf (properties),
                                       instanceInitProcSymbol, backgroundProcSymbol, outProcID))
}

#undef AAX_FORWARD_V1

AAX_Result AAX_VComponentDescriptor::AddProcessProc (AAX_IPropertyMap* properties, AAX_CSelector* outProcIDs, int32_t procIDsCapacity)
{
    // A V3 host takes the map itself and fills outProcIDs. Without V3 the map is unpacked here,
    // which needs both the V1 interface and a map.
    if (mIACFComponentDescriptorV3)
        return mIACFComponentDescriptorV3->AddProcessProc (hostInterfaceOf (properties), outProcIDs, procIDsCapacity);

    if (mIACFComponentDescriptor && properties != nullptr)
        return ManuallyAddProcessProcs (properties, outProcIDs, procIDsCapacity);

    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VComponentDescriptor::ManuallyAddProcessProcs (AAX_IPropertyMap* properties, AAX_CSelector* outProcIDs, int32_t procIDsCapacity)
{
    // Only the presence of each plug-in ID matters, so all three reads share one scratch value.
    AAX_CPropertyValue value = 0;
    const bool hasNativeID     = properties->GetProperty (AAX_eProperty_PlugInID_Native, &value) != 0;
    const bool hasAudioSuiteID = properties->GetProperty (AAX_eProperty_PlugInID_AudioSuite, &value) != 0;
    const bool hasTIID         = properties->GetProperty (AAX_eProperty_PlugInID_TI, &value) != 0;

    std::vector<AAX_CSelector> procIDs;
    AAX_Result result = AAX_SUCCESS;
    bool found = false;

    // Native and AudioSuite IDs share a single native registration, so a map holding both still
    // yields one selector for them.
    if (hasNativeID || hasAudioSuiteID)
    {
        auto processProc = pointerProperty<AAX_CProcessProc> (*properties, AAX_eProperty_NativeProcessProc, found);

        if (! found)
            AAX::trace::TraceToHost (AAX::trace::kPriorityCaught, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_NativeProcessProc");

        // The init and background procedures are optional; their found flags go unchecked, and a
        // missing one passes null.
        auto instanceInitProc = pointerProperty<AAX_CInstanceInitProc> (*properties, AAX_eProperty_NativeInstanceInitProc, found);
        auto backgroundProc   = pointerProperty<AAX_CBackgroundProc> (*properties, AAX_eProperty_NativeBackgroundProc, found);

        AAX_IPropertyMap* handedOver = properties;
        AAX_CPropertyValue bufferLength = 0;

        // When the map carries a buffer length, a duplicate without that property is handed to the
        // host instead of the caller's map.
        if (properties->GetProperty (AAX_eProperty_AudioBufferLength, &bufferLength) != 0)
        {
            auto* duplicate = DuplicatePropertyMap (properties);

            if (duplicate != nullptr && duplicate->HostInterface() != nullptr)
            {
                const auto gotPropertySuccess = duplicate->GetProperty (AAX_eProperty_AudioBufferLength, &bufferLength);

                // If the duplicate lacks the property, an assertion goes to the host and the
                // original map is used.
                if (0 == gotPropertySuccess)
                {
                    AAX::trace::AssertToHost (assertionSourcePath, 99, "0 != gotPropertySuccess");
                }
                else
                {
                    const auto removeNativeAudioBufferLengthResult = duplicate->RemoveProperty (AAX_eProperty_AudioBufferLength);

                    // A failed removal is reported, but the duplicate is still the one handed
                    // over.
                    if (AAX_SUCCESS != removeNativeAudioBufferLengthResult)
                        AAX::trace::AssertToHost (assertionSourcePath, 103, "AAX_SUCCESS == removeNativeAudioBufferLengthResult");

                    handedOver = duplicate;
                }
            }
        }

        AAX_CSelector procID = 0;
        result = AddProcessProc_Native (processProc, handedOver, instanceInitProc, backgroundProc, &procID);

        if (result != AAX_SUCCESS)
            return result;

        procIDs.push_back (procID);
    }

    if (hasTIID)
    {
        auto dllFileName = pointerProperty<const char*> (*properties, AAX_eProperty_TIDLLFileName, found);

        if (! found)
            AAX::trace::TraceToHost (AAX::trace::kPriorityCaught, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIDLLFileName");

        auto processProcSymbol = pointerProperty<const char*> (*properties, AAX_eProperty_TIProcessProc, found);

        if (! found)
            AAX::trace::TraceToHost (AAX::trace::kPriorityCaught, "AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIProcessProc");

        auto instanceInitSymbol = pointerProperty<const char*> (*properties, AAX_eProperty_TIInstanceInitProc, found);
        auto backgroundSymbol   = pointerProperty<const char*> (*properties, AAX_eProperty_TIBackgroundProc, found);

        AAX_CSelector procID = 0;
        // The TI registration always receives the caller's map, buffer length included.
        result = AddProcessProc_TI (dllFileName, processProcSymbol, properties, instanceInitSymbol, backgroundSymbol, &procID);

        if (result != AAX_SUCCESS)
            return result;

        procIDs.push_back (procID);
    }

    // The selectors are written followed by a 0, so the capacity must exceed their count. Native
    // plus TI gives 2 selectors, which fit a capacity of 3 but overflow a capacity of 2.
    if (outProcIDs != nullptr)
    {
        if (procIDs.size() < 2147483647u && (int64_t) procIDs.size() < (int64_t) procIDsCapacity)
        {
            for (size_t i = 0; i < procIDs.size(); ++i)
                outProcIDs[i] = procIDs[i];

            outProcIDs[procIDs.size()] = 0;
        }
        else
        {
            // On overflow the procedures are already registered with the host; only the selector
            // list is withheld.
            return AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW;
        }
    }

    // With no plug-in ID in the map nothing is registered, and the result is AAX_SUCCESS with only
    // the terminating 0 written.
    return result;
}
