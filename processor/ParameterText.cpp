#include "ParameterText.h"

#include "AudioMath.h"

namespace ParameterText
{
    namespace
    {
        // Whether the text, after white space and an optional sign, starts with a digit or
        // with a decimal point followed by one. JUCE's own reader also takes "nan" and "inf"
        // for numbers; for a value typed by a user they are not.
        bool beginsWithNumber (const juce::String& text)
        {
            auto p = text.getCharPointer().findEndOfWhitespace();

            if (*p == '+' || *p == '-')
                ++p;

            if (*p == '.')
                ++p;

            return juce::CharacterFunctions::isDigit (*p);
        }

        double leadingNumber (const juce::String& text)
        {
            if (! beginsWithNumber (text))
                return 0.0;

            // A number too large for a double reads as an infinity, which the range then
            // limits to its end; only a NaN is not a value at all.
            const auto value = withExponentLimited (text).getDoubleValue();
            return value == value ? value : 0.0;
        }
    }

    juce::String formatWholeNumber (float value)
    {
        return juce::String (value, 0);
    }

    juce::String formatTwoDecimals (float value)
    {
        if (truncToInt (value * 100.0f) == 0)
            return "0";

        return juce::String (value, 2);
    }

    juce::String formatFrequency (float value)
    {
        if (value > 1000.0f)
            return juce::String (value / 1000.0f, 2) + " kHz";

        return juce::String (value, 0) + " Hz";
    }

    juce::String withExponentLimited (const juce::String& text)
    {
        auto p = text.getCharPointer().findEndOfWhitespace();

        if (*p == '+' || *p == '-')
            ++p;

        while (p.isDigit())
            ++p;

        if (*p == '.')
            ++p;

        while (p.isDigit())
            ++p;

        if (*p != 'e' && *p != 'E')
            return text;

        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        const auto digitsStart = p;

        while (*p == '0')
            ++p;

        int significantDigits = 0;

        for (; p.isDigit(); ++p)
            ++significantDigits;

        if (significantDigits <= 9)
            return text;

        return juce::String (text.getCharPointer(), digitsStart) + "999999999";
    }

    float parseNumber (const juce::String& text)
    {
        return static_cast<float> (leadingNumber (text));
    }

    float parseFrequency (const juce::String& text)
    {
        // The value box shows "8.00 kHz": typing that back must mean 8000 Hz.
        if (text.trimEnd().endsWithIgnoreCase ("kHz"))
            return static_cast<float> (leadingNumber (text) * 1000.0);

        return parseNumber (text);
    }
}
