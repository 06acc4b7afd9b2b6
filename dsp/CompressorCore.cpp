#include "CompressorCore.h"

#include "DSPModule.h"

#include <algorithm>
#include <cstring>
#include <limits>

CompressorCore::CompressorCore (float windowSeconds)
    : delay (0),
      maxLookaheadTime (windowSeconds),
      lookaheadTime (windowSeconds)
{
    setSampleRate (44100);
    updateKnee();
    shortReleaseLimit = shortReleaseEnvelopeLimit (makeupDb);
}

float CompressorCore::timeToCoefficient (float seconds, int32_t rate) noexcept
{
    if (! (seconds > 0.0f) || rate <= 0)
        return 1.0f;

    // expm1 keeps the digits that 1 - exp (x) would cancel away for long times.
    return (float) -std::expm1 (-1.0 / ((double) seconds * (double) rate));
}

void CompressorCore::setSampleRate (int32_t rate) noexcept
{
    sampleRate = rate;
    updateWindow();

    attackCoeff = timeToCoefficient (attackTime, sampleRate);
    releaseCoeff = timeToCoefficient (releaseTime, sampleRate);
    automaticShortCoeff = timeToCoefficient (automaticReleaseShort, sampleRate);
    automaticLongCoeff = timeToCoefficient (automaticReleaseLong, sampleRate);
}

void CompressorCore::setWindowTime (float seconds) noexcept
{
    maxLookaheadTime = seconds;
    updateWindow();
}

void CompressorCore::updateWindow() noexcept
{
    // Single-precision product on purpose: it gives the window counts the plug-in has always
    // reported (441 frames for 0.01 s at 44100 Hz).
    maxLookaheadSamples = std::clamp ((int32_t) std::ceil (maxLookaheadTime * (float) sampleRate), 0, StereoDelayLine::capacity);
    lookaheadSamples = std::clamp ((int32_t) std::ceil (lookaheadTime * (float) sampleRate), 0, maxLookaheadSamples);
    delay.setDelay (std::min (maxLookaheadSamples, StereoDelayLine::capacity - 1));
}

void CompressorCore::updateKnee() noexcept
{
    slope = 1.0f / ratio - 1.0f;
    kneeScale = kneeDb > 0.0f ? slope / (2.0f * kneeDb) : 0.0f;
    kneeStartLevel = std::exp ((thresholdDb - 0.5f * kneeDb) * decibelsPerNeper);
}

void CompressorCore::setThresholdDb (float decibels) noexcept
{
    thresholdDb = decibels;
    updateKnee();
}

void CompressorCore::setKneeDb (float decibels) noexcept
{
    kneeDb = decibels;
    updateKnee();
}

void CompressorCore::setRatio (float newRatio) noexcept
{
    ratio = newRatio;
    updateKnee();
}

void CompressorCore::setMakeupDb (float decibels) noexcept
{
    makeupDb = decibels;
    makeupGain = std::exp (decibels * decibelsPerNeper);
    shortReleaseLimit = shortReleaseEnvelopeLimit (decibels);
}

float CompressorCore::shortReleaseEnvelopeLimit (float makeup) noexcept
{
    // makeup - sqrt(e) only falls as e grows (sqrt is monotonic and correctly rounded, and so is
    // the subtraction), so the envelopes that select the short release are those below one bound:
    // find the smallest non-negative float for which the test fails by bisecting its bit pattern,
    // whose order is the order of the values.
    auto isShort = [makeup] (uint32_t bits)
    {
        float e;
        std::memcpy (&e, &bits, sizeof (e));
        return makeup - std::sqrt (e) > automaticReleaseSwitchDb;
    };

    uint32_t low = 0, high = 0x7f800000u;   // 0 and +infinity

    if (! isShort (low))
        return 0.0f;

    if (isShort (high))
        return std::numeric_limits<float>::infinity();

    while (high - low > 1)
    {
        const uint32_t middle = low + (high - low) / 2;
        (isShort (middle) ? low : high) = middle;
    }

    float limit;
    std::memcpy (&limit, &high, sizeof (limit));
    return limit;
}

