#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "OVStateRestorer.h"
#include "SliceEngine.h"

/**
    Kestrane's audio processor: the fifteen parameters, the bus layouts, the
    per-block signal path (input stage, slice engine, dry/wet mix, output stage)
    and saving and restoring the parameter state.
*/
class OVKestraneAudioProcessor : public juce::AudioProcessor,
                                 public juce::AudioProcessorValueTreeState::Listener,
                                 public OVStateRestorer
{
public:
    OVKestraneAudioProcessor();
    ~OVKestraneAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool restoreState (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    juce::AudioProcessorValueTreeState parameters;
    SliceEngine engine;

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void updateParameters();
    void processSection (juce::AudioBuffer<float>& buffer, int start, int length,
                         int numChannels, float tempo, bool playing);
    void applyInputStage (juce::AudioBuffer<float>& buffer, int start, int length, int numChannels);
    void applyOutputStage (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& wet,
                           int start, int length, int numChannels);
    float inputGain (float decibels) noexcept;
    float outputGain (float decibels) noexcept;
    bool restoreFromCheckedText (const juce::String& text);
    bool sanitiseRestoredState (juce::ValueTree& state) const;

    // The parameter tree's value of each engine parameter, in engine order.
    std::array<std::atomic<float>*, SliceEngine::numParameters> rawValues {};

    // The wet copy of a block, reserved by prepareToPlay so processBlock never allocates.
    juce::AudioBuffer<float> wetBuffer;
    int wetCapacity = 0;

    // Last decibel values and their gains: the gains follow the parameters sample by
    // sample, but the power function only runs when a value actually changes.
    float lastInputDb = 0.0f, lastInputGain = 1.0f;
    float lastOutputDb = 0.0f, lastOutputGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OVKestraneAudioProcessor)
};
