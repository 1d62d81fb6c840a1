#pragma once

#include "AAX_IACFHostServices.h"
#include "FakeHostObject.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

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
            keep (assertions, { file, line, note, 0 });
            return AAX_Result (0);
        }

        AAX_Result Trace (int32_t priority, const char* message) override
        {
            record ("Trace");
            keep (traces, { priority, message });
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
            keep (assertions, { file, line, expression, flags });
            return AAX_Result (0);
        }

        // Read them once the threads that report have finished.
        std::vector<CapturedTrace> traces;
        std::vector<CapturedAssertion> assertions;
        AAX_Result traceResult = 0;

        // What else the host does with each trace or assertion once it has kept it, such as
        // waiting for another of its threads; set before the module runs.
        std::function<void()> onReport;

    private:
        template <typename Report>
        void keep (std::vector<Report>& reports, Report report)
        {
            {
                const std::lock_guard<std::mutex> lock (reportsLock);
                reports.push_back (std::move (report));
            }

            if (onReport != nullptr)
                onReport();
        }

        std::mutex reportsLock;
    };
}
