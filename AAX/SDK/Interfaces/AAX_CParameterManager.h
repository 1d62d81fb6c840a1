/*
 * Parameters are held as raw pointers in two containers, a vector and a map keyed by identifier
 * string, and both must list the same parameters for the index and ID lookups to agree. Each
 * lookup comes in const and non-const forms. Copying is deleted, so a manager cannot be duplicated
 * along with its pointers.
 */
#pragma once

#include "AAX.h"

#include <map>
#include <string>
#include <vector>

class AAX_IAutomationDelegate;
class AAX_IParameter;

// Owns the parameters of one effect, in order of addition and by ID.
class ParameterManager
{
public:
    ParameterManager();
    ~ParameterManager();

    ParameterManager (const ParameterManager&) = delete;
    ParameterManager& operator= (const ParameterManager&) = delete;

    void SetAutomationDelegate (AAX_IAutomationDelegate* iAutomationDelegate);
    void AddParameter (AAX_IParameter* param);
    void RemoveAllParameters();

    int32_t NumParameters() const;
    AAX_IParameter* GetParameter (int32_t index);
    const AAX_IParameter* GetParameter (int32_t index) const;
    AAX_IParameter* GetParameterByID (AAX_CParamID identifier);
    const AAX_IParameter* GetParameterByID (AAX_CParamID identifier) const;
    int32_t GetParameterIndex (AAX_CParamID identifier) const;

private:
    void Hold (AAX_IParameter* param);

    AAX_IAutomationDelegate* mAutomationDelegate = nullptr;
    std::vector<AAX_IParameter*> mParameterList;
    std::map<std::string, AAX_IParameter*> mParametersByID;
};
