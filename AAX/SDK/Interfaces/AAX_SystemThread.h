#pragma once

#include <cstdint>

// A thread as the system names it: the process it runs in and its thread id there. The
// system gives an ended thread's id to new threads, and a process that forks goes on in
// the child under new ids.
struct AAX_SSystemThread
{
    int32_t fProcess = 0;
    int32_t fThread = 0;
};

namespace AAX
{
    // The calling thread.
    AAX_SSystemThread CurrentSystemThread();

    // The calling process.
    int32_t CurrentProcess();

    // Whether no thread of the calling process has the given id any more. Never true for
    // a live thread; an id the system has given to a new thread reads as alive. Asks the
    // system, so it is for hosts' calls, never for the audio thread.
    bool ThreadOfThisProcessHasEnded (int32_t thread);
}
