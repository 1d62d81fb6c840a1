#pragma once

#include <cstddef>

namespace juce { class AudioProcessor; }

/**
    The component state that Kestrane's VST3 client reads, and the checks it passes before
    JUCE's code sees any of it. JUCE's client writes the processor's part, 8 zero bytes, its
    private data (a ValueTree holding the host's bypass, about 30 bytes), the private data's
    size in 8 bytes and the marker "JUCEPrivateData"; a state without the marker is the
    processor's alone.
*/
namespace Vst3ComponentState
{
    /** The most bytes of private data a state may hold: JUCE's writer produces 29. */
    constexpr size_t maxPrivateDataBytes = 256;

    /** The deepest nesting of trees and arrays the private data may have, counting the root
        tree as 1. JUCE's writer produces a root tree with a bool; JUCE's reader recurses
        once per level of either. */
    constexpr int maxPrivateDataDepth = 4;

    /** Where a component state's parts lie. */
    struct Parts
    {
        /** False when the whole state is refused: then nothing of it may be applied. */
        bool accepted = false;

        /** The processor's part: the state's first processorSize bytes. */
        size_t processorSize = 0;

        /** The private data to apply, or none if privateDataSize is 0. */
        const char* privateData = nullptr;
        size_t privateDataSize = 0;
    };

    /** Splits a component state as JUCE's client reads it. The state is refused when the
        size of its private data does not fit in it, when the private data does not follow
        8 zero bytes, and when the private data is not of the bounded form isBoundedPrivateData
        accepts. Takes time in proportion to the state's size and allocates nothing. */
    Parts split (const void* data, int sizeInBytes);

    /** True when the bytes are one ValueTree in the binary form JUCE's writer produces, that
        JUCE's ValueTree::readFromStream reads to exactly their end: at most maxPrivateDataBytes
        long, nested no deeper than maxPrivateDataDepth, every count and size within the bytes
        left, every name and text complete UTF-8, every value of a type JUCE writes with the
        size it writes. */
    bool isBoundedPrivateData (const void* data, size_t numBytes);

    /** Restores the processor's part: through OVStateRestorer when the processor implements
        it, and answers whether the processor took it; otherwise through setStateInformation,
        taken as taken. */
    bool restoreProcessorPart (juce::AudioProcessor& processor, const void* data, int sizeInBytes);
}
