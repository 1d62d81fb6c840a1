#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/*  The chunk size a host was last told on each of its threads: a host sizes its chunk
    record from the size it asked for on the thread that then fetches the chunk.

    Threads are told apart by a number the module gives each thread on its first size
    request and never gives again, since the system reuses an ended thread's id. The
    number is a plain thread-local integer: a thread-local with a destructor would keep
    the module mapped after the host closes it. Without a destructor an ended thread
    cannot be dropped when it ends, so the record keeps the threads that asked most
    recently, up to cMaxThreads, and forgets the one whose last request is oldest.
    A forgotten thread is treated as one that asked nothing.

    Not thread-safe: its owner guards it.
*/
class AAX_CChunkSizesByThread
{
public:
    static constexpr size_t cMaxThreads = 64;

    AAX_CChunkSizesByThread();

    // Keeps the size just reported to the calling thread.
    void Remember (int32_t size);

    // The size last reported to the calling thread, or otherSize when it asked none.
    int32_t ReportedToThisThread (int32_t otherSize) const;

private:
    struct Entry
    {
        uint64_t mThread;
        uint64_t mRequest;   // the number of the thread's last request; the lowest is the oldest
        int32_t mSize;
    };

    std::vector<Entry> mEntries;
    uint64_t mNumRequests = 0;
};
