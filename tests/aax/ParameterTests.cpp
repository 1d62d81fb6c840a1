/*
 * Checks the AAX parameter stack: the linear taper, the number display, AAX_CParameter<float> with
 * its steps, names, texts and host automation, and the parameter manager. Plain TESTs build
 * parameters with no host. ParameterWithHost starts the module against a FakeHost, so assertion
 * reports and automation requests land in logs the tests read. Values go from a normalized 0..1
 * value through the taper to a real float and through the display to text, and back. With an
 * automation delegate set, changes go out as host requests and are stored only when
 * UpdateNormalizedValue comes back.
 */
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterManager.h"
#include "AAX_Init.h"
#include "AAX_VAutomationDelegate.h"
#include "FakeHost.h"

#include <cmath>
#include <gtest/gtest.h>
#include <type_traits>

using namespace kestrane::aaxtest;

namespace
{
    using Taper = AAX_CLinearTaperDelegate<float, 0>;
    using Display = AAX_CNumberDisplayDelegate<float, 3>;
    using Parameter = AAX_CParameter<float>;

    // Builds a 0..1 float parameter named Gain with the given ID and default value. The
    // three-decimal display gives texts such as 0.500.
    std::unique_ptr<Parameter> makeParameter (const char* id = "gain", float defaultValue = 0.25f, float min = 0.0f, float max = 1.0f)
    {
        return std::make_unique<Parameter> (id, AAX_CString ("Gain"), defaultValue, Taper (min, max), Display(), true);
    }

    // A started module (so assertion reports reach the fake host) and the host's automation
    // delegate, reached through the library's own wrapper.
    class ParameterWithHost : public ::testing::Test
    {
    protected:
        // AAXStartup runs first, so assertions raised while parameters are built reach the host
        // services' log. The delegate wraps the controller's unknown, so parameters given it talk
        // to the fake automation delegate.
        void SetUp() override
        {
            ASSERT_EQ (AAXStartup (host.unknown()), 0);
            controller = &host.makeController();
            automation = host.objectsOfType<FakeAutomationDelegate>().front();
            delegate = std::make_unique<AAX_VAutomationDelegate> (controller->unknown());
        }

        // The wrapper is dropped before AAXShutdown, so the interfaces it holds are returned by
        // the time the host counts references.
        void TearDown() override
        {
            delegate.reset();
            AAXShutdown (nullptr);
            EXPECT_TRUE (host.allReferencesReturned()) << host.referenceReport();
        }

        std::vector<CapturedAssertion>& assertions()    { return host.hostServices().assertions; }

        FakeHost host;
        FakeController* controller = nullptr;
        FakeAutomationDelegate* automation = nullptr;
        std::unique_ptr<AAX_VAutomationDelegate> delegate;
    };

    // Starts at -99, so a GetValueAsFloat that writes nothing shows up as a wrong value as well as
    // a failed expectation.
    float valueOf (const AAX_IParameter& p)
    {
        float v = -99.0f;
        EXPECT_TRUE (p.GetValueAsFloat (&v));
        return v;
    }
}

