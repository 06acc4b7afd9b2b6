/*
 * Limits a mono or stereo signal in two stages: a look-ahead compressor core with a near-infinite
 * ratio, set 2 dB below the threshold, then a per-sample ceiling at the threshold itself.
 * processRun hands stereo pieces to the core, which is driven by the mean of the channels'
 * magnitudes, then to applyCeiling. applyCeiling works out each sample's reduction, holds it with
 * instant attack and one-pole release, and clips anything rounding leaves above the ceiling.
 * Bypass only raises both thresholds to 144 dB, so the core and its delay keep running. A relaxed
 * atomic clip meter is raised while active and cleared when read.
 */
#include "Limiter.h"
#include "VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const ParameterDescriptor limiterParameters[Limiter::numParameters] = {
    { 0, 0, 0.01f, 0.5f, 0.2f, "Release", "s", "Release time in seconds", nullptr },
    { 1, 0, -48.0f, 0.0f, -0.05f, "Threshold", "dB",
      "Threshold and a real lot of text to test multi line capabilities. Hej hopp skoj ploj.", nullptr },
};

/** ln 9: a one-pole release with exp (-ln 9 / (time * rate)) covers 10 % to 90 % in `time`. */
constexpr float logNine = 2.1972246f;

/** The threshold used while bypassed: far above anything the chain can produce. */
constexpr float bypassedThresholdDb = 144.0f;
} // namespace

Limiter::Limiter()
{
    // The largest float ratio makes the core a limiter. The 30 dB knee and 3 ms attack shape how
    // it closes in on its threshold.
    core.setRatio (std::numeric_limits<float>::max());
    core.setKneeDb (30.0f);
    core.setAttackTime (0.003f);
    core.setMakeupDb (0.0f);
    // The compensation path is delayed by the core's look-ahead length, so signals sent through it
    // stay aligned with the limited one.
    setCompensationDelay (core.getDelayLength());

    initialiseParameters (limiterParameters, numParameters, parameterValues);
    reset();
}

int32_t Limiter::getLatencySamples() const
{
    return core.getDelayLength();
}

void Limiter::reset()
{
    clipMeter.store (0.0f, std::memory_order_relaxed);
    ceilingGainDb[0] = ceilingGainDb[1] = 0.0f;
    core.clearDelay();
    clearCompensationDelay();
}

void Limiter::setSampleRate (float rate)
{
    if (rate == sampleRate)
        return;

    sampleRate = rate;
    core.setSampleRate ((int32_t) rate);
    core.setWindowTime (windowSeconds);
    // The delay length is read again only after the new rate and window time are set, so the
    // compensation delay follows any change.
    setCompensationDelay (getLatencySamples());
    updateReleases();
    reset();
}

void Limiter::updateReleases() noexcept
{
    core.setReleaseTime (2.0f * releaseParam);
    // For example, a 0.2 s release at 48000 Hz gives exp (-2.1972 / 9600), about 0.99977. A zero
    // release gives 0, which means instant release. The core gets twice the release time.
    ceilingReleaseCoeff = releaseParam > 0.0f ? std::exp (-logNine / (releaseParam * sampleRate)) : 0.0f;
}

void Limiter::updateThresholds() noexcept
{
    ceilingDb = bypassed ? bypassedThresholdDb : thresholdParam;
    // With the default -0.05 dB threshold, the core starts reducing at -2.05 dB, ahead of the
    // ceiling.
    coreThresholdDb = bypassed ? bypassedThresholdDb : thresholdParam - 2.0f;
    ceilingGain = std::exp (ceilingDb * decibelsToGainFactor);
    core.setThresholdDb (coreThresholdDb);
}

void Limiter::applyParameter (int32_t index, float value)
{
    if (index == releaseIndex)
    {
        releaseParam = value;
        updateReleases();
    }
    else if (index == thresholdIndex)
    {
        thresholdParam = value;
        updateThresholds();
    }
}

void Limiter::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;

    bypassed = shouldBeBypassed;
    updateThresholds();
}

