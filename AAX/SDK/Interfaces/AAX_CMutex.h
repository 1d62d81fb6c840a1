#pragma once

#include <memory>

// A mutex that remembers the thread that holds it: a second Lock from that thread
// returns false at once instead of waiting.
class OwnerTrackingMutex
{
public:
    OwnerTrackingMutex();
    ~OwnerTrackingMutex();

    OwnerTrackingMutex (const OwnerTrackingMutex&) = delete;
    OwnerTrackingMutex& operator= (const OwnerTrackingMutex&) = delete;

    bool Lock();
    void Unlock();

    class LockGuard
    {
    public:
        explicit LockGuard (OwnerTrackingMutex& m) : mutex (&m), locked (m.Lock()) {}
        ~LockGuard()       { if (locked) mutex->Unlock(); }

        LockGuard (const LockGuard&) = delete;
        LockGuard& operator= (const LockGuard&) = delete;

    private:
        OwnerTrackingMutex* mutex;
        bool locked;
    };

private:
    struct Record;
    std::unique_ptr<Record> mRecord;
};
