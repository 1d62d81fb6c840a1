#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <type_traits>
#include <utility>

/**
    A JUCE parameter that never keeps, and never hands on, a value that is not a finite
    number.

    JUCE's plug-in clients hand a host's normalised value straight to the parameter:
    AudioParameterFloat's range lets NaN through, and AudioParameterBool stores whatever
    it is given. Two guards keep such a value out:

    - The parameter's range turns NaN into the kept value (and an infinity, as JUCE's
      does, into the nearer end). JUCE converts every value it passes on through this range: the parameter
      tree's cached copy, the editor's attachments (which hear the host's NaN itself)
      and the text conversions. For the float parameter it is also the range that stores
      the value, so the NaN is never stored at all.
    - A switch stores the NaN for an instant, and valueChanged puts back the last finite
      value at once.

    HookValue is the argument type of the base's valueChanged.
*/
template <typename Base, typename HookValue>
class FiniteParameter : public Base
{
public:
    template <typename... Args>
    explicit FiniteParameter (Args&&... args)
        : Base (std::forward<Args> (args)...),
          finiteRange (makeFiniteRange (Base::getNormalisableRange()))
    {
        lastFiniteValue = asParameter().getValue();

        if constexpr (std::is_same_v<Base, juce::AudioParameterFloat>)
            Base::range = finiteRange;
    }

    const juce::NormalisableRange<float>& getNormalisableRange() const override   { return finiteRange; }

protected:
    /** The normalised value, or the kept one in place of NaN. */
    float keptIfNaN (float normalised) const
    {
        return std::isnan (normalised) ? lastFiniteValue.load() : normalised;
    }

    void valueChanged (HookValue) override
    {
        auto& parameter = asParameter();
        const auto normalised = parameter.getValue();

        if (std::isfinite (normalised))
        {
            lastFiniteValue = normalised;
            return;
        }

        // Stores the last finite value again; the nested call to this function returns at
        // once. Whoever set the value tells the listeners afterwards, and they convert what
        // they hear through the range, so none of them keeps the NaN.
        parameter.setValue (lastFiniteValue.load());
    }

private:
    juce::AudioProcessorParameter& asParameter()   { return static_cast<juce::AudioProcessorParameter&> (*this); }

    // The base's range, with one difference: a normalised or plain value that is NaN maps
    // to the kept value (an infinity is still brought to the nearer end, as the base does).
    // Custom functions replace the base's mapping only so that they can catch NaN; every
    // other value goes through the base's.
    juce::NormalisableRange<float> makeFiniteRange (const juce::NormalisableRange<float>& base)
    {
        using Function = typename juce::NormalisableRange<float>::ValueRemapFunction;

        juce::NormalisableRange<float> range (
            base.start, base.end,
            Function ([this, base] (float, float, float proportion)
                      { return std::isnan (proportion) ? keptValue (base) : base.convertFrom0to1 (proportion); }),
            Function ([base] (float, float, float value)
                      { return base.convertTo0to1 (value); }),
            Function ([this, base] (float, float, float value)
                      { return std::isnan (value) ? keptValue (base) : base.snapToLegalValue (value); }));

        range.interval = base.interval;
        range.skew = base.skew;
        range.symmetricSkew = base.symmetricSkew;
        return range;
    }

    float keptValue (const juce::NormalisableRange<float>& base) const
    {
        return base.snapToLegalValue (base.convertFrom0to1 (lastFiniteValue.load()));
    }

    const juce::NormalisableRange<float> finiteRange;
    std::atomic<float> lastFiniteValue { 0.0f };
};

using FiniteAudioParameterFloat = FiniteParameter<juce::AudioParameterFloat, float>;
