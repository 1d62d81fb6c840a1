#include "StateBlobCheck.h"

#include "ParameterIds.h"

#include <climits>
#include <cstring>

namespace
{
    // The XML text of a state blob (after the magic number and the length).
    std::string writtenText (const juce::MemoryBlock& blob)
    {
        if (blob.getSize() <= 8)
            return {};

        const auto* text = static_cast<const char*> (blob.getData()) + 8;
        return std::string (text, strnlen (text, blob.getSize() - 8));
    }
}

std::string StateBlobCheck::run (const uint8_t* data, size_t size)
{
    if (size > (size_t) INT_MAX)
        return {};

    checked.resetParameters();
    checked.get().setStateInformation (data, (int) size);

    if (auto fault = checked.parameterFault(); ! fault.empty())
        return "after the state: " + fault;

    if (auto fault = checked.processedBlockFault(); ! fault.empty())
        return "after the state: " + fault;

    return writtenStateFault();
}

std::string StateBlobCheck::writtenStateFault()
{
    auto& processor = checked.get();
    const auto values = checked.plainValues();

    juce::MemoryBlock written;
    processor.getStateInformation (written);

    // Every parameter moved to an end of its range that it is not at, so that a value
    // the written state fails to restore shows.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f);

    processor.setStateInformation (written.getData(), (int) written.getSize());
    const auto restored = checked.plainValues();

    for (size_t i = 0; i < values.size(); ++i)
    {
        if (restored[i] != values[i])
        {
            const auto* parameter = processor.parameters.getParameter (allParameterIds()[(int) i]);
            return "the state the processor wrote restored " + CheckedProcessor::describe (*parameter, restored[i])
                 + " instead of " + CheckedProcessor::numberText (values[i]) + "; written state: "
                 + writtenText (written);
        }
    }

    if (auto fault = checked.parameterFault(); ! fault.empty())
        return "after the written state: " + fault;

    return {};
}
