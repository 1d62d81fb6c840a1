#pragma once

#include "IACFUnknown.h"

#include <utility>

/*  Holds one counted reference to a host interface and releases it exactly once:
    on reset, on reassignment and on destruction (also when the owner's constructor
    is unwound by an exception).
*/
template <typename Interface>
class ACFPtr
{
public:
    ACFPtr() noexcept = default;
    ~ACFPtr() { reset(); }

    ACFPtr (const ACFPtr&) = delete;
    ACFPtr& operator= (const ACFPtr&) = delete;

    ACFPtr (ACFPtr&& other) noexcept : ptr (std::exchange (other.ptr, nullptr)) {}
    ACFPtr& operator= (ACFPtr&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            ptr = std::exchange (other.ptr, nullptr);
        }

        return *this;
    }

    // A holder with a reference of its own to an interface held elsewhere.
    static ACFPtr shared (Interface* p) noexcept
    {
        ACFPtr holder;
        holder.share (p);
        return holder;
    }

    Interface* get() const noexcept              { return ptr; }
    Interface* operator->() const noexcept       { return ptr; }
    explicit operator bool() const noexcept      { return ptr != nullptr; }

    // Releases the held reference first, then gives the address to be filled by a query or creation.
    void** receive() noexcept
    {
        reset();
        return reinterpret_cast<void**> (&ptr);
    }

    // Takes over a reference the caller already owns.
    void adopt (Interface* p) noexcept
    {
        reset();
        ptr = p;
    }

    // Adds a reference of its own to an interface held elsewhere.
    void share (Interface* p) noexcept
    {
        if (p != nullptr)
            p->AddRef();

        adopt (p);
    }

    // Gives up the held reference without releasing it; the caller owns it from now on.
    Interface* detach() noexcept
    {
        return std::exchange (ptr, nullptr);
    }

    // A host whose Release throws gets no exception back: the reset runs in destructors,
    // where it would end the host's process.
    void reset() noexcept
    {
        if (auto* p = std::exchange (ptr, nullptr))
        {
            try
            {
                p->Release();
            }
            catch (...)
            {
            }
        }
    }

private:
    Interface* ptr = nullptr;
};
