/*
 * Maps between a normalized value and a real value of type T along a straight line.
 * NormalizedToReal and RealToNormalized both pass through ConstrainRealValue, so every result
 * stays inside the range whichever of min and max is larger.
 */
#pragma once

#include "AAX_ITaperDelegate.h"

#include <cmath>
#include <cstdint>

// A straight line from the minimum (normalized 0) to the maximum (normalized 1).
// RealPrecision above 0 rounds every real value made from a normalized one to the
// nearest multiple of 1 / RealPrecision; 0 keeps the line's exact values.
template <typename T, int32_t RealPrecision = 0>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_CLinearTaperDelegate (T minValue = 0, T maxValue = 1);

    AAX_CLinearTaperDelegate* Clone() const override;
    T GetMaximumValue() const override;
    T GetMinimumValue() const override;
    T ConstrainRealValue (T value) const override;
    T NormalizedToReal (double normalizedValue) const override;
    double RealToNormalized (T realValue) const override;

private:
    T mMinValue;
    T mMaxValue;
};

template <typename T, int32_t RealPrecision>
AAX_CLinearTaperDelegate<T, RealPrecision>::AAX_CLinearTaperDelegate (T minValue, T maxValue)
    : mMinValue (minValue), mMaxValue (maxValue)
{
}

template <typename T, int32_t RealPrecision>
AAX_CLinearTaperDelegate<T, RealPrecision>* AAX_CLinearTaperDelegate<T, RealPrecision>::Clone() const
{
    // Returns a new heap copy, and the caller owns it.
    return new AAX_CLinearTaperDelegate (*this);
}

template <typename T, int32_t RealPrecision>
T AAX_CLinearTaperDelegate<T, RealPrecision>::GetMaximumValue() const     { return mMaxValue; }

template <typename T, int32_t RealPrecision>
T AAX_CLinearTaperDelegate<T, RealPrecision>::GetMinimumValue() const     { return mMinValue; }

template <typename T, int32_t RealPrecision>
T AAX_CLinearTaperDelegate<T, RealPrecision>::ConstrainRealValue (T value) const
{
    if (mMinValue == mMaxValue)
        return mMinValue;

    // The minimum may exceed the maximum: with min 10 and max 0, lo is 0 and hi is 10, so an input
    // of 12 clamps to 10.
    const T lo = mMinValue < mMaxValue ? mMinValue : mMaxValue;
    const T hi = mMinValue < mMaxValue ? mMaxValue : mMinValue;

    if (value > hi)
        return hi;

    if (value < lo)
        return lo;

    return value;
}

template <typename T, int32_t RealPrecision>
T AAX_CLinearTaperDelegate<T, RealPrecision>::NormalizedToReal (double normalizedValue) const
{
    // This interpolates in double: with min -12, max 12 and normalized 0.25, the result is 24 *
    // 0.25 - 12 = -6. A normalized value outside 0 to 1 lands outside the range and is clamped
    // below.
    double real = ((double) mMaxValue - (double) mMinValue) * normalizedValue + (double) mMinValue;

    // With a RealPrecision of 10, a real value of 0.123 becomes round(1.23) / 10 = 0.1.
    if constexpr (RealPrecision > 0)
        real = std::round (real * RealPrecision) / RealPrecision;

    // For an integer T, the cast truncates toward zero, so 2.7 becomes 2 before clamping.
    return ConstrainRealValue ((T) real);
}

template <typename T, int32_t RealPrecision>
double AAX_CLinearTaperDelegate<T, RealPrecision>::RealToNormalized (T realValue) const
{
    const T constrained = ConstrainRealValue (realValue);

    // A zero-width range returns the midpoint here instead of dividing by zero below.
    if (mMinValue == mMaxValue)
        return 0.5;

    // With min 10 and max 0, a real value of 2.5 gives (2.5 - 10) / (0 - 10) = 0.75. With a range
    // of 0 to 100, an input of 150 clamps to 100 and gives 1.
    return ((double) constrained - (double) mMinValue) / ((double) mMaxValue - (double) mMinValue);
}
