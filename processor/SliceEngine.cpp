#include "SliceEngine.h"

#include "AudioMath.h"

namespace
{
    constexpr std::array<float, SliceEngine::numParameters> engineDefaults {
        200.0f, 11.0f, 1.0f,       // stutter: free ms, division, sync
        200.0f, 13.0f, 1.0f,       // refresh: free ms, division, sync
        0.0f, 100.0f, 0.0f,        // input dB, mix %, output dB
        8000.0f, 0.0f,             // filter frequency, filter mix
        -12.0f, 0.0f,              // fade volume, fade mix
        0.0f, 0.0f                 // stereo width, stereo mix
    };

    bool isUsableTempo (float bpm) noexcept
    {
        return bpm > 0.0f && std::isfinite (bpm);
    }

    // Upper bound of the reserved slice length (24 s at 349 kHz), so that an absurd
    // sample rate cannot make the engine reserve gigabytes.
    constexpr int maxSliceCapacity = 1 << 23;

    // Lengths are kept within a range where every later sum stays inside an int.
    int limitLength (int length) noexcept
    {
        return juce::jlimit (0, INT_MAX / 4, length);
    }
}

SliceEngine::SliceEngine()
    : divisionNames { "1/64 T", "1/64", "1/64 D", "1/32 T", "1/32", "1/32 D",
                      "1/16 T", "1/16", "1/16 D", "1/8 T", "1/8", "1/8 D",
                      "1/4 T", "1/4", "1/4 D", "1/2 T", "1/2", "1/2 D",
                      "1 BAR", "2 BARS" },
      divisionBeats { 1.0f / 24.0f, 1.0f / 16.0f, 3.0f / 32.0f, 1.0f / 12.0f, 1.0f / 8.0f, 3.0f / 16.0f,
                      1.0f / 6.0f, 1.0f / 4.0f, 3.0f / 8.0f, 1.0f / 3.0f, 1.0f / 2.0f, 3.0f / 4.0f,
                      2.0f / 3.0f, 1.0f, 3.0f / 2.0f, 4.0f / 3.0f, 2.0f, 3.0f,
                      4.0f, 8.0f },
      riseCoefficients (new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 1.0f, 0.0f)),
      fallCoefficients (new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 1.0f, 0.0f))
{
    restoreDefaultParameters();

    for (auto& filter : riseFilters)
        filter.coefficients = riseCoefficients;

    for (auto& filter : fallFilters)
        filter.coefficients = fallCoefficients;
}

void SliceEngine::restoreDefaultParameters() noexcept
{
    for (size_t i = 0; i < engineDefaults.size(); ++i)
        parameterBlock[i].store (engineDefaults[i], std::memory_order_relaxed);
}

void SliceEngine::setLowPass (juce::dsp::IIR::Coefficients<float>& coefficients, float cutoff) const
{
    // In-place form of Coefficients::makeLowPass: same numbers, no allocation.
    coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate, cutoff, filterQ);
}

void SliceEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = static_cast<float> (spec.sampleRate);
    numChannels = static_cast<int> (spec.numChannels);

    for (auto* filters : { &riseFilters, &fallFilters })
        for (auto& filter : *filters)
            filter.reset();

    setLowPass (*riseCoefficients, initialCutoffHz);
    setLowPass (*fallCoefficients, initialCutoffHz);

    // A second reset sizes the filter state for the new (second) order now, so that
    // the first processed sample does not have to.
    for (auto* filters : { &riseFilters, &fallFilters })
        for (auto& filter : *filters)
            filter.reset();

    widthDelay.prepare (spec);
    widthDelay.reset();
    widthDelay.setMaximumDelayInSamples (juce::jmax (0, truncToInt (sampleRate)));
    widthDelay.setDelay (widthDelaySeconds * sampleRate);

    if (sampleRate > 0.0f)
    {
        restoreDefaultParameters();
        fadeInGain = 0.0f;
        fadeOutGain = 0.0f;
        widthGain = 0.0f;
    }

    reserveSliceCapacity();
}

