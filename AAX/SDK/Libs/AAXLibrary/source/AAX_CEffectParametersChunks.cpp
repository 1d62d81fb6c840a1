// The chunk operations of AAX_CEffectParameters: the one controls chunk 'elck'.

#include "AAX_CEffectParameters.h"

#include "AAX_Assert.h"
#include "AAX_CDeferredHostReports.h"
#include "AAX_Errors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    // Where the host's assertion reports name this file.
    constexpr const char* assertionSourcePath = "JUCE\\modules\\juce_audio_plugin_client\\AAX\\SDK\\Libs\\AAXLibrary\\source\\AAX_CEffectParameters";

    constexpr AAX_CTypeID controlsChunkID = 0x656C636B; // 'elck'
    constexpr const char* controlsChunkName = "Complete Controls State";

    bool isFiltered (const std::set<std::string>& filtered, const AAX_IParameter& parameter)
    {
        const auto* identifier = parameter.Identifier();
        return filtered.count (identifier != nullptr ? identifier : "") != 0;
    }

    // Calls visit (parameter) for each parameter the controls chunk holds, in table
    // order, until visit answers false. A hole in the table is reported to the host.
    template <typename Manager, typename Visit>
    void forEachChunkedParameter (const Manager& manager, int32_t numParameters, const std::set<std::string>& filtered,
                                  int32_t assertionLine, AAX_CDeferredHostReports& reports, Visit&& visit)
    {
        for (int32_t index = 0; index < numParameters; ++index)
        {
            const auto* parameter = manager.GetParameter (index);

            if (parameter == nullptr)
            {
                reports.Assert (assertionSourcePath, assertionLine, "NULL != parameter");
                continue;
            }

            if (! isFiltered (filtered, *parameter) && ! visit (*parameter))
                return;
        }
    }

    // Whether the loaded chunk holds the parameter's current value. Not-a-number never
    // compares equal, so such a value is always a mismatch.
    bool chunkHoldsValueOf (AAX_CChunkDataParser& parser, const AAX_IParameter& parameter)
    {
        const auto* name = parameter.Identifier();
        float floatValue = 0.0f;
        int32_t intValue = 0;
        bool boolValue = false;
        double doubleValue = 0.0;
        AAX_CString stringValue;

        if (parameter.GetValueAsFloat (&floatValue))
        {
            double stored = 0.0;
            return parser.FindDouble (name, &stored) && floatValue == (float) stored;
        }

        if (parameter.GetValueAsInt32 (&intValue))
        {
            int32_t stored = 0;
            return parser.FindInt32 (name, &stored) && intValue == stored;
        }

        if (parameter.GetValueAsBool (&boolValue))
        {
            int32_t stored = 0;
            return parser.FindInt32 (name, &stored) && (stored != 0) == boolValue;
        }

        if (parameter.GetValueAsDouble (&doubleValue))
        {
            double stored = 0.0;
            return parser.FindDouble (name, &stored) && (float) doubleValue == (float) stored;
        }

        if (parameter.GetValueAsString (&stringValue))
        {
            AAX_CString stored;
            return parser.FindString (name, &stored) && stored == stringValue;
        }

        return true;
    }

    // What restoring the parameter from the loaded chunk asks of it, or nothing when the
    // chunk holds no usable entry for it. An entry that is not a finite number is skipped:
    // the parameter keeps its value.
    std::function<void()> restoreFromChunk (AAX_CChunkDataParser& parser, AAX_IParameter& parameter)
    {
        const auto* name = parameter.Identifier();
        auto* p = &parameter;
        float floatValue = 0.0f;
        int32_t intValue = 0;
        bool boolValue = false;
        double doubleValue = 0.0;
        AAX_CString stringValue;

        if (parameter.GetValueAsFloat (&floatValue))
        {
            if (parser.FindDouble (name, &doubleValue) && std::isfinite (doubleValue))
                return [p, value = (float) doubleValue] { p->SetValueWithFloat (value); };
        }
        else if (parameter.GetValueAsInt32 (&intValue))
        {
            if (parser.FindInt32 (name, &intValue))
                return [p, intValue] { p->SetValueWithInt32 (intValue); };
        }
        else if (parameter.GetValueAsBool (&boolValue))
        {
            if (parser.FindInt32 (name, &intValue))
                return [p, value = intValue != 0] { p->SetValueWithBool (value); };
        }
        else if (parameter.GetValueAsDouble (&doubleValue))
        {
            if (parser.FindDouble (name, &doubleValue) && std::isfinite (doubleValue))
                return [p, doubleValue] { p->SetValueWithDouble (doubleValue); };
        }
        else if (parameter.GetValueAsString (&stringValue))
        {
            if (parser.FindString (name, &stringValue))
                return [p, stringValue] { p->SetValueWithString (stringValue); };
        }

        return {};
    }
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks (int32_t* oNumChunks) const
{
    if (oNumChunks == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    *oNumChunks = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex (int32_t iIndex, AAX_CTypeID* oChunkID) const
{
    if (oChunkID == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    if (iIndex != 0)
    {
        *oChunkID = 0;
        return AAX_ERROR_INVALID_CHUNK_INDEX;
    }

    *oChunkID = controlsChunkID;
    return AAX_SUCCESS;
}

// The chunk operations hold the chunk lock only while they use the parser and the sizes.
// Every call into the host (set requests, traces, assertion reports) is made without it:
// a host may wait there for another of its threads that needs a chunk operation. The
// reports are declared before the lock, so they are sent after it has been released.

AAX_Result AAX_CEffectParameters::GetChunkSize (AAX_CTypeID iChunkID, uint32_t* oSize) const
{
    AAX_CDeferredHostReports reports;
    const std::lock_guard<std::recursive_mutex> lock (mChunkMutex);

    if (oSize == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    if (iChunkID != controlsChunkID)
    {
        *oSize = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }

    BuildChunkData (reports);
    mChunkSize = mChunkParser.GetChunkDataSize();
    mChunkSizesByThread.Remember (mChunkSize);

    if (mChunkSize < 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    *oSize = (uint32_t) mChunkSize;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk (AAX_CTypeID iChunkID, AAX_SPlugInChunk* oChunk) const
{
    AAX_CDeferredHostReports reports;
    const std::lock_guard<std::recursive_mutex> lock (mChunkMutex);

    if (iChunkID != controlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;

    if (oChunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    BuildChunkData (reports);

    // The host sized its record from a size request: this thread's last one, or, when this
    // thread asked none, the last one on any thread. Any other size could overrun it, and
    // so could any size when the thread's own answer can't be told any more.
    const auto reportedSize = mChunkSizesByThread.ReportedToThisThread (mChunkSize);

    if (! reportedSize.has_value() || mChunkParser.GetChunkDataSize() != *reportedSize || *reportedSize == 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    oChunk->fVersion = mChunkParser.GetChunkVersion();
    std::memset (oChunk->fName, 0, sizeof (oChunk->fName));
    std::strncpy (reinterpret_cast<char*> (oChunk->fName), controlsChunkName, sizeof (oChunk->fName) - 1);

    return mChunkParser.GetChunkData (oChunk);
}

AAX_Result AAX_CEffectParameters::SetChunk (AAX_CTypeID iChunkID, const AAX_SPlugInChunk* iChunk)
{
    if (iChunkID != controlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;

    if (iChunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    // The values are read from the chunk under the lock, and set after it has been
    // released: each one becomes a set request to the host.
    std::shared_ptr<const AAX_CChunkRestore> restore;

    {
        AAX_CDeferredHostReports reports;
        const std::lock_guard<std::recursive_mutex> lock (mChunkMutex);

        mChunkParser.LoadChunk (iChunk);

        int32_t numParameters = 0;

        if (const auto result = CountParameters ("AAX_CEffectParameters::SetChunk - error getting the number of parameters", numParameters, reports);
             result != AAX_SUCCESS)
            return result;

        std::vector<std::pair<const AAX_IParameter*, AAX_CChunkRestore::SetValue>> values;
        values.reserve ((size_t) std::max (numParameters, 0));

        for (int32_t index = 0; index < numParameters; ++index)
        {
            auto* parameter = mParameterManager.GetParameter (index);
            values.emplace_back (parameter, nullptr);

            if (parameter != nullptr && ! isFiltered (mFilteredParameterIDs, *parameter))
                values.back().second = restoreFromChunk (mChunkParser, *parameter);
        }

        restore = std::make_shared<const AAX_CChunkRestore> (std::move (values), mNewestRestore.get());
        mNewestRestore = restore;
        ++mNumRestoresUnderWay;
    }

    struct EndOfRestore
    {
        AAX_CEffectParameters& effect;

        ~EndOfRestore()
        {
            const std::lock_guard<std::recursive_mutex> lock (effect.mChunkMutex);
            effect.RestoreEnded();
        }
    } endOfRestore { *this };

    for (size_t index = 0; index < restore->NumParameters(); ++index)
    {
        const auto* setValue = restore->SetValueAt (index);

        if (setValue == nullptr)
            continue;

        (*setValue)();

        // A restore that began while this set request was under way decides this
        // parameter and all the others: the parameter gets its value (again, while still
        // newer ones begin), and the rest is left to it. It holds a value for every
        // parameter this one sets, its own or taken over from this one.
        auto newest = NewestRestore();

        if (newest == restore)
            continue;

        for (auto handedTo = restore; newest != handedTo; newest = NewestRestore())
        {
            const auto* newestSetValue = newest->SetValueOf (index, restore->ParameterAt (index));

            if (newestSetValue == nullptr)
                break;

            (*newestSetValue)();
            handedTo = newest;
        }

        break;
    }

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk (const AAX_SPlugInChunk* iChunkP, AAX_CBoolean* oIsEqual) const
{
    AAX_CDeferredHostReports reports;
    const std::lock_guard<std::recursive_mutex> lock (mChunkMutex);

    if (iChunkP == nullptr || oIsEqual == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    if (iChunkP->fChunkID != controlsChunkID)
    {
        *oIsEqual = 1;
        return AAX_SUCCESS;
    }

    *oIsEqual = 0;
    mChunkParser.LoadChunk (iChunkP);

    int32_t numParameters = 0;

    if (const auto result = CountParameters ("AAX_CEffectParameters::CompareActiveChunk - error getting the number of parameters", numParameters, reports);
         result != AAX_SUCCESS)
        return result;

    bool equal = true;

    forEachChunkedParameter (mParameterManager, numParameters, mFilteredParameterIDs, 692, reports,
                             [this, &equal] (const AAX_IParameter& parameter)
                             {
                                 equal = chunkHoldsValueOf (mChunkParser, parameter);
                                 return equal;
                             });

    if (equal)
        *oIsEqual = 1;

    return AAX_SUCCESS;
}

std::shared_ptr<const AAX_CChunkRestore> AAX_CEffectParameters::NewestRestore() const
{
    const std::lock_guard<std::recursive_mutex> lock (mChunkMutex);
    return mNewestRestore;
}

void AAX_CEffectParameters::RestoreEnded()
{
    // With no restore under way the parameters hold what the restores gave them; the
    // next restore takes over nothing.
    if (--mNumRestoresUnderWay == 0)
        mNewestRestore.reset();
}

void AAX_CEffectParameters::BuildChunkData() const
{
    AAX_CDeferredHostReports reports;
    BuildChunkData (reports);
}

void AAX_CEffectParameters::BuildChunkData (AAX_CDeferredHostReports& reports) const
{
    mChunkParser.Clear();

    int32_t numParameters = 0;

    if (CountParameters ("AAX_CEffectParameters::BuildChunkData - error getting the number of parameters", numParameters, reports) != AAX_SUCCESS)
        return;

    forEachChunkedParameter (mParameterManager, numParameters, mFilteredParameterIDs, 844, reports,
                             [this] (const AAX_IParameter& parameter)
                             {
                                 const auto* name = parameter.Identifier();
                                 float floatValue = 0.0f;
                                 int32_t intValue = 0;
                                 bool boolValue = false;
                                 double doubleValue = 0.0;
                                 AAX_CString stringValue;

                                 if (parameter.GetValueAsFloat (&floatValue))
                                     mChunkParser.AddDouble (name, (double) floatValue);
                                 else if (parameter.GetValueAsInt32 (&intValue))
                                     mChunkParser.AddInt32 (name, intValue);
                                 else if (parameter.GetValueAsBool (&boolValue))
                                     mChunkParser.AddInt32 (name, boolValue ? 1 : 0);
                                 else if (parameter.GetValueAsDouble (&doubleValue))
                                     mChunkParser.AddDouble (name, doubleValue);
                                 else if (parameter.GetValueAsString (&stringValue))
                                     mChunkParser.AddString (name, stringValue);

                                 return true;
                             });
}
