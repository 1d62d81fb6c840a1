/*
 * Builds a test effect holding one AAX parameter for each row of the shapes table, in table order,
 * and reads the parameters back as text for the controls-chunk checks. The constructor takes a
 * reference on the effect's primary interface, which the destructor releases, and marks the last
 * row excluded from the chunk. values, rangeFault and moveChunkedValues index the parameter list
 * and the shapes table together, so the two must keep the same length and order. The static_assert
 * ties the excluded row to the end of the table.
 */
#include "MixedParameterEffect.h"

#include "TextParameter.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace
{
    enum class Kind { floating, int32, boolean, text };

    struct ParameterShape
    {
        const char* id;
        Kind kind;
        // minimum and maximum set each taper's range and are the bounds rangeFault checks plain
        // values against.
        double minimum, maximum, defaultValue;
    };

    // The excluded parameter is at MixedParameterEffect::excludedIndex.
    const ParameterShape shapes[] {
        { "gain",           Kind::floating, -24.0, 24.0, 0.0 },
        { "mix",            Kind::floating,   0.0,  1.0, 1.0 },
        { "steps",          Kind::int32,     -5.0, 20.0, 3.0 },
        { "on",             Kind::boolean,    0.0,  1.0, 1.0 },
        { "name",           Kind::text,       0.0,  0.0, 0.0 },
        { "MasterBypassID", Kind::boolean,    0.0,  1.0, 0.0 },
    };

    AAX_IParameter* makeParameter (const ParameterShape& shape)
    {
        const AAX_CString name (shape.id);

        switch (shape.kind)
        {
            case Kind::floating:
                // Float rows get a linear taper from the row's minimum to its maximum; gain, for
                // example, maps normalised 0.5 to 0.0.
                return new AAX_CParameter<float> (shape.id, name, (float) shape.defaultValue,
                                                  AAX_CLinearTaperDelegate<float> ((float) shape.minimum, (float) shape.maximum),
                                                  AAX_CNumberDisplayDelegate<float>(), true);
            case Kind::int32:
                // Whole-number precision: the taper rounds instead of truncating.
                return new AAX_CParameter<int32_t> (shape.id, name, (int32_t) shape.defaultValue,
                                                    AAX_CLinearTaperDelegate<int32_t, 1> ((int32_t) shape.minimum, (int32_t) shape.maximum),
                                                    AAX_CNumberDisplayDelegate<int32_t>(), true);
            case Kind::boolean:
                // A bool row's taper runs from false to true.
                return new AAX_CParameter<bool> (shape.id, name, shape.defaultValue != 0.0,
                                                 AAX_CLinearTaperDelegate<bool, 1> (false, true),
                                                 AAX_CNumberDisplayDelegate<bool>(), true);
            case Kind::text:
                // Text rows leave the switch, so the single return after it serves them.
                break;
        }

        return new kestrane::aaxtest::TextParameter (shape.id, "first");
    }

    std::string valueText (const AAX_IParameter& parameter)
    {
        char number[64] = {};
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
        AAX_CString s;

        // The probes run in the order float, int32, bool, string, and the first that answers sets
        // the form. Floats print in hexadecimal, so two values that differ only in their last bit
        // still give different texts; 1.0 prints as 0x1p+0.
        if (parameter.GetValueAsFloat (&f))
            std::snprintf (number, sizeof (number), "%a", (double) f);
        else if (parameter.GetValueAsInt32 (&i))
            std::snprintf (number, sizeof (number), "%" PRId32, i);
        else if (parameter.GetValueAsBool (&b))
            std::snprintf (number, sizeof (number), "%s", b ? "true" : "false");
        else if (parameter.GetValueAsString (&s))
            return std::string (parameter.Identifier()) + " = \"" + s.Get() + "\"";

        // A parameter that answers none of the probes shows an empty number after its ID, since
        // the buffer starts zeroed.
        return std::string (parameter.Identifier()) + " = " + number;
    }
}

MixedParameterEffect::MixedParameterEffect()
    : effect (new kestrane::aaxtest::TestEffect())
{
    static_assert (std::size (shapes) == excludedIndex + 1);

    // Holds the single reference a host would hold; the destructor releases it, and copying is
    // deleted so it is released only once.
    effect->primary()->AddRef();

    for (const auto& shape : shapes)
    {
        parameters.push_back (makeParameter (shape));
        effect->add (parameters.back());
    }

    // The exclusion is made by the excluded row's ID, after every parameter has been added.
    effect->ExcludeFromChunk (shapes[excludedIndex].id);
}

MixedParameterEffect::~MixedParameterEffect()
{
    effect->primary()->Release();
}

std::vector<std::string> MixedParameterEffect::values() const
{
    std::vector<std::string> all;

    for (const auto* parameter : parameters)
        all.push_back (valueText (*parameter));

    return all;
}

std::string MixedParameterEffect::rangeFault() const
{
    for (size_t index = 0; index < parameters.size(); ++index)
    {
        const auto& parameter = *parameters[index];
        const auto& shape = shapes[index];
        const auto normalised = parameter.GetNormalizedValue();
        float f = 0.0f;
        int32_t i = 0;

        // The negated comparison makes a NaN normalised value fail as well.
        if (shape.kind != Kind::text && ! (normalised >= 0.0 && normalised <= 1.0))
            return "normalised value out of 0..1 for " + valueText (parameter);

        if (parameter.GetValueAsFloat (&f) && ! (std::isfinite (f) && f >= shape.minimum && f <= shape.maximum))
            return "value out of its range: " + valueText (parameter);

        // An int32 at either bound passes, such as steps at -5 or 20; 21 fails.
        if (parameter.GetValueAsInt32 (&i) && ! (i >= shape.minimum && i <= shape.maximum))
            return "value out of its range: " + valueText (parameter);
    }

    return {};
}

void MixedParameterEffect::moveChunkedValues()
{
    for (size_t index = 0; index < parameters.size(); ++index)
    {
        auto& parameter = *parameters[index];

        // Skipped because the chunk does not hold this parameter: once moved, it would stay moved
        // after SetChunk, and the restored values would differ from those written.
        if (index == excludedIndex)
            continue;

        if (shapes[index].kind == Kind::text)
        {
            AAX_CString text;
            parameter.GetValueAsString (&text);
            // Appending "~" changes any text, including an empty one, so SetChunk must rewrite it.
            text.Append ("~");
            parameter.SetValueWithString (text);
        }
        else
        {
            // Values below 0.5 go to 1 and the rest to 0, so each lands at the far end of its
            // range; mix at its default of 1.0 goes to 0.
            parameter.SetNormalizedValue (parameter.GetNormalizedValue() < 0.5 ? 1.0 : 0.0);
        }
    }
}
