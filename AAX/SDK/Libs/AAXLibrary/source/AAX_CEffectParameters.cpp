/*
 * Base implementation of an effect's parameters interface to the host. Initialize wraps the host
 * controller, automation delegate and transport, and points the parameter manager and packet
 * dispatcher at them. It then runs the overridable EffectInit and counts the parameters the chunk
 * holds. That count leaves out the master bypass and IDs passed to ExcludeFromChunk. Most queries
 * look a parameter up by ID and answer AAX_ERROR_INVALID_PARAMETER_ID on a miss. Host updates mark
 * the parameter dirty for the dispatcher, which GenerateCoefficients drives, and count changes for
 * GetNumberOfChanges.
 */
#include "AAX_CEffectParameters.h"

#include "AAX_Assert.h"
#include "AAX_CDeferredHostReports.h"
#include "AAX_Errors.h"
#include "AAX_VAutomationDelegate.h"
#include "AAX_VController.h"
#include "AAX_VPageTable.h"
#include "AAX_VTransport.h"
#include "ACFUtils.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace
{
    // Where the host's assertion reports name this file.
    constexpr const char* assertionSourcePath = "JUCE\\modules\\juce_audio_plugin_client\\AAX\\SDK\\Libs\\AAXLibrary\\source\\AAX_CEffectParameters";

    // Caps how much of a shortened name GetParameterNameOfLength splits into lines.
    constexpr size_t maxShortenedNameLength = 255;

    // The lines of a text split at each newline; a last line is kept only when it is not empty.
    std::vector<std::string> linesOf (const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;

        // Example: "Gain\nGn\n" gives {"Gain", "Gn"}, "\nA" gives {"", "A"}, and an empty text
        // gives no lines.
        for (size_t end; (end = text.find ('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back (text.substr (start, end - start));

        if (start < text.size())
            lines.push_back (text.substr (start));

        return lines;
    }
}

AAX_CEffectParameters::AAX_CEffectParameters() = default;

AAX_CEffectParameters::~AAX_CEffectParameters()
{
    // A host that releases the effect without Uninitialize still gets its interfaces back.
    AAX_CEffectParameters::Uninitialize();
}

AAX_Result AAX_CEffectParameters::Initialize (IACFUnknown* iController)
{
    // All three are made before any is stored, so that a constructor that throws leaks nothing.
    auto controller = std::make_unique<AAX_VController> (iController);
    auto automationDelegate = std::make_unique<AAX_VAutomationDelegate> (iController);
    auto transport = std::make_unique<AAX_VTransport> (iController);

    // Initialized again without Uninitialize: the parameters still registered with the
    // old automation delegate move to the new one before the old one goes. A parameter
    // takes the new delegate also when the host throws on its move, and the others still
    // move, so that none keeps the old one; the first such exception reaches the host
    // once the new wrappers are in place.
    std::exception_ptr moveFailure;

    if (mAutomationDelegate != nullptr)
    {
        for (int32_t index = 0; index < mParameterManager.NumParameters(); ++index)
        {
            if (auto* parameter = mParameterManager.GetParameter (index))
            {
                try
                {
                    parameter->SetAutomationDelegate (automationDelegate.get());
                }
                catch (...)
                {
                    if (moveFailure == nullptr)
                        moveFailure = std::current_exception();
                }
            }
        }
    }

    mController = std::move (controller);
    mAutomationDelegate = std::move (automationDelegate);
    mTransport = std::move (transport);

    mParameterManager.SetAutomationDelegate (mAutomationDelegate.get());
    mPacketDispatcher.Initialize (mController.get(), this);

    // The rethrow comes after the new wrappers are stored and wired up. EffectInit and the chunk
    // count are then skipped for this call.
    if (moveFailure != nullptr)
        std::rethrow_exception (moveFailure);

    // When EffectInit fails, its error is returned with the wrappers in place. The bypass ID is
    // then not filtered, and mNumChunkedParameters keeps its earlier value.
    if (const auto result = EffectInit(); result != AAX_SUCCESS)
        return result;

    AAX_CString bypassID;
    GetMasterBypassParameter (&bypassID);
    // Without a bypass parameter the ID is empty, so "" may enter the set. The count below leaves
    // it out.
    mFilteredParameterIDs.insert (std::string (bypassID.Get()));

    int32_t numParameters = 0;
    AAX_Result countResult = AAX_SUCCESS;

    {
        // The reports scope ends here, so a failed count is traced to the host before Initialize
        // goes on.
        AAX_CDeferredHostReports reports;
        countResult = CountParameters ("AAX_CEffectParameters::Initialize - error getting the number of parameters", numParameters, reports);
    }

    if (countResult == AAX_SUCCESS && numParameters > 0)
    {
        // The empty text that an effect without a master bypass leaves in the set names no parameter.
        const auto numFiltered = std::count_if (mFilteredParameterIDs.begin(), mFilteredParameterIDs.end(),
                                                [] (const std::string& id) { return ! id.empty(); });
        // Example: 10 parameters, a master bypass and one ExcludeFromChunk ID give 10 - 2 = 8. An
        // excluded ID that names no parameter still counts, which is how the result can drop below
        // zero. IDs excluded from within EffectInit are counted; later ones are not reflected in
        // this value.
        mNumChunkedParameters = numParameters - (int32_t) numFiltered;

        // A negative count is reported to the host but kept as it is.
        if (mNumChunkedParameters < 0)
            AAX::trace::AssertToHost (assertionSourcePath, 137, "mNumChunkedParameters >= 0");
    }

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    // The parameters go first, while the automation delegate they are registered with still exists.
    mParameterManager.RemoveAllParameters();

    // Neither the dispatcher nor a parameter added later may reach a wrapper that is gone.
    mPacketDispatcher.Initialize (nullptr, this);
    mParameterManager.SetAutomationDelegate (nullptr);

    mController.reset();
    mAutomationDelegate.reset();
    mTransport.reset();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived (AAX_CTypeID inNotificationType, const void* inNotificationData, uint32_t inNotificationDataSize)
{
    // A preview notification carries a 32-bit flag; one without it is ignored.
    if (inNotificationType != AAX_eNotificationEvent_ASPreviewState
         || inNotificationData == nullptr || inNotificationDataSize < sizeof (int32_t))
        return AAX_SUCCESS;

    // Only an effect that registered cPreviewID reacts. memcpy reads the flag without needing the
    // host's buffer to be aligned for int32_t.
    if (auto* preview = mParameterManager.GetParameterByID (cPreviewID))
    {
        int32_t state = 0;
        std::memcpy (&state, inNotificationData, sizeof (state));
        preview->SetValueWithBool (state != 0);
    }

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters (int32_t* oNumControls) const
{
    if (oNumControls == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    *oNumControls = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::CountParameters (const char* failureText, int32_t& count,
                                                   AAX_CDeferredHostReports& reports) const
{
    const auto result = GetNumberOfParameters (&count);

    if (result != AAX_SUCCESS)
        reports.Trace (AAX::trace::kPriorityCountMissing, failureText);

    return result;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter (AAX_IString* oIDString) const
{
    if (oIDString == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    *oIDString = mParameterManager.GetParameterByID (cDefaultMasterBypassID) != nullptr ? cDefaultMasterBypassID : "";
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable (AAX_CParamID iParameterID, AAX_CBoolean* oAutomatable) const
{
    if (oAutomatable == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    *oAutomatable = 0;
    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    *oAutomatable = parameter->Automatable() ? 1 : 0;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberofSteps (AAX_CParamID iParameterID, int32_t* oNumSteps) const
{
    if (oNumSteps == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    const auto steps = parameter->GetNumberOfSteps();

    // The step count is unsigned. Anything above INT32_MAX cannot be stored in the int32_t output.
    if (steps > 0x7FFFFFFFu)
        return AAX_ERROR_SIGNED_INT_OVERFLOW;

    *oNumSteps = (int32_t) steps;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName (AAX_CParamID iParameterID, AAX_IString* oName) const
{
    if (oName == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    // Unlike most lookups here, an unknown ID yields an empty name and success.
    if (const auto* parameter = mParameterManager.GetParameterByID (iParameterID))
        *oName = parameter->Name();
    else
        *oName = "";

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength (AAX_CParamID iParameterID, AAX_IString* oName, int32_t iNameLength) const
{
    // A null output reports a string-conversion error here, not AAX_ERROR_NULL_OBJECT.
    if (oName == nullptr)
        return AAX_ERROR_INVALID_STRING_CONVERSION;

    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
    {
        *oName = "";
        return AAX_SUCCESS;
    }

    // The shortened text is read as newline-separated candidates, taking at most
    // maxShortenedNameLength characters of it.
    const auto& shortened = parameter->ShortenedName (iNameLength);
    const auto lines = linesOf (std::string (shortened.Get(), std::min<size_t> (shortened.Length(), maxShortenedNameLength)));

    // The longest line that fits wins; of equal lengths the first.
    size_t best = 0;

    for (const auto& line : lines)
    {
        // Example: lines "Frequency", "Freq" and "F" with iNameLength 5 give "Freq". An empty line
        // never wins because best starts at 0. The 64-bit casts let a negative length match no
        // line.
        if (best < line.size() && (int64_t) line.size() <= (int64_t) iNameLength)
        {
            oName->Set (line.c_str());
            best = line.size();
        }
    }

    // When no line fits, iNameLength and oName go to SubStringInto on the whole shortened text; a
    // length below 1 gives an empty name. A shortened name with no lines leaves oName as the
    // caller passed it.
    if (best == 0 && ! lines.empty())
    {
        if (iNameLength < 1)
            *oName = "";
        else
            shortened.SubStringInto ((uint32_t) iNameLength, oName);
    }

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue (AAX_CParamID iParameterID, double* oValue) const
{
    if (oValue == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    *oValue = parameter->GetNormalizedDefaultValue();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterDefaultNormalizedValue (AAX_CParamID iParameterID, double iValue)
{
    auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    parameter->SetNormalizedDefaultValue (iValue);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterType (AAX_CParamID iParameterID, AAX_EParameterType* oParameterType) const
{
    if (oParameterType == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    *oParameterType = parameter->GetType();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterOrientation (AAX_CParamID iParameterID, AAX_EParameterOrientation* oParameterOrientation) const
{
    if (oParameterOrientation == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    *oParameterOrientation = parameter->GetOrientation();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameter (AAX_CParamID iParameterID, AAX_IParameter** oParameter)
{
    if (oParameter == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    *oParameter = mParameterManager.GetParameterByID (iParameterID);
    // The output is also set, to null, when the ID is unknown.
    return *oParameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex (AAX_CParamID iParameterID, int32_t* oControlIndex) const
{
    if (oControlIndex == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    *oControlIndex = mParameterManager.GetParameterIndex (iParameterID);
    // The manager marks an unknown ID with -1.
    return *oControlIndex != -1 ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex (int32_t iControlIndex, AAX_IString* oParameterIDString) const
{
    if (oParameterIDString == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    // An index out of range, or one whose entry is null, yields an empty ID and
    // AAX_ERROR_INVALID_PARAMETER_ID.
    if (iControlIndex >= 0 && iControlIndex < mParameterManager.NumParameters())
    {
        if (const auto* parameter = mParameterManager.GetParameter (iControlIndex))
        {
            *oParameterIDString = parameter->Identifier();
            return AAX_SUCCESS;
        }
    }

    *oParameterIDString = "";
    return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterValueInfo (AAX_CParamID, int32_t, int32_t* oValue) const
{
    if (oValue != nullptr)
        *oValue = 0;

    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString (AAX_CParamID iParameterID, double* oValue, const AAX_IString& iValueString) const
{
    const AAX_CString valueString (iValueString);
    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    double normalizedValue = 0.0;

    // The conversion is checked before the output pointer. A null oValue together with an
    // unconvertible string therefore reports the conversion error.
    if (! parameter->GetNormalizedValueFromString (valueString, &normalizedValue))
        return AAX_ERROR_INVALID_STRING_CONVERSION;

    if (oValue == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    *oValue = normalizedValue;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue (AAX_CParamID iParameterID, double iValue, AAX_IString* oValueString, int32_t iMaxLength) const
{
    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    AAX_CString valueString;

    // As with parsing, a failed conversion is reported before a null output is.
    if (! parameter->GetStringFromNormalizedValue (iValue, iMaxLength, valueString))
        return AAX_ERROR_INVALID_STRING_CONVERSION;

    if (oValueString == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    *oValueString = valueString;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString (AAX_CParamID iParameterID, AAX_IString* oValueString, int32_t iMaxLength) const
{
    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    if (oValueString == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    AAX_CString valueString;
    // Whatever GetValueString leaves in valueString is copied out, and the call succeeds.
    parameter->GetValueString (iMaxLength, &valueString);
    *oValueString = valueString;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue (AAX_CParamID iParameterID, double* oValuePtr) const
{
    if (oValuePtr == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    *oValuePtr = parameter->GetNormalizedValue();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue (AAX_CParamID iParameterID, double iValue)
{
    auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    parameter->SetNormalizedValue (iValue);
    return AAX_SUCCESS;
}

namespace
{
    // Example: 0.8 + 0.3 = 1.1 clamps to 1.0, and 0.2 - 0.5 clamps to 0.0. A not-a-number sum
    // fails both comparisons and is returned unchanged.
    double clampedSum (double current, double delta)
    {
        auto value = current + delta;

        if (1.0 < value)
            value = 1.0;

        if (value < 0.0)
            value = 0.0;

        return value;
    }
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative (AAX_CParamID iParameterID, double iValue)
{
    double current = 0.0;

    if (const auto result = GetParameterNormalizedValue (iParameterID, &current); result != AAX_SUCCESS)
        return result;

    // Goes through the set path, whereas UpdateParameterNormalizedRelative goes through the update
    // path.
    return SetParameterNormalizedValue (iParameterID, clampedSum (current, iValue));
}

AAX_Result AAX_CEffectParameters::TouchParameter (AAX_CParamID iParameterID)
{
    auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    parameter->Touch();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter (AAX_CParamID iParameterID)
{
    auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    parameter->Release();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterTouch (AAX_CParamID, AAX_CBoolean)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue (AAX_CParamID iParameterID, double iValue, AAX_EUpdateSource)
{
    auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    const auto previous = parameter->GetNormalizedValue();
    parameter->UpdateNormalizedValue (iValue);
    // The parameter holds the new value before the dispatcher marks it dirty. The dispatcher's
    // answer becomes this method's result.
    const auto result = mPacketDispatcher.SetDirty (iParameterID);

    // Not-a-number on either side counts as a change. After 2^31 changes the count
    // wraps to negative (atomic arithmetic wraps, without signed overflow).
    if (! (iValue == previous))
        mNumPlugInChanges.fetch_add (1, std::memory_order_relaxed);

    return result;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedRelative (AAX_CParamID iParameterID, double iValue)
{
    double current = 0.0;

    if (const auto result = GetParameterNormalizedValue (iParameterID, &current); result != AAX_SUCCESS)
        return result;

    // The relative update passes update source 0.
    return UpdateParameterNormalizedValue (iParameterID, clampedSum (current, iValue), AAX_EUpdateSource (0));
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients()
{
    // Coefficient generation is left to the dispatcher that UpdateParameterNormalizedValue marks
    // dirty.
    return mPacketDispatcher.Dispatch();
}

AAX_Result AAX_CEffectParameters::ResetFieldData (AAX_CFieldIndex, void* oData, uint32_t iDataSize) const
{
    // A zero size succeeds even with null data.
    if (iDataSize == 0)
        return AAX_SUCCESS;

    if (oData == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    std::memset (oData, 0, iDataSize);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges (int32_t* oNumChanges) const
{
    if (oNumChanges == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    // Once the count has wrapped negative, the output is left untouched while success is still
    // returned.
    if (const auto numChanges = mNumPlugInChanges.load (std::memory_order_relaxed); numChanges >= 0)
        *oNumChanges = numChanges;

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TimerWakeup()                                                       { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::GetCurveData (AAX_CTypeID, const float*, uint32_t, float*) const    { return AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_CEffectParameters::GetCustomData (AAX_CTypeID, uint32_t, void*, uint32_t* oDataWritten) const
{
    // This default reports that no bytes were written.
    if (oDataWritten != nullptr)
        *oDataWritten = 0;

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetCustomData (AAX_CTypeID, uint32_t, const void*)                  { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::DoMIDITransfers()                                                   { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::RenderAudio_Hybrid (AAX_SHybridRenderInfo*)                         { return AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_CEffectParameters::UpdateMIDINodes (AAX_CFieldIndex, AAX_CMidiPacket&)                 { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::UpdateControlMIDINodes (AAX_CTypeID, AAX_CMidiPacket&)              { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::GetCurveDataMeterIds (AAX_CTypeID, uint32_t*, uint32_t*) const      { return AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_CEffectParameters::GetCurveDataDisplayRange (AAX_CTypeID, float*, float*, float*, float*) const
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::UpdatePageTable (uint32_t inTableType, int32_t inTablePageSize, IACFUnknown*, IACFUnknown* ioPageTableUnknown) const
{
    AAX_VPageTable pageTable (ioPageTableUnknown);

    // A page table without the first interface version succeeds without reaching the typed
    // overload.
    if (! pageTable.HasFirstVersion())
        return AAX_SUCCESS;

    return UpdatePageTable (inTableType, inTablePageSize, pageTable);
}

AAX_Result AAX_CEffectParameters::UpdatePageTable (uint32_t, int32_t, AAX_IPageTable&) const
{
    // Effects that fill page tables override this overload.
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::EffectInit()
{
    return AAX_SUCCESS;
}

ACFRESULT AAX_CEffectParameters::InternalQueryInterface (const acfIID& iid, void** ppOut)
{
    // All four interface versions answer with the same primary pointer, and AddRef accounts for
    // the caller's reference.
    if (ppOut != nullptr
         && (ACF::IsEqualUID (iid, IID_IAAXEffectParametersV1) || ACF::IsEqualUID (iid, IID_IAAXEffectParametersV2)
              || ACF::IsEqualUID (iid, IID_IAAXEffectParametersV3) || ACF::IsEqualUID (iid, IID_IAAXEffectParametersV4)))
    {
        auto* primary = static_cast<AAX_IEffectParameters*> (this);
        *ppOut = primary;
        primary->AddRef();
        return ACF_OK;
    }

    return CACFUnknown::InternalQueryInterface (iid, ppOut);
}

AAX_IController* AAX_CEffectParameters::Controller()                { return mController.get(); }
const AAX_IController* AAX_CEffectParameters::Controller() const    { return mController.get(); }
AAX_ITransport* AAX_CEffectParameters::Transport()                  { return mTransport.get(); }
const AAX_ITransport* AAX_CEffectParameters::Transport() const      { return mTransport.get(); }

void AAX_CEffectParameters::ExcludeFromChunk (AAX_CParamID paramID)
{
    // A null ID is ignored. Duplicates collapse in the set, so each ID is subtracted only once in
    // Initialize's count.
    if (paramID != nullptr)
        mFilteredParameterIDs.insert (paramID);
}
