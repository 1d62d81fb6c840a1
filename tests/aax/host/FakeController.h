/*
 * Acts as the controller a hosted effect talks to. Getters answer from public fields that tests
 * set beforehand, and most other calls only log through answer with their arguments joined.
 * PostPacket and SendNotification also copy their payload bytes into packets and
 * notificationPayload, so tests can inspect them after the call returns. The controller and
 * page-table interfaces are this object itself. The factory, transport and automation interfaces
 * belong to other objects whose pointers it only offers.
 */
#pragma once

#include "AAX_IACFAutomationDelegate.h"
#include "AAX_IACFController.h"
#include "AAX_IACFPageTableController.h"
#include "AAX_IACFTransport.h"
#include "FakeAutomationDelegate.h"
#include "FakeHostObject.h"
#include "FakeTransport.h"
#include "IACFComponentFactory.h"

#include <cstring>
#include <functional>

namespace kestrane::aaxtest
{
    // Holds a packet as PostPacket received it: the field index and a copy of the payload bytes,
    // which is empty when the payload pointer was null.
    struct PostedPacket
    {
        uint32_t fieldIndex;
        std::vector<uint8_t> payload;
    };

    /*  The unknown a host hands to an effect's Initialize: the controller (versions 1 to 3)
        and the page-table controller (versions 1 and 2), and, when given, the host's
        component factory, the transport's and the automation delegate's interfaces.
    */
    class FakeController final : public AAX_IACFController_V3, public AAX_IACFPageTableController_V2, public FakeHostObject
    {
    public:
        // Casts the fake transport to each of its two interfaces so each gets the right base
        // pointer, then defers to the general constructor.
        FakeController (IACFComponentFactory* factory, FakeTransport* transport, FakeAutomationDelegate* automation)
            : FakeController (factory,
                              static_cast<AAX_IACFTransport_V5*> (transport), static_cast<AAX_IACFTransportAux*> (transport),
                              static_cast<AAX_IACFAutomationDelegate*> (automation))
        {
        }