float CompressorCore::processRun (const float* levels, bool automaticRelease, float* left, float* right, int32_t numFrames) noexcept
{
    constexpr int32_t maxRun = DSPModule::maxRunLength;
    float largestMeter = 0.0f;

    for (int32_t start = 0; start < numFrames; start += maxRun)
    {
        const int32_t count = std::min (maxRun, numFrames - start);
        const int32_t groups = (count + 3) / 4;
        alignas (16) float level[maxRun];
        alignas (16) float target[maxRun];
        alignas (16) float envelopes[maxRun];

        for (int32_t n = 0; n < count; ++n)
            level[n] = levels[start + n];

        std::fill (level + count, level + groups * 4, 0.0f);


        // The squared target reduction per frame, or -1 where the frame must leave the envelope
        // alone: an infinite level would hold it at infinity for good, muting everything after.
        // A NaN level compares false with the knee start and, like silence, targets no reduction.
        const FloatVector4 kneeStart = FloatVector4::broadcast (kneeStartLevel);
        const FloatVector4 largestFinite = FloatVector4::broadcast (std::numeric_limits<float>::max());

        for (int32_t group = 0; group < groups; ++group)
        {
            const FloatVector4 x = FloatVector4::load (level + 4 * group);
            FloatVector4 result;

            if (FloatVector4::anyGreaterOrEqual (x, kneeStart))
            {
                const FloatVector4 levelDb = vector_math::gainToDecibels (x);
                const FloatVector4 threshold = FloatVector4::broadcast (thresholdDb);
                const FloatVector4 halfKnee = FloatVector4::broadcast (0.5f * kneeDb);
                const FloatVector4 hard = FloatVector4::broadcast (slope) * (levelDb - threshold);
                const FloatVector4 distance = levelDb - threshold + halfKnee;
                const FloatVector4 soft = FloatVector4::broadcast (kneeScale) * distance * distance;

                FloatVector4 reduction = FloatVector4::selectGreaterOrEqual (levelDb, threshold - halfKnee, soft * soft, FloatVector4());
                reduction = FloatVector4::selectGreaterOrEqual (levelDb, threshold + halfKnee, hard * hard, reduction);
                reduction = FloatVector4::selectGreaterOrEqual (largestFinite, x, reduction, FloatVector4::broadcast (-1.0f));
                result = FloatVector4::selectGreaterOrEqual (x, kneeStart, reduction, FloatVector4());
            }

            result.store (target + 4 * group);
        }

        // The envelope, frame by frame: the only recursion. Each frame computes the envelope both
        // with the attack and with the release coefficient and then picks one, so the choice never
        // waits in line before the arithmetic (lane 0 of the vectors carries the value). With the
        // automatic release the release for the next frame follows the envelope (see
        // shortReleaseEnvelopeLimit).
        const FloatVector4 attack = FloatVector4::broadcast (attackCoeff);
        const FloatVector4 keepAttack = FloatVector4::broadcast (1.0f - attackCoeff);
        const FloatVector4 shortCoeff = FloatVector4::broadcast (automaticShortCoeff);
        const FloatVector4 keepShort = FloatVector4::broadcast (1.0f - automaticShortCoeff);
        const FloatVector4 longCoeff = FloatVector4::broadcast (automaticLongCoeff);
        const FloatVector4 keepLong = FloatVector4::broadcast (1.0f - automaticLongCoeff);
        const FloatVector4 limit = FloatVector4::broadcast (shortReleaseLimit);
        FloatVector4 release = FloatVector4::broadcast (releaseCoeff);
        FloatVector4 keepRelease = FloatVector4::broadcast (1.0f - releaseCoeff);
        FloatVector4 e = FloatVector4::broadcast (envelope);

        for (int32_t n = 0; n < count; ++n)
        {
            // A frame the envelope must skip is rare (an infinite level), so it is a jump the
            // processor predicts rather than one more selection in line.
            if (target[n] >= 0.0f)
            {
                const FloatVector4 t = FloatVector4::broadcast (target[n]);
                const FloatVector4 attacked = keepAttack * e + attack * t;
                const FloatVector4 released = keepRelease * e + release * t;
                e = FloatVector4::selectGreater (t, e, attacked, released);
            }

            envelopes[n] = e.get (0);

            // The audio leaves a whole window late; the detector works on it as it arrives. The
            // delay line has nothing to do with the envelope, so it runs here, in the time the
            // envelope's arithmetic keeps the processor waiting.
            delay.process (left[start + n], right[start + n]);

            if (automaticRelease)
            {
                release = FloatVector4::selectGreater (limit, e, shortCoeff, longCoeff);
                keepRelease = FloatVector4::selectGreater (limit, e, keepShort, keepLong);
            }
        }

        envelope = e.get (0);

        if (automaticRelease && count > 0)
        {
            const bool shortRelease = envelope < shortReleaseLimit;
            releaseTime = shortRelease ? automaticReleaseShort : automaticReleaseLong;
            releaseCoeff = shortRelease ? automaticShortCoeff : automaticLongCoeff;
        }

        std::fill (envelopes + count, envelopes + groups * 4, 0.0f);

        // Gains and meters, four frames at once.
        FloatVector4 meter;

        for (int32_t group = 0; group < groups; ++group)
        {
            const FloatVector4 reductionDb = FloatVector4::sqrt (FloatVector4::load (envelopes + 4 * group));
            const FloatVector4 one = FloatVector4::broadcast (1.0f);
            const FloatVector4 reductionGain = FloatVector4::selectGreater (reductionDb, FloatVector4(),
                                                                            vector_math::exp ((FloatVector4() - reductionDb) * FloatVector4::broadcast (decibelsPerNeper)),
                                                                            one);
            meter = FloatVector4::max (meter, one - reductionGain);

            alignas (16) float gains[4];
            (FloatVector4::broadcast (makeupGain) * reductionGain).store (gains);

            for (int32_t lane = 0; lane < 4 && 4 * group + lane < count; ++lane)
            {
                const int32_t n = start + 4 * group + lane;
                left[n] *= gains[lane];
                right[n] *= gains[lane];
            }
        }

        largestMeter = std::max (largestMeter, meter.largest());
    }

    return largestMeter;
}

void CompressorCore::setAttackTime (float seconds) noexcept
{
    attackTime = seconds;
    attackCoeff = timeToCoefficient (seconds, sampleRate);
}

void CompressorCore::setReleaseTime (float seconds) noexcept
{
    releaseTime = seconds;
    releaseCoeff = timeToCoefficient (seconds, sampleRate);
}

void CompressorCore::setLookaheadTime (float seconds) noexcept
{
    lookaheadTime = seconds;
    lookaheadSamples = std::clamp ((int32_t) std::ceil (lookaheadTime * (float) sampleRate), 0, maxLookaheadSamples);
}
