#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The Kestrane.vst3 this build made, loaded through JUCE's VST3 hosting as a host loads it.
    KESTRANE_VST3_MODULE names the module, which lies in <bundle>/Contents/<architecture>/. */
namespace BuiltKestraneVst3
{
    inline juce::File moduleFile()  { return juce::File (KESTRANE_VST3_MODULE); }
    inline juce::File bundle()      { return moduleFile().getParentDirectory().getParentDirectory().getParentDirectory(); }

    /** A new instance of the one plug-in in the bundle, or null with the reason in error. */
    inline std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize, juce::String& error)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle().getFullPathName());

        if (types.size() != 1)
        {
            error = juce::String (types.size()) + " plug-ins found in " + bundle().getFullPathName();
            return {};
        }

        return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    }
}
