#pragma once

#include "FiniteParameter.h"

#include <functional>

/**
    A switch that never keeps a value that is not a finite number (see FiniteParameter),
    and whose text of NaN names the setting it keeps, as the float parameters' texts do.

    JUCE's switch makes its text from "value >= 0.5", without its range, so NaN would read
    as "Off" whatever the setting. Its text function is private, so this class keeps its
    own: the one given in the attributes, or JUCE's "On" and "Off".
*/
class FiniteAudioParameterBool : public FiniteParameter<juce::AudioParameterBool, bool>
{
public:
    FiniteAudioParameterBool (const juce::ParameterID& parameterId, const juce::String& parameterName,
                              bool defaultValue, const juce::AudioParameterBoolAttributes& attributes = {})
        : FiniteParameter (parameterId, parameterName, defaultValue, attributes),
          toText (attributes.getStringFromValueFunction() != nullptr
                      ? attributes.getStringFromValueFunction()
                      : [] (bool on, int) { return on ? TRANS ("On") : TRANS ("Off"); })
    {
    }

    juce::String getText (float normalised, int maximumLength) const override
    {
        return toText (keptIfNaN (normalised) >= 0.5f, maximumLength);
    }

private:
    const std::function<juce::String (bool, int)> toText;
};
