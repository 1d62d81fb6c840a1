/*
 * A play head at a fixed tempo in 4/4. Every position is derived from one sample counter, which
 * advance moves only while playing.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A host transport in 4/4 at a fixed tempo, moved on by the host after every block. */
class TransportPlayHead : public juce::AudioPlayHead
{
public:
    TransportPlayHead (double bpmToUse, double sampleRateToUse, bool playingToUse)
        : bpm (bpmToUse), sampleRate (sampleRateToUse), playing (playingToUse) {}

    void advance (int numSamples) noexcept
    {
        if (playing)
            samplePosition += numSamples;
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto seconds = (double) samplePosition / sampleRate;
        /* For example, at 48000 Hz and 120 BPM, sample 96000 is 2 s in. That is 4 quarter notes:
           bar count 1, with the last bar starting at quarter note 4. */
        const auto quarterNotes = seconds * bpm / 60.0;

        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds (seconds);
        info.setPpqPosition (quarterNotes);
        info.setPpqPositionOfLastBarStart (std::floor (quarterNotes / 4.0) * 4.0);
        info.setBarCount ((int64_t) (quarterNotes / 4.0));
        info.setIsPlaying (playing);
        return info;
    }

private:
    const double bpm, sampleRate;
    const bool playing;
    juce::int64 samplePosition = 0;
};
