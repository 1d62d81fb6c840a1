#pragma once

#include "CheckedProcessor.h"

#include <cstddef>
#include <cstdint>
#include <string>

/**
    What must hold for any state blob a host hands to setStateInformation: the call
    returns, every parameter stays finite and in range, the next block is finite, and the
    state the processor then writes restores exactly the values it was written from.
*/
class StateBlobCheck
{
public:
    /** An empty text when everything held, else what went wrong. */
    std::string run (const uint8_t* data, size_t size);

private:
    std::string writtenStateFault();

    CheckedProcessor checked;
};