void SliceEngine::reserveSliceCapacity()
{
    // Room for the longest free slice (one second) and the longest synced slice
    // down to the slowest full-length tempo.
    const auto longestSynced = truncToInt (60.0f / slowestFullLengthBpm * divisionBeats.back() * sampleRate);
    const auto capacity = juce::jlimit (1, maxSliceCapacity, juce::jmax (truncToInt (sampleRate), longestSynced));
    const auto channels = juce::jmax (numChannels, sliceBuffer.getNumChannels(), 1);

    if (capacity <= sliceCapacity && channels <= sliceBuffer.getNumChannels())
        return;

    // Grow the storage but keep the slice under way, with its size and content. The
    // storage is sized through setSize, whose rounding is the one restartSlice's later
    // setSize calls measure against, so that they never need more and reallocate.
    juce::AudioBuffer<float> reserved;
    reserved.setSize (channels, juce::jmax (capacity, sliceCapacity));
    reserved.clear();

    for (int c = 0; c < sliceBuffer.getNumChannels(); ++c)
        reserved.copyFrom (c, 0, sliceBuffer, c, 0, sliceBuffer.getNumSamples());

    reserved.setSize (sliceBuffer.getNumChannels(), sliceBuffer.getNumSamples(), true, false, true);
    sliceBuffer = std::move (reserved);
    sliceCapacity = juce::jmax (capacity, sliceCapacity);
}

int SliceEngine::lengthInSamples (int syncIndex, int bpmIndex, int freeIndex) const noexcept
{
    if (getParameter (syncIndex) > 0.5f)
    {
        const auto division = juce::jlimit (0, numDivisions - 1, truncToInt (getParameter (bpmIndex)));
        return truncToInt (60.0f / tempoBpm * divisionBeats[(size_t) division] * sampleRate);
    }

    return truncToInt (getParameter (freeIndex) / 1000.0f * sampleRate);
}

void SliceEngine::restartSlice()
{
    const auto length = juce::jmin (lengthInSamples (stutterSyncIndex, stutterTimeBpmIndex, stutterTimeFreeIndex),
                                    sliceCapacity);

    if (numChannels > 0 && length > 0
        && (length != sliceBuffer.getNumSamples() || numChannels != sliceBuffer.getNumChannels()))
        sliceBuffer.setSize (numChannels, length, false, false, true);

    // AudioBuffer remembers when it is already silent, so a stopped transport does
    // not zero the same slice again on every block.
    sliceBuffer.clear();

    writePosition = 0;
    readPosition = 0;
    fadeLength = truncToInt (sampleRate * 0.01f);
}

void SliceEngine::restartPeriod()
{
    restartSlice();
    refreshLength = limitLength (lengthInSamples (refreshSyncIndex, refreshTimeBpmIndex, refreshTimeFreeIndex));
    refreshCounter = 0;
}

