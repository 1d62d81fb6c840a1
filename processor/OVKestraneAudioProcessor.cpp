#include "OVKestraneAudioProcessor.h"

#include "AudioMath.h"
#include "OVKestraneAudioProcessorEditor.h"
#include "ParameterIds.h"
#include "ParameterText.h"
#include "SavedStateText.h"

OVKestraneAudioProcessor::OVKestraneAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, juce::Identifier ("PARAMETERS"), createParameterLayout())
{
    const auto& ids = allParameterIds();

    for (int i = 0; i < ids.size(); ++i)
    {
        rawValues[(size_t) i] = parameters.getRawParameterValue (ids[i]);
        parameters.addParameterListener (ids[i], this);
    }
}

OVKestraneAudioProcessor::~OVKestraneAudioProcessor()
{
    for (const auto& id : allParameterIds())
        parameters.removeParameterListener (id, this);
}

const juce::String OVKestraneAudioProcessor::getName() const  { return JucePlugin_Name; }

void OVKestraneAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const juce::dsp::ProcessSpec spec { sampleRate,
                                        static_cast<juce::uint32> (juce::jmax (0, samplesPerBlock)),
                                        static_cast<juce::uint32> (getTotalNumOutputChannels()) };
    engine.prepare (spec);
    updateParameters();

    // Reserved for at least two channels, so that a host that hands over a stereo
    // block after announcing mono still needs no allocation.
    wetCapacity = juce::jmax (1, samplesPerBlock);
    wetBuffer.setSize (juce::jmax (2, getTotalNumOutputChannels()), wetCapacity);
}

void OVKestraneAudioProcessor::releaseResources() {}

void OVKestraneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto totalIn = getTotalNumInputChannels();
    const auto totalOut = getTotalNumOutputChannels();
    const auto numSamples = buffer.getNumSamples();

    for (auto c = totalIn; c < juce::jmin (totalOut, buffer.getNumChannels()); ++c)
        buffer.clear (c, 0, numSamples);

    double tempo = 120.0;
    bool playing = false;

    if (auto* playHead = getPlayHead())
    {
        if (const auto position = playHead->getPosition())
        {
            if (const auto bpm = position->getBpm())
                tempo = *bpm;

            playing = position->getIsPlaying();
        }
    }

    const auto numChannels = juce::jmin (totalOut, buffer.getNumChannels());

    // A block longer than announced is processed in sections of the reserved size;
    // the engine runs sample by sample, so the result is the same.
    int start = 0;

    do
    {
        const auto length = juce::jmin (wetCapacity > 0 ? wetCapacity : numSamples, numSamples - start);
        processSection (buffer, start, length, numChannels, static_cast<float> (tempo), playing);
        start += length;
    }
    while (start < numSamples);
}

void OVKestraneAudioProcessor::processSection (juce::AudioBuffer<float>& buffer, int start, int length,
                                               int numChannels, float tempo, bool playing)
{
    applyInputStage (buffer, start, length, numChannels);

    if (wetCapacity == 0 || numChannels > wetBuffer.getNumChannels())
    {
        // Not prepared for this block: there is no engine to run, so the wet signal
        // is the dry one.
        applyOutputStage (buffer, buffer, start, length, numChannels);
        return;
    }

    wetBuffer.setSize (numChannels, length, false, false, true);

    for (int c = 0; c < numChannels; ++c)
        wetBuffer.copyFrom (c, 0, buffer, c, start, length);

    engine.process (wetBuffer, tempo, playing);
    applyOutputStage (buffer, wetBuffer, start, length, numChannels);
}

float OVKestraneAudioProcessor::inputGain (float decibels) noexcept
{
    if (decibels != lastInputDb)
    {
        lastInputDb = decibels;
        lastInputGain = decibelsToGain (decibels);
    }

    return lastInputGain;
}

float OVKestraneAudioProcessor::outputGain (float decibels) noexcept
{
    if (decibels != lastOutputDb)
    {
        lastOutputDb = decibels;
        lastOutputGain = decibelsToGain (decibels);
    }

    return lastOutputGain;
}

// The gain parameters are read from the engine's parameter block once per section of
// a block. Another thread's change is therefore heard from the next section on, which
// is one of the moments at which a relaxed read could have seen it anyway, and the
// sample loops stay free of atomic loads so that they vectorise.
void OVKestraneAudioProcessor::applyInputStage (juce::AudioBuffer<float>& buffer, int start, int length, int numChannels)
{
    const auto gain = inputGain (engine.getParameter (SliceEngine::inputIndex));

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = buffer.getWritePointer (c, start);

        for (int i = 0; i < length; ++i)
            samples[i] = softClip (gain * samples[i]);
    }
}

