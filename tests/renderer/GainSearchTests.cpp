// The loudness target's search, against loudness curves shaped like real chains.

#include "GainSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <limits>

namespace
{
// A named model of how a chain's integrated loudness answers input gain; the search queries it
// instead of rendering.
struct Curve
{
    const char* name;
    std::function<double (double)> loudnessAt; ///< LUFS for a gain in dB
};

/** A limiter: one LU per dB far below its ceiling, flattening smoothly towards `limitLufs`. */
double limited (double linearLufs, double limitLufs)
{
    constexpr double knee = 4.0;
    // Softplus with a 4 dB knee: far below the limit the exponential dominates and the result
    // stays close to linearLufs; far above it the log term goes to zero and the result approaches
    // limitLufs without reaching it. At linearLufs equal to limitLufs the result is limitLufs −
    // 4·ln 2, about 2.8 LU below.
    return limitLufs - knee * std::log1p (std::exp ((limitLufs - linearLufs) / knee));
}

const Curve curves[] = {
    { "linear chain", [] (double gain) { return -23.0 + gain; } },
    { "compressor, 0.4 LU per dB", [] (double gain) { return -20.0 + 0.4 * gain; } },
    { "quiet track into a limiter", [] (double gain) { return limited (-42.0 + gain, -5.0); } },
    { "loud master into a limiter", [] (double gain) { return limited (-7.5 + gain, -5.5); } },
    { "expander, 1.6 LU per dB", [] (double gain) { return -30.0 + 1.6 * gain; } },
};
} // namespace

TEST (GainSearchTest, MeetsReachableTargetsWithinTheToleranceInFewPasses)
{
    for (const auto& curve : curves)
    {
        for (double target : { -23.0, -14.0, -9.0 })
        {
            SCOPED_TRACE (std::string (curve.name) + ", target " + std::to_string (target));
            GainSearch::Settings settings;
            settings.targetLufs = target;
            int calls = 0;
            // Each callback call is counted, so the passes recorded in the result can be checked
            // against the calls actually made.
            const auto result = GainSearch::find (settings, [&] (double gain) { ++calls; return curve.loudnessAt (gain); });

            ASSERT_TRUE (result.reached);
            EXPECT_LE (std::abs (result.loudnessLufs - target), settings.toleranceLu);
            EXPECT_DOUBLE_EQ (result.loudnessLufs, curve.loudnessAt (result.gainDb)) << "the result is a pass that was measured";
            EXPECT_EQ (calls, (int) result.passes.size());
            EXPECT_LE (calls, 7);
        }
    }
}

// limited() stays below −6 LUFS at every gain, so −3 is out of reach; loudness rises with gain, so
// the highest allowed gain gives the nearest pass.
TEST (GainSearchTest, ATargetAboveWhatTheLimiterAllowsIsReportedWithTheClosestPass)
{
    GainSearch::Settings settings;
    settings.targetLufs = -3.0;
    const auto curve = [] (double gain) { return limited (-20.0 + gain, -6.0); };
    const auto result = GainSearch::find (settings, curve);

    EXPECT_FALSE (result.reached);
    EXPECT_LE (result.passes.size(), (size_t) settings.maximumPasses);
    EXPECT_DOUBLE_EQ (result.gainDb, settings.highestGainDb) << "the loudest render is the closest";
    EXPECT_DOUBLE_EQ (result.loudnessLufs, curve (settings.highestGainDb));
}

// −10 + gain reaches only −30 LUFS at the −20 dB floor, still 40 LU above the target.
TEST (GainSearchTest, ATargetBelowTheGainRangeStopsAtItsLowestGain)
{
    GainSearch::Settings settings;
    settings.targetLufs = -70.0;
    settings.lowestGainDb = -20.0;
    const auto result = GainSearch::find (settings, [] (double gain) { return -10.0 + gain; });

    EXPECT_FALSE (result.reached);
    EXPECT_DOUBLE_EQ (result.gainDb, -20.0);
}

TEST (GainSearchTest, SilenceEndsTheSearchAfterOnePass)
{
    GainSearch::Settings settings;
    // Silence measures −∞ LUFS at the starting gain, and no gain changes that, so a single pass
    // must end the search.
    const auto result = GainSearch::find (settings, [] (double) { return -std::numeric_limits<double>::infinity(); });

    EXPECT_FALSE (result.reached);
    EXPECT_EQ (result.passes.size(), 1u);
    EXPECT_DOUBLE_EQ (result.gainDb, settings.startGainDb);
}

TEST (GainSearchTest, AResponseThatStepsFlatStillConvergesInsideItsBracket)
{
    // A staircase-like response (a gate opening, a compressor changing mode) breaks secant
    // steps; the bracket must still close on the target.
    GainSearch::Settings settings;
    settings.targetLufs = -14.0;
    settings.maximumPasses = 30;
    // The response jumps 3 LU at 10 dB of gain and ripples by ±0.3 LU; solving gain +
    // 0.3·sin(gain) = 13 puts the target near 12.9 dB, just past the step. The pass limit is
    // raised to 30 so that only convergence is tested, not speed.
    const auto curve = [] (double gain) { return -30.0 + gain + (gain > 10.0 ? 3.0 : 0.0) + 0.3 * std::sin (gain); };
    const auto result = GainSearch::find (settings, curve);

    EXPECT_TRUE (result.reached);
    EXPECT_LE (std::abs (curve (result.gainDb) - settings.targetLufs), settings.toleranceLu);
}
