#include "AAX_CMutex.h"

#include <atomic>
#include <mutex>
#include <new>
#include <thread>

struct OwnerTrackingMutex::Record
{
    // The holding thread; a default id while nobody holds the mutex. Other threads may read
    // it at any time: it only ever equals the reader's own id when the reader wrote it.
    std::atomic<std::thread::id> owner {};
    std::mutex handle;
};

OwnerTrackingMutex::OwnerTrackingMutex()
    : mRecord (new (std::nothrow) Record())
{
}

OwnerTrackingMutex::~OwnerTrackingMutex() = default;

bool OwnerTrackingMutex::Lock()
{
    if (mRecord == nullptr)
        return false;

    const auto self = std::this_thread::get_id();

    if (mRecord->owner.load (std::memory_order_relaxed) == self)
        return false;

    mRecord->handle.lock();
    mRecord->owner.store (self, std::memory_order_relaxed);
    return true;
}

void OwnerTrackingMutex::Unlock()
{
    if (mRecord == nullptr || mRecord->owner.load (std::memory_order_relaxed) != std::this_thread::get_id())
        return;

    mRecord->owner.store (std::thread::id(), std::memory_order_relaxed);
    mRecord->handle.unlock();
}
