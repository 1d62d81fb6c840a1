#include "AAX_CLiveThreads.h"

#include <algorithm>

AAX_CLiveThreads& AAX_CLiveThreads::Get()
{
    // Destroyed as the module unloads (or the program ends), which deletes the key.
    static AAX_CLiveThreads instance;
    return instance;
}

AAX_CLiveThreads::AAX_CLiveThreads()
{
    mHasKey = pthread_key_create (&mKey, &AAX_CLiveThreads::ReportEnd) == 0;
}

AAX_CLiveThreads::~AAX_CLiveThreads()
{
    // Threads still alive keep their value under the deleted key, but the system calls no
    // destructor for it: none of this module's code runs when they end.
    if (mHasKey)
        pthread_key_delete (mKey);
}

uint64_t AAX_CLiveThreads::NumberThisThread()
{
    if (! mHasKey)
        return 0;

    if (const auto number = ThisThreadsNumber(); number != 0)
        return number;

    const auto number = ++mNumThreadsNumbered;

    if (pthread_setspecific (mKey, reinterpret_cast<void*> (static_cast<uintptr_t> (number))) != 0)
        return 0;

    return number;
}

uint64_t AAX_CLiveThreads::ThisThreadsNumber() const
{
    return mHasKey ? static_cast<uint64_t> (reinterpret_cast<uintptr_t> (pthread_getspecific (mKey))) : 0;
}

void AAX_CLiveThreads::AddListener (Listener& listener)
{
    const std::lock_guard<std::mutex> lock (mListenersMutex);
    mListeners.push_back (&listener);
}

void AAX_CLiveThreads::RemoveListener (Listener& listener)
{
    const std::lock_guard<std::mutex> lock (mListenersMutex);
    mListeners.erase (std::remove (mListeners.begin(), mListeners.end(), &listener), mListeners.end());
}

void AAX_CLiveThreads::ReportEnd (void* number)
{
    // The system has already cleared the thread's value: a call into the module from a
    // later thread-exit destructor numbers the thread anew, and that end is reported too.
    auto& liveThreads = Get();
    const std::lock_guard<std::mutex> lock (liveThreads.mListenersMutex);

    for (auto* listener : liveThreads.mListeners)
        listener->ThreadEnded (static_cast<uint64_t> (reinterpret_cast<uintptr_t> (number)));
}
