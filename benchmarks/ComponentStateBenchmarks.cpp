/*
 * Benchmarks how the plug-in handles component states whose private-data section is built in
 * various shapes. Each shape is timed twice: once restoring it through the built module, and once
 * running only the client-side split. Each case builds its state once, outside the timed loop, so
 * the loop measures only the restore or split. Throughput is reported as bytes per second from the
 * state's size.
 */
#include <benchmark/benchmark.h>

#include "BuiltKestraneVst3.h"
#include "HostilePrivateData.h"
#include "OVKestraneAudioProcessor.h"
#include "Vst3ComponentState.h"
#include "Vst3HostState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    // Serialises a default-constructed processor, giving the processor part that every case pairs
    // with its private data.
    juce::MemoryBlock processorPart()
    {
        OVKestraneAudioProcessor processor;
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return blob;
    }

    // Restores, through the module, a component state holding the processor's part and the
    // given private data. Every shape but JUCE's own is refused: the time is the check's.
    void restoreComponentState (benchmark::State& state, const juce::MemoryBlock& privateData)
    {
        juce::String error;
        const auto instance = BuiltKestraneVst3::createInstance (48000.0, 512, error);

        // A module that fails to load skips the case with the loader's message, so the other cases
        // still run.
        if (instance == nullptr)
        {
            state.SkipWithError (("Kestrane.vst3 could not be loaded: " + error).toRawUTF8());
            return;
        }

        const auto hostState = Vst3HostState::hostStateHolding (HostilePrivateData::componentStateWith (processorPart(), privateData));

        // The same block is restored on every iteration, and the result of setStateInformation is
        // not examined.
        for (auto _ : state)
            instance->setStateInformation (hostState.getData(), (int) hostState.getSize());

        // Example: 1000 iterations over a 2048-byte state report 2,048,000 bytes processed.
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) hostState.getSize());
    }

    // The split and check alone, as the client runs them on a component state.
    void splitComponentState (benchmark::State& state, const juce::MemoryBlock& privateData)
    {
        const auto component = HostilePrivateData::componentStateWith (processorPart(), privateData);

        for (auto _ : state)
            benchmark::DoNotOptimize (Vst3ComponentState::split (component.getData(), (int) component.getSize()));

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) component.getSize());
    }
}

// Each argument is built once, when the case is registered; restore cases are reported in
// microseconds.
BENCHMARK_CAPTURE (restoreComponentState, writtenByJuce,            HostilePrivateData::written (true))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (restoreComponentState, treeNested10000,          HostilePrivateData::treeNested (10000))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (restoreComponentState, treeNested100000,         HostilePrivateData::treeNested (100000))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (restoreComponentState, arrayNested100000,        HostilePrivateData::arrayNested (100000))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (restoreComponentState, arrayClaiming10e8,        HostilePrivateData::arrayClaiming (100000000))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (restoreComponentState, arrayClaiming2e31,        HostilePrivateData::arrayClaiming (0x7fffffff))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (restoreComponentState, binaryClaiming2e31,       HostilePrivateData::binaryClaiming (0x7fffffff))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (restoreComponentState, childrenClaiming2e31,     HostilePrivateData::childrenClaiming (0x7fffffff))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (restoreComponentState, propertiesClaiming2e31,   HostilePrivateData::propertiesClaiming (0x7fffffff))->Unit (benchmark::kMicrosecond);

// Split cases skip loading and restoring and are reported in nanoseconds.
BENCHMARK_CAPTURE (splitComponentState, writtenByJuce,              HostilePrivateData::written (true))->Unit (benchmark::kNanosecond);
BENCHMARK_CAPTURE (splitComponentState, treeNested100000,           HostilePrivateData::treeNested (100000))->Unit (benchmark::kNanosecond);
BENCHMARK_CAPTURE (splitComponentState, treeNested10InTheSizeCap,   HostilePrivateData::treeNested (10))->Unit (benchmark::kNanosecond);
BENCHMARK_CAPTURE (splitComponentState, arrayClaiming2e31,          HostilePrivateData::arrayClaiming (0x7fffffff))->Unit (benchmark::kNanosecond);
