#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <limits>

/**
    A JUCE parameter that never keeps a value that is not a finite number.

    JUCE's plug-in clients hand a host's normalised value straight to the parameter:
    AudioParameterFloat's range lets NaN through, and AudioParameterBool stores whatever
    it is given. Such a value is undone the moment it is stored, so the parameter keeps
    its last finite value. HookValue is the argument type of the base's valueChanged.
*/
template <typename Base, typename HookValue>
class FiniteParameter : public Base
{
public:
    using Base::Base;

protected:
    void valueChanged (HookValue) override
    {
        auto& parameter = static_cast<juce::AudioProcessorParameter&> (*this);
        const auto normalised = parameter.getValue();

        if (std::isfinite (normalised))
        {
            lastFiniteValue = normalised;
            return;
        }

        // Stores the last finite value again; the nested call to this function returns at
        // once. Whoever set the value tells the listeners afterwards, and the parameter
        // tree reads the value back from the parameter, so it never holds the NaN.
        const auto last = lastFiniteValue.load();
        parameter.setValue (std::isnan (last) ? parameter.getDefaultValue() : last);
    }

private:
    // NaN until the first change, while the parameter still holds its default.
    std::atomic<float> lastFiniteValue { std::numeric_limits<float>::quiet_NaN() };
};

using FiniteAudioParameterFloat = FiniteParameter<juce::AudioParameterFloat, float>;
using FiniteAudioParameterBool = FiniteParameter<juce::AudioParameterBool, bool>;
