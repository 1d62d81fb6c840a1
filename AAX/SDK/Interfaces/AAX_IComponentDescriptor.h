/*
 * Declares how one processing component of an effect is described. First, field indices are added
 * for audio in/out, buffer length, side chain, data ports, aux stems, private data, meters and
 * MIDI nodes. Then processing procedures are registered as native function pointers, as TI DLL
 * symbol names, or through a property map alone. Property maps made here can be passed to those
 * registrations. The templated AddProcessProc_Native lets a procedure typed on its own context
 * structure be registered without writing casts at the call site.
 */
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

class AAX_IPropertyMap;

class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;

    virtual AAX_Result HostOp3() = 0;
    virtual AAX_Result AddAudioIn (AAX_CFieldIndex fieldIndex) = 0;
    virtual AAX_Result AddAudioOut (AAX_CFieldIndex fieldIndex) = 0;
    virtual AAX_Result AddAudioBufferLength (AAX_CFieldIndex fieldIndex) = 0;
    virtual AAX_Result HostOp8 (AAX_CFieldIndex fieldIndex) = 0;
    virtual AAX_Result HostOp9 (AAX_CFieldIndex fieldIndex) = 0;
    virtual AAX_Result AddSideChainIn (AAX_CFieldIndex fieldIndex) = 0;
    // If no port type is given, the port is buffered.
    virtual AAX_Result AddDataInPort (AAX_CFieldIndex fieldIndex, uint32_t packetSize,
                                      AAX_EDataInPortType portType = AAX_eDataInPortType_Buffered) = 0;
    // stemFormat is a plain int32_t, so AAX_EStemFormat values such as AAX_eStemFormat_Stereo can
    // be passed directly.
    virtual AAX_Result AddAuxOutputStem (AAX_CFieldIndex fieldIndex, int32_t stemFormat, const char* name) = 0;
    // options is an OR of AAX_EPrivateDataOptions flags. For example, KeepOnReset | External
    // passes 3, and the default passes 0.
    virtual AAX_Result AddPrivateData (AAX_CFieldIndex fieldIndex, int32_t dataSize,
                                       uint32_t options = AAX_ePrivateDataOptions_DefaultOptions) = 0;
    virtual AAX_Result HostV2Op19 (AAX_CFieldIndex fieldIndex, uint32_t dataElementSize) = 0;
    virtual AAX_Result HostOp14 (AAX_CFieldIndex fieldIndex, uint32_t dmaMode) = 0;
    // meterIDs points to an array of meterCount IDs.
    virtual AAX_Result AddMeters (AAX_CFieldIndex fieldIndex, const AAX_CTypeID* meterIDs, uint32_t meterCount) = 0;
    virtual AAX_Result AddMIDINode (AAX_CFieldIndex fieldIndex, AAX_EMIDINodeType nodeType, const char* name, uint32_t channelMask) = 0;
    virtual AAX_Result HostOp4 (AAX_CFieldIndex fieldIndex, uint32_t fieldType) = 0;

    // Property maps made here belong to this descriptor.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_IPropertyMap* DuplicatePropertyMap (AAX_IPropertyMap* source) = 0;

    // Every argument except processProc defaults to null.
    virtual AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc,
                                              AAX_IPropertyMap* properties = nullptr,
                                              AAX_CInstanceInitProc instanceInitProc = nullptr,
                                              AAX_CBackgroundProc backgroundProc = nullptr,
                                              AAX_CSelector* outProcID = nullptr) = 0;
    // Names the procedures by DLL file name and symbol strings instead of function pointers. Each
    // symbol after the process procedure defaults to null.
    virtual AAX_Result AddProcessProc_TI (const char* dllFileName, const char* processProcSymbol,
                                          AAX_IPropertyMap* properties = nullptr,
                                          const char* instanceInitProcSymbol = nullptr,
                                          const char* backgroundProcSymbol = nullptr,
                                          AAX_CSelector* outProcID = nullptr) = 0;
    // outProcIDs defaults to null with a capacity of 0.
    virtual AAX_Result AddProcessProc (AAX_IPropertyMap* properties, AAX_CSelector* outProcIDs = nullptr, int32_t procIDsCapacity = 0) = 0;

    // Registers a processing procedure typed on its context structure.
    template <typename ContextType>
    AAX_Result AddProcessProc_Native (void (AAX_CALLBACK *processProc) (ContextType* const inInstancesBegin[], const void* const inInstancesEnd),
                                      AAX_IPropertyMap* properties = nullptr,
                                      int32_t (AAX_CALLBACK *instanceInitProc) (const ContextType* inInstanceContext, AAX_EComponentInstanceInitAction inAction) = nullptr,
                                      int32_t (AAX_CALLBACK *backgroundProc)() = nullptr,
                                      AAX_CSelector* outProcID = nullptr)
    {
        // reinterpret_cast turns the typed pointers into the untyped ones, and the call forwards
        // to the virtual overload. Because processProc and instanceInitProc share ContextType, the
        // compiler rejects a pair typed on different contexts. For example, a process procedure
        // taking MyContext* const[] deduces ContextType = MyContext, so its init procedure must
        // take const MyContext*.
        return AddProcessProc_Native (reinterpret_cast<AAX_CProcessProc> (processProc),
                                      properties,
                                      reinterpret_cast<AAX_CInstanceInitProc> (instanceInitProc),
                                      reinterpret_cast<AAX_CBackgroundProc> (backgroundProc),
                                      outProcID);
    }
};
