/*
 * Class factory that creates objects through a creation function given at construction. It checks
 * the arguments first and refuses aggregation unless the plain unknown interface is asked for. It
 * answers queries for the class-factory interface itself and passes all others to CACFUnknown.
 */
#include "CACFClassFactory.h"

#include "ACFUtils.h"

CACFClassFactory::CACFClassFactory (ACFCreateObjectProc createProc) noexcept
    : mCreateProc (createProc)
{
}

CACFClassFactory::~CACFClassFactory()
{
    mCreateProc = nullptr;
}

ACFRESULT CACFClassFactory::CreateInstance (IACFUnknown* pUnkHost, IACFUnknown* pUnkOuter, const acfIID& iid, void** ppOut)
{
    if (mCreateProc == nullptr)
        return E_UNEXPECTED;

    if (pUnkHost == nullptr || ppOut == nullptr)
        return ACF_RESULT_INVALID_ARGUMENT;

    *ppOut = nullptr;

    // Example: an outer object asking for any interface but IID_IACFUnknown gets
    // CLASS_E_NOAGGREGATION, with *ppOut already set to null.
    if (pUnkOuter != nullptr && ! ACF::IsEqualUID (iid, IID_IACFUnknown))
        return CLASS_E_NOAGGREGATION;

    return mCreateProc (pUnkHost, pUnkOuter, iid, ppOut);
}

ACFRESULT CACFClassFactory::InternalQueryInterface (const acfIID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return ACF_RESULT_INVALID_ARGUMENT;

    if (ACF::IsEqualUID (iid, IID_IACFClassFactory))
    {
        *ppOut = static_cast<IACFClassFactory*> (this);
        static_cast<IACFClassFactory*> (this)->AddRef();
        return ACF_OK;
    }

    return CACFUnknown::InternalQueryInterface (iid, ppOut);
}
