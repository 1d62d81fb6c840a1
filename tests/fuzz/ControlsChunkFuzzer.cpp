#include "ControlsChunkCheck.h"
#include "FuzzFailure.h"

// libFuzzer's entry point: each input gets an effect of its own.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return abortOnFault (ControlsChunkCheck().run (data, size));
}
