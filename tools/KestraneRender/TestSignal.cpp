/*
 * Synthesises the stereo test signal one sample at a time. The chord changes every bar of four
 * beats, and an envelope restarts every half beat. Each of the four notes carries two harmonics
 * and has its own pan position. A fixed noise seed makes every run identical.
 */
#include "TestSignal.h"

juce::AudioBuffer<float> makeTestSignal (double sampleRate, double bpm, double seconds)
{
    // Am7, Fmaj7, C, G as frequencies in hertz.
    static constexpr double chords[4][4] { { 220.00, 261.63, 329.63, 392.00 },
                                           { 174.61, 220.00, 261.63, 329.63 },
                                           { 261.63, 329.63, 392.00, 523.25 },
                                           { 196.00, 246.94, 293.66, 392.00 } };

    // The signal is at least one sample long, even for a tiny duration.
    const auto numSamples = juce::jmax (1, juce::roundToInt (seconds * sampleRate));
    // For example, 48000 Hz at 120 BPM gives 24000 samples per beat.
    const auto samplesPerBeat = sampleRate * 60.0 / bpm;
    // Raising this to the power n gives exp(-n / (0.08 * rate)). That means the level falls to
    // about 37% after 80 ms.
    const auto decayPerSample = std::exp (-1.0 / (0.08 * sampleRate));
    const auto attackSamples = 0.003 * sampleRate;

    juce::AudioBuffer<float> signal (2, numSamples);
    juce::Random noise (0x4b657374);
    std::array<double, 4> phases {};

    for (int i = 0; i < numSamples; ++i)
    {
        const auto beat = i / samplesPerBeat;
        // The bar index wraps through the four chords. At 24000 samples per beat, beat 9.5 is in
        // bar 2 and so uses the third chord.
        const auto& chord = chords[(int) (beat / 4.0) % 4];
        // This counts samples since the last eighth note. Beat 9.7 is 0.2 beats past 9.5, which is
        // 4800 samples.
        const auto sinceStrike = std::fmod (beat, 0.5) * samplesPerBeat;
        // The envelope is a 3 ms linear rise multiplied by the exponential decay.
        const auto envelope = juce::jmin (1.0, sinceStrike / attackSamples) * std::pow (decayPerSample, sinceStrike);

        double left = 0.0, right = 0.0;

        for (size_t n = 0; n < phases.size(); ++n)
        {
            // Phases are stored in cycles within [0, 1). They carry across chord changes, so the
            // waveforms never jump.
            phases[n] = std::fmod (phases[n] + chord[n] / sampleRate, 1.0);
            const auto phase = juce::MathConstants<double>::twoPi * phases[n];
            const auto tone = std::sin (phase) + 0.35 * std::sin (2.0 * phase) + 0.15 * std::sin (3.0 * phase);

            // Spread the chord's notes across the stereo image.
            const auto pan = 0.2 + 0.2 * (double) n;
            left += tone * (1.0 - pan);
            right += tone * pan;
        }

        // The noise is ±0.01 and identical on both channels.
        const auto hiss = 0.01 * (noise.nextDouble() * 2.0 - 1.0);
        signal.setSample (0, i, (float) (0.12 * envelope * left + hiss));
        signal.setSample (1, i, (float) (0.12 * envelope * right + hiss));
    }

    return signal;
}
