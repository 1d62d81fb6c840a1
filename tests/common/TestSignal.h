#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace kestrane::test
{
    // A chord struck on every eighth note at 120 BPM over a little noise, different on
    // each channel: enough movement for every stage of the effect to show.
    inline juce::AudioBuffer<float> makeSignal (int numChannels, double sampleRate, int numSamples)
    {
        juce::AudioBuffer<float> signal (numChannels, numSamples);
        juce::Random noise (42);

        for (int c = 0; c < numChannels; ++c)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto t = i / sampleRate;
                const auto envelope = std::exp (-12.0 * std::fmod (t, 0.25));
                const auto chord = std::sin (juce::MathConstants<double>::twoPi * (220.0 + 3.0 * c) * t)
                                 + std::sin (juce::MathConstants<double>::twoPi * 277.18 * t)
                                 + std::sin (juce::MathConstants<double>::twoPi * 329.63 * t);
                signal.setSample (c, i, (float) (0.3 * envelope * chord) + 0.02f * (noise.nextFloat() - 0.5f));
            }
        }

        return signal;
    }
}