void Limiter::applyCeiling (float* const* channels, int32_t numChannels, int32_t count) noexcept
{
    // Count is rounded up to whole four-lane groups: 6 samples give 2 groups, and the last two
    // slots are zero-padded. Count plus padding must fit in maxRunLength.
    const int32_t groups = (count + 3) / 4;
    alignas (16) float x[2][maxRunLength];
    alignas (16) float target[2][maxRunLength];

    const FloatVector4 ceiling = FloatVector4::broadcast (ceilingGain);
    const FloatVector4 ceilingLevel = FloatVector4::broadcast (ceilingDb);
    const FloatVector4 largestFinite = FloatVector4::broadcast (std::numeric_limits<float>::max());

    // The reduction each sample asks for: none below the ceiling, where no logarithm is needed.
    for (int32_t channel = 0; channel < numChannels; ++channel)
    {
        std::copy (channels[channel], channels[channel] + count, x[channel]);
        std::fill (x[channel] + count, x[channel] + groups * 4, 0.0f);

        for (int32_t group = 0; group < groups; ++group)
        {
            const FloatVector4 magnitude = FloatVector4::abs (FloatVector4::load (x[channel] + 4 * group));
            FloatVector4 result;

            if (FloatVector4::anyGreaterOrEqual (magnitude, ceiling))
            {
                const FloatVector4 levelDb = vector_math::gainToDecibels (magnitude);
                // The reduction is in dB and negative: a sample at +1 dB against a -0.05 dB
                // ceiling asks for -1.05 dB.
                result = FloatVector4::selectGreaterOrEqual (levelDb, ceilingLevel, ceilingLevel - levelDb, FloatVector4());
                result = FloatVector4::selectGreaterOrEqual (magnitude, ceiling, result, FloatVector4());
                // Infinite magnitudes fail this comparison and ask for no reduction; the clip step
                // below deals with them.
                result = FloatVector4::selectGreaterOrEqual (largestFinite, magnitude, result, FloatVector4());
            }

            result.store (target[channel] + 4 * group);
        }
    }

    // Less reduction than held: release smoothly. More: take it at once. The two channels' held
    // gains are independent recursions, so they run in the same loop.
    float held[2] = { ceilingGainDb[0], ceilingGainDb[1] };
    bool anyReduction = false;

    for (int32_t n = 0; n < count; ++n)
    {
        for (int32_t channel = 0; channel < numChannels; ++channel)
        {
            float t = target[channel][n];

            // A target above the held value means less reduction, so it is eased in. With
            // coefficient 0.9998, a held -3 dB and a target of 0 gives about -2.9994 dB. Deeper
            // targets are taken at once.
            if (t > held[channel])
                t = ceilingReleaseCoeff * held[channel] + (1.0f - ceilingReleaseCoeff) * t;

            held[channel] = t;
            target[channel][n] = t;
            // When no sample in the run needs reduction, the vector exponential below is skipped
            // entirely.
            anyReduction = anyReduction || t < 0.0f;
        }
    }

    for (int32_t channel = 0; channel < numChannels; ++channel)
    {
        ceilingGainDb[channel] = held[channel];
        std::fill (target[channel] + count, target[channel] + groups * 4, 0.0f);

        for (int32_t group = 0; group < groups; ++group)
        {
            const FloatVector4 input = FloatVector4::load (x[channel] + 4 * group);
            FloatVector4 y = input;

            if (anyReduction)
            {
                const FloatVector4 t = FloatVector4::load (target[channel] + 4 * group);
                // Only lanes with a negative reduction are scaled; all other lanes pass unchanged.
                y = FloatVector4::selectGreater (FloatVector4(), t, input * vector_math::exp (t * FloatVector4::broadcast (decibelsToGainFactor)), input);
            }

            // Rounding in the log and the exponential can leave a sample a few units in the last
            // place above the ceiling, and an infinite sample has no finite gain at all; either
            // way the output must not pass the ceiling. A NaN sample leaves as silence.
            if (! bypassed)
            {
                // NaN fails input >= input and becomes 0. Every other sample maps to the ceiling
                // with its own sign.
                const FloatVector4 clipped = FloatVector4::selectGreaterOrEqual (input, input, FloatVector4::copySign (ceiling, input), FloatVector4());
                // Samples whose magnitude is at or below the ceiling are kept. Larger ones, and
                // NaN results, take the clipped value.
                y = FloatVector4::selectGreaterOrEqual (ceiling, FloatVector4::abs (y), y, clipped);
            }

            y.store (x[channel] + 4 * group);
        }

        // Only count samples are copied back; the padding is discarded.
        std::copy (x[channel], x[channel] + count, channels[channel]);
    }
}

bool Limiter::processFrame (float* frame, int32_t numChannels)
{
    if (numChannels > 2)
        return false;

    if (numChannels < 1)
        return true;

    float left = frame[0];
    // In mono, right mirrors left in local storage, so processRun never writes past the frame.
    float right = numChannels == 2 ? frame[1] : frame[0];
    float* channels[2] = { &left, &right };
    processRun (channels, numChannels, 1);

    frame[0] = left;

    if (numChannels == 2)
        frame[1] = right;

    return true;
}

bool Limiter::processRun (float* const* channels, int32_t numChannels, int32_t numFrames)
{
    return forEachStereoPiece (channels, numChannels, numFrames, [this, numChannels] (float* left, float* right, int32_t count)
    {
        if (! bypassed)
        {
            float largest = 0.0f;

            for (int32_t n = 0; n < count; ++n)
                largest = std::max ({ largest, left[n] * left[n], numChannels == 2 ? right[n] * right[n] : 0.0f });

            if (largest > 1.0f)
                raiseHeldValue (clipMeter, (largest - 1.0f) * 0.5f);
        }

        float levels[maxRunLength];

        for (int32_t n = 0; n < count; ++n)
            levels[n] = (std::fabs (left[n]) + std::fabs (right[n])) * 0.5f;

        core.processRun (levels, true, left, right, count);

        float* const run[2] = { left, right };
        applyCeiling (run, numChannels, count);
    });
}

bool Limiter::processCompensation (float* frame, int32_t numChannels, bool)
{
    // Zero channels return true without delaying; more than two return false.
    if (numChannels <= 2 && numChannels >= 1)
        delayFrame (frame, numChannels);

    return numChannels < 3;
}

float Limiter::getAndResetMeterValue (int32_t)
{
    // Reading and clearing in one exchange means a raise from the audio side cannot fall between
    // the two.
    return clipMeter.exchange (0.0f, std::memory_order_relaxed);
}
