#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

/** Ends the fuzz run with the check's report when a property did not hold, so that
    libFuzzer keeps the input as a crash. */
inline int abortOnFault (const std::string& fault)
{
    if (fault.empty())
        return 0;

    std::fprintf (stderr, "\n==== Fuzz check failed: %s\n", fault.c_str());
    std::abort();
}
