#pragma once

#include "TestEffect.h"

#include <string>
#include <vector>

/**
    An effect on the AAX library's effect-parameters base, held as a host holds it (one
    reference), with a parameter of each kind the controls chunk holds: two floats of
    different ranges, an int32, a bool and a text, and a bool excluded from the chunk.
*/
class MixedParameterEffect
{
public:
    MixedParameterEffect();
    ~MixedParameterEffect();

    MixedParameterEffect (const MixedParameterEffect&) = delete;
    MixedParameterEffect& operator= (const MixedParameterEffect&) = delete;

    AAX_IACFEffectParameters_V4& host()    { return *effect->primary(); }

    /** Each parameter's ID and exact value (floats in hexadecimal), in table order. */
    std::vector<std::string> values() const;

    /** Empty when every value is finite and in its range, else which one is not. */
    std::string rangeFault() const;

    /** Moves every chunked parameter away from its value; the excluded one stays. */
    void moveChunkedValues();

    /** Where the excluded parameter is in values(). */
    static constexpr size_t excludedIndex = 5;

private:
    kestrane::aaxtest::TestEffect* effect;
    std::vector<AAX_IParameter*> parameters;
};
