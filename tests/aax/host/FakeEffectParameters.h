/*
 * Gives tools that look up parameters through an AAX_IEffectParameters pointer an object whose
 * answers the test controls. Tests add parameters to the public ParameterManager, may set
 * getParameterResult to force an error, and read parameterRequests to count lookups. The object
 * does no reference counting and answers no interface queries. The test that creates it therefore
 * owns it and must keep it alive while a tool holds the pointer.
 */
#pragma once

#include "AAX_CParameterManager.h"
#include "AAX_Errors.h"
#include "AAX_IEffectParameters.h"
#include "AAX_IParameter.h"

#if defined (__GNUC__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wunused-parameter"
#endif

namespace kestrane::aaxtest
{
    /*  A stand-in effect for the library's tools that ask an effect for its parameters:
        GetParameter answers from a parameter manager (or with an injected result); every
        other operation is unimplemented.
    */
    class FakeEffectParameters final : public AAX_IEffectParameters
    {
    public:
        /* Every IID is refused and the out pointer is cleared, so a caller can reach this object
           only through the pointer it was given. */
        ACFRESULT QueryInterface (const acfIID&, void** ppOut) override   { if (ppOut != nullptr) *ppOut = nullptr; return ACF_RESULT_NO_INTERFACE; }
        /* Both methods always return 1 and never delete, so the object's lifetime stays with
           whoever created it. */
        acfUInt32 AddRef() override                                       { return 1; }
        acfUInt32 Release() override                                      { return 1; }

        AAX_Result GetParameter (AAX_CParamID iParameterID, AAX_IParameter** oParameter) override
        {
            /* The count is taken before anything else, so parameterRequests includes calls that
               return an injected error or find nothing. */
            ++parameterRequests;

            /* A non-success result skips the lookup and leaves *oParameter as the caller set it. */
            if (getParameterResult != AAX_SUCCESS)
                return getParameterResult;

            *oParameter = parameters.GetParameterByID (iParameterID);
            /* The manager's pointer is passed on as it is. An unknown ID gives null and
               AAX_ERROR_INVALID_PARAMETER_ID, so a tool sees the same error whether the ID is
               missing or that code was injected. */
            return *oParameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
        }

