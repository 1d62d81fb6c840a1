#pragma once

#include "AAX_IACFHostServices.h"
#include "FakeHostObject.h"

namespace kestrane::aaxtest
{
    struct CapturedTrace
    {
        int32_t priority;
        std::string text;
    };

    struct CapturedAssertion
    {
        std::string file;
        int32_t line;
        std::string expression;
        int32_t flags;
    };

    // The host's trace and assertion services: captures what the module reports.
    class FakeHostServices final : public AAX_IACFHostServices_V3, public FakeHostObject
    {
    public:
        FakeHostServices() : FakeHostObject ("HostServices")
        {
            offer (IID_IAAXHostServicesV1, this);
            offer (IID_IAAXHostServicesV2, this);
            offer (IID_IAAXHostServicesV3, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        AAX_Result Assert (const char* file, int32_t line, const char* note) override
        {
            record ("Assert");
            assertions.push_back ({ file, line, note, 0 });
            return AAX_Result (0);
        }

        AAX_Result Trace (int32_t priority, const char* message) override
        {
            record ("Trace");
            traces.push_back ({ priority, message });
            return traceResult;
        }

        AAX_Result StackTrace (int32_t traceLevel, int32_t stackTraceLevel, const char*) override
        {
            record ("StackTrace(" + std::to_string (traceLevel) + "," + std::to_string (stackTraceLevel) + ")");
            return AAX_Result (0);
        }

        AAX_Result HandleAssertFailure (const char* file, int32_t line, const char* expression, int32_t flags) override
        {
            record ("HandleAssertFailure");
            assertions.push_back ({ file, line, expression, flags });
            return AAX_Result (0);
        }

        std::vector<CapturedTrace> traces;
        std::vector<CapturedAssertion> assertions;
        AAX_Result traceResult = 0;
    };
}
