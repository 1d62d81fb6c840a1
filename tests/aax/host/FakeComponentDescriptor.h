/*
 * Records each component-description call as a text entry that names its arguments. The procedures
 * and properties of the latest process-procedure registration are kept in public fields for tests
 * to inspect. Every method goes through logged, which records the entry and then asks failure
 * whether to return a result for that call's name, so any single call can be made to fail.
 * Successful process-procedure registrations get increasing selectors from nextProcID.
 */
#pragma once

#include "AAX_IACFComponentDescriptor.h"
#include "FakeHostObject.h"

namespace kestrane::aaxtest
{
    // A host component descriptor that logs the fields and procedures it is given.
    class FakeComponentDescriptor final : public AAX_IACFComponentDescriptor_V3, public FakeHostObject
    {
    public:
        FakeComponentDescriptor() : FakeHostObject ("ComponentDescriptor")
        {
            offer (IID_IAAXComponentDescriptorV1, this);
            offer (IID_IAAXComponentDescriptorV2, this);
            offer (IID_IAAXComponentDescriptorV3, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        AAX_Result Clear() override                                              { return logged ("Clear()"); }
        AAX_Result AddReservedField (AAX_CFieldIndex i, uint32_t t) override     { return logged ("AddReservedField(" + str (i) + "," + str (t) + ")"); }
        AAX_Result AddAudioIn (AAX_CFieldIndex i) override                       { return logged ("AddAudioIn(" + str (i) + ")"); }
        AAX_Result AddAudioOut (AAX_CFieldIndex i) override                      { return logged ("AddAudioOut(" + str (i) + ")"); }
        AAX_Result AddAudioBufferLength (AAX_CFieldIndex i) override             { return logged ("AddAudioBufferLength(" + str (i) + ")"); }
        AAX_Result AddSampleRate (AAX_CFieldIndex i) override                    { return logged ("AddSampleRate(" + str (i) + ")"); }
        AAX_Result AddClock (AAX_CFieldIndex i) override                         { return logged ("AddClock(" + str (i) + ")"); }
        AAX_Result AddSideChainIn (AAX_CFieldIndex i) override                   { return logged ("AddSideChainIn(" + str (i) + ")"); }

        AAX_Result AddDataInPort (AAX_CFieldIndex i, uint32_t size, AAX_EDataInPortType type) override
        {
            return logged ("AddDataInPort(" + str (i) + "," + str (size) + "," + str (type) + ")");
        }

        AAX_Result AddAuxOutputStem (AAX_CFieldIndex i, int32_t format, const char* name) override
        {
            return logged ("AddAuxOutputStem(" + str (i) + "," + str (format) + "," + std::string (name != nullptr ? name : "null") + ")");
        }

        AAX_Result AddPrivateData (AAX_CFieldIndex i, int32_t size, uint32_t options) override
        {
            return logged ("AddPrivateData(" + str (i) + "," + str (size) + "," + str (options) + ")");
        }

        AAX_Result AddDmaInstance (AAX_CFieldIndex i, uint32_t mode) override    { return logged ("AddDmaInstance(" + str (i) + "," + str (mode) + ")"); }

        AAX_Result AddMIDINode (AAX_CFieldIndex i, AAX_EMIDINodeType type, const char* name, uint32_t mask) override
        {
            return logged ("AddMIDINode(" + str (i) + "," + str (type) + "," + std::string (name != nullptr ? name : "null") + "," + str (mask) + ")");
        }

        AAX_Result AddProcessProc_Native (AAX_CProcessProc proc, IACFUnknown* properties, AAX_CInstanceInitProc init,
                                          AAX_CBackgroundProc background, AAX_CSelector* outProcID) override
        {
            // The pointers are stored before logging, so they reflect this call even when failure
            // makes it return an error.
            lastNativeProc = proc;
            lastNativeInit = init;
            lastNativeBackground = background;
            lastProperties = properties;
            const auto r = logged ("AddProcessProc_Native");

            // A selector is handed out only on success with a non-null out pointer. The first such
            // call gets 100 and the next gets 101, and the counter is shared between native and TI
            // registrations.
            if (r == 0 && outProcID != nullptr)
                *outProcID = nextProcID++;

            return r;
        }

        AAX_Result AddProcessProc_TI (const char* dll, const char* proc, IACFUnknown* properties,
                                      const char*, const char*, AAX_CSelector* outProcID) override
        {
            // Only the pointers are kept, not the characters, so they stay readable only while the
            // plug-in's strings live.
            lastTIDll = dll;
            lastTIProc = proc;
            lastProperties = properties;
            const auto r = logged ("AddProcessProc_TI");

            if (r == 0 && outProcID != nullptr)
                *outProcID = nextProcID++;

            return r;
        }

        AAX_Result AddMeters (AAX_CFieldIndex i, const AAX_CTypeID*, uint32_t count) override
        {
            return logged ("AddMeters(" + str (i) + "," + str (count) + ")");
        }

        AAX_Result AddTemporaryData (AAX_CFieldIndex i, uint32_t size) override  { return logged ("AddTemporaryData(" + str (i) + "," + str (size) + ")"); }

        AAX_Result AddProcessProc (IACFUnknown* properties, AAX_CSelector* outProcIDs, int32_t capacity) override
        {
            lastProperties = properties;
            const auto r = logged ("AddProcessProc(" + str (capacity) + ")");

            // Two slots are needed: the first gets the next selector and the second gets 0. With a
            // capacity of 0 or 1 nothing is written, though the call still returns success.
            if (r == 0 && outProcIDs != nullptr && capacity > 1)
            {
                outProcIDs[0] = nextProcID++;
                outProcIDs[1] = 0;
            }

            return r;
        }

        // Each field holds the value from the most recent call that set it. A later
        // AddProcessProc_TI or AddProcessProc overwrites lastProperties but leaves the native
        // procedures as they were.
        AAX_CProcessProc lastNativeProc = nullptr;
        AAX_CInstanceInitProc lastNativeInit = nullptr;
        AAX_CBackgroundProc lastNativeBackground = nullptr;
        const char* lastTIDll = nullptr;
        const char* lastTIProc = nullptr;
        IACFUnknown* lastProperties = nullptr;
        AAX_CSelector nextProcID = 100;

    private:
        // Numbers, including enum arguments, are written in decimal through std::to_string.
        template <typename T>
        static std::string str (T value)                     { return std::to_string (value); }

        AAX_Result logged (const std::string& entry)
        {
            record (entry);
            AAX_Result r = 0;
            // The failure name is the entry up to its first '('. For example, "AddAudioIn(3)"
            // looks up "AddAudioIn", and "AddProcessProc_Native", which has no '(', is looked up
            // whole.
            const auto name = entry.substr (0, entry.find ('('));
            return failure (name, r) ? r : AAX_Result (0);
        }
    };
}
