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

// Each shape at the longest text accepted, and at four megabytes.
BENCHMARK_CAPTURE (restoreLongState, spacesAtCap, 0, (size_t) SavedStateText::maxTextBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restoreLongState, referencesAtCap, 1, (size_t) SavedStateText::maxTextBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restoreLongState, attributeNamesAtCap, 2, (size_t) SavedStateText::maxTextBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restoreLongState, elementNamesAtCap, 3, (size_t) SavedStateText::maxTextBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restoreLongState, escapedCharactersAtCap, 4, (size_t) SavedStateText::maxTextBytes)->Unit (benchmark::kMillisecond);

BENCHMARK_CAPTURE (refuseLongState, referencesOf4MB, 1, (size_t) 4 << 20)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (refuseLongState, attributeNamesOf4MB, 2, (size_t) 4 << 20)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (refuseLongState, elementNamesOf4MB, 3, (size_t) 4 << 20)->Unit (benchmark::kMicrosecond);