void SliceEngine::process (juce::AudioBuffer<float>& wet, float hostBpm, bool isPlaying)
{
    if (! isPlaying)
    {
        restartPeriod();
        return;
    }

    const auto numSamples = wet.getNumSamples();

    if (numSamples == 0)
        return;

    if (! isUsableTempo (hostBpm))
        hostBpm = tempoBpm;

    // After a change of the channel count the slice under way no longer fits the
    // audio: start a new period at once.
    if (sliceBuffer.getNumChannels() != numChannels)
        restartPeriod();

    const auto tempoHundredths = truncToInt (hostBpm * 100.0f);

    for (int j = 0; j < numSamples; ++j)
    {
        if (refreshCounter >= refreshLength)
            restartPeriod();

        const auto u = sliceBuffer.getNumSamples();

        if (readPosition >= u)
            readPosition = 0;

        if (truncToInt (tempoBpm * 100.0f) != tempoHundredths)
            tempoBpm = hostBpm;

        const bool capturing = writePosition < u;
        const auto p = capturing ? writePosition : readPosition;
        const auto channels = juce::jmin (wet.getNumChannels(), sliceBuffer.getNumChannels());

        if (u > 0 && channels > 0)
        {
            const auto t = static_cast<float> (p) / static_cast<float> (u);
            const bool stagesRun = u < refreshLength;

            const auto filterFreq  = getParameter (filterFreqIndex);
            const auto filterMix   = getParameter (filterMixIndex);
            const auto fadeVol     = getParameter (fadeVolIndex);
            const auto fadeMix     = getParameter (fadeMixIndex);
            const auto stereoWidth = getParameter (stereoWidthIndex);
            const auto stereoMix   = getParameter (stereoMixIndex);

            // Ramps: only the ones this sample actually uses are computed.
            if (stagesRun)
            {
                if (filterMix > 0.0f)
                    setLowPass (*riseCoefficients, t * (filterFreq - sweepStartHz) + sweepStartHz);
                else if (filterMix < 0.0f)
                    setLowPass (*fallCoefficients, (1.0f - t) * (filterFreq - sweepStartHz) + sweepStartHz);

                if (fadeMix > 0.0f)
                    fadeInGain = decibelsToGain ((fadeVol - fadeStartDb) * (1.0f - t) + fadeStartDb);
                else if (fadeMix < 0.0f)
                    fadeOutGain = decibelsToGain ((fadeVol - fadeStartDb) * t + fadeStartDb);
            }

            if (stereoMix > 0.0f)
                widthGain = stereoWidth / 100.0f * t;
            else if (stereoMix < 0.0f)
                widthGain = stereoWidth / 100.0f * (1.0f - t);

            const auto filterAmount = std::abs (filterMix) / 100.0f;
            const auto fadeAmount = std::abs (fadeMix) / 100.0f;
            const auto widthAmount = std::abs (stereoMix) / 100.0f;
            const auto edgeFadeLength = fadeLength;

            for (int c = 0; c < channels; ++c)
            {
                auto* wetSamples = wet.getWritePointer (c);
                float w;

                if (capturing)
                {
                    w = wetSamples[j];
                    sliceBuffer.getWritePointer (c)[writePosition] = w;
                }
                else
                {
                    w = sliceBuffer.getReadPointer (c)[readPosition];
                }

                if (stagesRun)
                {
                    auto m = clampUnit (w);

                    if (filterMix > 0.0f)
                        m = softClip (riseFilters[(size_t) (c & 1)].processSample (m));
                    else if (filterMix < 0.0f)
                        m = softClip (fallFilters[(size_t) (c & 1)].processSample (m));

                    const auto h = clampUnit ((1.0f - filterAmount) * w + m * filterAmount);

                    auto r = h;

                    if (fadeMix > 0.0f)
                        r = h * fadeInGain;
                    else if (fadeMix < 0.0f)
                        r = h * fadeOutGain;

                    const auto v = clampUnit ((1.0f - fadeAmount) * h + r * fadeAmount);

                    widthDelay.pushSample (0, v);
                    const auto d = widthDelay.popSample (0);
                    const auto s = widthAmount * d * widthGain;
                    w = clampUnit ((c & 1) == 0 ? v + s : v - s);

                    if (p < edgeFadeLength)
                        w = static_cast<float> (p) / static_cast<float> (edgeFadeLength) * w;
                    else if (p > u - edgeFadeLength)
                        w = (1.0f - static_cast<float> (p - (u - edgeFadeLength)) / static_cast<float> (edgeFadeLength)) * w;

                    w = clampUnit (w);

                    if (! capturing && refreshCounter > refreshLength - edgeFadeLength)
                        w = (1.0f - static_cast<float> (refreshCounter - (refreshLength - edgeFadeLength))
                                        / static_cast<float> (edgeFadeLength)) * w;
                }

                wetSamples[j] = w;
            }
        }

        if (capturing)
            ++writePosition;
        else
            ++readPosition;

        ++refreshCounter;
    }
}

int SliceEngine::findDivisionIndex (juce::String text) const
{
    for (int i = 0; i < numDivisions; ++i)
        if (juce::String::fromUTF8 (divisionNames[(size_t) i]) == text)
            return i;

    return 0;
}
