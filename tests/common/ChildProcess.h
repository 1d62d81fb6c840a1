#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

#if defined (__SANITIZE_ADDRESS__)
 #define KESTRANE_CHILD_UNDER_ASAN 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer)
  #define KESTRANE_CHILD_UNDER_ASAN 1
 #endif
#endif

#if KESTRANE_CHILD_UNDER_ASAN
 #include <sanitizer/lsan_interface.h>
#endif

/** For the statement of a gtest death test, which runs in a child process. Tests that use
    these set death_test_style to "threadsafe": the child is then a fresh run of the test
    program rather than a fork of one in which another thread (JUCE's timer thread, started
    by any AudioProcessorValueTreeState or VST3 instance) may hold a lock, such as the
    sanitizer's allocator lock, that the child would wait on for ever. */
namespace ChildProcess
{
    /** Ends the child process if it still runs after the given number of seconds, with
        "timed out" on stderr and exit code 124, so that a statement that hangs fails the
        death test instead of stopping the test runner. */
    inline void timeOutAfter (unsigned seconds)
    {
        std::signal (SIGALRM, [] (int)
        {
            static const char message[] = "timed out\n";
            [[maybe_unused]] const auto written = write (STDERR_FILENO, message, sizeof (message) - 1);
            _exit (124);
        });

        alarm (seconds);
    }

    /** Lets the child process map at most the given number of bytes beyond what it has
        mapped now, so that a statement allocating without end fails the death test
        instead of exhausting the machine. Without effect under AddressSanitizer, which
        maps terabytes of shadow memory up front and refuses huge allocations itself. */
    inline void limitAddressSpace (unsigned long long extraBytes)
    {
       #if ! KESTRANE_CHILD_UNDER_ASAN
        unsigned long long pages = 0;

        if (auto* statm = std::fopen ("/proc/self/statm", "r"))
        {
            if (std::fscanf (statm, "%llu", &pages) != 1)
                pages = 0;

            std::fclose (statm);
        }

        const auto limit = (rlim_t) (pages * (unsigned long long) sysconf (_SC_PAGESIZE) + extraBytes);
        const rlimit bound { limit, limit };
        setrlimit (RLIMIT_AS, &bound);
       #else
        (void) extraBytes;
       #endif
    }

    /** Under LeakSanitizer, whether the child has lost no memory so far, with the leak
        report on stderr; exitWith skips the check that ends a normal run. Always a success
        in builds without it. */
    inline ::testing::AssertionResult nothingLeaked()
    {
       #if KESTRANE_CHILD_UNDER_ASAN
        if (__lsan_do_recoverable_leak_check() != 0)
            return ::testing::AssertionFailure() << "LeakSanitizer found memory that nothing points to";
       #endif

        return ::testing::AssertionSuccess();
    }

    /** Ends the child process: exit code 0 for a success, else 1 with the failure's
        message on stderr. */
    [[noreturn]] inline void exitWith (const ::testing::AssertionResult& result)
    {
        if (! result)
        {
            std::fprintf (stderr, "%s\n", result.message());
            std::fflush (stderr);
        }

        _exit (result ? 0 : 1);
    }
}