// Real = min + normalized × (max − min), clamped to the ends. On -2..6, 0.5 gives -2 + 0.5 × 8 =
// 2, and real 4 gives (4 + 2) / 8 = 0.75. With min 1 and max 0 the line runs backwards, so real
// 0.75 gives (0.75 − 1) / (0 − 1) = 0.25. A one-value range maps every normalized value to 2 and
// every real to 0.5.
TEST (LinearTaper, MapsBothWaysAndConstrains)
{
    const float nan = std::nanf ("");

    struct Case { float min, max; double normalized; float real; float realIn; double normalizedOut; };
    const std::vector<Case> cases {
        { 0, 1,    0.25,  0.25f,  0.25f,  0.25 },
        { 0, 1,    1.5,   1.0f,   2.0f,   1.0 },     // outside the range: an end
        { 0, 1,   -0.2,   0.0f,  -3.0f,   0.0 },
        { -2, 6,   0.5,   2.0f,   4.0f,   0.75 },
        { 1, 0,    0.0,   1.0f,   0.0f,   1.0 },     // minimum above maximum: reversed
        { 1, 0,    1.0,   0.0f,   0.75f,  0.25 },
        { 2, 2,    0.9,   2.0f,   7.0f,   0.5 },     // one value only
    };

    for (const auto& c : cases)
    {
        const Taper taper (c.min, c.max);
        EXPECT_FLOAT_EQ (taper.NormalizedToReal (c.normalized), c.real) << c.min << ".." << c.max << " at " << c.normalized;
        EXPECT_DOUBLE_EQ (taper.RealToNormalized (c.realIn), c.normalizedOut) << c.min << ".." << c.max << " at " << c.realIn;
        EXPECT_EQ (taper.GetMinimumValue(), c.min);
        EXPECT_EQ (taper.GetMaximumValue(), c.max);
    }

    // NaN passes through the constraint on a real range, but a one-value range returns that value.
    EXPECT_TRUE (std::isnan (Taper (0, 1).ConstrainRealValue (nan)));
    EXPECT_EQ (Taper (2, 2).ConstrainRealValue (nan), 2.0f);

    // A clone keeps the reversed ends as they were given.
    std::unique_ptr<AAX_ITaperDelegate<float>> clone (Taper (1, 0).Clone());
    EXPECT_EQ (clone->GetMinimumValue(), 1.0f);
    EXPECT_EQ (clone->GetMaximumValue(), 0.0f);
}

// The second template argument scales before rounding: 100 rounds to hundredths and 1 to whole
// numbers. On 0..10, 0.0678 gives 0.678, which becomes 0.68 with hundredths and 1 with whole
// numbers. Normalized 1.7 is clamped to 10 before any rounding.
TEST (LinearTaper, RealPrecisionRoundsRealValuesAndZeroKeepsThemExact)
{
    // The default is the exact line that JUCE's <float, 0> asks for.
    static_assert (std::is_same_v<AAX_CLinearTaperDelegate<float>, Taper>);

    struct Case { double normalized; float exact, hundredths, whole; };
    const std::vector<Case> cases {
        { 0.123456, 1.23456f, 1.23f, 1.0f },
        { 0.0678,   0.678f,   0.68f, 1.0f },
        { 0.045,    0.45f,    0.45f, 0.0f },
        { 0.99999,  9.9999f,  10.0f, 10.0f },
        { 1.7,      10.0f,    10.0f, 10.0f },      // rounding never leaves the range
    };

    const AAX_CLinearTaperDelegate<float, 0> exact (0.0f, 10.0f);
    const AAX_CLinearTaperDelegate<float, 100> hundredths (0.0f, 10.0f);
    const AAX_CLinearTaperDelegate<float, 1> whole (0.0f, 10.0f);

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (exact.NormalizedToReal (c.normalized), c.exact) << c.normalized;
        EXPECT_FLOAT_EQ (hundredths.NormalizedToReal (c.normalized), c.hundredths) << c.normalized;
        EXPECT_FLOAT_EQ (whole.NormalizedToReal (c.normalized), c.whole) << c.normalized;
    }

    std::unique_ptr<AAX_ITaperDelegate<float>> clone (whole.Clone());
    EXPECT_FLOAT_EQ (clone->NormalizedToReal (0.36), 4.0f) << "a clone rounds like its original";
    EXPECT_NEAR (whole.RealToNormalized (3.6f), 0.36, 1e-6) << "real values in are taken as they are";
}

