#include "AAX_SystemThread.h"

#include <cerrno>
#include <csignal>

#include <sys/types.h>
#include <unistd.h>

AAX_SSystemThread AAX::CurrentSystemThread()
{
    return { (int32_t) getpid(), (int32_t) gettid() };
}

int32_t AAX::CurrentProcess()
{
    return (int32_t) getpid();
}

bool AAX::ThreadOfThisProcessHasEnded (int32_t thread)
{
    // Signal 0 only asks whether the thread exists; the host's errno is left as it was.
    const auto savedErrno = errno;
    const auto ended = thread > 0 && tgkill (getpid(), thread, 0) != 0 && errno == ESRCH;
    errno = savedErrno;
    return ended;
}
