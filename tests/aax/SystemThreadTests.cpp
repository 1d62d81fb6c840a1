// The system's word on whether a thread of this process has ended.

#include "AAX_SystemThread.h"

#include <gtest/gtest.h>

#include <cerrno>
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

    // The system gives ids in turn, so a new thread only gets this one back once they wrap.
    errno = EINTR;
    EXPECT_TRUE (AAX::ThreadOfThisProcessHasEnded (other.fThread));
    EXPECT_EQ (errno, EINTR) << "the caller's errno changed";

    // No id the system could not have given reads as ended.
    EXPECT_FALSE (AAX::ThreadOfThisProcessHasEnded (0));
    EXPECT_FALSE (AAX::ThreadOfThisProcessHasEnded (-1));
}
