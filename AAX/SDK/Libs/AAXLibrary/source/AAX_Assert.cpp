/*
 * Sends trace messages and failed assertions to the host's services. While gHostServices is null,
 * both return AAX_SUCCESS and do nothing.
 */
#include "AAX_Assert.h"

#include "AAX_Errors.h"
#include "AAX_VHostServices.h"

#include <cstdarg>
#include <cstdio>

AAX_Result AAX::trace::TraceToHost (int32_t priority, const char* format, ...)
{
    auto* hostServices = gHostServices.load (std::memory_order_acquire);

    if (hostServices == nullptr)
        return AAX_SUCCESS;

    // A longer message is cut to 511 characters, because vsnprintf truncates and still ends the
    // text with a zero byte.
    char buffer[512];

    va_list args;
    va_start (args, format);
    const int written = std::vsnprintf (buffer, sizeof (buffer), format, args);
    va_end (args);

    if (written < 0)
        return AAX_ERROR_TRACE_FORMAT_FAILED;

    return hostServices->Trace (priority, buffer);
}

AAX_Result AAX::trace::AssertToHost (const char* file, int32_t line, const char* expression)
{
    auto* hostServices = gHostServices.load (std::memory_order_acquire);

    if (hostServices == nullptr)
        return AAX_SUCCESS;

    return hostServices->HandleAssertFailure (file, line, expression, 1);
}
