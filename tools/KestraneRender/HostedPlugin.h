#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loading the plug-in from a VST3 bundle and setting its parameters, as a host does. */
namespace HostedPlugin
{
    /** Loads the first effect in the bundle; on failure returns null and says why in error. */
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate,
                                                     int blockSize, juce::String& error);

    /** The parameter with the plug-in's own ID text (which JUCE's VST3 client publishes as a
        hash of that text), or with the VST3 parameter number itself; null when there is none. */
    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id);

    /** The number under which JUCE's VST3 client publishes the parameter with this ID. */
    juce::String vst3ParameterNumber (const juce::String& id);
}
