#pragma once

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BuiltKestraneVst3.h"

/**
    Loads the built Kestrane.vst3 through JUCE's VST3 hosting, as a host does. The
    module is scanned once per test suite; each test creates its own instances.
*/
class HostedKestrane : public ::testing::Test
{
public:
    static juce::File moduleFile()  { return BuiltKestraneVst3::moduleFile(); }
    static juce::File bundle()      { return BuiltKestraneVst3::bundle(); }

    static void SetUpTestSuite();
    static void TearDownTestSuite();

    /** A new instance of the hosted effect, or null (with a test failure) if none could be made. */
    static std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate = 48000.0, int blockSize = 512);

    /** The hosted parameter that JUCE's VST3 client publishes for the plug-in's ID text. */
    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& id);

    /** The number under which JUCE's VST3 client publishes the parameter ID text: its
        hash with the sign bit cleared. */
    static juce::String vst3ParameterNumber (const juce::String& id);

protected:
    static std::unique_ptr<juce::VST3PluginFormat> format;
    static juce::OwnedArray<juce::PluginDescription> descriptions;
};
