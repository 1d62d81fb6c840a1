/*
 * Declares the module-side component descriptor. It wraps the host's component-descriptor
 * interface in three versions, each in its own ACFPtr, and implements AAX_IComponentDescriptor on
 * them: audio, side-chain and buffer-length fields, data-in ports, aux output stems, private data,
 * meters, MIDI nodes and process procedures. Property maps are owned through a vector of
 * unique_ptr and destroyed with the descriptor. Process procedures come in three forms: native
 * with function pointers, TI with DLL and symbol names, and a generic form that fills a caller's
 * array of selectors.
 */
#pragma once

#include "ACFPtr.h"
#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IComponentDescriptor.h"

#include <memory>
#include <vector>

/* Only declared; the out-of-line destructor lets the unique_ptr vector hold this incomplete type. */
class AAX_VPropertyMap;

class AAX_VComponentDescriptor : public AAX_IComponentDescriptor
{
public:
    explicit AAX_VComponentDescriptor (IACFUnknown* hostUnknown);
    ~AAX_VComponentDescriptor() override;

    AAX_VComponentDescriptor (const AAX_VComponentDescriptor&) = delete;
    AAX_VComponentDescriptor& operator= (const AAX_VComponentDescriptor&) = delete;

    using AAX_IComponentDescriptor::AddProcessProc_Native;

    AAX_Result HostOp3() override;
    AAX_Result AddAudioIn (AAX_CFieldIndex fieldIndex) override;
    AAX_Result AddAudioOut (AAX_CFieldIndex fieldIndex) override;
    AAX_Result AddAudioBufferLength (AAX_CFieldIndex fieldIndex) override;
    AAX_Result HostOp8 (AAX_CFieldIndex fieldIndex) override;
    AAX_Result HostOp9 (AAX_CFieldIndex fieldIndex) override;
    AAX_Result AddSideChainIn (AAX_CFieldIndex fieldIndex) override;
    AAX_Result AddDataInPort (AAX_CFieldIndex fieldIndex, uint32_t packetSize, AAX_EDataInPortType portType) override;
    AAX_Result AddAuxOutputStem (AAX_CFieldIndex fieldIndex, int32_t stemFormat, const char* name) override;
    AAX_Result AddPrivateData (AAX_CFieldIndex fieldIndex, int32_t dataSize, uint32_t options) override;
    AAX_Result HostV2Op19 (AAX_CFieldIndex fieldIndex, uint32_t dataElementSize) override;
    AAX_Result HostOp14 (AAX_CFieldIndex fieldIndex, uint32_t dmaMode) override;
    /* meterIDs points to meterCount meter IDs. */
    AAX_Result AddMeters (AAX_CFieldIndex fieldIndex, const AAX_CTypeID* meterIDs, uint32_t meterCount) override;
    AAX_Result AddMIDINode (AAX_CFieldIndex fieldIndex, AAX_EMIDINodeType nodeType, const char* name, uint32_t channelMask) override;
    AAX_Result HostOp4 (AAX_CFieldIndex fieldIndex, uint32_t fieldType) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_IPropertyMap* DuplicatePropertyMap (AAX_IPropertyMap* source) override;
    /* The instance-init and background procedures travel with the process procedure; the selector
       of the new procedure comes back through outProcID. */
    AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                      AAX_CInstanceInitProc instanceInitProc, AAX_CBackgroundProc backgroundProc,
                                      AAX_CSelector* outProcID) override;
    /* Names the TI DLL and its symbols as strings where the native form takes function pointers. */
    AAX_Result AddProcessProc_TI (const char* dllFileName, const char* processProcSymbol, AAX_IPropertyMap* properties,
                                  const char* instanceInitProcSymbol, const char* backgroundProcSymbol,
                                  AAX_CSelector* outProcID) override;
    /* outProcIDs is a caller array with room for procIDsCapacity selectors, given as a signed
       count. */
    AAX_Result AddProcessProc (AAX_IPropertyMap* properties, AAX_CSelector* outProcIDs, int32_t procIDsCapacity) override;

    /* Non-owning pointer, valid only while this descriptor holds the interface. */
    AAX_IACFComponentDescriptor* HostInterface() const noexcept   { return mIACFComponentDescriptor.get(); }

private:
    /* Private helper with the same parameters as AddProcessProc, callable only from this class. */
    AAX_Result ManuallyAddProcessProcs (AAX_IPropertyMap* properties, AAX_CSelector* outProcIDs, int32_t procIDsCapacity);

    ACFPtr<IACFUnknown> mUnkHost;
    ACFPtr<AAX_IACFComponentDescriptor> mIACFComponentDescriptor;
    ACFPtr<AAX_IACFComponentDescriptor_V2> mIACFComponentDescriptorV2;
    ACFPtr<AAX_IACFComponentDescriptor_V3> mIACFComponentDescriptorV3;
    /* Destroyed first of the members, before the three host interface pointers and the host
       unknown. */
    std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;
};
