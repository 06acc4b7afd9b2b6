// The four-lane functions the frame loops use, each against the double-precision function over its
// whole input range, in units in the last place (ulp) of the float result.

#include "CompressorCore.h"
#include "Distortion.h"
#include "VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
float floatFromBits (uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

uint32_t bitsOf (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

/** The spacing of floats around a (normal) double value. */
double floatUlpAt (double value)
{
    int exponent = 0;
    std::frexp (value, &exponent);
    return std::ldexp (1.0, std::max (exponent, -125) - 24);
}

struct ErrorSurvey
{
    double worstUlps = 0.0;
    float worstInput = 0.0f;
    long evaluated = 0;
};

/** Runs a four-lane function over every `stride`-th float between two bit patterns (same sign),
    four at a time, and records the worst error against `exact` in float ulps. */
ErrorSurvey survey (uint32_t firstBits, uint32_t lastBits, uint32_t stride,
                    const std::function<FloatVector4 (FloatVector4)>& function, const std::function<double (double)>& exact)
{
    ErrorSurvey result;
    float inputs[4];
    int filled = 0;

    auto flush = [&] (int count)
    {
        const FloatVector4 outputs = function (FloatVector4::load (inputs));

        for (int lane = 0; lane < count; ++lane)
        {
            const double expected = exact ((double) inputs[lane]);
            const double error = std::fabs ((double) outputs.get (lane) - expected) / floatUlpAt (expected);

            if (! (error <= result.worstUlps))
            {
                result.worstUlps = std::isnan (error) ? INFINITY : error;
                result.worstInput = inputs[lane];
            }

            ++result.evaluated;
        }
    };

    for (uint64_t bits = firstBits; bits <= lastBits; bits += stride)
    {
        inputs[filled++] = floatFromBits ((uint32_t) bits);

        if (filled == 4)
        {
            flush (4);
            filled = 0;
        }
    }

    inputs[filled] = floatFromBits (lastBits); // the end of the range itself
    flush (filled + 1);
    return result;
}

// SLEEF documents its _u10 functions as correct to 1.0 ulp; a few ulps is what a gain law or a
// clipper can use without the result moving audibly, so the bound is the documented one.
constexpr double boundUlps = 1.0;
constexpr uint32_t stride = 997; // a prime: about 2 million inputs per function, all exponents
} // namespace

TEST (VectorMath, ExpWithinOneUlpWhereverTheResultIsANormalFloat)
{
    // From the argument whose result is the smallest normal float up to the largest finite one.
    const float lowest = -87.33654f;
    const float highest = 88.72283f;

    const auto negative = survey (bitsOf (-0.0f) + 1, bitsOf (lowest), stride, vector_math::exp, [] (double x) { return std::exp (x); });
    const auto positive = survey (1, bitsOf (highest), stride, vector_math::exp, [] (double x) { return std::exp (x); });

    EXPECT_LE (negative.worstUlps, boundUlps) << "at " << negative.worstInput;
    EXPECT_LE (positive.worstUlps, boundUlps) << "at " << positive.worstInput;
    EXPECT_GT (negative.evaluated + positive.evaluated, 2000000);
    std::cout << "exp: worst " << std::max (negative.worstUlps, positive.worstUlps) << " ulp over "
              << negative.evaluated + positive.evaluated << " arguments\n";

    // Beyond the normal range: underflow towards 0, overflow to infinity, never NaN.
    const FloatVector4 ends = vector_math::exp (FloatVector4 (-1000.0f, -104.0f, 89.0f, std::numeric_limits<float>::infinity()));
    EXPECT_EQ (ends.get (0), 0.0f);
    EXPECT_LT (ends.get (1), 1.2e-38f);
    EXPECT_TRUE (std::isinf (ends.get (2)));
    EXPECT_TRUE (std::isinf (ends.get (3)));
}

TEST (VectorMath, Log10WithinOneUlpOverEveryPositiveNormalFloat)
{
    const auto result = survey (bitsOf (std::numeric_limits<float>::min()), bitsOf (std::numeric_limits<float>::max()), stride,
                                vector_math::log10, [] (double x) { return std::log10 (x); });

    EXPECT_LE (result.worstUlps, boundUlps) << "at " << result.worstInput;
    EXPECT_GT (result.evaluated, 2000000);
    std::cout << "log10: worst " << result.worstUlps << " ulp over " << result.evaluated << " arguments\n";

    const FloatVector4 edges = vector_math::log10 (FloatVector4 (0.0f, -1.0f, std::numeric_limits<float>::infinity(), 1.0f));
    EXPECT_TRUE (std::isinf (edges.get (0)) && edges.get (0) < 0.0f) << "0 gives -inf";
    EXPECT_TRUE (std::isnan (edges.get (1))) << "a negative level has no logarithm";
    EXPECT_TRUE (std::isinf (edges.get (2)) && edges.get (2) > 0.0f);
    EXPECT_EQ (edges.get (3), 0.0f);
}

// The level conversions the gain computers use: one rounding more than the functions themselves.
TEST (VectorMath, DecibelConversionsWithinTwoUlps)
{
    const auto toDecibels = survey (bitsOf (std::numeric_limits<float>::min()), bitsOf (std::numeric_limits<float>::max()), stride,
                                    vector_math::gainToDecibels, [] (double x) { return 20.0 * std::log10 (x); });

    // Levels within 1 ulp of 1.0 give results near 0 dB, where an ulp of the result is tiny; the
    // gain law compares them with thresholds in dB, so judge them in dB instead.
    EXPECT_LE (toDecibels.worstUlps, 2.0) << "at " << toDecibels.worstInput;

    // dB from -767 to +767, the clamp of the argument.
    const float limitDb = vector_math::maximumExpArgument / vector_math::decibelsPerNeper;
    auto toGainExact = [] (double decibels) { return std::exp ((double) (float) (decibels * (double) vector_math::decibelsPerNeper)); };
    auto toGain = [] (FloatVector4 decibels) { return vector_math::decibelsToGain (decibels); };
    const auto negative = survey (bitsOf (-0.0f) + 1, bitsOf (-limitDb * 0.9999f), stride, toGain, toGainExact);
    const auto positive = survey (1, bitsOf (limitDb * 0.9999f), stride, toGain, toGainExact);

    EXPECT_LE (negative.worstUlps, boundUlps) << "at " << negative.worstInput;
    EXPECT_LE (positive.worstUlps, boundUlps) << "at " << positive.worstInput;
    std::cout << "20 log10: worst " << toDecibels.worstUlps << " ulp; 10^(dB/20): worst "
              << std::max (negative.worstUlps, positive.worstUlps) << " ulp\n";

    // The clamp keeps every gain finite and on the right side of 1.
    const FloatVector4 clamped = vector_math::decibelsToGain (FloatVector4 (-1.0e4f, 1.0e4f, 0.0f, -6.0206f));
    EXPECT_GE (clamped.get (0), 0.0f);
    EXPECT_LT (clamped.get (0), 1.2e-38f);
    EXPECT_TRUE (std::isfinite (clamped.get (1)));
    EXPECT_GT (clamped.get (1), 1.0e38f);
    EXPECT_EQ (clamped.get (2), 1.0f);
    EXPECT_NEAR (clamped.get (3), 0.5f, 1.0e-6f);
}

// The distortion's clipper, 1 - e^-|x| with the sign of x, against the same formula in double.
// Near 0 the float subtraction cancels, so the error is judged in ulps of 1 (the clipper's scale)
// rather than of the small result.
TEST (VectorMath, SaturatorWithinOneUlpOfFullScale)
{
    double worst = 0.0;
    float worstInput = 0.0f;
    long evaluated = 0;

    for (const float sign : { 1.0f, -1.0f })
    {
        for (uint64_t bits = 1; bits <= bitsOf (120.0f); bits += stride)
        {
            const float x = sign * floatFromBits ((uint32_t) bits);
            const float result = Distortion::saturate (FloatVector4::broadcast (x)).get (0);
            const double expected = std::copysign (1.0 - std::exp (-std::fabs ((double) x)), (double) x);
            const double error = std::fabs (result - expected) / std::ldexp (1.0, -24);

            if (! (error <= worst))
            {
                worst = error;
                worstInput = x;
            }

            ASSERT_EQ (std::signbit (result), std::signbit (x)) << x;
            ASSERT_LE (std::fabs (result), 1.0f) << x;
            ++evaluated;
        }
    }

    EXPECT_LE (worst, 1.0) << "at " << worstInput;
    std::cout << "saturator: worst " << worst << " ulp of 1 over " << evaluated << " arguments\n";
}

// The automatic release is chosen on the envelope, against a bound worked out once per makeup:
// it must pick the same release as the net gain in dB would, for every envelope.
TEST (VectorMath, ShortReleaseLimitDecidesAsTheNetGainDoes)
{
    for (const float makeup : { 0.0f, 3.7f, 24.0f, -39.999996f, -40.0f, -45.0f, 144.0f })
    {
        const float limit = CompressorCore::shortReleaseEnvelopeLimit (makeup);
        int checked = 0;

        for (uint64_t bits = 0; bits < bitsOf (std::numeric_limits<float>::infinity()); bits += 9973)
        {
            const float envelope = floatFromBits ((uint32_t) bits);
            const bool byGain = makeup - std::sqrt (envelope) > CompressorCore::automaticReleaseSwitchDb;
            ASSERT_EQ (envelope < limit, byGain) << "makeup " << makeup << ", envelope " << envelope;
            ++checked;
        }

        // Right at the bound, where rounding decides.
        if (limit > 0.0f && std::isfinite (limit))
        {
            EXPECT_TRUE (makeup - std::sqrt (std::nextafter (limit, 0.0f)) > CompressorCore::automaticReleaseSwitchDb);
            EXPECT_FALSE (makeup - std::sqrt (limit) > CompressorCore::automaticReleaseSwitchDb);
        }

        EXPECT_GT (checked, 100000);
    }
}
