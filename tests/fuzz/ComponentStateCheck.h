#pragma once

#include "CheckedProcessor.h"

#include <cstddef>
#include <cstdint>
#include <string>

/**
    What must hold for any component state a VST3 host hands to Kestrane.vst3, read the way
    its client reads one (Vst3ComponentState): a refused state is not applied at all; an
    accepted state's private data lies where its trailer says and JUCE's ValueTree reader,
    which the client then runs on it, reads a tree to exactly its end; a processor's part
    the processor refuses changes no parameter; and the processor is left with finite
    parameters and output.
*/
class ComponentStateCheck
{
public:
    /** An empty text when everything held, else what went wrong. */
    std::string run (const uint8_t* data, size_t size);

private:
    CheckedProcessor checked;
};
