// The system's word on whether a thread of this process has ended.

#include "AAX_SystemThread.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

TEST (SystemThread, ALiveThreadIsNeverEndedAndAJoinedOneIs)
{
    const auto self = AAX::CurrentSystemThread();
    EXPECT_EQ (self.fProcess, AAX::CurrentProcess());
    EXPECT_FALSE (AAX::ThreadOfThisProcessHasEnded (self.fThread));

    AAX_SSystemThread other;
    std::thread ([&other] { other = AAX::CurrentSystemThread(); }).join();

    EXPECT_EQ (other.fProcess, self.fProcess);
    EXPECT_NE (other.fThread, self.fThread);

    // A join returns once the thread has cleared its id, and the system lets go of the
    // thread a moment later; until then it still reads as alive. The system gives ids in
    // turn, so a new thread only gets this one back once they wrap.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    auto ended = false;

    while (! ended && std::chrono::steady_clock::now() < giveUpAt)
    {
        errno = EINTR;
        ended = AAX::ThreadOfThisProcessHasEnded (other.fThread);
        EXPECT_EQ (errno, EINTR) << "the caller's errno changed";

        if (! ended)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    EXPECT_TRUE (ended) << "a joined thread still reads as alive";

    // No id the system could not have given reads as ended.
    EXPECT_FALSE (AAX::ThreadOfThisProcessHasEnded (0));
    EXPECT_FALSE (AAX::ThreadOfThisProcessHasEnded (-1));
}
