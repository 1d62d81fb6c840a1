#pragma once

#include "CACFUnknown.h"
#include "IACFClassFactory.h"

typedef ACFRESULT (*ACFCreateObjectProc) (IACFUnknown* pUnkHost, IACFUnknown* pUnkOuter, const acfIID& iid, void** ppOut);

// A class factory that creates objects through a create procedure.
class CACFClassFactory : public IACFClassFactory, public CACFUnknown
{
public:
    explicit CACFClassFactory (ACFCreateObjectProc createProc) noexcept;
    ~CACFClassFactory() override;

    ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) override  { return GetOuterIUnknown()->QueryInterface (iid, ppOut); }
    acfUInt32 AddRef() override                                         { return GetOuterIUnknown()->AddRef(); }
    acfUInt32 Release() override                                        { return GetOuterIUnknown()->Release(); }

    ACFRESULT CreateInstance (IACFUnknown* pUnkHost, IACFUnknown* pUnkOuter, const acfIID& iid, void** ppOut) override;

protected:
    ACFRESULT InternalQueryInterface (const acfIID& iid, void** ppOut) override;

private:
    ACFCreateObjectProc mCreateProc;
};
