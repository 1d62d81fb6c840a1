/*
 * Tests how the plug-in looks to a host through the HostedKestrane fixture, comparing each hosted
 * instance with an unhosted OVKestraneAudioProcessor built in the same test. The first test checks
 * the order, names, IDs, default texts and values of the published parameters, and that the
 * client's bypass switch comes last. The second test round-trips entered texts through the host's
 * text conversion and value setting. The third test checks which text each sync switch reports for
 * NaN values.
 */
#include "HostedKestrane.h"

#include "OVKestraneAudioProcessor.h"

#include <limits>

namespace
{
    // Each row describes one published parameter. The table is read by position, so its order must
    // match the order of the host's parameter list.
    struct PublishedParameter
    {
        const char* id;
        const char* name;
        // The text a new instance shows before any change. It carries no unit, since each
        // parameter's label is expected to be empty.
        const char* defaultText;
    };

    // What a host sees, in the order it sees it.
    const PublishedParameter publishedParameters[] {
        { "stutterTimeFree", "Stutter Time Free", "200" },
        { "stutterTimeBpm",  "Stutter Time BPM",  "1/8 D" },
        { "stutterSync",     "Stutter Sync",      "On" },
        { "refreshTimeFree", "Refresh Time Free", "200" },
        { "refreshTimeBpm",  "Refresh Time BPM",  "1/4" },
        { "refreshSync",     "Refresh Sync",      "On" },
        { "input",           "Input",             "0" },
        { "mix",             "Mix",               "100.00" },
        { "output",          "Output",            "0" },
        { "filterFreq",      "Filter Frequency",  "8.00 kHz" },
        { "filterMix",       "Filter Mix",        "0" },
        { "fadeVol",         "Fade Volume",       "-12.00" },
        { "fadeMix",         "Fade Mix",          "0" },
        { "stereoWidth",     "Stereo Width",      "100.00" },
        { "stereoMix",       "Stereo Mix",        "0" },
    };

    using HostedParameters = HostedKestrane;
}

TEST_F (HostedParameters, FifteenParametersThenJucesBypassSwitch)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto& parameters = instance->getParameters();
    // The 15 processor parameters plus the bypass switch the client appends. Adding a parameter
    // means growing the table, this count and the loop bound together.
    ASSERT_EQ (parameters.size(), 16);

    // The unhosted processor gives the reference defaults and values, so any drift in
    // normalisation across the client shows up as a mismatch.
    OVKestraneAudioProcessor direct;

    // The bound of 15 stops before the bypass switch, which is checked on its own after the loop.
    for (int i = 0; i < 15; ++i)
    {
        const auto& expected = publishedParameters[i];
        auto* parameter = parameters[i];
        SCOPED_TRACE (expected.id);

        // JUCE's VST3 client numbers each parameter by a hash of its ID text, so saved
        // automation keeps pointing at the right parameter.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), vst3ParameterNumber (expected.id));

        // A limit of 100 characters lets the names be compared unabridged.
        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_EQ (parameter->getCurrentValueAsText(), expected.defaultText);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_TRUE (parameter->isAutomatable());

        auto* own = direct.parameters.getParameter (expected.id);
        ASSERT_NE (own, nullptr);
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), own->getDefaultValue());
        EXPECT_FLOAT_EQ (parameter->getValue(), own->getValue());
    }

    auto* bypass = parameters[15];
    EXPECT_EQ (bypass, instance->getBypassParameter());
    EXPECT_EQ (bypass->getName (100), "Bypass");
    EXPECT_EQ (bypass->getValue(), 0.0f);
    EXPECT_EQ (dynamic_cast<juce::HostedAudioProcessorParameter*> (bypass)->getParameterID(),
               juce::String (0x62797073));   // 'byps'
}

TEST_F (HostedParameters, TextsEnteredThroughTheHostReadBackAsThePluginWritesThem)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    OVKestraneAudioProcessor direct;

    // Each row holds the text typed and the text expected back. For example, "abc" for
    // stutterTimeFree shows "10", "99" for output shows "24.00", an empty filterFreq text shows
    // "500 Hz", and "1006" shows "1.01 kHz".
    const struct { const char* id; const char* entered; const char* shown; } cases[] {
        { "stutterTimeFree", "250 ms",   "250" },
        { "stutterTimeFree", "abc",      "10" },
        { "refreshTimeFree", "1000",     "1000" },
        { "stutterTimeBpm",  "2 BARS",   "2 BARS" },
        { "stutterTimeBpm",  "1/8 d",    "1/64 T" },
        { "refreshTimeBpm",  "1/4 T",    "1/4 T" },
        { "stutterSync",     "Off",      "Off" },
        { "input",           " -3.5 dB", "-3.50" },
        { "input",           "-24",      "-24.00" },
        { "mix",             "0.004",    "0" },
        { "output",          "99",       "24.00" },
        { "filterFreq",      "1000",     "1000 Hz" },
        { "filterFreq",      "1006",     "1.01 kHz" },
        { "filterFreq",      "8.00 kHz", "8.00 kHz" },
        { "filterFreq",      "",         "500 Hz" },
        { "filterMix",       "-0.01",    "-0.01" },
        { "fadeVol",         "-36",      "-36.00" },
        { "stereoMix",       "99.99",    "99.99" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " <- \"" + c.entered + "\"");
        auto* parameter = findParameter (*instance, c.id);
        ASSERT_NE (parameter, nullptr);

        // The text becomes a normalised value, which getText renders back with room for up to 1024
        // characters.
        const auto normalised = parameter->getValueForText (c.entered);
        EXPECT_EQ (parameter->getText (normalised, 1024), c.shown);

        // The host reaches the same value as the plug-in's own parameter does.
        EXPECT_EQ (normalised, direct.parameters.getParameter (c.id)->getValueForText (c.entered));

        // Setting the value and then reading the current text checks the stored value as well as
        // the pure conversion.
        parameter->setValueNotifyingHost (normalised);
        EXPECT_EQ (parameter->getCurrentValueAsText(), c.shown);
    }
}

// JUCE's hosted parameter asks the plug-in's controller for the text of a value
// (IEditController::getParamStringByValue), as any VST3 host does.
TEST_F (HostedParameters, SwitchTextOfNaNNamesTheKeptSetting)
{
    const auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    for (const auto* id : { "stutterSync", "refreshSync" })
    {
        auto* parameter = findParameter (*instance, id);
        ASSERT_NE (parameter, nullptr);

        // Each switch is set to each of its settings in turn. Then both NaN signs must report the
        // kept setting rather than any value the NaN could be read as.
        for (const juce::String kept : { "Off", "On" })
        {
            parameter->setValueNotifyingHost (parameter->getValueForText (kept));
            // ASSERT ends the test here: if the setting did not stick, the NaN checks would
            // compare against the wrong text.
            ASSERT_EQ (parameter->getCurrentValueAsText(), kept) << id;

            for (const auto nan : { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN() })
                EXPECT_EQ (parameter->getText (nan, 100), kept) << id << " at " << nan;
        }
    }
}
