#pragma once

#include "AAX_IACFAutomationDelegate.h"
#include "FakeHostObject.h"

namespace kestrane::aaxtest
{
    // The host's automation service: logs each request; set-value and current-value
    // requests also keep the value exactly as received.
    class FakeAutomationDelegate final : public AAX_IACFAutomationDelegate, public FakeHostObject
    {
    public:
        FakeAutomationDelegate() : FakeHostObject ("AutomationDelegate")
        {
            offer (IID_IAAXAutomationDelegateV1, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        AAX_Result RegisterParameter (AAX_CParamID id) override       { return answer ("RegisterParameter", joinArguments (id)); }
        AAX_Result UnregisterParameter (AAX_CParamID id) override     { return answer ("UnregisterParameter", joinArguments (id)); }
        AAX_Result PostTouchRequest (AAX_CParamID id) override        { return answer ("PostTouchRequest", joinArguments (id)); }
        AAX_Result PostReleaseRequest (AAX_CParamID id) override      { return answer ("PostReleaseRequest", joinArguments (id)); }
        AAX_Result HostOp7 (AAX_CParamID id, AAX_CBoolean*) override  { return answer ("HostOp7", joinArguments (id)); }

        AAX_Result PostSetValueRequest (AAX_CParamID id, double value) override
        {
            const std::lock_guard<std::mutex> lock (valuesLock);
            values.push_back (value);
            return answer ("PostSetValueRequest", joinArguments (id));
        }

        AAX_Result PostCurrentValue (AAX_CParamID id, double value) override
        {
            const std::lock_guard<std::mutex> lock (valuesLock);
            values.push_back (value);
            return answer ("PostCurrentValue", joinArguments (id));
        }

        // In the order of their log entries, also when requests come from several threads.
        std::vector<double> values;

    private:
        std::mutex valuesLock;
    };
}
