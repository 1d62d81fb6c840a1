#pragma once

#include "OVKestraneAudioProcessor.h"
#include "TestPlayHead.h"

#include <string>
#include <vector>

/**
    A Kestrane processor prepared once (44.1 kHz, stereo, 256-sample blocks, transport
    playing at 120 BPM), with the checks that every fuzz target driving it makes after
    applying its input. Each check answers an empty text when everything held, else what
    went wrong.
*/
class CheckedProcessor
{
public:
    CheckedProcessor();

    OVKestraneAudioProcessor& get() noexcept    { return processor; }

    /** Sets every parameter to its default, so that an input's outcome does not depend
        on the inputs before it. */
    void resetParameters();

    /** Every parameter finite and in its range, normalised and plain, and the engine's
        copy equal to the parameter tree's value. */
    std::string parameterFault() const;

    /** Processes one block of a test signal: every output sample finite and within full
        scale (the output stage ends in a clipper). */
    std::string processedBlockFault();

    /** The plain value of every parameter, in the engine's order. */
    std::vector<float> plainValues() const;

    /** The parameter's ID and value, for a report. */
    static std::string describe (const juce::RangedAudioParameter& parameter, float plainValue);

    /** A number with all the digits of a float. */
    static std::string numberText (double value);

    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 256;

private:
    OVKestraneAudioProcessor processor;
    TestPlayHead playHead;
    juce::AudioBuffer<float> signal, block;
    juce::MidiBuffer midi;
};
