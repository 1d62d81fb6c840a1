#pragma once

#include <limits>

/** Texts a user or host may type into a numeric parameter that JUCE's number reader
    takes for NaN or an infinity, or whose exponent it cannot hold, with the number each
    must read as before the
    parameter's range limits it: 0 for every text that does not begin with a number,
    an infinity for a number too large to hold. */
struct HostileParameterText
{
    const char* text;
    float number;
};

inline constexpr HostileParameterText hostileParameterTexts[] {
    { "nan", 0.0f }, { "NaN", 0.0f }, { "-nan", 0.0f }, { "nan dB", 0.0f }, { " +NAN kHz", 0.0f },
    { "inf", 0.0f }, { "-inf", 0.0f }, { "Infinity", 0.0f }, { "-INFINITY ms", 0.0f }, { "inf kHz", 0.0f },
    { "1e999", std::numeric_limits<float>::infinity() }, { "-1e999", -std::numeric_limits<float>::infinity() },
    { "1e999 kHz", std::numeric_limits<float>::infinity() },
    // Exponents too long for JUCE's reader to add up in an int.
    { "1e99999999999", std::numeric_limits<float>::infinity() }, { " +2E+000012345678901 ms", std::numeric_limits<float>::infinity() },
    { "1e-99999999999", 0.0f },
};

/** The eleven parameters whose text is read as a plain number (all floats but the two
    tempo divisions). */
inline constexpr const char* numericParameterIds[] {
    "stutterTimeFree", "refreshTimeFree", "input", "mix", "output", "filterFreq",
    "filterMix", "fadeVol", "fadeMix", "stereoWidth", "stereoMix",
};
