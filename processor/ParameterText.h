#pragma once

#include <juce_core/juce_core.h>

/** The text forms of the float parameters, in both directions. */
namespace ParameterText
{
    /** "10", "200", "1000": plain digits, no unit. */
    juce::String formatWholeNumber (float value);

    /** Two decimals ("-24.00", "0.50"), but "0" for anything whose hundredfold truncates to 0. */
    juce::String formatTwoDecimals (float value);

    /** "500 Hz" up to "1000 Hz", then "1.00 kHz" up to "12.00 kHz". */
    juce::String formatFrequency (float value);

    /** The text's leading number, in the parameter's own unit; 0 when the text does not
        begin with digits ("nan", "inf", "abc"). A number too large to hold is an infinity,
        which the parameter's range limits to its end. */
    float parseNumber (const juce::String& text);

    /** Like parseNumber, but a text ending in "kHz" is read as kilohertz. */
    float parseFrequency (const juce::String& text);

    /** The text, with an exponent of ten or more significant digits cut to "999999999".
        JUCE's number reader adds up an exponent's digits in an int, which overflows
        (undefined behaviour) from the tenth digit on, as in "1e99999999999"; such an
        exponent makes the number an infinity or zero anyway, and so does the cut one. */
    juce::String withExponentLimited (const juce::String& text);
}
