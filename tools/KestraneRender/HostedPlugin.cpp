/*
 * Loads a plug-in from a VST3 bundle and finds its parameters the way a host would. load scans the
 * bundle for plug-in descriptions, builds an instance from the first one, and reports failures
 * through error. findParameter matches each hosted parameter against two IDs: the hashed number
 * from vst3ParameterNumber, or the raw text.
 */
#include "HostedPlugin.h"

namespace HostedPlugin
{
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate,
                                                     int blockSize, juce::String& error)
    {
        if (! bundle.exists())
        {
            error = "no VST3 module at " + bundle.getFullPathName();
            return {};
        }

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> descriptions;
        // A missing or unreadable bundle leaves descriptions empty. That case is reported below,
        // separately from a failed instantiation.
        format.findAllTypesForFile (descriptions, bundle.getFullPathName());

        if (descriptions.isEmpty())
        {
            error = bundle.getFullPathName() + " holds no VST3 plug-in that can be loaded";
            return {};
        }

        // createInstanceFromDescription can already have written a reason into error. The message
        // below appends that reason instead of replacing it.
        auto instance = format.createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, error);

        if (instance == nullptr)
            error = "cannot create " + descriptions.getFirst()->name + " from " + bundle.getFullPathName()
                      + (error.isNotEmpty() ? ": " + error : juce::String());

        return instance;
    }

    juce::String vst3ParameterNumber (const juce::String& id)
    {
        // JUCE's VST3 client: the ID text's hash with the sign bit cleared.
        return juce::String (static_cast<juce::uint32> (id.hashCode()) & 0x7fffffffu);
    }

    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
    {
        const auto number = vst3ParameterNumber (id);

        // Only hosted parameters carry an ID to compare. Parameters of any other type are skipped,
        // and the first match wins.
        for (auto* parameter : plugin.getParameters())
            if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                if (withId->getParameterID() == number || withId->getParameterID() == id)
                    return parameter;

        return nullptr;
    }
}
