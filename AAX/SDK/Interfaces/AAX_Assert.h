#pragma once

#include "AAX.h"

namespace AAX
{
    namespace trace
    {
        // Trace priorities used by the library.
        inline constexpr int32_t kPriorityCheckedResult = 0x04000000;
        inline constexpr int32_t kPriorityCaught        = 0x08000000;
        inline constexpr int32_t kPriorityCountMissing  = 0x10000000;

        // Formats (at most 511 characters) and sends one trace to the host; does nothing
        // and returns 0 while the module has no host services.
        AAX_Result TraceToHost (int32_t priority, const char* format, ...)
        #if defined (__GNUC__)
            __attribute__ ((format (printf, 2, 3)))
        #endif
            ;

        // Reports one failed check to the host's assertion service, if there is one.
        AAX_Result AssertToHost (const char* file, int32_t line, const char* expression);
    }
}
