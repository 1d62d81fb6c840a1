#include "ParameterTextCheck.h"

#include "ParameterText.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
    // A number the converter shows, read back, must land within the shown precision of
    // it, over the range of values the converter is used for.
    struct ConverterCase
    {
        const char* name;
        std::function<juce::String (float)> format;
        std::function<float (const juce::String&)> parse;
        float lowest, highest;
        std::function<double (float)> precision;
    };

    const ConverterCase converterCases[] {
        { "whole number", ParameterText::formatWholeNumber, ParameterText::parseNumber, 10.0f, 1000.0f,
          [] (float) { return 0.5; } },
        // "0" stands for anything whose hundredfold truncates to 0.
        { "two decimals", ParameterText::formatTwoDecimals, ParameterText::parseNumber, -100.0f, 100.0f,
          [] (float) { return 0.01; } },
        { "frequency", ParameterText::formatFrequency, ParameterText::parseFrequency, 500.0f, 12000.0f,
          [] (float value) { return value > 1000.0f ? 5.0 : 0.5; } },
    };

    std::string quoted (const juce::String& text)
    {
        return "\"" + text.toStdString() + "\"";
    }

    // The text as a plug-in client hands it over. JUCE's clients only ever make valid
    // strings: the VST3 client from UTF-16, the AAX client reading each byte of the host's
    // text as one character. Bytes that are not valid UTF-8 are therefore read the AAX
    // client's way; a juce::String made of them would be invalid, which JUCE does not allow.
    juce::String hostText (const uint8_t* data, size_t size)
    {
        const auto* bytes = reinterpret_cast<const char*> (data);
        const auto length = (int) strnlen (bytes, size);   // a host's text ends at its first zero

        if (juce::CharPointer_UTF8::isValidString (bytes, length))
            return juce::String::fromUTF8 (bytes, length);

        juce::String text;

        for (int i = 0; i < length; ++i)
            text += (juce::juce_wchar) data[i];

        return text;
    }

    std::string converterFault (const juce::String& text)
    {
        for (const auto& converter : converterCases)
        {
            const auto number = converter.parse (text);

            if (std::isnan (number))
                return std::string (converter.name) + " reads " + quoted (text) + " as NaN";

            if (! (number >= converter.lowest && number <= converter.highest))
                continue;

            const auto shown = converter.format (number);
            const auto readBack = converter.parse (shown);
            // The float the shown digits are rounded to adds up to one float step of its own.
            const auto allowed = converter.precision (number) + std::abs ((double) number) * 1.0e-6;

            if (! (std::abs ((double) readBack - (double) number) <= allowed))
                return std::string (converter.name) + " shows " + CheckedProcessor::numberText (number) + " as "
                     + quoted (shown) + ", which reads back as " + CheckedProcessor::numberText (readBack);
        }

        return {};
    }
}

std::string ParameterTextCheck::run (const uint8_t* data, size_t size)
{
    if (size > (size_t) INT_MAX)
        return {};

    const auto text = hostText (data, size);

    if (auto fault = converterFault (text); ! fault.empty())
        return fault;

    checked.resetParameters();

    for (auto* each : checked.get().getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (each);

        if (parameter == nullptr)
            return "a parameter that is not ranged";

        if (auto fault = parameterTextFault (*parameter, text); ! fault.empty())
            return fault;
    }

    if (auto fault = checked.parameterFault(); ! fault.empty())
        return "after the texts: " + fault;

    return checked.processedBlockFault();
}

std::string ParameterTextCheck::parameterTextFault (juce::RangedAudioParameter& parameter, const juce::String& text)
{
    const auto id = parameter.getParameterID().toStdString();
    const auto value = parameter.getValueForText (text);

    if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
        return id + ": " + quoted (text) + " reads as the normalised value " + CheckedProcessor::numberText (value);

    parameter.setValueNotifyingHost (value);

    // The value box shows the value the parameter landed on; typed back in, that text
    // must land within half a percent of the range of it (kilohertz texts round to 10 Hz,
    // two decimals to a hundredth, and a step, a division or a switch reads back exactly).
    const auto& range = parameter.getNormalisableRange();
    const auto plain = parameter.convertFrom0to1 (parameter.getValue());
    const auto shown = parameter.getText (parameter.getValue(), 1024);
    const auto typedBack = parameter.convertFrom0to1 (parameter.getValueForText (shown));

    if (! (std::abs (typedBack - plain) <= 0.005f * (range.end - range.start)))
        return id + ": " + quoted (text) + " lands on " + CheckedProcessor::numberText (plain) + ", shown as "
             + quoted (shown) + ", which typed back lands on " + CheckedProcessor::numberText (typedBack);

    return {};
}