// The second argument sets the decimals written, and the third defaults to 0. -1.25 is exact in
// binary, so one decimal meets a tie and writes -1.2. 1234.5678f is stored as about 1234.56775,
// which is why five decimals show 1234.56775.
TEST (NumberDisplay, PrecisionSetsTheDecimalsAndDefaultsToThree)
{
    static_assert (std::is_same_v<AAX_CNumberDisplayDelegate<float>, AAX_CNumberDisplayDelegate<float, 3, 0>>);
    static_assert (std::is_same_v<AAX_CNumberDisplayDelegate<float, 3>, AAX_CNumberDisplayDelegate<float, 3, 0>>);

    // The text starts as old, so a call that writes nothing is caught.
    const auto text = [] (const AAX_IDisplayDelegate<float>& display, float value, int32_t maximum)
    {
        AAX_CString t ("old");
        EXPECT_TRUE (display.ValueToString (value, maximum, &t));
        return std::string (t.Get());
    };

    const AAX_CNumberDisplayDelegate<float> byDefault;
    const AAX_CNumberDisplayDelegate<float, 0> none;
    const AAX_CNumberDisplayDelegate<float, 1> one;
    const AAX_CNumberDisplayDelegate<float, 5> five;

    struct Case { float value; const char* byDefault; const char* none; const char* one; const char* five; };
    const std::vector<Case> cases {
        { 0.5f,        "0.500",    "0",    "0.5",    "0.50000" },
        { -1.25f,      "-1.250",   "-1",   "-1.2",   "-1.25000" },   // ties go to the even neighbour, as printf does
        { 1234.5678f,  "1234.568", "1235", "1234.6", "1234.56775" },
        { 0.0f,        "0.000",    "0",    "0.0",    "0.00000" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (text (byDefault, c.value, 1000), c.byDefault) << c.value;
        EXPECT_EQ (text (none, c.value, 1000), c.none) << c.value;
        EXPECT_EQ (text (one, c.value, 1000), c.one) << c.value;
        EXPECT_EQ (text (five, c.value, 1000), c.five) << c.value;
    }

    // The cut to a maximum works on the text of any precision; a clone keeps the precision.
    EXPECT_EQ (text (one, 12.25f, 3), "12");
    // five writes 12.25000, which is cut to its first six characters.
    EXPECT_EQ (text (five, 12.25f, 6), "12.250");
    std::unique_ptr<AAX_IDisplayDelegate<float>> clone (five.Clone());
    EXPECT_EQ (text (*clone, 0.5f, 1000), "0.50000");
}

// Texts are cut to the given number of characters, and a maximum of 0 or below leaves the text
// empty.
TEST (NumberDisplay, WritesThreeDecimalsAndCutsToTheMaximum)
{
    struct Case { float value; int32_t maximum; const char* text; };
    const std::vector<Case> cases {
        { 0.5f,        1000, "0.500" },
        { -1.0f,       1000, "-1.000" },
        { 1234.5678f,  1000, "1234.568" },
        { 12.345f,     4,    "12.3" },
        { 12.345f,     3,    "12" },       // the cut ends on the point, which goes too
        { 12.345f,     0,    "" },
        { 12.345f,    -1,    "" },
        { 0.5f,        2,    "0" },
    };

    const Display display;

    for (const auto& c : cases)
    {
        AAX_CString text ("old");
        EXPECT_TRUE (display.ValueToString (c.value, c.maximum, &text));
        EXPECT_STREQ (text.Get(), c.text) << c.value << " in " << c.maximum;
    }

    // Without a maximum the whole text is written, and a null output is refused with false.
    AAX_CString full ("old");
    EXPECT_TRUE (display.ValueToString (1234.5678f, &full));
    EXPECT_STREQ (full.Get(), "1234.568");
    EXPECT_FALSE (display.ValueToString (1.0f, nullptr));

    // Parsing takes a leading number after any spaces and ignores what follows. A text with no
    // number fails and sets the value to 0, replacing the 42 it held.
    struct Parse { const char* text; bool ok; float value; };
    const std::vector<Parse> parses {
        { "  2.5abc", true, 2.5f },
        { "-1e2", true, -100.0f },
        { "abc", false, 0.0f },
        { "", false, 0.0f },
    };

    for (const auto& p : parses)
    {
        float value = 42.0f;
        EXPECT_EQ (display.StringToValue (AAX_CString (p.text), &value), p.ok) << p.text;
        EXPECT_EQ (value, p.value) << p.text;
    }
}

// A default of 1.5 on a 0..1 taper is clamped to 1.0, both for the value and for its normalized
// default. The parameter starts continuous with 128 steps.
TEST (Parameter, StartsContinuousWithItsDefaultClampedIntoTheTaper)
{
    auto p = makeParameter ("gain", 1.5f);

    EXPECT_STREQ (p->Identifier(), "gain");
    EXPECT_STREQ (p->Name().Get(), "Gain");
    EXPECT_TRUE (p->Automatable());
    EXPECT_EQ (p->GetType(), AAX_eParameterType_Continuous);
    EXPECT_EQ (p->GetNumberOfSteps(), 128u);
    EXPECT_EQ (p->GetOrientation(), 0);
    EXPECT_EQ (valueOf (*p), 1.0f);
    EXPECT_EQ (p->GetNormalizedDefaultValue(), 1.0);

    // The default field keeps 1.5: setting it back to the default gives the clamped value again.
    p->SetNormalizedValue (0.0);
    p->SetToDefaultValue();
    EXPECT_EQ (valueOf (*p), 1.0f);

    // Changing the normalized default leaves the current value alone.
    p->SetNormalizedDefaultValue (0.25);
    EXPECT_EQ (valueOf (*p), 1.0f);
    EXPECT_EQ (p->GetNormalizedDefaultValue(), 0.25);

    // CloneValue gives a separate value object that carries the ID and the current value.
    std::unique_ptr<AAX_IParameterValue> copy (p->CloneValue());
    float copied = 0;
    EXPECT_STREQ (copy->Identifier(), "gain");
    EXPECT_TRUE (copy->GetValueAsFloat (&copied));
    EXPECT_EQ (copied, 1.0f);
}

// Each bool, int32 and double accessor tried here returns false and leaves both its output and the
// parameter's value as they were. Only the float ones work, and 2.0 is clamped to the real end
// 1.0.
TEST (Parameter, AnswersOnlyAsFloat)
{
    auto p = makeParameter ("gain", 0.5f);
    bool b = true;
    int32_t i = 7;
    double d = 7.0, n = 7.0;
    float f = 0;

    EXPECT_FALSE (p->GetValueAsBool (&b));
    EXPECT_FALSE (p->GetValueAsInt32 (&i));
    EXPECT_FALSE (p->GetValueAsDouble (&d));
    EXPECT_FALSE (p->GetNormalizedValueFromBool (true, &n));
    EXPECT_FALSE (p->GetNormalizedValueFromInt32 (1, &n));
    EXPECT_FALSE (p->GetNormalizedValueFromDouble (1.0, &n));
    EXPECT_FALSE (p->GetBoolFromNormalizedValue (1.0, &b));
    EXPECT_FALSE (p->GetInt32FromNormalizedValue (1.0, &i));
    EXPECT_FALSE (p->GetDoubleFromNormalizedValue (1.0, &d));
    EXPECT_FALSE (p->SetValueWithBool (true));
    EXPECT_FALSE (p->SetValueWithInt32 (1));
    EXPECT_FALSE (p->SetValueWithDouble (1.0));
    EXPECT_EQ (b, true);
    EXPECT_EQ (i, 7);
    EXPECT_EQ (d, 7.0);
    EXPECT_EQ (n, 7.0);
    EXPECT_EQ (valueOf (*p), 0.5f);

    EXPECT_TRUE (p->GetNormalizedValueFromFloat (0.75f, &n));
    EXPECT_EQ (n, 0.75);
    EXPECT_TRUE (p->GetFloatFromNormalizedValue (2.0, &f));
    EXPECT_EQ (f, 1.0f);
    EXPECT_TRUE (p->SetValueWithFloat (0.125f));
    EXPECT_EQ (valueOf (*p), 0.125f);
}

// With 128 steps, a step is the normalized value × 127 rounded to nearest: 0.5 → 63.5 → 64, 0.25 →
// 31.75 → 32, 0.996 → 126.49 → 126. Values above 1 clamp to 127, and negatives and NaN give 0.
TEST (Parameter, StepsRoundToTheNearestAndClamp)
{
    auto p = makeParameter();

    const std::vector<std::pair<double, uint32_t>> toStep {
        { 0.5, 64 }, { 0.25, 32 }, { 0.996, 126 }, { 1.0, 127 }, { 1.5, 127 }, { -0.2, 0 }, { std::nan (""), 0 },
    };

    for (const auto& [normalized, step] : toStep)
        EXPECT_EQ (p->GetStepValueFromNormalizedValue (normalized), step) << normalized;

    // In the other direction a step becomes step / 127, and steps past 127 give 1.0.
    EXPECT_DOUBLE_EQ (p->GetNormalizedValueFromStep (64), 64.0 / 127.0);
    EXPECT_EQ (p->GetNormalizedValueFromStep (127), 1.0);
    EXPECT_EQ (p->GetNormalizedValueFromStep (200), 1.0);

    p->SetStepValue (32);
    EXPECT_FLOAT_EQ (valueOf (*p), (float) (32.0 / 127.0));
    EXPECT_EQ (p->GetStepValue(), 32u);

    // With a single step, normalized 0.9 maps to step 0 and step 5 to 0.0, and SetStepValue (100)
    // leaves the value at 32/127.
    p->SetNumberOfSteps (1);
    p->SetStepValue (100);
    EXPECT_FLOAT_EQ (valueOf (*p), (float) (32.0 / 127.0));
    EXPECT_EQ (p->GetStepValueFromNormalizedValue (0.9), 0u);
    EXPECT_EQ (p->GetNormalizedValueFromStep (5), 0.0);
}

// ShortenedName (n) gives the longest added name of at most n characters, and the shortest when
// none fits. From 16, the full name's length, upwards, and for a negative n, it gives the full
// name.
TEST (Parameter, ShortenedNamesPickTheLongestThatFits)
{
    auto p = std::make_unique<Parameter> ("id", AAX_CString ("Sixteen chars ab"), 0.0f, Taper(), Display());
    EXPECT_STREQ (p->ShortenedName (3).Get(), "Sixteen chars ab") << "no shortened names yet";

    p->AddShortenedName (AAX_CString ("Sxtn"));
    p->AddShortenedName (AAX_CString ("Sixteen!"));

    const std::vector<std::pair<int32_t, const char*>> table {
        { 0, "Sxtn" }, { 3, "Sxtn" }, { 4, "Sxtn" }, { 7, "Sxtn" }, { 8, "Sixteen!" }, { 15, "Sixteen!" },
        { 16, "Sixteen chars ab" }, { 100, "Sixteen chars ab" }, { -1, "Sixteen chars ab" },
    };

    for (const auto& [n, name] : table)
        EXPECT_STREQ (p->ShortenedName (n).Get(), name) << n;

    // Six! has the same length as Sxtn, 4 characters, and takes its place, so n = 5 now gives
    // Six!.
    p->AddShortenedName (AAX_CString ("Six!"));
    EXPECT_STREQ (p->ShortenedName (5).Get(), "Six!") << "a name of the same length replaces the first";

    p->ClearShortenedNames();
    EXPECT_STREQ (p->ShortenedName (5).Get(), "Sixteen chars ab");
}

// GetValueString ignores its maximum, while GetStringFromNormalizedValue applies it: 0.500 cut to
// 2 characters leaves 0., and the trailing point is dropped, giving 0.
TEST (Parameter, TextsInBothDirections)
{
    auto p = makeParameter ("gain", 0.5f);
    AAX_CString text;

    EXPECT_TRUE (p->GetValueString (2, &text));
    EXPECT_STREQ (text.Get(), "0.500") << "the maximum is not applied to the current value's text";
    EXPECT_TRUE (p->GetStringFromNormalizedValue (0.5, 2, text));
    EXPECT_STREQ (text.Get(), "0");
    EXPECT_TRUE (p->GetStringFromNormalizedValue (0.25, text));
    EXPECT_STREQ (text.Get(), "0.250");

    AAX_CString out ("untouched");
    EXPECT_TRUE (p->GetValueAsString (&out));
    EXPECT_STREQ (out.Get(), "0.500");
    EXPECT_FALSE (p->GetValueAsString (nullptr));

    // A failed parse leaves the output untouched. 7 parses but lies beyond the 0..1 range, so it
    // gives normalized 1.0.
    double normalized = -1;
    EXPECT_FALSE (p->GetNormalizedValueFromString (AAX_CString ("loud"), &normalized));
    EXPECT_EQ (normalized, -1);
    EXPECT_TRUE (p->GetNormalizedValueFromString (AAX_CString ("7"), &normalized));
    EXPECT_EQ (normalized, 1.0);

    // Bad text returns false and keeps 0.5. When setting from text, leading spaces and a trailing
    // unit are skipped.
    EXPECT_FALSE (p->SetValueFromString (AAX_CString ("loud")));
    EXPECT_EQ (valueOf (*p), 0.5f);
    EXPECT_TRUE (p->SetValueWithString (AAX_CString (" 0.75 dB")));
    EXPECT_EQ (valueOf (*p), 0.75f);

    // Reversed taper: no real value lies between minimum 1 and maximum 0, so texts come with false.
    auto reversed = makeParameter ("rev", 0.0f, 1.0f, 0.0f);
    AAX_CString reversedText;

    // Each call returns false, yet still writes some text.
    for (const double v : { 0.0, 0.5, 1.0 })
    {
        EXPECT_FALSE (reversed->GetStringFromNormalizedValue (v, 10, reversedText)) << v;
        EXPECT_FALSE (reversedText.Length() == 0);
    }

    // A default of 0.0 on the reversed taper sits at normalized 1.0.
    EXPECT_FLOAT_EQ (valueOf (*reversed), 0.0f);
    EXPECT_DOUBLE_EQ (reversed->GetNormalizedValue(), 1.0);
}

// Identifiers of up to 31 characters are kept whole. At 32 the parameter keeps the first 31 and
// reports the failed length check once through the host's assertion service.
TEST_F (ParameterWithHost, IdentifiersOfThirtyTwoOrMoreAreCutAndReported)
{
    const std::string fits (31, 'a'), tooLong (32, 'b');

    Parameter kept (fits.c_str(), AAX_CString ("n"), 0.0f, Taper(), Display());
    EXPECT_EQ (kept.Identifier(), fits);
    EXPECT_TRUE (assertions().empty());

    Parameter cut (tooLong.c_str(), AAX_CString ("n"), 0.0f, Taper(), Display());
    EXPECT_EQ (std::string (cut.Identifier()), std::string (31, 'b'));
    ASSERT_EQ (assertions().size(), 1u);
    EXPECT_EQ (assertions()[0].expression, "len < eParameterDefaultMaxIdentifierSize");
    EXPECT_EQ (assertions()[0].line, 204);
    EXPECT_NE (assertions()[0].file.find ("AAX_CParameter"), std::string::npos);
    EXPECT_EQ (assertions()[0].flags, 1);

    // AAX_CParameterValue cuts its ID the same way, and its clone keeps the 31 characters.
    AAX_CParameterValue<float> value (tooLong.c_str(), 2.0f);
    std::unique_ptr<AAX_IParameterValue> clone (value.Clone());
    EXPECT_EQ (std::string (clone->Identifier()), std::string (31, 'b'));
}

// A step count of 0 is refused: the previous 5 stays, and one assertion is reported.
TEST_F (ParameterWithHost, ZeroStepsAreRefusedAndReported)
{
    auto p = makeParameter();
    p->SetNumberOfSteps (5);
    p->SetNumberOfSteps (0);

    EXPECT_EQ (p->GetNumberOfSteps(), 5u);
    ASSERT_EQ (assertions().size(), 1u);
    EXPECT_EQ (assertions()[0].expression, "0 < numSteps");
    EXPECT_EQ (assertions()[0].line, 847);
}

// Setting the automation delegate registers the parameter with the host.
TEST_F (ParameterWithHost, ChangesGoToTheHostAndComeBackThroughUpdates)
{
    auto p = makeParameter ("gain", 0.25f);
    p->SetAutomationDelegate (delegate.get());
    EXPECT_EQ (automation->getLog().back(), "RegisterParameter(gain)");

    automation->clearLog();
    // With a delegate, SetNormalizedValue only posts requests, in the order touch, set value,
    // release. 0.7 passes through a float first, so the request carries the double of 0.7f rather
    // than 0.7.
    p->SetNormalizedValue (0.7);

    const std::vector<std::string> requests { "PostTouchRequest(gain)", "PostSetValueRequest(gain)", "PostReleaseRequest(gain)" };
    std::vector<std::string> seen;

    // QueryInterface entries are skipped, so only the order of the requests is compared.
    for (const auto& e : automation->getLog())
        if (e != "QueryInterface")
            seen.push_back (e);

    EXPECT_EQ (seen, requests);
    ASSERT_EQ (automation->values.size(), 1u);
    EXPECT_EQ (automation->values[0], (double) 0.7f) << "the request carries the float value widened again";
    EXPECT_DOUBLE_EQ (p->GetNormalizedValue(), 0.25) << "the value changes only when the host confirms it";

    // The host's confirmation: stored and reported once; the same value again does nothing.
    automation->clearLog();
    p->UpdateNormalizedValue (0.7);
    p->UpdateNormalizedValue (0.7);
    EXPECT_EQ (automation->countInLog ("PostCurrentValue(gain)"), 1u);
    EXPECT_EQ (automation->values.back(), 0.7) << "reported as received";
    EXPECT_FLOAT_EQ (valueOf (*p), 0.7f);

    // A new taper kept at the same real value goes to the host as a request and leaves the
    // next update to report, even with the same value.
    Taper taper (0.0f, 1.0f);
    automation->clearLog();
    p->SetTaperDelegate (taper, true);
    EXPECT_EQ (automation->countInLog ("PostSetValueRequest(gain)"), 1u);
    p->UpdateNormalizedValue (0.7);
    EXPECT_EQ (automation->countInLog ("PostCurrentValue(gain)"), 1u);

    // Renaming and replacing the display delegate tell the host.
    automation->clearLog();
    // Both SetName calls send the notification, even the one that repeats the current name.
    p->SetName (p->Name());
    p->SetName (AAX_CString ("Level"));
    EXPECT_STREQ (p->Name().Get(), "Level");
    EXPECT_EQ (controller->countInLog ("SendNotification(1096314990,ptr,5)"), 2u);

    Display display;
    // Replacing the display delegate posts the current value once.
    p->SetDisplayDelegate (display);
    EXPECT_EQ (automation->countInLog ("PostCurrentValue(gain)"), 1u);

    // The same delegate again: unregistered, then registered anew.
    automation->clearLog();
    p->SetAutomationDelegate (delegate.get());
    EXPECT_EQ (automation->countInLog ("UnregisterParameter(gain)"), 1u);
    EXPECT_EQ (automation->countInLog ("RegisterParameter(gain)"), 1u);

    // Touch and release go to the host; destruction unregisters.
    automation->clearLog();
    p->Touch();
    p->Release();
    p.reset();
    EXPECT_EQ (automation->countInLog ("PostTouchRequest(gain)"), 1u);
    EXPECT_EQ (automation->countInLog ("PostReleaseRequest(gain)"), 1u);
    EXPECT_EQ (automation->countInLog ("UnregisterParameter(gain)"), 1u);
}

// On 0..1 the real 0.5 is normalized 0.5. On 0..2, keeping the real value leaves 0.5 and moves the
// normalized value to 0.25. Keeping the normalized value leaves 0.5 and moves the real value to
// 0.5 × 2 = 1.0.
TEST_F (ParameterWithHost, TaperReplacementKeepsTheRealOrTheNormalizedValue)
{
    auto keepReal = makeParameter ("a", 0.5f);
    auto keepNormalized = makeParameter ("b", 0.5f);
    Taper wider (0.0f, 2.0f);

    keepReal->SetTaperDelegate (wider, true);
    keepNormalized->SetTaperDelegate (wider, false);

    EXPECT_EQ (valueOf (*keepReal), 0.5f);
    EXPECT_DOUBLE_EQ (keepReal->GetNormalizedValue(), 0.25);
    EXPECT_EQ (valueOf (*keepNormalized), 1.0f);
    EXPECT_DOUBLE_EQ (keepNormalized->GetNormalizedValue(), 0.5);

    // With a delegate the host is told in either case.
    keepReal->SetAutomationDelegate (delegate.get());
    automation->clearLog();
    // Keeping the normalized value posts a current value, and keeping the real value posts a
    // set-value request instead.
    keepReal->SetTaperDelegate (wider, false);
    EXPECT_EQ (automation->countInLog ("PostCurrentValue(a)"), 1u);
    keepReal->SetTaperDelegate (wider, true);
    EXPECT_EQ (automation->countInLog ("PostSetValueRequest(a)"), 1u);
}

// Clearing the delegate unregisters before the log is cleared. The empty log then shows that the
// value, name, touch and destruction all stayed local.
TEST_F (ParameterWithHost, WithoutADelegateChangesAreStoredAtOnce)
{
    auto p = makeParameter ("gain", 0.25f);
    p->SetAutomationDelegate (delegate.get());
    p->SetAutomationDelegate (nullptr);
    automation->clearLog();

    p->SetNormalizedValue (0.75);
    p->SetName (AAX_CString ("Other"));
    p->Touch();
    EXPECT_EQ (valueOf (*p), 0.75f);
    p.reset();

    EXPECT_EQ (automation->getLog().size(), 0u);
    EXPECT_EQ (controller->countInLog ("SendNotification"), 0u);
}

// The manager registers parameters with its delegate only when they are added after the delegate
// is set. A null pointer and a second parameter with an existing ID are both ignored, and the
// duplicate stays owned by the caller.
TEST_F (ParameterWithHost, ManagerFindsOwnsAndHandsOutTheDelegate)
{
    ParameterManager manager;
    auto* early = makeParameter ("early").release();
    manager.AddParameter (early);
    manager.SetAutomationDelegate (delegate.get());
    EXPECT_EQ (automation->countInLog ("RegisterParameter(early)"), 0u) << "a later delegate does not reach parameters already held";

    auto* second = makeParameter ("second").release();
    auto* third = makeParameter ("third").release();
    manager.AddParameter (second);
    manager.AddParameter (third);
    manager.AddParameter (nullptr);
    EXPECT_EQ (automation->countInLog ("RegisterParameter(second)"), 1u);

    auto duplicate = makeParameter ("second");
    manager.AddParameter (duplicate.get());
    EXPECT_EQ (automation->countInLog ("RegisterParameter(second)"), 1u) << "a rejected duplicate is not touched";

    // Index lookups check both ends, and ID lookups are exact and case-sensitive. nullptr finds
    // nothing through both the const and the non-const overloads.
    const ParameterManager& constManager = manager;
    EXPECT_EQ (manager.NumParameters(), 3);
    EXPECT_EQ (manager.GetParameter (0), early);
    EXPECT_EQ (constManager.GetParameter (2), third);
    EXPECT_EQ (manager.GetParameter (-1), nullptr);
    EXPECT_EQ (manager.GetParameter (3), nullptr);
    EXPECT_EQ (manager.GetParameterByID ("second"), second);
    EXPECT_EQ (constManager.GetParameterByID ("third"), third);
    EXPECT_EQ (manager.GetParameterByID ("Second"), nullptr);
    EXPECT_EQ (manager.GetParameterByID ("secon"), nullptr);
    EXPECT_EQ (manager.GetParameterByID (nullptr), nullptr);
    EXPECT_EQ (constManager.GetParameterByID (nullptr), nullptr);
    EXPECT_EQ (manager.GetParameterIndex ("third"), 2);
    EXPECT_EQ (manager.GetParameterIndex ("fourth"), -1);
    EXPECT_EQ (manager.GetParameterIndex (nullptr), -1);

    // RemoveAllParameters deletes the three parameters. Only second and third were registered, so
    // two unregistrations are logged.
    automation->clearLog();
    manager.RemoveAllParameters();
    EXPECT_EQ (automation->countInLog ("UnregisterParameter"), 2u) << "deleted parameters unregister";
    EXPECT_EQ (manager.NumParameters(), 0);
    EXPECT_EQ (manager.GetParameterByID ("second"), nullptr);
    EXPECT_EQ (manager.GetParameterIndex ("second"), -1);

    // The duplicate stayed the caller's and can be added now; the delegate is still set.
    manager.AddParameter (duplicate.release());
    EXPECT_EQ (manager.GetParameterIndex ("second"), 0);
    EXPECT_EQ (automation->countInLog ("RegisterParameter(second)"), 1u);
}
