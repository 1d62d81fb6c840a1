/*
 * Shares the scan and instance creation used by the hosted tests. The suite set-up scans the built
 * bundle once into static descriptions, and createInstance builds each test's instance from the
 * first one. findParameter locates a hosted parameter by the number the client publishes for an ID
 * text.
 */
#include "HostedKestrane.h"

std::unique_ptr<juce::VST3PluginFormat> HostedKestrane::format;
juce::OwnedArray<juce::PluginDescription> HostedKestrane::descriptions;

void HostedKestrane::SetUpTestSuite()
{
    format = std::make_unique<juce::VST3PluginFormat>();
    // Clearing first keeps descriptions from an earlier suite's scan from piling up.
    descriptions.clear();
    format->findAllTypesForFile (descriptions, bundle().getFullPathName());
}

void HostedKestrane::TearDownTestSuite()
{
    descriptions.clear();
    // The descriptions are released before the format that produced them.
    format.reset();
}

std::unique_ptr<juce::AudioPluginInstance> HostedKestrane::createInstance (double sampleRate, int blockSize)
{
    if (descriptions.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << bundle().getFullPathName();
        return {};
    }

    juce::String error;
    // Each call makes a separate instance, so tests never share plug-in state.
    auto instance = format->createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

juce::String HostedKestrane::vst3ParameterNumber (const juce::String& id)
{
    return juce::String (static_cast<juce::uint32> (id.hashCode()) & 0x7fffffffu);
}

juce::AudioProcessorParameter* HostedKestrane::findParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    const auto number = vst3ParameterNumber (id);

    // Only parameters of type HostedAudioProcessorParameter carry a parameter ID to compare; any
    // others are skipped.
    for (auto* parameter : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == number)
                return parameter;

    ADD_FAILURE() << "the hosted plug-in publishes no parameter for ID " << id;
    return nullptr;
}
