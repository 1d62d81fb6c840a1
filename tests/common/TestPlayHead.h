#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A host play head whose tempo and transport state a test sets directly. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);

        if (hasTempo)
            info.setBpm (bpm);

        return info;
    }

    bool hasPosition = true;
    bool hasTempo = true;
    bool playing = true;
    double bpm = 120.0;
};
