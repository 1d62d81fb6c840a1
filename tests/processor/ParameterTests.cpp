/*
 * Checks the processor's parameter set as a host sees it: how many there are, their order, names
 * and default texts, their ranges, and conversion between plain values and texts in both
 * directions, including texts and normalised values that are out of range or not finite. The
 * helpers look a parameter up by id and go through its normalised value, the same path a host
 * takes. Each test builds its own processor, so no parameter state carries over between tests.
 * StoreWatch wraps a parameter class to record what a reader would see at the moment a value is
 * stored.
 */
#include <gtest/gtest.h>

#include "FiniteAudioParameterBool.h"
#include "FiniteParameter.h"
#include "HostileParameterTexts.h"
#include "OVKestraneAudioProcessor.h"
#include "ParameterIds.h"
#include "ParameterText.h"

#include <limits>

namespace
{
    // Records a failure naming the id when the processor's tree has no parameter with that id.
    juce::RangedAudioParameter& parameter (OVKestraneAudioProcessor& processor, const juce::String& id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // getText takes a normalised value, so the plain value is converted first. The default length
    // of 1024 means no text in these tests is long enough to be cut.
    juce::String textOf (OVKestraneAudioProcessor& processor, const juce::String& id, float value, int maxLength = 1024)
    {
        auto& p = parameter (processor, id);
        return p.getText (p.convertTo0to1 (value), maxLength);
    }

    // getValueForText answers a normalised value; converting it back lets each case compare in the
    // parameter's own units.
    float valueOf (OVKestraneAudioProcessor& processor, const juce::String& id, const juce::String& text)
    {
        auto& p = parameter (processor, id);
        return p.convertFrom0to1 (p.getValueForText (text));
    }
}

// The i-th parameter must carry the i-th id of allParameterIds, so the order of the fifteen is
// checked as well as their contents.
TEST (Parameters, FifteenInDeclarationOrderWithNamesAndDefaultTexts)
{
    OVKestraneAudioProcessor processor;
    const auto& all = processor.getParameters();

    const char* names[] { "Stutter Time Free", "Stutter Time BPM", "Stutter Sync", "Refresh Time Free",
                          "Refresh Time BPM", "Refresh Sync", "Input", "Mix", "Output", "Filter Frequency",
                          "Filter Mix", "Fade Volume", "Fade Mix", "Stereo Width", "Stereo Mix" };
    const char* defaults[] { "200", "1/8 D", "On", "200", "1/4", "On", "0", "100.00", "0", "8.00 kHz",
                             "0", "-12.00", "0", "100.00", "0" };

    ASSERT_EQ (all.size(), 15);

    for (int i = 0; i < 15; ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (all[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), allParameterIds()[i]);
        EXPECT_EQ (p->getName (100), names[i]);
        EXPECT_EQ (p->getCurrentValueAsText(), defaults[i]) << p->getParameterID();
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_EQ (p->getVersionHint(), 1);
    }
}

// A skew of 1 means each sampled range is linear between start and end.
TEST (Parameters, RangesAndSteps)
{
    OVKestraneAudioProcessor processor;
    struct Case { const char* id; float start, end, step; };

    for (const auto& c : { Case { "stutterTimeFree", 10, 1000, 1 }, Case { "refreshTimeBpm", 0, 19, 1 },
                           Case { "input", -24, 24, 0.01f }, Case { "filterFreq", 500, 12000, 1 },
                           Case { "fadeVol", -36, 0, 0.01f }, Case { "stereoMix", -100, 100, 0.01f } })
    {
        const auto& range = parameter (processor, c.id).getNormalisableRange();
        EXPECT_EQ (range.start, c.start) << c.id;
        EXPECT_EQ (range.end, c.end) << c.id;
        EXPECT_EQ (range.interval, c.step) << c.id;
        EXPECT_EQ (range.skew, 1.0f) << c.id;
    }
}

// Values are given in plain units. The filter frequency moves from Hz to kHz above 1000: 1000
// reads "1000 Hz", 1001 reads "1.00 kHz", and 1006 rounds to "1.01 kHz". The division parameters
// hold a table index, so 11 reads "1/8 D".
TEST (Parameters, ValueToText)
{
    OVKestraneAudioProcessor processor;
    struct Case { const char* id; float value; const char* text; };

    const Case cases[] {
        { "stutterTimeFree", 10, "10" }, { "refreshTimeFree", 1000, "1000" }, { "stutterTimeFree", 437, "437" },
        { "input", -24, "-24.00" }, { "mix", 0.5f, "0.50" }, { "mix", 100, "100.00" }, { "filterMix", 99.99f, "99.99" },
        { "output", 0, "0" }, { "fadeVol", -36, "-36.00" },
        { "filterFreq", 500, "500 Hz" }, { "filterFreq", 1000, "1000 Hz" }, { "filterFreq", 1001, "1.00 kHz" },
        { "filterFreq", 1006, "1.01 kHz" }, { "filterFreq", 12000, "12.00 kHz" },
        { "stutterTimeBpm", 0, "1/64 T" }, { "stutterTimeBpm", 11, "1/8 D" }, { "refreshTimeBpm", 19, "2 BARS" },
        { "refreshTimeBpm", 18, "1 BAR" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (textOf (processor, c.id, c.value), c.text) << c.id << " at " << c.value;

    // The maximum length is ignored: the whole text comes back.
    EXPECT_EQ (textOf (processor, "filterFreq", 12000, 4), "12.00 kHz");
    EXPECT_EQ (textOf (processor, "filterMix", -100, 4), "-100.00");
}

// Any magnitude below one hundredth, negative zero and 0.005 included, prints as "0" rather than
// as "0.00" or "-0.00".
TEST (Parameters, TwoDecimalsShowZeroForEverythingBelowOneHundredth)
{
    EXPECT_EQ (ParameterText::formatTwoDecimals (0.01f), "0.01");
    EXPECT_EQ (ParameterText::formatTwoDecimals (-0.01f), "-0.01");

    for (const auto value : { 0.0f, 0.0099f, -0.0099f, 0.005f, -0.0f, 1.0e-7f })
        EXPECT_EQ (ParameterText::formatTwoDecimals (value), "0") << value;
}

// Unit suffixes and leading spaces are ignored, and out-of-range numbers are clamped ("5000" gives
// 1000, "-99" gives -24). A text that is not a number gives the range start ("abc" gives 10, and
// "8" is 8 Hz, clamped to 500). Division names must match exactly, case and spacing included;
// anything else falls back to index 0.
TEST (Parameters, TextToValue)
{
    OVKestraneAudioProcessor processor;
    struct Case { const char* id; const char* text; float value; };

    const Case cases[] {
        { "stutterTimeFree", "250", 250 }, { "stutterTimeFree", "250 ms", 250 }, { "stutterTimeFree", "abc", 10 },
        { "refreshTimeFree", "", 10 }, { "refreshTimeFree", "5000", 1000 }, { "input", " -3.5 dB", -3.5f },
        { "input", "0", 0 }, { "mix", "42.42", 42.42f }, { "output", "-99", -24 },
        { "filterFreq", "8.00 kHz", 8000 }, { "filterFreq", "1.5kHz", 1500 }, { "filterFreq", "2500", 2500 },
        { "filterFreq", "2500 Hz", 2500 }, { "filterFreq", "8", 500 }, { "filterFreq", "nonsense", 500 },
        { "stutterTimeBpm", "1/8 D", 11 }, { "stutterTimeBpm", "1/4", 13 }, { "refreshTimeBpm", "2 BARS", 19 },
        { "stutterTimeBpm", "1/8 d", 0 }, { "stutterTimeBpm", "1/8D", 0 }, { "refreshTimeBpm", "1/4 ", 0 },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (valueOf (processor, c.id, c.text), c.value) << c.id << " from \"" << c.text << '"';
}

// For each pair, the expected value is the text's number clamped into the range and then snapped
// to the step, so the result must be finite and legal for every numeric parameter.
TEST (Parameters, TextsThatAreNotNumbersReadAsZeroBroughtIntoTheRange)
{
    OVKestraneAudioProcessor processor;

    for (const auto* id : numericParameterIds)
    {
        const auto& range = parameter (processor, id).getNormalisableRange();

        for (const auto& hostile : hostileParameterTexts)
        {
            const auto expected = range.snapToLegalValue (juce::jlimit (range.start, range.end, hostile.number));
            const auto value = valueOf (processor, id, hostile.text);

            EXPECT_TRUE (std::isfinite (value)) << id << " from \"" << hostile.text << '"';
            EXPECT_FLOAT_EQ (value, expected) << id << " from \"" << hostile.text << '"';
        }
    }
}

// A normalised value above 1 or below 0, infinities included, names the last or the first entry of
// the table.
TEST (Parameters, DivisionNamesStayInTheTableForAnyNormalisedValue)
{
    OVKestraneAudioProcessor processor;
    const auto inf = std::numeric_limits<float>::infinity();
    const std::pair<float, const char*> cases[] { { inf, "2 BARS" }, { -inf, "1/64 T" }, { 7.0f, "2 BARS" }, { -3.0f, "1/64 T" } };

    for (const auto* id : { "stutterTimeBpm", "refreshTimeBpm" })
    {
        auto& division = parameter (processor, id);

        for (const auto& [normalised, text] : cases)
            EXPECT_EQ (division.getText (normalised, 100), text) << id << " at " << normalised;

        // NaN names the division the parameter keeps.
        division.setValueNotifyingHost (division.convertTo0to1 (4.0f));

        // Both signs of NaN are tried, because a NaN's sign bit is separate from its payload.
        for (const auto nan : { std::nanf (""), -std::nanf ("") })
            EXPECT_EQ (division.getText (nan, 100), "1/32") << id << " at " << nan;
    }
}

// A plain juce::AudioParameterBool supplies the reference texts. Each value, including ones
// outside 0 to 1 and infinities, must read the same on both sync switches as on the plain switch.
TEST (Parameters, SwitchesUseJuceTexts)
{
    OVKestraneAudioProcessor processor;
    const juce::AudioParameterBool juceSwitch (juce::ParameterID { "switch", 1 }, "Switch", true);
    const auto& juceTexts = static_cast<const juce::AudioProcessorParameter&> (juceSwitch);
    const auto infinity = std::numeric_limits<float>::infinity();

    for (const auto* id : { "stutterSync", "refreshSync" })
    {
        auto& sync = parameter (processor, id);
        EXPECT_EQ (sync.getText (0.0f, 100), "Off") << id;
        EXPECT_EQ (sync.getText (1.0f, 100), "On") << id;
        EXPECT_EQ (sync.getDefaultValue(), 1.0f) << id;

        for (const auto value : { 0.0f, 0.25f, 0.4999f, 0.5f, 0.75f, 1.0f, -1.0f, 2.0f, infinity, -infinity })
            EXPECT_EQ (sync.getText (value, 100), juceTexts.getText (value, 100)) << id << " at " << value;
    }
}

TEST (Parameters, SwitchTextOfNaNNamesTheKeptSetting)
{
    OVKestraneAudioProcessor processor;

    for (const auto* id : { "stutterSync", "refreshSync" })
    {
        auto& sync = parameter (processor, id);

        // The On, Off, On sequence makes every NaN check come after a real change of setting, in
        // both directions.
        for (const juce::String kept : { "On", "Off", "On" })
        {
            sync.setValueNotifyingHost (sync.getValueForText (kept));

            for (const auto nan : { std::nanf (""), -std::nanf ("") })
                EXPECT_EQ (sync.getText (nan, 100), kept) << id << " at " << nan;
        }
    }
}

namespace
{
    // Records, at the instant a new value has been stored and before anything else runs,
    // what another thread reading the parameter would take from it: the plain value JUCE's
    // parameter tree and attachments convert its normalised value to.
    template <typename Parameter, typename HookValue>
    struct StoreWatch : Parameter
    {
        using Parameter::Parameter;

        // Runs right after the new value is stored and before the base class's handler. It reads
        // getValue and its plain conversion at that moment, which is what a concurrent reader
        // would take. HookValue matches the base's handler parameter: float for the float
        // parameter and bool for the switch.
        void valueChanged (HookValue value) override
        {
            auto& self = static_cast<juce::RangedAudioParameter&> (*this);
            seenNormalised.push_back (self.getValue());
            seenPlain.push_back (self.convertFrom0to1 (self.getValue()));
            Parameter::valueChanged (value);
        }

        // Each call to valueChanged appends one entry to each vector, in order.
        std::vector<float> seenNormalised, seenPlain;
    };
}

TEST (Parameters, AReaderAtTheInstantAHostNaNIsStoredSeesTheKeptValue)
{
    StoreWatch<FiniteAudioParameterFloat, float> level (juce::ParameterID { "level", 1 }, "Level",
                                                         juce::NormalisableRange<float> (-24.0f, 24.0f, 0.01f), 0.0f);
    StoreWatch<FiniteAudioParameterBool, bool> sync (juce::ParameterID { "sync", 1 }, "Sync", true);

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // -6 in the -24 to 24 range normalises to 18 / 48 = 0.375. Clearing seenPlain after these
    // stores makes its front entry the one from the NaN store. seenNormalised is not cleared, so
    // its back entry is checked below.
    level.setValueNotifyingHost (level.convertTo0to1 (-6.0f));
    sync.setValueNotifyingHost (0.0f);
    level.seenPlain.clear();
    sync.seenPlain.clear();

    level.setValueNotifyingHost (nan);
    sync.setValueNotifyingHost (nan);

    // The float parameter never stores the NaN; the switch stores it for that instant, and
    // even then it converts to the kept value.
    ASSERT_FALSE (level.seenPlain.empty());
    EXPECT_EQ (level.seenPlain.front(), -6.0f);
    EXPECT_TRUE (std::isfinite (level.seenNormalised.back()));
    ASSERT_FALSE (sync.seenPlain.empty());
    EXPECT_EQ (sync.seenPlain.front(), 0.0f);

    // After the NaN, both parameters still hold what was set before it: -6 and off.
    EXPECT_EQ (level.get(), -6.0f);
    EXPECT_FALSE (sync.get());
}
