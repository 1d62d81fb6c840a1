#pragma once

#include "AAX_IACFEffectParameters.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace kestrane::aaxtest
{
    enum class SetRequests { appliedAtOnce, queued };

    /*  A host's parameter model: it keeps the last set request that arrived for each
        parameter, and applies set requests to the effect at once (inside the request) or
        queues them for its main thread. Its own lock is held while it applies a value, as
        a host's model lock is, but never while it calls a chunk operation.
    */
    class HostParameterModel
    {
    public:
        HostParameterModel (AAX_IACFEffectParameters_V4& e, SetRequests s) : effect (e), setRequests (s) {}

        void setRequestArrived (const std::string& id, double value)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            lastSetRequest[id] = value;

            if (setRequests == SetRequests::queued)
                queue.push_back ({ id, value });
            else
                effect.UpdateParameterNormalizedValue (id.c_str(), value, AAX_EUpdateSource (0));
        }

        // The host's own change, such as automation playback.
        void update (const std::string& id, double value)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            EXPECT_EQ (effect.UpdateParameterNormalizedValue (id.c_str(), value, AAX_EUpdateSource (0)), 0) << id;
        }

        // The main thread: applies the queued requests in order of arrival.
        void applyQueued()
        {
            const std::lock_guard<std::mutex> lock (mutex);

            for (const auto& [id, value] : queue)
                EXPECT_EQ (effect.UpdateParameterNormalizedValue (id.c_str(), value, AAX_EUpdateSource (0)), 0) << id;

            queue.clear();
        }

        std::map<std::string, double> lastSetRequests()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return lastSetRequest;
        }

        // From now on, only requests that arrive later count as the last ones.
        void forgetSetRequests()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            lastSetRequest.clear();
        }

    private:
        AAX_IACFEffectParameters_V4& effect;
        const SetRequests setRequests;
        std::mutex mutex;
        std::map<std::string, double> lastSetRequest;
        std::deque<std::pair<std::string, double>> queue;
    };
}
