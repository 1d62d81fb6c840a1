/*
 * Wraps up to six interfaces of the host's transport, each queried directly on the host object at
 * construction and released newest first. Every method forwards its output pointers to exactly one
 * interface. V1 methods return AAX_ERROR_NULL_OBJECT when V1 is missing, while the V2, V3, V4, V5
 * and auxiliary methods return AAX_ERROR_UNIMPLEMENTED, so the two cases give different codes.
 */
#include "AAX_VTransport.h"

#include "AAX_Errors.h"

AAX_VTransport::AAX_VTransport (IACFUnknown* hostUnknown)
{
    // A null host leaves every member empty. The queries are independent, so a host may provide V3
    // without V2, for example, and each method checks only its own interface.
    if (hostUnknown == nullptr)
        return;

    hostUnknown->QueryInterface (IID_IAAXTransportV1, mITransport.receive());
    hostUnknown->QueryInterface (IID_IAAXTransportV2, mITransportV2.receive());
    hostUnknown->QueryInterface (IID_IAAXTransportV3, mITransportV3.receive());
    hostUnknown->QueryInterface (IID_IAAXTransportV4, mITransportV4.receive());
    hostUnknown->QueryInterface (IID_IAAXTransportV5, mITransportV5.receive());
    hostUnknown->QueryInterface (IID_IAAXTransportAux, mITransportAux.receive());
}

AAX_VTransport::~AAX_VTransport()
{
    mITransportAux.reset();
    mITransportV5.reset();
    mITransportV4.reset();
    mITransportV3.reset();
    mITransportV2.reset();
    mITransport.reset();
}

// Only the host writes the outputs; when V1 is missing the tempo is left unset, so callers must
// check the result before reading it.
AAX_Result AAX_VTransport::GetCurrentTempo (double* tempo) const
{
    return mITransport ? mITransport->GetCurrentTempo (tempo) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentMeter (int32_t* meterNumerator, int32_t* meterDenominator) const
{
    return mITransport ? mITransport->GetCurrentMeter (meterNumerator, meterDenominator) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::IsTransportPlaying (bool* isPlaying) const
{
    return mITransport ? mITransport->IsTransportPlaying (isPlaying) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentTickPosition (int64_t* tickPosition) const
{
    return mITransport ? mITransport->GetCurrentTickPosition (tickPosition) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentLoopPosition (bool* bLooping, int64_t* loopStartTick, int64_t* loopEndTick) const
{
    return mITransport ? mITransport->GetCurrentLoopPosition (bLooping, loopStartTick, loopEndTick) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::GetCurrentNativeSampleLocation (int64_t* sampleLocation) const
{
    return mITransport ? mITransport->GetCurrentNativeSampleLocation (sampleLocation) : AAX_ERROR_NULL_OBJECT;
}

// Unlike GetCurrentTickPosition, this passes a caller-given sample location to the host along with
// the output.
AAX_Result AAX_VTransport::GetCustomTickPosition (int64_t* oTickPosition, int64_t iSampleLocation) const
{
    return mITransport ? mITransport->GetCustomTickPosition (oTickPosition, iSampleLocation) : AAX_ERROR_NULL_OBJECT;
}

// Bars, beats and display ticks are all outputs for the sample location passed in.
AAX_Result AAX_VTransport::GetBarBeatPosition (int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t sampleLocation) const
{
    return mITransport ? mITransport->GetBarBeatPosition (bars, beats, displayTicks, sampleLocation) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::ForwardV1Ninth (int32_t* value) const
{
    return mITransport ? mITransport->HostOp9 (value) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VTransport::ForwardV1Tenth (int32_t* value) const
{
    return mITransport ? mITransport->HostOp10 (value) : AAX_ERROR_NULL_OBJECT;
}

// From here on, methods need a later interface, and the fallback error becomes
// AAX_ERROR_UNIMPLEMENTED.
AAX_Result AAX_VTransport::GetTimelineSelectionStartPosition (int64_t* oSampleLocation) const
{
    return mITransportV2 ? mITransportV2->GetTimelineSelectionStartPosition (oSampleLocation) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::GetTimeCodeInfo (AAX_EFrameRate* oFrameRate, int32_t* oOffset) const
{
    return mITransportV2 ? mITransportV2->GetTimeCodeInfo (oFrameRate, oOffset) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::ForwardV2Third (int64_t* value) const
{
    return mITransportV2 ? mITransportV2->HostV2Op3 (value) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::ForwardV2Fourth (int64_t* value) const
{
    return mITransportV2 ? mITransportV2->HostV2Op4 (value) : AAX_ERROR_UNIMPLEMENTED;
}

// This uses only the V3 interface; its offset output is 64-bit, where GetTimeCodeInfo's is 32-bit.
AAX_Result AAX_VTransport::QueryHighResolutionTimeCode (AAX_EFrameRate* oFrameRate, int64_t* oOffset) const
{
    return mITransportV3 ? mITransportV3->GetHDTimeCodeInfo (oFrameRate, oOffset) : AAX_ERROR_UNIMPLEMENTED;
}

// The auxiliary interface is queried separately from the numbered ones, so whether it is present
// does not depend on them.
AAX_Result AAX_VTransport::ForwardAuxFirst (int64_t* value) const
{
    return mITransportAux ? mITransportAux->HostAuxOp1 (value) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::ForwardAuxSecond (int64_t* value) const
{
    return mITransportAux ? mITransportAux->HostAuxOp2 (value) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::ForwardV4First (bool* value) const
{
    return mITransportV4 ? mITransportV4->HostV4Op1 (value) : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_VTransport::ForwardV5First (bool* value) const
{
    return mITransportV5 ? mITransportV5->HostV5Op1 (value) : AAX_ERROR_UNIMPLEMENTED;
}
