/*
 * Declares a class factory that derives from CACFUnknown second, as that base requires, and
 * forwards its QueryInterface, AddRef and Release to the outer unknown through
 * ACF_DECLARE_STANDARD_UNKNOWN.
 */
#pragma once

#include "CACFUnknown.h"
#include "IACFClassFactory.h"

// The create procedure's parameters match CreateInstance one for one.
typedef ACFRESULT (*ACFCreateObjectProc) (IACFUnknown* pUnkHost, IACFUnknown* pUnkOuter, const acfIID& iid, void** ppOut);

// A class factory that creates objects through a create procedure.
class CACFClassFactory : public IACFClassFactory, public CACFUnknown
{
public:
    explicit CACFClassFactory (ACFCreateObjectProc createProc) noexcept;
    ~CACFClassFactory() override;

    ACF_DECLARE_STANDARD_UNKNOWN()

    ACFRESULT CreateInstance (IACFUnknown* pUnkHost, IACFUnknown* pUnkOuter, const acfIID& iid, void** ppOut) override;

protected:
    ACFRESULT InternalQueryInterface (const acfIID& iid, void** ppOut) override;

private:
    ACFCreateObjectProc mCreateProc;
};
