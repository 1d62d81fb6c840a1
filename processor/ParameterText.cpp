#include "ParameterText.h"

namespace ParameterText
{
    juce::String formatWholeNumber (float value)
    {
        return juce::String (value, 0);
    }

    juce::String formatTwoDecimals (float value)
    {
        if (static_cast<int> (value * 100.0f) == 0)
            return "0";

        return juce::String (value, 2);
    }

    juce::String formatFrequency (float value)
    {
        if (value > 1000.0f)
            return juce::String (value / 1000.0f, 2) + " kHz";

        return juce::String (value, 0) + " Hz";
    }

    float parseNumber (const juce::String& text)
    {
        return static_cast<float> (text.getDoubleValue());
    }

    float parseFrequency (const juce::String& text)
    {
        // The value box shows "8.00 kHz": typing that back must mean 8000 Hz.
        if (text.trimEnd().endsWithIgnoreCase ("kHz"))
            return static_cast<float> (text.getDoubleValue() * 1000.0);

        return parseNumber (text);
    }
}