        /* From here on, each operation returns AAX_ERROR_UNIMPLEMENTED without touching its out
           arguments, so a tool that calls one of them gets an error rather than a value. */
        AAX_Result Initialize (IACFUnknown* iController) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result Uninitialize() override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result NotificationReceived (AAX_CTypeID inNotificationType, const void* inNotificationData, uint32_t inNotificationDataSize) override { return AAX_ERROR_UNIMPLEMENTED; }
        /* Parameter counts and indices are unimplemented too, so a tool that enumerates
           parameters, instead of asking for them by ID, fails here. */
        AAX_Result GetNumberOfParameters (int32_t* oNumControls) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetMasterBypassParameter (AAX_IString* oIDString) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterIsAutomatable (AAX_CParamID iParameterID, AAX_CBoolean* oAutomatable) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterNumberofSteps (AAX_CParamID iParameterID, int32_t* oNumSteps) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterName (AAX_CParamID iParameterID, AAX_IString* oName) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterNameOfLength (AAX_CParamID iParameterID, AAX_IString* oName, int32_t iNameLength) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID iParameterID, double* oValue) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result SetParameterDefaultNormalizedValue (AAX_CParamID iParameterID, double iValue) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterType (AAX_CParamID iParameterID, AAX_EParameterType* oParameterType) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterOrientation (AAX_CParamID iParameterID, AAX_EParameterOrientation* oParameterOrientation) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterIndex (AAX_CParamID iParameterID, int32_t* oControlIndex) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterIDFromIndex (int32_t iControlIndex, AAX_IString* oParameterIDString) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterValueInfo (AAX_CParamID iParameterID, int32_t iSelector, int32_t* oValue) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterValueFromString (AAX_CParamID iParameterID, double* oValue, const AAX_IString& iValueString) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterStringFromValue (AAX_CParamID iParameterID, double iValue, AAX_IString* oValueString, int32_t iMaxLength) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterValueString (AAX_CParamID iParameterID, AAX_IString* oValueString, int32_t iMaxLength) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetParameterNormalizedValue (AAX_CParamID iParameterID, double* oValuePtr) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result SetParameterNormalizedValue (AAX_CParamID iParameterID, double iValue) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result SetParameterNormalizedRelative (AAX_CParamID iParameterID, double iValue) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result TouchParameter (AAX_CParamID iParameterID) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result ReleaseParameter (AAX_CParamID iParameterID) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result UpdateParameterTouch (AAX_CParamID iParameterID, AAX_CBoolean iTouchState) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result UpdateParameterNormalizedValue (AAX_CParamID iParameterID, double iValue, AAX_EUpdateSource iSource) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result UpdateParameterNormalizedRelative (AAX_CParamID iParameterID, double iValue) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GenerateCoefficients() override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result ResetFieldData (AAX_CFieldIndex inFieldIndex, void* oData, uint32_t iDataSize) const override { return AAX_ERROR_UNIMPLEMENTED; }
        /* Chunk state is not supported: save and restore calls fail with the same unimplemented
           result. */
        AAX_Result GetNumberOfChunks (int32_t* oNumChunks) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetChunkIDFromIndex (int32_t iIndex, AAX_CTypeID* oChunkID) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetChunkSize (AAX_CTypeID iChunkID, uint32_t* oSize) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetChunk (AAX_CTypeID iChunkID, struct AAX_SPlugInChunk* oChunk) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result SetChunk (AAX_CTypeID iChunkID, const struct AAX_SPlugInChunk* iChunk) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result CompareActiveChunk (const struct AAX_SPlugInChunk* iChunkP, AAX_CBoolean* oIsEqual) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetNumberOfChanges (int32_t* oNumChanges) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result TimerWakeup() override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetCurveData (AAX_CTypeID iCurveType, const float* iValues, uint32_t iNumValues, float* oValues) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetCustomData (AAX_CTypeID iDataBlockID, uint32_t inDataSize, void* oData, uint32_t* oDataWritten) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result SetCustomData (AAX_CTypeID iDataBlockID, uint32_t inDataSize, const void* iData) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result DoMIDITransfers() override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result RenderAudio_Hybrid (AAX_SHybridRenderInfo* ioRenderInfo) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result UpdateMIDINodes (AAX_CFieldIndex inFieldIndex, AAX_CMidiPacket& iPacket) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result UpdateControlMIDINodes (AAX_CTypeID nodeID, AAX_CMidiPacket& iPacket) override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetCurveDataMeterIds (AAX_CTypeID iCurveType, uint32_t* oXMeterId, uint32_t* oYMeterId) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result GetCurveDataDisplayRange (AAX_CTypeID iCurveType, float* oXMin, float* oXMax, float* oYMin, float* oYMax) const override { return AAX_ERROR_UNIMPLEMENTED; }
        /* Both page-table overloads fail the same way, whichever form a tool calls. */
        AAX_Result UpdatePageTable (uint32_t inTableType, int32_t inTablePageSize, IACFUnknown* iHostUnknown, IACFUnknown* ioPageTableUnknown) const override { return AAX_ERROR_UNIMPLEMENTED; }
        AAX_Result UpdatePageTable (uint32_t inTableType, int32_t inTablePageSize, AAX_IPageTable& ioPageTable) const override { return AAX_ERROR_UNIMPLEMENTED; }

        /* Holds the parameters GetParameter can find; the test adds them before any tool asks. */
        ParameterManager parameters;
        /* Any value other than AAX_SUCCESS is returned from every later GetParameter call until it
           is set back. For example, setting AAX_ERROR_UNIMPLEMENTED makes each lookup fail with
           that code. */
        AAX_Result getParameterResult = AAX_SUCCESS;
        /* Counts GetParameter calls; for example, two lookups of the same ID give 2, so tests can
           tell how often a tool asked. */
        int parameterRequests = 0;
    };
}

#if defined (__GNUC__)
 #pragma GCC diagnostic pop
#endif
