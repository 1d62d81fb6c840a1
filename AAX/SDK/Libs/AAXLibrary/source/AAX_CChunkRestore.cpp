/*
 * Holds each parameter paired with an optional set value. Values missing here are taken from an
 * older restore, but only where the older one holds the same parameter at the same index.
 */
#include "AAX_CChunkRestore.h"

AAX_CChunkRestore::AAX_CChunkRestore (std::vector<std::pair<const AAX_IParameter*, SetValue>> ownValues, const AAX_CChunkRestore* older)
    : mValues (std::move (ownValues))
{
    if (older == nullptr)
        return;

    for (size_t index = 0; index < mValues.size(); ++index)
        if (! mValues[index].second)
            if (const auto* olderValue = older->SetValueOf (index, mValues[index].first))
                mValues[index].second = *olderValue;
}

const AAX_IParameter* AAX_CChunkRestore::ParameterAt (size_t index) const noexcept
{
    return index < mValues.size() ? mValues[index].first : nullptr;
}

const AAX_CChunkRestore::SetValue* AAX_CChunkRestore::SetValueAt (size_t index) const noexcept
{
    return index < mValues.size() && mValues[index].second ? &mValues[index].second : nullptr;
}

// Returns null for a null parameter, an index out of range, a different parameter at that index,
// or no value set there.
const AAX_CChunkRestore::SetValue* AAX_CChunkRestore::SetValueOf (size_t index, const AAX_IParameter* parameter) const noexcept
{
    return parameter != nullptr && ParameterAt (index) == parameter ? SetValueAt (index) : nullptr;
}
