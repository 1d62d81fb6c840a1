/*
 * Wraps one prepared Kestrane processor with the checks the fuzz targets share, each returning an
 * empty string when its property held and a one-line report otherwise. The constructor builds the
 * two-channel test signal and the work buffer once and prepares the processor, so every later call
 * reuses that state. parameterFault and plainValues both walk allParameterIds in the same order,
 * which parameterFault also uses as the engine's index order. processedBlockFault refills the work
 * buffer from the signal before each block.
 */
#include "CheckedProcessor.h"

#include "ParameterIds.h"
#include "TestSignal.h"

#include <cmath>
#include <cstdio>

std::string CheckedProcessor::numberText (double value)
{
    char text[32];
    // %.9g gives nine significant digits, enough to tell any two floats apart: 0.1f prints as
    // 0.100000001, where six digits would show 0.1.
    std::snprintf (text, sizeof (text), "%.9g", value);
    return text;
}

CheckedProcessor::CheckedProcessor()
    : signal (kestrane::test::makeSignal (2, sampleRate, blockSize)),
      block (2, blockSize)
{
    // The play head is attached and the two-in, two-out layout set before prepareToPlay, so
    // preparation and every block see them.
    processor.setPlayHead (&playHead);
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void CheckedProcessor::resetParameters()
{
    // Each parameter goes back to its default through the notifying setter, the same path a host's
    // own change takes.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

std::string CheckedProcessor::describe (const juce::RangedAudioParameter& parameter, float plainValue)
{
    return parameter.getParameterID().toStdString() + " = " + numberText (plainValue);
}

std::string CheckedProcessor::parameterFault() const
{
    const auto& ids = allParameterIds();

    // The index i doubles as the engine's parameter index, so allParameterIds must list the IDs in
    // the engine's order for the last comparison to mean anything.
    for (int i = 0; i < ids.size(); ++i)
    {
        const auto* parameter = processor.parameters.getParameter (ids[i]);

        if (parameter == nullptr)
            return "no parameter " + ids[i].toStdString();

        const auto normalised = parameter->getValue();
        const auto plain = processor.parameters.getRawParameterValue (ids[i])->load();
        const auto& range = parameter->getNormalisableRange();

        // Written as a negated range test behind isfinite, so NaN and infinity fail even though
        // NaN fails every comparison.
        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            return "normalised value out of 0..1: " + describe (*parameter, normalised);

        if (! std::isfinite (plain) || plain < range.start || plain > range.end)
            return "value out of its range: " + describe (*parameter, plain);

        // Exact equality: the engine's copy must be the very value the tree holds, not a near one.
        if (const auto engineValue = processor.engine.getParameter (i); engineValue != plain)
            return "the engine holds " + numberText (engineValue) + " for " + describe (*parameter, plain);
    }

    return {};
}

std::string CheckedProcessor::processedBlockFault()
{
    // Restoring the clean test signal each time keeps a block from processing its own previous
    // output.
    block.makeCopyOf (signal, true);
    processor.processBlock (block, midi);

    for (int c = 0; c < block.getNumChannels(); ++c)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto sample = block.getSample (c, i);

            // Exactly ±1.0 passes; 1.0000001 on any channel fails.
            if (! std::isfinite (sample) || std::abs (sample) > 1.0f)
                return "output sample " + std::to_string (i) + " of channel " + std::to_string (c)
                     + " is " + numberText (sample);
        }
    }

    return {};
}

std::vector<float> CheckedProcessor::plainValues() const
{
    std::vector<float> values;

    for (const auto& id : allParameterIds())
        values.push_back (processor.parameters.getRawParameterValue (id)->load());

    return values;
}
