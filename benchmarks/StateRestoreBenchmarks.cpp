#include <benchmark/benchmark.h>

#include "LongStateTexts.h"
#include "OVKestraneAudioProcessor.h"
#include "SavedStateText.h"

namespace
{
    juce::MemoryBlock blobOf (const std::string& text)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size() + 1);
        out.write (text.data(), text.size());
        out.writeByte (0);
        out.flush();
        return blob;
    }

    // Restores a state of one of the long shapes, of the given length in bytes: within the
    // length a restore accepts, each must take a small fraction of a second. Every restore
    // has names JUCE's string pool has not seen, and the pool holds only names still in
    // use, as for a host's first restore of such a state.
    void restoreLongState (benchmark::State& state, size_t shapeIndex, size_t length)
    {
        const auto shape = longStateTexts()[shapeIndex];
        OVKestraneAudioProcessor processor;
        int firstIndex = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            const auto blob = blobOf (shape.filledTo (length, firstIndex));
            firstIndex += 1000000;
            juce::StringPool::getGlobalPool().garbageCollect();
            state.ResumeTiming();

            processor.setStateInformation (blob.getData(), (int) blob.getSize());
        }

        state.SetLabel (shape.what);
    }

    // Sets a state of one of the long shapes, longer than a restore accepts: the refusal
    // must not depend on the length.
    void refuseLongState (benchmark::State& state, size_t shapeIndex, size_t length)
    {
        const auto shape = longStateTexts()[shapeIndex];
        const auto blob = blobOf (shape.filledTo (length));
        OVKestraneAudioProcessor processor;

        for (auto _ : state)
            processor.setStateInformation (blob.getData(), (int) blob.getSize());

        state.SetLabel (shape.what);
    }

    // Restores, back to back, states each with as many distinct names as a restore accepts,
    // all of them new: JUCE's string pool keeps them for up to 30 seconds, and each restore
    // must stay as fast as the first, however many came before.
    void restoreStatesOfNewNames (benchmark::State& state)
    {
        OVKestraneAudioProcessor processor;
        int nextName = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            std::string text = R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS)";

            for (int i = 4; i < SavedStateText::maxDistinctNames; ++i)
                text += " n" + std::to_string (nextName++) + "=''";

            const auto blob = blobOf (text + R"(><PARAM id="mix" value="33.0"/></PARAMETERS>)");
            state.ResumeTiming();

            processor.setStateInformation (blob.getData(), (int) blob.getSize());
        }
    }

    void restoreWrittenState (benchmark::State& state)
    {
        OVKestraneAudioProcessor processor;
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);

        for (auto _ : state)
            processor.setStateInformation (blob.getData(), (int) blob.getSize());
    }
}

BENCHMARK (restoreWrittenState)->Unit (benchmark::kMicrosecond);
BENCHMARK (restoreStatesOfNewNames)->Unit (benchmark::kMicrosecond)->Iterations (20000);

// Each shape at the longest text accepted (refused for their names: the shapes of new names),
// and at four megabytes.
BENCHMARK_CAPTURE (restoreLongState, spacesAtCap, 0, (size_t) SavedStateText::maxTextBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restoreLongState, referencesAtCap, 1, (size_t) SavedStateText::maxTextBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restoreLongState, attributeNamesAtCap, 2, (size_t) SavedStateText::maxTextBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restoreLongState, elementNamesAtCap, 3, (size_t) SavedStateText::maxTextBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restoreLongState, escapedCharactersAtCap, 4, (size_t) SavedStateText::maxTextBytes)->Unit (benchmark::kMillisecond);

BENCHMARK_CAPTURE (refuseLongState, referencesOf4MB, 1, (size_t) 4 << 20)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (refuseLongState, attributeNamesOf4MB, 2, (size_t) 4 << 20)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (refuseLongState, elementNamesOf4MB, 3, (size_t) 4 << 20)->Unit (benchmark::kMicrosecond);
