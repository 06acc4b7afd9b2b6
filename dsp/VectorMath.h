#pragma once

#include "FloatVector4.h"

#include <cmath>

#if VALMORA_USE_SSE
 #include <sleef.h>
#endif

/** Four-lane exponential and logarithm for the frame loops, from SLEEF's 1-ulp single-precision
    functions (SLEEF picks the SSE variant the processor supports when the library loads).

    The modules gather the arguments of a run of frames and call these on four values at a time, so
    a transcendental function costs about as much as a few multiplications per value instead of
    a scalar library call each.
*/
namespace vector_math
{

/** ln(10) / 20: a level in dB times this is its natural logarithm. */
constexpr float decibelsPerNeper = 0.115129255f;

/** The clamp applied to the argument of `decibelsToGain`'s exponential: keeps the gain a finite
    normal float (about +-767 dB). */
constexpr float maximumExpArgument = 88.3762626647949f;

/** e^x in every lane; overflows to infinity above about 88.72 and underflows to 0. */
inline FloatVector4 exp (FloatVector4 x) noexcept
{
#if VALMORA_USE_SSE
    return Sleef_expf4_u10 (x.value);
#else
    return { std::exp (x.get (0)), std::exp (x.get (1)), std::exp (x.get (2)), std::exp (x.get (3)) };
#endif
}

/** log10 x in every lane: -inf for 0, NaN for negative lanes. */
inline FloatVector4 log10 (FloatVector4 x) noexcept
{
#if VALMORA_USE_SSE
    return Sleef_log10f4_u10 (x.value);
#else
    return { std::log10 (x.get (0)), std::log10 (x.get (1)), std::log10 (x.get (2)), std::log10 (x.get (3)) };
#endif
}

/** 20 log10 x: a linear level in dB. */
inline FloatVector4 gainToDecibels (FloatVector4 x) noexcept
{
    return log10 (x) * FloatVector4::broadcast (20.0f);
}

/** 10^(dB / 20), as e^(dB * ln 10 / 20) with the argument clamped to +-maximumExpArgument. */
inline FloatVector4 decibelsToGain (FloatVector4 decibels) noexcept
{
    const FloatVector4 argument = decibels * FloatVector4::broadcast (decibelsPerNeper);
    return exp (FloatVector4::min (FloatVector4::max (argument, FloatVector4::broadcast (-maximumExpArgument)),
                                   FloatVector4::broadcast (maximumExpArgument)));
}

} // namespace vector_math
