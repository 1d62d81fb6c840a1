/*
 * Owns a list of parameters in insertion order plus a lookup by identifier. It deletes every held
 * parameter on RemoveAllParameters and on destruction. AddParameter rejects null parameters,
 * parameters without an identifier and parameters whose identifier is already held, and gives each
 * accepted one the current automation delegate. Index lookups return null outside
 * 0..NumParameters()-1, and GetParameterIndex scans the list by string comparison.
 */
#include "AAX_CParameterManager.h"

#include "AAX_IParameter.h"

#include <cstring>

ParameterManager::ParameterManager() = default;

ParameterManager::~ParameterManager()
{
    RemoveAllParameters();
}

void ParameterManager::SetAutomationDelegate (AAX_IAutomationDelegate* iAutomationDelegate)
{
    // Only parameters added after this call receive the new delegate; parameters already held keep
    // the one they were given.
    mAutomationDelegate = iAutomationDelegate;
}

void ParameterManager::AddParameter (AAX_IParameter* param)
{
    // A parameter without an identifier could never be found again; it stays the caller's.
    if (param == nullptr || param->Identifier() == nullptr)
        return;

    // A duplicate identifier is refused without taking ownership, so the caller must still delete
    // that parameter.
    if (GetParameterByID (param->Identifier()) != nullptr)
        return;

    // The parameter is the manager's from here on: when the host throws on its
    // registration, it is held before the exception goes on, so that it is not lost.
    try
    {
        param->SetAutomationDelegate (mAutomationDelegate);
    }
    catch (...)
    {
        Hold (param);
        throw;
    }

    Hold (param);
}

void ParameterManager::Hold (AAX_IParameter* param)
{
    mParameterList.push_back (param);
    mParametersByID.emplace (param->Identifier(), param);
}

void ParameterManager::RemoveAllParameters()
{
    for (auto* param : mParameterList)
        delete param;

    // Both containers are emptied after the deletes, so no pointer to a freed parameter remains
    // reachable.
    mParameterList.clear();
    mParametersByID.clear();
}

int32_t ParameterManager::NumParameters() const
{
    return (int32_t) mParameterList.size();
}

AAX_IParameter* ParameterManager::GetParameter (int32_t index)
{
    return index >= 0 && index < NumParameters() ? mParameterList[(size_t) index] : nullptr;
}

const AAX_IParameter* ParameterManager::GetParameter (int32_t index) const
{
    return index >= 0 && index < NumParameters() ? mParameterList[(size_t) index] : nullptr;
}

AAX_IParameter* ParameterManager::GetParameterByID (AAX_CParamID identifier)
{
    if (identifier == nullptr)
        return nullptr;

    const auto found = mParametersByID.find (identifier);
    return found != mParametersByID.end() ? found->second : nullptr;
}

const AAX_IParameter* ParameterManager::GetParameterByID (AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return nullptr;

    const auto found = mParametersByID.find (identifier);
    return found != mParametersByID.end() ? found->second : nullptr;
}

int32_t ParameterManager::GetParameterIndex (AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return -1;

    for (size_t i = 0; i < mParameterList.size(); ++i)
        if (std::strcmp (mParameterList[i]->Identifier(), identifier) == 0)
            return (int32_t) i;

    // Both a null identifier and an unknown identifier give -1.
    return -1;
}
