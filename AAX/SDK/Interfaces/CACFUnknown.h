#pragma once

#include "IACFUnknown.h"

#include <atomic>

// Number of live CACFUnknown objects in the module; 0 tells the host the module may be unloaded.
extern std::atomic<int32_t> gActiveObjectCount;

/*  Implementation base of every component class of the library: atomic reference
    counting, interface queries and self-deletion. A concrete class derives first
    from its own interface and second from this, and forwards its own QueryInterface,
    AddRef and Release to GetOuterIUnknown() with ACF_DECLARE_STANDARD_UNKNOWN().
*/
class CACFUnknown
{
public:
    CACFUnknown();
    virtual ~CACFUnknown();

    CACFUnknown (const CACFUnknown&) = delete;
    CACFUnknown& operator= (const CACFUnknown&) = delete;

    IACFUnknown* GetOuterIUnknown() const noexcept  { return mOuterUnknown; }
    IACFUnknown* GetPrivateUnknown() noexcept       { return &mPrivateUnknown; }

    static int32_t LiveObjectCount() noexcept;
    static int32_t IncrementActiveObjects() noexcept;
    static int32_t DecrementActiveObjects() noexcept;
    static int32_t AtomicIncrement (std::atomic<int32_t>& counter) noexcept;
    static int32_t AtomicDecrement (std::atomic<int32_t>& counter) noexcept;

protected:
    virtual ACFRESULT OptionalHook();
    virtual void FinalReleaseHook();
    virtual void DeleteSelf();
    virtual ACFRESULT InternalQueryInterface (const acfIID& iid, void** ppOut);
    virtual acfUInt32 InternalAddRef();
    virtual acfUInt32 InternalRelease();

private:
    // The non-delegating unknown: a query for IACFUnknown answers with it.
    class PrivateUnknown final : public IACFUnknown
    {
    public:
        explicit PrivateUnknown (CACFUnknown& o) noexcept : owner (&o) {}

        ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) override  { return owner->InternalQueryInterface (iid, ppOut); }
        acfUInt32 AddRef() override                                         { return owner->InternalAddRef(); }
        acfUInt32 Release() override                                        { return owner->InternalRelease(); }

        virtual ~PrivateUnknown() = default;

    private:
        CACFUnknown* owner;
    };

    std::atomic<int32_t> mRefCount { 0 };
    IACFUnknown* mOuterUnknown = nullptr;
    PrivateUnknown mPrivateUnknown;
};

// The three IACFUnknown operations of a concrete component class, forwarded to its outer unknown.
#define ACF_DECLARE_STANDARD_UNKNOWN() \
    ACFRESULT QueryInterface (const acfIID& iid, void** ppOut) override  { return GetOuterIUnknown()->QueryInterface (iid, ppOut); } \
    acfUInt32 AddRef() override                                         { return GetOuterIUnknown()->AddRef(); } \
    acfUInt32 Release() override                                        { return GetOuterIUnknown()->Release(); }
