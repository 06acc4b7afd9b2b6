#include "GainSearch.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace GainSearch
{
namespace
{
/** Below this many LU per dB the render no longer responds to gain: the limiter is holding it. */
constexpr double flatSlope = 0.02;

/** Gains closer than this (dB) are the same render. */
constexpr double sameGain = 1.0e-4;
} // namespace

Result find (const Settings& settings, const std::function<double (double)>& measure)
{
    Result result;
    std::optional<Pass> below, above; // the closest passes on either side of the target
    double gain = std::clamp (settings.startGainDb, settings.lowestGainDb, settings.highestGainDb);
    std::optional<Pass> best;

    for (int passNumber = 0; passNumber < settings.maximumPasses; ++passNumber)
    {
        const Pass pass { gain, measure (gain) };
        result.passes.push_back (pass);

        // Silence has no loudness at any gain: nothing to search for.
        if (! std::isfinite (pass.loudnessLufs))
        {
            best = pass;
            break;
        }

        const double error = pass.loudnessLufs - settings.targetLufs;

        if (! best || std::abs (error) < std::abs (best->loudnessLufs - settings.targetLufs))
            best = pass;

        if (std::abs (error) <= settings.toleranceLu)
        {
            result.reached = true;
            break;
        }

        if (error < 0.0 && (! below || pass.gainDb > below->gainDb))
            below = pass;
        if (error > 0.0 && (! above || pass.gainDb < above->gainDb))
            above = pass;

        // The secant through the last two passes; a first pass assumes one LU per dB.
        double slope = 1.0;

        if (result.passes.size() >= 2)
        {
            const auto& previous = result.passes[result.passes.size() - 2];
            const double gainStep = pass.gainDb - previous.gainDb;

            if (std::abs (gainStep) > sameGain && std::isfinite (previous.loudnessLufs))
                slope = (pass.loudnessLufs - previous.loudnessLufs) / gainStep;
        }

        double next;

        if (below && above)
        {
            // Bracketed: the secant through the bracket's ends (it is monotonic in practice),
            // kept well inside it so that a curved response still shrinks the bracket.
            const double span = above->gainDb - below->gainDb;
            const double rise = above->loudnessLufs - below->loudnessLufs;
            next = below->gainDb + span * (settings.targetLufs - below->loudnessLufs) / rise;
            const double margin = 0.05 * span;

            if (! std::isfinite (next) || next < below->gainDb + margin || next > above->gainDb - margin)
                next = below->gainDb + 0.5 * span;
        }
        else
        {
            // One side only: step along the measured slope. A flat response (the limiter at
            // work) would ask for an enormous step; it is then taken at the gain limit.
            next = slope > flatSlope ? gain - error / slope : (error < 0.0 ? settings.highestGainDb : settings.lowestGainDb);
        }

        next = std::clamp (next, settings.lowestGainDb, settings.highestGainDb);

        // At a gain limit already and still on the same side: the target is out of reach.
        if (std::abs (next - gain) < sameGain)
            break;

        gain = next;
    }

    result.gainDb = best->gainDb;
    result.loudnessLufs = best->loudnessLufs;
    return result;
}
} // namespace GainSearch