        // The same over any transport and automation delegate the host provides.
        FakeController (IACFComponentFactory* factory, AAX_IACFTransport_V5* transport, AAX_IACFTransportAux* transportAux,
                        AAX_IACFAutomationDelegate* automation)
            : FakeHostObject ("Controller")
        {
            // Explicit casts choose which base each IID points into, because the controller IIDs
            // and the page-table IIDs need different subobjects of this one object.
            auto* controller = static_cast<AAX_IACFController_V3*> (this);
            auto* pageTableController = static_cast<AAX_IACFPageTableController_V2*> (this);

            offer (IID_IAAXControllerV1, controller);
            offer (IID_IAAXControllerV2, controller);
            offer (IID_IAAXControllerV3, controller);
            offer (IID_IAAXPageTableControllerV1, pageTableController);
            offer (IID_IAAXPageTableControllerV2, pageTableController);

            if (factory != nullptr)
                offer (IID_IACFComponentFactory, factory);

            // A single V5 transport pointer answers every transport version from 1 to 5.
            if (transport != nullptr)
                for (const auto& iid : { IID_IAAXTransportV1, IID_IAAXTransportV2, IID_IAAXTransportV3, IID_IAAXTransportV4, IID_IAAXTransportV5 })
                    offer (iid, transport);

            if (transportAux != nullptr)
                offer (IID_IAAXTransportAux, transportAux);

            if (automation != nullptr)
                offer (IID_IAAXAutomationDelegateV1, automation);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        IACFUnknown* unknown()      { return static_cast<AAX_IACFController_V3*> (this); }

        // Calls without extra behaviour log their name and joined arguments through answer, return
        // its result and leave output pointers untouched.
        AAX_Result HostOp1 (AAX_CTypeID*) override                       { return answer ("HostOp1", ""); }

        AAX_Result GetSampleRate (AAX_CSampleRate* oSampleRate) override
        {
            // The getters write the field before answer runs, so the out value is set even when
            // answer returns a failure.
            if (oSampleRate != nullptr) *oSampleRate = sampleRate;
            return answer ("GetSampleRate", "");
        }

        AAX_Result GetInputStemFormat (AAX_EStemFormat* oStemFormat) override
        {
            if (oStemFormat != nullptr) *oStemFormat = inputStemFormat;
            return answer ("GetInputStemFormat", "");
        }

        AAX_Result GetOutputStemFormat (AAX_EStemFormat* oStemFormat) override
        {
            if (oStemFormat != nullptr) *oStemFormat = outputStemFormat;
            return answer ("GetOutputStemFormat", "");
        }

        AAX_Result HostOp5 (int32_t*) override                           { return answer ("HostOp5", ""); }
        AAX_Result HostOp6 (int32_t*) override                           { return answer ("HostOp6", ""); }
        AAX_Result HostOp7 (int32_t*) override                           { return answer ("HostOp7", ""); }
        AAX_Result SetSignalLatency (int32_t samples) override           { return answer ("SetSignalLatency", joinArguments (samples)); }
        AAX_Result HostOp9 (int32_t samples) override                    { return answer ("HostOp9", joinArguments (samples)); }

        AAX_Result PostPacket (uint32_t fieldIndex, const void* payload, uint32_t size) override
        {
            if (onPostPacket)
            {
                // Copying first keeps the running function alive if it assigns onPostPacket. The
                // callback runs before this packet is stored, so it sees the packets posted before
                // this one.
                const auto callback = onPostPacket; // the callback may replace itself
                callback();
            }

            const auto* bytes = static_cast<const uint8_t*> (payload);
            // A null payload is stored as an empty vector, whatever size says. Otherwise size
            // bytes are copied; for example, size 8 stores 8 bytes.
            packets.push_back ({ fieldIndex, bytes != nullptr ? std::vector<uint8_t> (bytes, bytes + size) : std::vector<uint8_t>() });
            return answer ("PostPacket", joinArguments (fieldIndex, size));
        }

        AAX_Result HostOp11 (AAX_CTypeID meter, float*) override         { return answer ("HostOp11", joinArguments (meter)); }
        AAX_Result HostOp12 (AAX_CTypeID meter, float*) override         { return answer ("HostOp12", joinArguments (meter)); }
        AAX_Result HostOp13 (AAX_CTypeID meter) override                 { return answer ("HostOp13", joinArguments (meter)); }
        AAX_Result HostOp14 (int32_t*) override                          { return answer ("HostOp14", ""); }
        AAX_Result HostOp15 (int32_t*) override                          { return answer ("HostOp15", ""); }
        AAX_Result HostOp16 (int32_t*) override                          { return answer ("HostOp16", ""); }
        AAX_Result HostOp17 (float*) override                            { return answer ("HostOp17", ""); }

        AAX_Result SendNotification (AAX_CTypeID type, const void* data, uint32_t size) override
        {
            const auto* bytes = static_cast<const uint8_t*> (data);
            // Only the latest notification's bytes are kept, because each call replaces the
            // previous payload.
            notificationPayload = bytes != nullptr ? std::vector<uint8_t> (bytes, bytes + size) : std::vector<uint8_t>();
            return answer ("SendNotification", joinArguments (type, data, size));
        }

        AAX_Result HostV2Op2 (int32_t*) override                         { return answer ("HostV2Op2", ""); }

        AAX_Result HostV2Op3 (int64_t* location, int32_t index) override
        {
            if (location != nullptr) *location = 77;
            return answer ("HostV2Op3", joinArguments (index));
        }

        AAX_Result HostV2Op4 (int32_t*) override                         { return answer ("HostV2Op4", ""); }
        AAX_Result HostV3Op1 (int32_t*) override                         { return answer ("HostV3Op1", ""); }
        AAX_Result GetIsAudioSuite (AAX_CBoolean*) override              { return answer ("GetIsAudioSuite", ""); }

        AAX_Result CopyTable1 (int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, IACFUnknown* page) override
        {
            return answer ("CopyTable1", joinArguments (a, b, c, d, e, page));
        }

        AAX_Result CopyTable2 (const void* a, const void* b, int32_t c, int32_t d, IACFUnknown* page) override
        {
            return answer ("CopyTable2", joinArguments (a, b, c, d, page));
        }

        AAX_Result CopyTable3 (const void* a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, IACFUnknown* page) override
        {
            return answer ("CopyTable3", joinArguments (a, b, c, d, e, f, g, page));
        }

        AAX_Result CopyTable4 (const void* a, int32_t b, const void* c, int32_t d, int32_t e, IACFUnknown* page) override
        {
            return answer ("CopyTable4", joinArguments (a, b, c, d, e, page));
        }

        // These are the defaults the getters read: 48 kHz, stereo in and stereo out. Set them
        // before the effect asks.
        AAX_CSampleRate sampleRate = 48000.0f;
        AAX_EStemFormat inputStemFormat = AAX_eStemFormat_Stereo, outputStemFormat = AAX_eStemFormat_Stereo;
        // Grows by one entry per PostPacket call and is never cleared here.
        std::vector<PostedPacket> packets;
        std::vector<uint8_t> notificationPayload;

        // Runs inside every PostPacket call, before it is logged.
        std::function<void()> onPostPacket;
    };
}
