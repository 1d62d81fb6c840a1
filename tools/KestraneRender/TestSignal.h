#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A stereo test signal that makes the slicing audible: a chord progression of one
    chord per bar, struck on every eighth note with a short decay, over a little noise. */
juce::AudioBuffer<float> makeTestSignal (double sampleRate, double bpm, double seconds);
