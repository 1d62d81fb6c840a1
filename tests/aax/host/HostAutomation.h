#pragma once

#include "AAX_Errors.h"
#include "AAX_IACFAutomationDelegate.h"
#include "FakeHostObject.h"

#include <mutex>
#include <string>
#include <vector>

namespace kestrane::aaxtest
{
    /*  The automation service of a host that runs audio: it keeps every request the
        effect's parameters make, in order, so that the host can answer the set requests
        and a test can read what arrived. Requests may come from any thread.
    */
    class HostAutomation final : public AAX_IACFAutomationDelegate, public FakeHostObject
    {
    public:
        enum class Kind { registered, unregistered, touch, setRequest, currentValue, release };

        struct Request
        {
            Kind kind;
            std::string id;
            double value = 0.0;

            bool operator== (const Request& other) const
            {
                return kind == other.kind && id == other.id && value == other.value;
            }
        };

        HostAutomation() : FakeHostObject ("HostAutomation")
        {
            offer (IID_IAAXAutomationDelegateV1, this);
        }

        KESTRANE_FAKE_HOST_UNKNOWN

        AAX_Result RegisterParameter (AAX_CParamID id) override              { return keep (Kind::registered, id); }
        AAX_Result UnregisterParameter (AAX_CParamID id) override            { return keep (Kind::unregistered, id); }
        AAX_Result PostSetValueRequest (AAX_CParamID id, double value) override  { return keep (Kind::setRequest, id, value); }
        AAX_Result PostCurrentValue (AAX_CParamID id, double value) override { return keep (Kind::currentValue, id, value); }
        AAX_Result PostTouchRequest (AAX_CParamID id) override               { return keep (Kind::touch, id); }
        AAX_Result PostReleaseRequest (AAX_CParamID id) override             { return keep (Kind::release, id); }
        AAX_Result HostOp7 (AAX_CParamID, AAX_CBoolean*) override            { return AAX_SUCCESS; }

        // Every request so far, in order of arrival.
        std::vector<Request> requests() const
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return received;
        }

        // The requests that arrived since the last call, taken out of the log.
        std::vector<Request> takeRequests()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            std::vector<Request> fresh (received.begin() + (std::ptrdiff_t) numTaken, received.end());
            numTaken = received.size();
            return fresh;
        }

    private:
        AAX_Result keep (Kind kind, AAX_CParamID id, double value = 0.0)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            received.push_back ({ kind, id != nullptr ? id : "", value });
            return AAX_SUCCESS;
        }

        mutable std::mutex mutex;
        std::vector<Request> received;
        size_t numTaken = 0;
    };
}
