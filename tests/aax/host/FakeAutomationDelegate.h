#pragma once

#include "AAX_IACFAutomationDelegate.h"
#include "FakeHostObject.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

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
            AAX_Result result = 0;

            {
                const std::lock_guard<std::mutex> lock (valuesLock);
                values.push_back (value);
                result = answer ("PostSetValueRequest", joinArguments (id));
            }

            if (onSetValueRequest != nullptr)
                onSetValueRequest (id != nullptr ? id : "", value);

            return result;
        }

        AAX_Result PostCurrentValue (AAX_CParamID id, double value) override
        {
            const std::lock_guard<std::mutex> lock (valuesLock);
            values.push_back (value);
            return answer ("PostCurrentValue", joinArguments (id));
        }

        // In the order of their log entries, also when requests come from several threads.
        std::vector<double> values;

        // What else the host does with a set request once it has logged it, such as taking
        // its own locks or handing the request to another thread; set before the effect runs.
        std::function<void (const std::string& id, double value)> onSetValueRequest;

    private:
        std::mutex valuesLock;
    };
}
