#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The state that JUCE's VST3 hosting keeps for a plug-in: an XML blob whose IComponent
    child holds, in base64, the component's state (the plug-in's own blob followed by the
    data JUCE's VST3 client adds). */
namespace Vst3HostState
{
    /** The component's state held in the host's state; empty when there is none. */
    inline juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock component;

        if (xml != nullptr)
            if (auto* element = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (element->getAllSubText());

        return component;
    }

    /** A host state holding the given component state. */
    inline juce::MemoryBlock hostStateHolding (const juce::MemoryBlock& component)
    {
        juce::XmlElement state ("VST3PluginState");
        state.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (state, hostState);
        return hostState;
    }
}
