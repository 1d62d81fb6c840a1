#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace WavFiles
{
    /** Reads a whole WAV file as stereo (a mono file on both channels, channels past the
        second left out); on failure returns false and says why in error. */
    bool read (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error);

    /** Writes 32-bit float WAV; on failure returns false and says why in error. */
    bool write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error);
}
