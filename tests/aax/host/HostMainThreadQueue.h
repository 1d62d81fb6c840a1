#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <mutex>

namespace kestrane::aaxtest
{
    /*  Work that a host's other threads hand to its main thread. The handing thread waits
        until the main thread has done the work, but only until a deadline: a main thread
        that never gets to it makes the wait fail instead of hanging the host.
    */
    class HostMainThreadQueue
    {
    public:
        using Clock = std::chrono::steady_clock;

        // From any thread: true when the main thread did the work before the deadline.
        bool runOnMainThread (std::function<void()> work, Clock::time_point deadline)
        {
            std::packaged_task<void()> task (std::move (work));
            auto done = task.get_future();

            {
                const std::lock_guard<std::mutex> lock (mutex);
                pending.push_back (std::move (task));
            }

            return done.wait_until (deadline) == std::future_status::ready;
        }

        // On the main thread: does all the work handed over so far, in order.
        void runPending()
        {
            for (;;)
            {
                std::packaged_task<void()> task;

                {
                    const std::lock_guard<std::mutex> lock (mutex);

                    if (pending.empty())
                        return;

                    task = std::move (pending.front());
                    pending.pop_front();
                }

                task();
            }
        }

    private:
        std::mutex mutex;
        std::deque<std::packaged_task<void()>> pending;
    };
}
