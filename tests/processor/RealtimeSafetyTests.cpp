/*
 * Drives the processor through twelve states of transport, tempo, block size and parameters at two
 * sample rates. The test fails on the first processBlock call that allocates memory or takes a
 * lock, as counted by the allocation and lock counters from AllocationWatch.h. Parameter changes,
 * buffer resizing and input filling all happen outside the Watch scope, so only processBlock
 * itself is measured. A second test checks that the counters register one allocation and one lock.
 */
#include <gtest/gtest.h>

#include "AllocationWatch.h"
#include "OVKestraneAudioProcessor.h"
#include "ParameterIds.h"
#include "TestPlayHead.h"

#include <mutex>

// Every heap allocation and every mutex lock made on the thread under watch is counted.
using namespace realtime;

namespace
{
    // One state of the run: a label for failure messages, the transport and tempo the play head
    // reports, the block size, and parameter changes in plain units that are applied before the
    // state's blocks.
    struct Step
    {
        const char* what;
        bool playing;
        double bpm;
        int blockSize;
        std::vector<std::pair<juce::String, float>> changes;
    };

    // The plain value is first mapped into the parameter's 0..1 range, because
    // setValueNotifyingHost takes a normalised value.
    void setValue (OVKestraneAudioProcessor& processor, const juce::String& id, float value)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
}

TEST (RealtimeSafety, ProcessBlockNeitherAllocatesNorLocksInAnyState)
{
    const std::vector<Step> steps {
        { "stopped", false, 120.0, 512, {} },
        { "playing, defaults", true, 120.0, 512, {} },
        { "all stages active", true, 120.0, 512, { { filterMixId, 70.0f }, { fadeMixId, -50.0f }, { stereoMixId, 40.0f } } },
        { "falling sweeps", true, 120.0, 512, { { filterMixId, -70.0f }, { fadeMixId, 50.0f }, { stereoMixId, -40.0f } } },
        { "tempo change and restarts", true, 61.0, 512, { { stutterTimeBpmId, 19.0f }, { refreshTimeBpmId, 3.0f } } },
        { "free times", true, 61.0, 512, { { stutterSyncId, 0.0f }, { stutterTimeFreeId, 1000.0f }, { refreshSyncId, 0.0f } } },
        { "longest slice at the slowest tempos", true, 5.0, 512, { { stutterSyncId, 1.0f }, { refreshTimeBpmId, 0.0f } } },
        { "unusable tempo", true, 0.0, 512, {} },
        { "block larger than announced", true, 140.0, 2000, {} },
        { "odd small block", true, 140.0, 1, {} },
        { "stopped with the longest slice", false, 60.0, 512, { { stutterTimeBpmId, 19.0f } } },
        { "playing again", true, 60.0, 300, { { refreshSyncId, 0.0f }, { refreshTimeFreeId, 10.0f } } },
    };

    for (const auto rate : { 44100.0, 96000.0 })
    {
        // Each rate gets a fresh processor, so no state carries over from the other rate.
        OVKestraneAudioProcessor processor;
        TestPlayHead head;
        processor.setPlayHead (&head);
        processor.prepareToPlay (rate, 512);

        // The buffer is allocated once at 2000 samples, the largest block any step uses. The
        // setSize call below passes avoidReallocating, so every smaller or equal size reuses this
        // memory.
        juce::AudioBuffer<float> io (2, 2000);
        juce::MidiBuffer midi;

        for (const auto& step : steps)
        {
            for (const auto& [id, value] : step.changes)
                setValue (processor, id, value);

            head.playing = step.playing;
            head.bpm = step.bpm;

            for (int block = 0; block < 200; ++block)
            {
                io.setSize (2, step.blockSize, false, false, true);

                // The sine's argument continues from block * blockSize + i, so successive blocks
                // form one continuous signal.
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < step.blockSize; ++i)
                        io.setSample (c, i, 0.5f * std::sin (0.01f * (float) (block * step.blockSize + i)));

                {
                    // Only processBlock runs while the Watch lives.
                    Watch watch;
                    processor.processBlock (io, midi);
                }

                // ASSERT stops at the first offending block, and the message names the step, the
                // rate and the block index.
                ASSERT_EQ (allocations.load(), 0) << step.what << " at " << rate << " Hz, block " << block;
                ASSERT_EQ (locks.load(), 0) << step.what << " at " << rate << " Hz, block " << block;
            }
        }
    }
}

TEST (RealtimeSafety, TheWatchSeesAllocationsAndLocks)
{
    {
        // The Watch is declared first, so it is destroyed last and the unlock and the int's
        // release still happen under watch. The expected counts of 1 and 1 come from make_unique
        // and from lock_guard; constructing the mutex adds to neither.
        Watch watch;
        auto p = std::make_unique<int> (3);
        std::mutex mutex;
        std::lock_guard<std::mutex> lock (mutex);
    }

    EXPECT_EQ (allocations.load(), 1);
    EXPECT_EQ (locks.load(), 1);
}