void OVKestraneAudioProcessor::applyOutputStage (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& wet,
                                                 int start, int length, int numChannels)
{
    const auto wetStart = (&wet == &buffer) ? start : 0;
    const auto m = engine.getParameter (SliceEngine::mixIndex) / 100.0f;
    const auto gain = outputGain (engine.getParameter (SliceEngine::outputIndex));

    for (int c = 0; c < numChannels; ++c)
    {
        const auto trim = std::pow (10.0f, -0.15f);   // -3 dB
        auto* samples = buffer.getWritePointer (c, start);
        const auto* wetSamples = wet.getReadPointer (c, wetStart);

        for (int i = 0; i < length; ++i)
        {
            const auto y = (1.0f - m) * samples[i] + m * wetSamples[i];
            samples[i] = softClip (gain * y * trim);
        }
    }
}

double OVKestraneAudioProcessor::getTailLengthSeconds() const  { return 0.0; }
bool OVKestraneAudioProcessor::acceptsMidi() const             { return false; }
bool OVKestraneAudioProcessor::producesMidi() const            { return false; }
bool OVKestraneAudioProcessor::isMidiEffect() const            { return false; }

juce::AudioProcessorEditor* OVKestraneAudioProcessor::createEditor()  { return new OVKestraneAudioProcessorEditor (*this, parameters); }
bool OVKestraneAudioProcessor::hasEditor() const                      { return true; }

int OVKestraneAudioProcessor::getNumPrograms()                                    { return 1; }
int OVKestraneAudioProcessor::getCurrentProgram()                                 { return 0; }
void OVKestraneAudioProcessor::setCurrentProgram (int)                            {}
const juce::String OVKestraneAudioProcessor::getProgramName (int)                 { return {}; }
void OVKestraneAudioProcessor::changeProgramName (int, const juce::String&)       {}

void OVKestraneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void OVKestraneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool OVKestraneAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return false;

    // What getXmlFromBinary would parse, checked first: JUCE's parser recurses once per
    // level of nesting and takes a text cut short inside the root's start tag for an
    // empty root, which would reset every parameter.
    const auto text = SavedStateText::fromBinary (data, sizeInBytes);

    if (! SavedStateText::isCompleteAndShallow (text))
        return false;

    const auto restored = restoreFromCheckedText (text);

    // JUCE keeps every element and attribute name it parses in its string pool and drops
    // the unused ones only every 30 seconds, so back-to-back restores of texts with new
    // names would each insert into an ever longer pool. The restored tree keeps only our
    // own names: whatever else the text brought in goes now.
    juce::StringPool::getGlobalPool().garbageCollect();
    return restored;
}

bool OVKestraneAudioProcessor::restoreFromCheckedText (const juce::String& text)
{
    const auto xml = juce::parseXML (text);

    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return false;

    auto state = juce::ValueTree::fromXml (*xml);

    if (! sanitiseRestoredState (state))
        return false;

    parameters.replaceState (state);
    return true;
}

bool OVKestraneAudioProcessor::sanitiseRestoredState (juce::ValueTree& state) const
{
    if (! state.isValid())
        return false;

    // The tree keeps only what this processor writes: for each of its parameters one entry,
    // the last with that ID (JUCE's tree applies each in turn), and its value as a number.
    // Anything else would be written back by every later save, escaped and so longer, until
    // a saved state outgrew what a restore accepts. The root's tag is accepted in any
    // letter case, but the tree keeps its own type, so that later saves still write
    // "PARAMETERS".
    juce::ValueTree kept (parameters.state.getType());

    for (const auto& child : state)
    {
        const auto id = child.getProperty ("id").toString();
        const auto* parameter = parameters.getParameter (id);

        if (parameter == nullptr)
            continue;

        juce::ValueTree entry ("PARAM");
        entry.setProperty ("id", id, nullptr);

        if (auto value = child.getProperty ("value"); ! value.isVoid())
        {
            // JUCE's number reader must not see an overlong exponent.
            if (value.isString())
                value = ParameterText::withExponentLimited (value.toString());

            // A value that is not a finite number would reach the engine as NaN or
            // infinity: such an entry keeps the parameter's current value instead.
            auto number = static_cast<double> (value);

            if (! std::isfinite (number))
                number = parameter->convertFrom0to1 (parameter->getValue());

            entry.setProperty ("value", number, nullptr);
        }

        if (auto earlier = kept.getChildWithProperty ("id", id); earlier.isValid())
            earlier.copyPropertiesFrom (entry, nullptr);
        else
            kept.appendChild (entry, nullptr);
    }

    state = kept;
    return true;
}

bool OVKestraneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void OVKestraneAudioProcessor::parameterChanged (const juce::String&, float)
{
    updateParameters();
}

void OVKestraneAudioProcessor::updateParameters()
{
    // A value that is not a finite number never reaches the engine, whatever path it
    // took into the parameter tree: the engine keeps that parameter's last value.
    for (size_t i = 0; i < rawValues.size(); ++i)
        if (const auto value = rawValues[i]->load(); std::isfinite (value))
            engine.setParameter ((int) i, value);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OVKestraneAudioProcessor();
}
