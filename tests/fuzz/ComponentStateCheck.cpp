/*
 * Feeds one fuzz input to the VST3 client's component-state reader and checks what it does with
 * it. run resets the shared processor and splits the input, returning no fault for oversized or
 * refused input. For accepted input it checks the processor part's size, then where the private
 * data lies and how JUCE reads it, then the processor's restore, then the parameters and one
 * processed block. It returns the first report.
 */
#include "ComponentStateCheck.h"

#include "Vst3ComponentState.h"

#include <climits>

namespace
{
    // The bytes after the private data: its size and the marker.
    constexpr size_t trailerEndSize = 8 + 15;

    // Where the trailer puts the private data, and what JUCE's reader makes of it.
    std::string privateDataFault (const uint8_t* data, size_t size, const Vst3ComponentState::Parts& parts)
    {
        // The layout is the processor part, an 8-byte size, the private data, then trailerEndSize
        // bytes. A 100-byte processor part with 20 bytes of private data makes a 151-byte state,
        // with the private data at offset 108.
        if (parts.privateData != reinterpret_cast<const char*> (data) + parts.processorSize + 8
             || parts.processorSize + 8 + parts.privateDataSize + trailerEndSize != size)
            return "the private data is not where the trailer puts it";

        if (parts.privateDataSize > Vst3ComponentState::maxPrivateDataBytes)
            return "accepted " + std::to_string (parts.privateDataSize) + " bytes of private data";

        // false: the stream reads the accepted bytes in place rather than copying them.
        juce::MemoryInputStream in (parts.privateData, parts.privateDataSize, false);
        const auto tree = juce::ValueTree::readFromStream (in);

        if (! tree.isValid())
            return "accepted private data that JUCE's reader reads as no tree";

        // A tree that ends early leaves bytes the client accepted but never read.
        if (in.getPosition() != (juce::int64) parts.privateDataSize)
            return "JUCE's reader read " + std::to_string (in.getPosition()) + " of the "
                 + std::to_string (parts.privateDataSize) + " bytes of accepted private data";

        // As the client reads the bypass.
        juce::ignoreUnused (static_cast<bool> (tree.getProperty ("Bypass", juce::var (false))));
        return {};
    }
}

std::string ComponentStateCheck::run (const uint8_t* data, size_t size)
{
    // split takes an int size, so larger inputs are skipped rather than truncated.
    if (size > (size_t) INT_MAX)
        return {};

    checked.resetParameters();
    const auto parts = Vst3ComponentState::split (data, (int) size);

    if (! parts.accepted)
        return {};

    if (parts.processorSize > size)
        return "a processor's part of " + std::to_string (parts.processorSize) + " bytes in a state of " + std::to_string (size);

    if (parts.privateDataSize > 0)
        if (auto fault = privateDataFault (data, size, parts); ! fault.empty())
            return fault;

    if (parts.processorSize > 0)
    {
        const auto before = checked.plainValues();

        // Only a refused part is held to leaving the parameters as they were; an accepted part may
        // change them freely.
        if (! Vst3ComponentState::restoreProcessorPart (checked.get(), data, (int) parts.processorSize)
             && checked.plainValues() != before)
            return "the processor refused its part, and a parameter changed";
    }

    if (auto fault = checked.parameterFault(); ! fault.empty())
        return "after the state: " + fault;

    return checked.processedBlockFault();
}
