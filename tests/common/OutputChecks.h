#pragma once

#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace kestrane::test
{
    // Every sample a finite number, and no channel silent over the second half: a
    // parameter value that broke the signal path would show as one or the other.
    inline ::testing::AssertionResult finiteAndAudible (const juce::AudioBuffer<float>& output)
    {
        for (int c = 0; c < output.getNumChannels(); ++c)
            for (int i = 0; i < output.getNumSamples(); ++i)
                if (! std::isfinite (output.getSample (c, i)))
                    return ::testing::AssertionFailure() << "sample " << i << " of channel " << c << " is " << output.getSample (c, i);

        for (int c = 0; c < output.getNumChannels(); ++c)
            if (output.getRMSLevel (c, output.getNumSamples() / 2, output.getNumSamples() / 2) < 0.01f)
                return ::testing::AssertionFailure() << "channel " << c << " is silent";

        return ::testing::AssertionSuccess();
    }
}
