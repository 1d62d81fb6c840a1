#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** What one run of the command-line host renders, read from its arguments. */
struct RenderOptions
{
    juce::File plugin;
    juce::File input;                 // none: a generated test signal
    juce::File output { juce::File::getCurrentWorkingDirectory().getChildFile ("kestrane-render.wav") };
    double bpm = 120.0;
    double sampleRate = 48000.0;
    bool sampleRateGiven = false;
    std::optional<double> seconds;    // none: 8 s of test signal, or the whole input file
    int blockSize = 512;
    std::vector<std::pair<juce::String, juce::String>> parameterTexts;   // ID, value text
    bool helpRequested = false;

    /** Reads the arguments (without the program name); the result says what was wrong. */
    static juce::Result parse (const juce::StringArray& arguments, RenderOptions& options);

    static juce::String usage();
};
