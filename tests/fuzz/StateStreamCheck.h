#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/**
    What must hold for any host's stream Kestrane.vst3's client reads a component state from
    (Vst3StateStream, which its readFromMemoryStream and readFromUnknownStream call): each read
    asks for at least one byte, no more than the bytes per read of a stream without a size, the
    rest of a told size, or the rest of maxStateBytes + 1, into a buffer that holds them; no read
    follows one that ended the reading or counted what it could not have delivered; the outcome
    is untrusted exactly when a count was below zero or above what was asked, tooLong exactly
    when more than maxStateBytes were counted, and otherwise the state holds every byte the
    reads counted, in order.

    The input chooses the stream:
    - byte 0: bit 0 set for a stream telling its size, bit 1 for reading on after answers
      other than kResultOk (as JUCE's client does for WaveLab);
    - byte 1: with bit 7 set, the answer (as a step's, below) of the read that reaches the end
      of the content, whatever its step says;
    - bytes 2-5: the size the stream tells, little endian;
    - bytes 6-9: the content's length, little endian, modulo 2 * (maxStateBytes + 1);
    - byte 10: the number of steps, then 3 bytes a step: the most bytes the read delivers
      (little endian; 0xffff for all it is asked), and the answer: bit 0 set for kResultFalse,
      bits 1-3 the count (as delivered, -1, one above what was asked, 4000 above, INT_MIN,
      INT_MAX, one below what was delivered, what was asked). The steps repeat from the
      first; without steps, every read delivers all it is asked with kResultOk.
    - the rest: the content's bytes, repeated to its length.
*/
class StateStreamCheck
{
public:
    /** An empty text when everything held, else what went wrong. */
    std::string run (const uint8_t* data, size_t size);
};
