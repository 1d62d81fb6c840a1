#pragma once

#include <algorithm>
#include <climits>
#include <cmath>

/** Small numeric helpers shared by the slice engine and the processor. */

/** Limits a sample to -1..1. NaN becomes silence, so that a broken input sample can
    neither reach the filter and delay states nor come out at full scale. Written as
    selects rather than branches so that loops over it vectorise. */
inline float clampUnit (float x) noexcept
{
    return x == x ? std::max (-1.0f, std::min (x, 1.0f)) : 0.0f;
}

/** 10 ^ (dB * 0.05) in single precision; -100 dB or less is silence. */
inline float decibelsToGain (float decibels) noexcept
{
    return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}

/** Truncates toward zero like a plain cast, but saturates values that do not fit an
    int (and maps NaN to 0) instead of invoking undefined behaviour. */
inline int truncToInt (float x) noexcept
{
    if (! (x == x))
        return 0;

    if (x >= 2147483520.0f)   // largest float below 2^31
        return INT_MAX;

    if (x <= -2147483648.0f)
        return INT_MIN;

    return static_cast<int> (x);
}

/** The cubic soft clipper: clamp, 1.5x - 0.5x^3 in double precision, clamp. */
inline float softClip (float x) noexcept
{
    const double d = clampUnit (x);
    return clampUnit (static_cast<float> (1.5 * d - 0.5 * d * d * d));
}
