#pragma once

#include "CheckedProcessor.h"

#include <cstddef>
#include <cstdint>
#include <string>

/**
    What must hold for any text typed into a parameter (the input, read as UTF-8), for
    each of the fifteen parameters: getValueForText answers a normalised value in 0..1
    that leaves the processor finite and in range, and the text shown for the value it
    lands on, typed back, lands within the text's precision of it. For the text
    converters: a text never reads as NaN, and a number shown reads back to within the
    shown precision.
*/
class ParameterTextCheck
{
public:
    /** An empty text when everything held, else what went wrong. */
    std::string run (const uint8_t* data, size_t size);

private:
    std::string parameterTextFault (juce::RangedAudioParameter& parameter, const juce::String& text);

    CheckedProcessor checked;
};
