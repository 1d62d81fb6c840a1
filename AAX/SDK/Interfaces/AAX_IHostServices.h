/*
 * Declares the host's assertion and trace services as the module calls them; every method is
 * const.
 */
#pragma once

#include "AAX.h"

class AAX_IHostServices
{
public:
    virtual ~AAX_IHostServices() = default;

    virtual AAX_Result HandleAssertFailure (const char* file, int32_t line, const char* expression, int32_t flags) const = 0;
    virtual AAX_Result Trace (int32_t priority, const char* message) const = 0;
    virtual AAX_Result ForwardV2 (int32_t traceLevel, int32_t stackTraceLevel, const char* message) const = 0;
};
