#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

// The built plug-in's editor, opened the way a host opens it through JUCE's VST3 hosting.
// Without an X server JUCE's host window makes the plug-in's view but has no native
// window to attach it to, so the editor is created, sized and deleted but never shown.
namespace
{
    std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
    {
        // The module lies in <bundle>/Contents/<architecture>/.
        const auto bundle = juce::File (KESTRANE_VST3_MODULE).getParentDirectory().getParentDirectory().getParentDirectory();

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle.getFullPathName());

        if (types.size() != 1)
        {
            ADD_FAILURE() << types.size() << " plug-ins found in " << bundle.getFullPathName();
            return {};
        }

        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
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
