/*
 * Checks what the hosted module reports about itself, using the fixture's shared scan and fresh
 * instances. It covers its single description's identity and channel counts, an instance's MIDI,
 * tail, latency and default buses, and which input and output layouts it accepts.
 */
#include "HostedKestrane.h"

namespace
{
    using HostedDescription = HostedKestrane;
}

TEST_F (HostedDescription, BundleHoldsOneEffectWithKestranesIdentity)
{
    // ASSERT stops the test before getFirst is read on an empty list.
    ASSERT_EQ (descriptions.size(), 1);
    const auto& description = *descriptions.getFirst();

    EXPECT_EQ (description.name, "Kestrane");
    EXPECT_EQ (description.descriptiveName, "Kestrane");
    EXPECT_EQ (description.manufacturerName, "Orvale");
    EXPECT_EQ (description.version, "1.6.0");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (HostedDescription, InstanceHasStereoBusesNoMidiAndNoTail)
{
    // Uses the fixture's default rate of 48 kHz and block size of 512.
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getName(), "Kestrane");
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_FALSE (instance->isMidiEffect());
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (instance->getLatencySamples(), 0);

    ASSERT_EQ (instance->getBusCount (true), 1);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (instance->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
}

// checkBusesLayoutSupported only asks, so the instance's own layout stays stereo throughout the
// cases.
TEST_F (HostedDescription, HostCanChooseOnlyEqualMonoOrStereoBuses)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    const struct { juce::AudioChannelSet in, out; bool supported; } cases[] {
        { mono,   mono,   true },
        { stereo, stereo, true },
        { mono,   stereo, false },
        { stereo, mono,   false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);

        // The layout descriptions name the failing case.
        EXPECT_EQ (instance->checkBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " in, " << c.out.getDescription() << " out";
    }
}
