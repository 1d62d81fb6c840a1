/*
 * Replays the stored fuzz inputs as ordinary tests. Each test builds one check object and runs
 * every file for its target through it in turn. Checks that keep a processor across inputs
 * therefore see a sequence of inputs, as a fuzz run does.
 */
#include <gtest/gtest.h>

#include "ComponentStateCheck.h"
#include "ControlsChunkCheck.h"
#include "ParameterTextCheck.h"
#include "StateBlobCheck.h"
#include "StateStreamCheck.h"

#include <juce_core/juce_core.h>

// Every seed of a fuzz target's corpus and every input a fuzzer found, replayed through
// the target's own check: tests/fuzz/corpus/<target>/ and tests/fuzz/regressions/<target>/.
namespace
{
    juce::Array<juce::File> inputsOf (const char* target)
    {
        const juce::File inputs (KESTRANE_FUZZ_INPUTS_DIR);
        juce::Array<juce::File> files;

        for (const auto* folder : { "corpus", "regressions" })
            files.addArray (inputs.getChildFile (folder).getChildFile (target)
                                  .findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no));

        // Sorting makes the files run in the same order on every machine, which matters for checks
        // whose state persists between inputs.
        files.sort();
        return files;
    }

    template <typename Check>
    void replay (const char* target)
    {
        Check check;
        const auto inputs = inputsOf (target);
        // EXPECT rather than ASSERT: an empty folder is reported, and the loop then simply runs
        // nothing.
        EXPECT_FALSE (inputs.isEmpty()) << "no seeds for " << target;

        for (const auto& file : inputs)
        {
            juce::MemoryBlock input;
            // An unreadable file stops this test, since it leaves no input to replay.
            ASSERT_TRUE (file.loadFileAsData (input)) << file.getFullPathName();
            EXPECT_EQ (check.run (static_cast<const uint8_t*> (input.getData()), input.getSize()), "")
                << file.getFullPathName();
        }
    }
}

TEST (FuzzRegressions, StateBlobs)         { replay<StateBlobCheck> ("state"); }
TEST (FuzzRegressions, ComponentStates)    { replay<ComponentStateCheck> ("component"); }
TEST (FuzzRegressions, StateStreams)       { replay<StateStreamCheck> ("stream"); }
TEST (FuzzRegressions, ParameterTexts)     { replay<ParameterTextCheck> ("text"); }
TEST (FuzzRegressions, ControlsChunks)     { replay<ControlsChunkCheck> ("chunk"); }
