#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

/**
    The tempo-synced slice repeater.

    While the transport plays it records a slice of its input and replays it until
    the refresh period ends, then records a fresh one. While the slice is shorter
    than the period, every pass goes through a sweeping low-pass filter, a level
    fade and a width delay, each blended in by its own mix, and gets linear edge
    fades. While the transport is stopped the audio passes untouched.

    After prepare() the engine never allocates: the slice buffer is reserved for
    the longest slice it can hold, and filter coefficients are set in place.
*/
class SliceEngine
{
public:
    enum ParameterIndex
    {
        stutterTimeFreeIndex, stutterTimeBpmIndex, stutterSyncIndex,
        refreshTimeFreeIndex, refreshTimeBpmIndex, refreshSyncIndex,
        inputIndex, mixIndex, outputIndex,
        filterFreqIndex, filterMixIndex, fadeVolIndex, fadeMixIndex,
        stereoWidthIndex, stereoMixIndex,
        numParameters
    };

    static constexpr int numDivisions = 20;

    /** Slowest tempo at which the longest division still fits the reserved slice
        buffer; slower tempos cut synced slices to that length. */
    static constexpr float slowestFullLengthBpm = 20.0f;

    SliceEngine();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (juce::AudioBuffer<float>& wet, float hostBpm, bool isPlaying);

    int findDivisionIndex (juce::String text) const;

    float getParameter (int index) const noexcept       { return parameterBlock[(size_t) index].load (std::memory_order_relaxed); }
    void setParameter (int index, float value) noexcept { parameterBlock[(size_t) index].store (value, std::memory_order_relaxed); }

    float getTempoBpm() const noexcept                  { return tempoBpm; }
    int getSliceLength() const noexcept                 { return sliceBuffer.getNumSamples(); }
    int getSliceNumChannels() const noexcept            { return sliceBuffer.getNumChannels(); }
    int getRefreshLength() const noexcept               { return refreshLength; }
    int getFadeLength() const noexcept                  { return fadeLength; }
    float getSampleRate() const noexcept                { return sampleRate; }
    const juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>& getWidthDelay() const noexcept { return widthDelay; }

    /** Whole 32-bit floats shared with the processor without a lock. */
    std::array<std::atomic<float>, numParameters> parameterBlock;

    const std::array<const char*, numDivisions> divisionNames;

private:
    void restoreDefaultParameters() noexcept;
    void reserveSliceCapacity();
    void restartSlice();
    void restartPeriod();
    int lengthInSamples (int syncIndex, int bpmIndex, int freeIndex) const noexcept;
    void setLowPass (juce::dsp::IIR::Coefficients<float>& coefficients, float cutoff) const;

    float sampleRate = 44100.0f;
    int numChannels = 0;
    float tempoBpm = 120.0f;

    const std::array<float, numDivisions> divisionBeats;

    juce::AudioBuffer<float> sliceBuffer;
    int sliceCapacity = 0;
    int writePosition = 0;
    int readPosition = 0;
    int refreshLength = 0;
    int refreshCounter = 0;
    int fadeLength = 0;

    // Each pair shares one coefficient object, updated in place as the cutoff sweeps.
    juce::dsp::IIR::Coefficients<float>::Ptr riseCoefficients, fallCoefficients;
    std::array<juce::dsp::IIR::Filter<float>, 2> riseFilters, fallFilters;

    const float sweepStartHz = 200.0f;
    const float filterQ = 1.4f;
    const float initialCutoffHz = 1000.0f;
    const float fadeStartDb = 0.0f;
    float fadeInGain = 0.0f;
    float fadeOutGain = 0.0f;

    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> widthDelay;
    const float widthDelaySeconds = 0.015f;
    float widthGain = 0.0f;
};
