#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <vector>

/*  Numbers the threads that call into the module, and tells its listeners when a
    numbered thread ends, so that what the module keeps per thread is kept only for
    threads that live.

    A thread's number is never given again, since the system reuses an ended thread's id.
    It is held in a pthread key whose destructor reports the end of the thread. A
    thread_local with a destructor would do the same but keep the module mapped after the
    host closes it; the key is deleted as the module unloads, so that no thread ending
    later calls into the unmapped code.

    The one instance lives from its first use to the module's unload. Thread-safe.
*/
class AAX_CLiveThreads
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        // Called on the ending thread with the listeners' lock held: it must not call into
        // the host, nor add or remove a listener.
        virtual void ThreadEnded (uint64_t thread) = 0;
    };

    static AAX_CLiveThreads& Get();

    // The calling thread's number, which it is given on its first call; 0 when the system
    // has no room for it, and then its end is not reported.
    uint64_t NumberThisThread();

    // The calling thread's number, or 0 when it has none.
    uint64_t ThisThreadsNumber() const;

    void AddListener (Listener& listener);
    void RemoveListener (Listener& listener);

    AAX_CLiveThreads (const AAX_CLiveThreads&) = delete;
    AAX_CLiveThreads& operator= (const AAX_CLiveThreads&) = delete;

private:
    AAX_CLiveThreads();
    ~AAX_CLiveThreads();

    static void ReportEnd (void* number);

    pthread_key_t mKey {};
    bool mHasKey = false;
    std::atomic<uint64_t> mNumThreadsNumbered { 0 };
    std::mutex mListenersMutex;
    std::vector<Listener*> mListeners;
};
