#pragma once

#include "SavedStateText.h"
#include "Vst3ComponentState.h"

#include <juce_core/juce_core.h>

#include <functional>

/**
    Reads a component state from a host's stream for Kestrane's VST3 client, where JUCE's
    readFromMemoryStream and readFromUnknownStream read it, with every count a read answers
    checked. Each byte a read counts is kept, whatever the read answers; the reading ends
    after a read that counts no bytes or does not answer kResultOk. A read that counts below
    zero or more than it was asked for comes from a stream that cannot be trusted: nothing it
    gave is kept, and it is read no further. Whatever size a stream claims, no more than
    maxStateBytes + 1 bytes are asked for or held.
*/
namespace Vst3StateStream
{
    /** The most bytes a component state may hold: the longest blob of text the processor
        accepts (an 8-byte header, SavedStateText::maxTextBytes of text and a zero byte),
        JUCE's 8 zero bytes, the most private data and JUCE's trailer (the private data's
        size in 8 bytes and the 15-byte marker). JUCE's writer produces about 730 bytes for
        Kestrane. */
    constexpr size_t maxStateBytes = 8 + (size_t) SavedStateText::maxTextBytes + 1
                                   + 8 + Vst3ComponentState::maxPrivateDataBytes + 8 + 15;

    /** The bytes each read of a stream without a size is asked for, as in JUCE's client. */
    constexpr int bytesPerUnsizedRead = 4096;

    /** One read of the host's stream, as IBStream::read: up to numBytes bytes into buffer and
        their count into numBytesRead. Answers whether the read answered kResultOk. */
    using Read = std::function<bool (void* buffer, int numBytes, int& numBytesRead)>;

    enum class Outcome
    {
        complete,   // the state's bytes are in the block
        empty,      // the stream gave no bytes
        tooLong,    // more than maxStateBytes: refused whole, the rest of the stream unread
        untrusted   // a read counted below zero or more than it was asked for
    };

    /** Reads a stream that told its size: each read is asked for the rest of that size, or
        of maxStateBytes + 1 when the size is larger. The block holds the bytes read when
        the outcome is complete, and nothing otherwise. */
    Outcome readSized (const Read& read, juce::int64 size, juce::MemoryBlock& state);

    /** Reads a stream that told no size, bytesPerUnsizedRead bytes a read. JUCE's client
        reads on after a read that does not answer kResultOk but counts bytes when the host
        is WaveLab: readsOnAfterOtherAnswers. */
    Outcome readUnsized (const Read& read, bool readsOnAfterOtherAnswers, juce::MemoryBlock& state);
}
