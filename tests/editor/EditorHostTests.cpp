#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BuiltKestraneVst3.h"
#include "Vst3HostState.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <thread>

#include <unistd.h>

// The built plug-in's editor, opened the way a host opens it through JUCE's VST3 hosting.
// Without an X server JUCE's host window makes the plug-in's view but has no native
// window to attach it to, so the editor is created, sized and deleted but never shown.
namespace
{
    std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
    {
        juce::String error;
        auto instance = BuiltKestraneVst3::createInstance (48000.0, 512, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    // The time on the processor, in milliseconds, that this process's threads other than the
    // calling one have used so far. The plug-in's own message thread is among them (JUCE
    // names it, but Linux refuses names longer than 15 bytes, so it cannot be told apart).
    double otherThreadsCpuMs()
    {
        const auto self = juce::String ((int) ::gettid());
        double nanoseconds = 0.0;

        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getFileName() != self)
                nanoseconds += task.getChildFile ("schedstat").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getDoubleValue();

        return nanoseconds / 1.0e6;
    }

    // The plug-in's own values, by parameter ID, read from the component state it saves.
    std::map<juce::String, juce::String> savedValueTexts (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        const auto component = Vst3HostState::componentState (state);
        std::map<juce::String, juce::String> values;

        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize()))
            for (auto* parameter : xml->getChildIterator())
                values[parameter->getStringAttribute ("id")] = parameter->getStringAttribute ("value");

        return values;
    }
}

TEST (EditorThroughHost, PluginReportsAnEditor)
{
    auto instance = loadPlugin();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Kestrane");
    EXPECT_TRUE (instance->hasEditor());
}

TEST (EditorThroughHost, EditorOpensAt800By600AndClosesCleanlyTwiceInARow)
{
    auto instance = loadPlugin();
    ASSERT_NE (instance, nullptr);

    // The plug-in makes one editor at a time, so a second round only gets a view if the
    // first editor was really deleted.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (instance->getActiveEditor(), editor.get());
        EXPECT_EQ (editor->getWidth(), 800);
        EXPECT_EQ (editor->getHeight(), 600);

        editor.reset();
        EXPECT_EQ (instance->getActiveEditor(), nullptr);
    }
}

// A host's NaN on every parameter while the editor is open, set the way a host sets it:
// JUCE's VST3 hosting hands it to the plug-in's edit controller, which passes it to the
// parameter while the transport is stopped. The plug-in's editor hears it on the plug-in's
// own message thread, which must go back to waiting, and every parameter keeps its value.
TEST (EditorThroughHost, HostNaNWithTheEditorOpenLeavesThePluginsMessageThreadIdle)
{
    auto instance = loadPlugin();
    ASSERT_NE (instance, nullptr);

    auto& parameters = instance->getParameters();

    for (auto* parameter : parameters)
        parameter->setValue (0.25f);

    // The plug-in's own saved values, not the host's copies of them.
    const auto kept = savedValueTexts (*instance);
    ASSERT_EQ (kept.size(), 15u);
    EXPECT_EQ (kept.at ("mix"), "25.0");

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    for (auto* parameter : parameters)
        parameter->setValue (std::numeric_limits<float>::quiet_NaN());

    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    const auto before = otherThreadsCpuMs();
    std::this_thread::sleep_for (std::chrono::milliseconds (400));
    const auto busy = otherThreadsCpuMs() - before;

    // Busy for the whole time when a control keeps answering its own change messages.
    EXPECT_LT (busy, 100.0) << "ms of 400 on the other threads";

    editor.reset();

    EXPECT_EQ (savedValueTexts (*instance), kept);
}
