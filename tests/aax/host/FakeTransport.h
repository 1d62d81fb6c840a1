/*
 * Plays a host transport whose answers are fixed or set by a test. Tempo and play state come from
 * the public fields bpm and playing, and the meter is always 3/8. Every other query writes nothing
 * to its outputs. Each query is passed by name to answer, with its sample argument where it has
 * one, and its result is returned, so a test can check which queries the effect made.
 */
#pragma once

#include "AAX_IACFTransport.h"
#include "FakeHostObject.h"

namespace kestrane::aaxtest
{
    // The host's transport: answers from its public fields and logs each query.
    class FakeTransport final : public AAX_IACFTransport_V5, public AAX_IACFTransportAux, public FakeHostObject
    {
    public:
        FakeTransport() : FakeHostObject ("Transport")
        {
            // All five versioned transport IIDs are offered the same V5 base pointer, so a query
            // for any of them reaches this object through one interface. The Aux IID gets the
            // other base, which is a different subobject address.
            offer (IID_IAAXTransportV1, static_cast<AAX_IACFTransport_V5*> (this));
            offer (IID_IAAXTransportV2, static_cast<AAX_IACFTransport_V5*> (this));
            offer (IID_IAAXTransportV3, static_cast<AAX_IACFTransport_V5*> (this));
            offer (IID_IAAXTransportV4, static_cast<AAX_IACFTransport_V5*> (this));
            offer (IID_IAAXTransportV5, static_cast<AAX_IACFTransport_V5*> (this));
            offer (IID_IAAXTransportAux, static_cast<AAX_IACFTransportAux*> (this));
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        IACFUnknown* unknown()      { return static_cast<AAX_IACFTransport_V5*> (this); }

        // The tempo is written only when the caller passed a place for it, but the query is logged
        // either way, so a null argument still shows in the log.
        AAX_Result GetCurrentTempo (double* tempo) override
        {
            if (tempo != nullptr) *tempo = bpm;
            return answer ("GetCurrentTempo", "");
        }

        AAX_Result GetCurrentMeter (int32_t* numerator, int32_t* denominator) override
        {
            // The meter is fixed at 3/8 and is not taken from any field, so a test cannot change
            // it.
            if (numerator != nullptr) *numerator = 3;
            if (denominator != nullptr) *denominator = 8;
            return answer ("GetCurrentMeter", "");
        }

        AAX_Result IsTransportPlaying (bool* isPlaying) override
        {
            if (isPlaying != nullptr) *isPlaying = playing;
            return answer ("IsTransportPlaying", "");
        }

        // These queries leave their outputs untouched, and a caller reading them gets whatever it
        // put there before. Only the two that take a sample position log it as an argument.
        AAX_Result GetCurrentTickPosition (int64_t*) override                          { return answer ("GetCurrentTickPosition", ""); }
        AAX_Result GetCurrentLoopPosition (bool*, int64_t*, int64_t*) override         { return answer ("GetCurrentLoopPosition", ""); }
        AAX_Result GetCurrentNativeSampleLocation (int64_t*) override                  { return answer ("GetCurrentNativeSampleLocation", ""); }
        AAX_Result GetCustomTickPosition (int64_t*, int64_t sample) override           { return answer ("GetCustomTickPosition", joinArguments (sample)); }
        AAX_Result GetBarBeatPosition (int32_t*, int32_t*, int64_t*, int64_t sample) override { return answer ("GetBarBeatPosition", joinArguments (sample)); }
        AAX_Result HostOp9 (int32_t*) override                                         { return answer ("HostOp9", ""); }
        AAX_Result HostOp10 (int32_t*) override                                        { return answer ("HostOp10", ""); }
        AAX_Result GetTimelineSelectionStartPosition (int64_t*) override               { return answer ("GetTimelineSelectionStartPosition", ""); }
        AAX_Result GetTimeCodeInfo (AAX_EFrameRate*, int32_t*) override                { return answer ("GetTimeCodeInfo", ""); }
        AAX_Result HostV2Op3 (int64_t*) override                                       { return answer ("HostV2Op3", ""); }
        AAX_Result HostV2Op4 (int64_t*) override                                       { return answer ("HostV2Op4", ""); }
        AAX_Result GetHDTimeCodeInfo (AAX_EFrameRate*, int64_t*) override              { return answer ("GetHDTimeCodeInfo", ""); }
        AAX_Result HostV4Op1 (bool*) override                                          { return answer ("HostV4Op1", ""); }
        AAX_Result HostV5Op1 (bool*) override                                          { return answer ("HostV5Op1", ""); }
        AAX_Result HostAuxOp1 (int64_t*) override                                      { return answer ("HostAuxOp1", ""); }
        AAX_Result HostAuxOp2 (int64_t*) override                                      { return answer ("HostAuxOp2", ""); }

        // These fields are public so that a test can set them before the effect reads them; the
        // defaults are 96 BPM and playing.
        double bpm = 96.0;
        bool playing = true;
    };
}
