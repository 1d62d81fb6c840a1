#include "StateStreamCheck.h"
#include "FuzzFailure.h"

// libFuzzer's entry point: each input is a host's stream of its own.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return abortOnFault (StateStreamCheck().run (data, size));
}
