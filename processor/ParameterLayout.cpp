/*
 * Builds the processor's fifteen parameters, thirteen stepped floats and two switches, added in
 * the same order as allParameterIds. makeFloat and makeSwitch set the attributes every parameter
 * of their kind shares. createParameterLayout supplies each range, default and pair of text
 * converters. The plain converters call ParameterText. The two BPM time parameters hold an index
 * into the engine's division names and convert through lambdas that reach this processor's engine.
 */
#include "AudioMath.h"
#include "FiniteAudioParameterBool.h"
#include "FiniteParameter.h"
#include "OVKestraneAudioProcessor.h"
#include "ParameterIds.h"
#include "ParameterText.h"

namespace
{
    using Attributes = juce::AudioParameterFloatAttributes;
    using ToText = std::function<juce::String (float, int)>;
    using FromText = std::function<float (const juce::String&)>;

    // Every float gets an empty unit label and the generic category, so its text comes only from
    // the two converters. The range's step snaps each value to a multiple of it from the start of
    // the range, for example 0.01 for the gain and mix values.
    std::unique_ptr<FiniteAudioParameterFloat> makeFloat (const juce::String& id, const juce::String& name,
                                                          float start, float end, float step, float defaultValue,
                                                          ToText toText, FromText fromText)
    {
        return std::make_unique<FiniteAudioParameterFloat> (
            juce::ParameterID { id, 1 }, name,
            juce::NormalisableRange<float> (start, end, step),
            defaultValue,
            Attributes().withLabel ("")
                        .withCategory (juce::AudioProcessorParameter::genericParameter)
                        .withStringFromValueFunction (std::move (toText))
                        .withValueFromStringFunction (std::move (fromText)));
    }

    std::unique_ptr<FiniteAudioParameterBool> makeSwitch (const juce::String& id, const juce::String& name)
    {
        // Every switch starts on.
        return std::make_unique<FiniteAudioParameterBool> (juce::ParameterID { id, 1 }, name, true);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout OVKestraneAudioProcessor::createParameterLayout()
{
    // The int argument, the longest text the caller asks for, is ignored by every converter here.
    const ToText wholeNumber = [] (float value, int) { return ParameterText::formatWholeNumber (value); };
    const ToText twoDecimals = [] (float value, int) { return ParameterText::formatTwoDecimals (value); };
    const ToText frequency   = [] (float value, int) { return ParameterText::formatFrequency (value); };
    const FromText number    = [] (const juce::String& text) { return ParameterText::parseNumber (text); };
    const FromText hertz     = [] (const juce::String& text) { return ParameterText::parseFrequency (text); };

    // The division converters look the labels up in this processor's engine when
    // called; the engine does not exist yet while the layout is built.
    const ToText divisionName = [this] (float value, int)
    {
        // Truncates and clamps the stored value before indexing the label array. A value of 11.0
        // reads entry 11, and a value below 0 or past the last division reads the first or last
        // entry.
        const auto index = juce::jlimit (0, SliceEngine::numDivisions - 1, truncToInt (value));
        return juce::String::fromUTF8 (engine.divisionNames[(size_t) index]);
    };
    const FromText divisionIndex = [this] (const juce::String& text)
    {
        return static_cast<float> (engine.findDivisionIndex (text));
    };

    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    list.push_back (makeFloat (stutterTimeFreeId, stutterTimeFreeName, 10.0f, 1000.0f, 1.0f, 200.0f, wholeNumber, number));
    // The defaults 11 here and 13 for the refresh time are positions in the division list, not
    // times, so the stutter and refresh divisions start at different entries.
    list.push_back (makeFloat (stutterTimeBpmId, stutterTimeBpmName, 0.0f, 19.0f, 1.0f, 11.0f, divisionName, divisionIndex));
    list.push_back (makeSwitch (stutterSyncId, stutterSyncName));
    list.push_back (makeFloat (refreshTimeFreeId, refreshTimeFreeName, 10.0f, 1000.0f, 1.0f, 200.0f, wholeNumber, number));
    list.push_back (makeFloat (refreshTimeBpmId, refreshTimeBpmName, 0.0f, 19.0f, 1.0f, 13.0f, divisionName, divisionIndex));
    list.push_back (makeSwitch (refreshSyncId, refreshSyncName));
    list.push_back (makeFloat (inputId, inputName, -24.0f, 24.0f, 0.01f, 0.0f, twoDecimals, number));
    list.push_back (makeFloat (mixId, mixName, 0.0f, 100.0f, 0.01f, 100.0f, twoDecimals, number));
    list.push_back (makeFloat (outputId, outputName, -24.0f, 24.0f, 0.01f, 0.0f, twoDecimals, number));
    // The default of 8000 shows as "8.00 kHz", which parseFrequency reads back as 8000.
    list.push_back (makeFloat (filterFreqId, filterFreqName, 500.0f, 12000.0f, 1.0f, 8000.0f, frequency, hertz));
    list.push_back (makeFloat (filterMixId, filterMixName, -100.0f, 100.0f, 0.01f, 0.0f, twoDecimals, number));
    list.push_back (makeFloat (fadeVolId, fadeVolName, -36.0f, 0.0f, 0.01f, -12.0f, twoDecimals, number));
    list.push_back (makeFloat (fadeMixId, fadeMixName, -100.0f, 100.0f, 0.01f, 0.0f, twoDecimals, number));
    list.push_back (makeFloat (stereoWidthId, stereoWidthName, 0.0f, 100.0f, 0.01f, 100.0f, twoDecimals, number));
    list.push_back (makeFloat (stereoMixId, stereoMixName, -100.0f, 100.0f, 0.01f, 0.0f, twoDecimals, number));

    // A unique_ptr cannot be copied, so the list's elements are moved into the layout, which keeps
    // their order.
    return { std::make_move_iterator (list.begin()), std::make_move_iterator (list.end()) };
}
