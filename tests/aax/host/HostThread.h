#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace kestrane::aaxtest
{
    /*  One of a host's long-lived threads (a worker, a pool thread): it stays alive from
        construction to destruction and does the work handed to it, one piece at a time, so
        that a test decides exactly which thread makes each call and in which order.
    */
    class HostThread
    {
    public:
        HostThread() : thread ([this] { doWork(); }) {}

        ~HostThread()
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                stopping = true;
            }

            workAdded.notify_one();
            thread.join();
        }

        HostThread (const HostThread&) = delete;
        HostThread& operator= (const HostThread&) = delete;

        // Does the work on this thread and returns its result once done. The thread owns
        // the task until it has finished with it, after the result is handed back.
        template <typename Work>
        std::invoke_result_t<Work> run (Work work)
        {
            auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Work>()>> (std::move (work));
            auto done = task->get_future();

            {
                const std::lock_guard<std::mutex> lock (mutex);
                pending.push_back ([task] { (*task)(); });
            }

            workAdded.notify_one();
            return done.get();
        }

    private:
        void doWork()
        {
            for (;;)
            {
                std::function<void()> work;

                {
                    std::unique_lock<std::mutex> lock (mutex);
                    workAdded.wait (lock, [this] { return stopping || ! pending.empty(); });

                    if (pending.empty())
                        return;

                    work = std::move (pending.front());
                    pending.pop_front();
                }

                work();
            }
        }

        std::mutex mutex;
        std::condition_variable workAdded;
        std::deque<std::function<void()>> pending;
        bool stopping = false;
        std::thread thread;
    };

    // Does the work on a new thread, which then ends, and returns its result.
    template <typename Work>
    std::invoke_result_t<Work> runOnThreadThatEnds (Work work)
    {
        HostThread thread;
        return thread.run (std::move (work));
    }
}
