#pragma once

#include <functional>
#include <vector>

/** Finds the input gain at which a render reaches a loudness target.

    The chain is not linear (compressors, limiter), so the loudness a gain gives is only known by
    rendering at that gain and measuring: each pass is one render. The first correction assumes
    one LU per dB; later ones follow the measured slope (secant steps), and once the target is
    bracketed they stay inside the bracket, halving it when a secant step would leave it. Where
    more gain no longer makes the render louder (the limiter holds it at its ceiling), the search
    climbs to its gain limit and reports the target as out of reach.
*/
namespace GainSearch
{
struct Settings
{
    double targetLufs = -14.0;
    double toleranceLu = 0.05;  ///< stop when the measured loudness is this close to the target
    double startGainDb = 0.0;
    double lowestGainDb = -60.0;
    double highestGainDb = 48.0;
    int maximumPasses = 10;
};

struct Pass
{
    double gainDb;
    double loudnessLufs;
};

struct Result
{
    double gainDb = 0.0;                                ///< the gain of the closest pass
    double loudnessLufs = 0.0;                          ///< what that pass measured
    bool reached = false;                               ///< within the tolerance
    std::vector<Pass> passes;                           ///< every pass, in order
};

/** Runs passes of `measure` (render at a gain in dB, return the integrated loudness in LUFS;
    minus infinity for silence) until the target is met, out of reach, or the passes run out. */
Result find (const Settings& settings, const std::function<double (double gainDb)>& measure);
} // namespace GainSearch
