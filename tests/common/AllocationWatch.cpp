/*
 * Replaces the global operator new and delete, pthread_mutex_lock and, when
 * KESTRANE_COUNT_C_ALLOCATIONS is 1, malloc, calloc, realloc, aligned_alloc and posix_memalign.
 * Each call made on a thread whose thread-local watching flag is set adds one to the shared atomic
 * allocations or locks count. operator new goes through std::malloc. When malloc is itself
 * replaced, the count happens there; otherwise it happens in allocate, so each new counts once.
 * The C replacements forward to glibc's own entry points, and the lock forwards to the next
 * pthread_mutex_lock in link order.
 */
#include "AllocationWatch.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstdlib>
#include <new>

// A program may count the C allocation functions as well (JUCE's heap blocks and
// containers use them directly), except under a sanitizer, which owns malloc.
#if KESTRANE_WATCH_C_ALLOCATIONS && ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__)
 #define KESTRANE_COUNT_C_ALLOCATIONS 1
#else
 #define KESTRANE_COUNT_C_ALLOCATIONS 0
#endif

extern "C"
{
    // These are glibc's own allocator entry points. The replacements below call them so that they
    // do not call themselves.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
}

namespace realtime
{
    // Shared by all threads, but only calls made on a watched thread add to them.
    std::atomic<int> allocations { 0 };
    std::atomic<int> locks { 0 };

    namespace
    {
        // Per thread, so a Watch on one thread leaves allocations and locks made on every other
        // thread uncounted.
        thread_local bool watching = false;

        void count() noexcept
        {
            if (watching)
                ++allocations;
        }

        // Through malloc, which counts it, or counted here when malloc is not replaced.
        void* allocate (std::size_t size)
        {
            // When malloc is replaced it counts this call itself, and counting here as well would
            // count each new twice.
            if (! KESTRANE_COUNT_C_ALLOCATIONS)
                count();

            // A zero-size request still needs a distinct non-null block, so malloc is asked for
            // one byte instead.
            if (auto* p = std::malloc (size == 0 ? 1 : size))
                return p;

            // The nothrow forms below catch this and return null instead.
            throw std::bad_alloc();
        }
    }

    bool countsCAllocations() noexcept  { return KESTRANE_COUNT_C_ALLOCATIONS != 0; }
    void startWatching() noexcept       { watching = true; }
    void stopWatching() noexcept        { watching = false; }

    Watch::Watch() noexcept
    {
        // The counts are reset before watching starts, so they cover only what follows the
        // constructor.
        allocations = 0;
        locks = 0;
        watching = true;
    }

    Watch::~Watch()
    {
        // The counts are left as they are, so a test can read them after the Watch ends.
        watching = false;
    }
}

#if KESTRANE_COUNT_C_ALLOCATIONS
// Each call counts once, whatever size it asks for.
extern "C" void* malloc (std::size_t size)                     { realtime::count(); return __libc_malloc (size); }
extern "C" void* calloc (std::size_t n, std::size_t size)      { realtime::count(); return __libc_calloc (n, size); }
extern "C" void* realloc (void* p, std::size_t size)           { realtime::count(); return __libc_realloc (p, size); }
// aligned_alloc is served by glibc's memalign with the same alignment and size.
extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size)   { realtime::count(); return __libc_memalign (alignment, size); }

extern "C" int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    realtime::count();

    if (auto* p = __libc_memalign (alignment, size))
    {
        *result = p;
        return 0;
    }

    // Failure is reported by return code alone, and *result is left untouched.
    return ENOMEM;
}
#endif

void* operator new (std::size_t size)                                   { return realtime::allocate (size); }
void* operator new[] (std::size_t size)                                 { return realtime::allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { try { return realtime::allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return realtime::allocate (size); } catch (...) { return nullptr; } }
// Every block from operator new came from std::malloc, so free releases it.
void operator delete (void* p) noexcept                                 { std::free (p); }
void operator delete[] (void* p) noexcept                               { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                    { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                  { std::free (p); }

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using Lock = int (*) (pthread_mutex_t*);
    // Looked up once, on the first lock, as the next definition after this one, so the call
    // reaches the real lock rather than this function.
    static const auto realLock = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));

    // The count is taken before locking, so a lock that then blocks still counts.
    if (realtime::watching)
        ++realtime::locks;

    return realLock (mutex);
}
