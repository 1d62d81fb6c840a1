/*
 * Reference-counted base for ACF objects. A global atomic counts live instances. InternalRelease
 * calls a hook and deletes the object when its count reaches zero. InternalQueryInterface answers
 * only the unknown interface, and derived classes extend it. mOuterUnknown starts out pointing at
 * the object's own private unknown.
 */
#include "CACFUnknown.h"

#include "ACFUtils.h"

// The constructor and destructor adjust this count, so it equals objects constructed minus objects
// destroyed, plus any explicit increments and decrements.
std::atomic<int32_t> gActiveObjectCount { 0 };

CACFUnknown::CACFUnknown()
    : mOuterUnknown (&mPrivateUnknown),
      mPrivateUnknown (*this)
{
    gActiveObjectCount.fetch_add (1);
}

CACFUnknown::~CACFUnknown()
{
    gActiveObjectCount.fetch_sub (1);
}

int32_t CACFUnknown::LiveObjectCount() noexcept                           { return gActiveObjectCount.load(); }
int32_t CACFUnknown::IncrementActiveObjects() noexcept                    { return gActiveObjectCount.fetch_add (1) + 1; }
int32_t CACFUnknown::DecrementActiveObjects() noexcept                    { return gActiveObjectCount.fetch_sub (1) - 1; }
int32_t CACFUnknown::AtomicIncrement (std::atomic<int32_t>& counter) noexcept  { return counter.fetch_add (1) + 1; }
int32_t CACFUnknown::AtomicDecrement (std::atomic<int32_t>& counter) noexcept  { return counter.fetch_sub (1) - 1; }

ACFRESULT CACFUnknown::OptionalHook()   { return ACF_OK; }
void CACFUnknown::FinalReleaseHook()    {}

void CACFUnknown::DeleteSelf()
{
    delete this;
}

ACFRESULT CACFUnknown::InternalQueryInterface (const acfIID& iid, void** ppOut)
{
    // The library's own queries always pass an out pointer; a host that passes none
    // gets an error instead of a crash.
    if (ppOut == nullptr)
        return ACF_RESULT_INVALID_ARGUMENT;

    *ppOut = nullptr;

    if (ACF::IsEqualUID (iid, IID_IACFUnknown))
    {
        *ppOut = &mPrivateUnknown;
        mPrivateUnknown.AddRef();
        return ACF_OK;
    }

    return ACF_RESULT_NO_INTERFACE;
}

acfUInt32 CACFUnknown::InternalAddRef()
{
    return (acfUInt32) (mRefCount.fetch_add (1) + 1);
}

acfUInt32 CACFUnknown::InternalRelease()
{
    const auto newCount = mRefCount.fetch_sub (1) - 1;

    // FinalReleaseHook runs before DeleteSelf, while the object is still whole; nothing may touch
    // members once DeleteSelf has run.
    if (newCount == 0)
    {
        FinalReleaseHook();
        DeleteSelf();
    }

    return (acfUInt32) newCount;
}
