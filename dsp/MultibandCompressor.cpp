/*
 * Compresses one or two channels in four crossover bands, with one FloatVector4 lane per band
 * throughout. Parameters and per-band macros feed per-band values that updateGainComputer packs
 * into lane vectors, so the frame loop needs no per-band branches. processRun splits each channel
 * and stores the bands in a circular lookahead line. The detector turns the undelayed bands into a
 * squared dB reduction through the knee curve and smooths it with an attack/release envelope. The
 * resulting gain, with makeup, band gain ramps and the enabled flags, is applied to the delayed
 * bands before they are summed back. The compensation path delays by the same window and
 * all-passes signals so they line up with the processed ones.
 */
#include "MultibandCompressor.h"

#include "CompressorCore.h"
#include "VectorMath.h"

#include <algorithm>

namespace
{
// One band's eight parameters; the names are literals so the table can hand out static strings.
#define VALMORA_BAND_PARAMETERS(band, prefix)                                                      \
    { 8 * (band) + 0, 0, -48.0f, 18.0f, 0.0f, prefix " Threshold", "dB", "", nullptr },            \
    { 8 * (band) + 1, 0, 0.001f, 0.2f, 0.05f, prefix " Attack", "s", "", nullptr },                \
    { 8 * (band) + 2, 0, 0.001f, 0.5f, 0.15f, prefix " Release", "s", "", nullptr },               \
    { 8 * (band) + 3, 0, 1.0f, 16.0f, 2.0f, prefix " Ratio", "", "", nullptr },                    \
    { 8 * (band) + 4, 0, 0.0f, 18.0f, 2.0f, prefix " Knee", "dB", "", nullptr },                   \
    { 8 * (band) + 5, 0, 0.0f, 24.0f, 0.0f, prefix " Makeup", "dB", "", nullptr },                 \
    { 8 * (band) + 6, 0, 0.0f, 1.0f, 0.0f, prefix " Autorelease", "%", "", nullptr },              \
    { 8 * (band) + 7, 0, 0.0f, 0.02f, 0.0f, prefix " Lookahead", "s", "", nullptr }

// Band parameters come first and the crossovers last; applyParameter treats every index from
// crossover1Index upward as a crossover.
const ParameterDescriptor multibandParameters[MultibandCompressor::numParameters] = {
    VALMORA_BAND_PARAMETERS (0, "B1"),
    VALMORA_BAND_PARAMETERS (1, "B2"),
    VALMORA_BAND_PARAMETERS (2, "B3"),
    VALMORA_BAND_PARAMETERS (3, "B4"),
    { 32, 0, 20.0f, 10000.0f, 180.0f, "Crossover 1", "Hz", "", nullptr },
    { 33, 0, 20.0f, 10000.0f, 1000.0f, "Crossover 2", "Hz", "", nullptr },
    { 34, 0, 20.0f, 10000.0f, 6000.0f, "Crossover 3", "Hz", "", nullptr },
};

#undef VALMORA_BAND_PARAMETERS

// The macro index is the band index.
const ParameterDescriptor multibandMacros[MultibandCompressor::numBands] = {
    { 0, 0, 0.0f, 1.0f, 0.0f, "LOW", "%", "Low band compression amount.", nullptr },
    { 1, 0, 0.0f, 1.0f, 0.0f, "LOW MID", "%", "Low mid band compression amount.", nullptr },
    { 2, 0, 0.0f, 1.0f, 0.0f, "HIGH MID", "%", "High mid band compression amount.", nullptr },
    { 3, 0, 0.0f, 1.0f, 0.0f, "HIGH", "%", "High band compression amount.", nullptr },
};

const char* const multibandMacroNames[MultibandCompressor::numBands] = {
    "MB Low Amount", "MB Low Mid Amount", "MB High Mid Amount", "MB High Amount"
};

/** Band levels at or below this are silence: no log, no gain change. */
constexpr float silentLevel = 1.0e-5f;

/** The threshold used while bypassed: far above anything the chain can produce. */
constexpr float bypassedThresholdDb = 144.0f;

FloatVector4 toVector (const float lanes[4]) noexcept
{
    return FloatVector4::load (lanes);
}
} // namespace

// Each slot holds two band vectors, left then right, hence twice the capacity.
MultibandCompressor::MultibandCompressor()
    : lookahead (new FloatVector4[2 * lookaheadCapacity])
{
    for (int32_t band = 0; band < numBands; ++band)
    {
        // The enabled value multiplies the linear gain, so 1 leaves a band in the sum and 0
        // removes it.
        bandEnabled[band].store (1.0f, std::memory_order_relaxed);
        bandMeter[band].store (0.0f, std::memory_order_relaxed);
        bandGainRamps[band] = LinearRamp();
    }

    updateTimeConstants();
    // The first frames release at the parameter rate until the automatic release makes its own
    // per-lane choice.
    releaseCoeff = parameterReleaseCoeff;
    updateGainComputer();

    initialiseParameters (multibandParameters, numParameters, parameterValues);

    for (int32_t band = 0; band < numBands; ++band)
        setMacroValue (band, 0.0f);

    // When this rate differs from the stored one, it derives the lookahead window, time constants
    // and crossover designs from the values set above.
    setSampleRate (44100.0f);
}

ParameterDescriptor MultibandCompressor::getMacroDescriptor (int32_t index) const
{
    return multibandMacros[index];
}

const char* MultibandCompressor::getMacroName (int32_t index) const
{
    return multibandMacroNames[index];
}

void MultibandCompressor::reset()
{
    for (auto& meter : bandMeter)
        meter.store (0.0f, std::memory_order_relaxed);

    // Stale bands are cleared, but the read and write positions keep their distance, so the window
    // length survives a reset.
    std::fill (lookahead.get(), lookahead.get() + 2 * lookaheadCapacity, FloatVector4());
    clearCompensationDelay();

    mainChains.reset();
    compensationChains.reset();
}

void MultibandCompressor::setSampleRate (float rate)
{
    if (rate == sampleRate)
        return;

    sampleRate = rate;
    // Time constants use the truncated rate: 44100.5 Hz is treated as 44100.
    integerSampleRate = (int32_t) rate;

    // Single-precision product on purpose: 0.01f * 44100.0f truncates to 441, as reported before.
    // The window stops one short of the capacity, where the read position would meet the write
    // position and the delay would collapse to nothing.
    windowSamples = std::clamp ((int32_t) (windowSeconds * rate), 0, lookaheadCapacity - 1);
    // The read position trails the write position by the window and wraps. For example, write 10
    // and a window of 441 put the read position at capacity - 431.
    lookaheadRead = lookaheadWrite - windowSamples;

    if (lookaheadRead < 0)
        lookaheadRead += lookaheadCapacity;

    // The coefficients depend on the rate, and restoring the parameter release drops any automatic
    // choice made at the old rate.
    updateTimeConstants();
    releaseCoeff = parameterReleaseCoeff;
    // Unprocessed paths are delayed by the same window so they stay in time with the delayed
    // bands.
    setCompensationDelay (windowSamples);
    reset();
    designCrossovers();
}

void MultibandCompressor::designCrossovers() noexcept
{
    // During construction the crossovers are set before the first rate; setSampleRate designs them.
    if (! (sampleRate > 0.0f))
        return;

    // Both chains get the same cutoffs, so the compensation all-pass matches the phase of the
    // split-and-summed main path.
    mainChains.design (crossover1, crossover2, crossover3, sampleRate);
    compensationChains.design (crossover1, crossover2, crossover3, sampleRate);
}

void MultibandCompressor::updateTimeConstants() noexcept
{
    float attack[numBands], release[numBands];

    for (int32_t band = 0; band < numBands; ++band)
    {
        attack[band] = CompressorCore::timeToCoefficient (attackTime[band], integerSampleRate);
        release[band] = CompressorCore::timeToCoefficient (releaseParam[band], integerSampleRate);
    }

    attackCoeff = toVector (attack);
    parameterReleaseCoeff = toVector (release);
    // The automatic short and long coefficients are shared by all bands.
    automaticShortCoeff = CompressorCore::timeToCoefficient (CompressorCore::automaticReleaseShort, integerSampleRate);
    automaticLongCoeff = CompressorCore::timeToCoefficient (CompressorCore::automaticReleaseLong, integerSampleRate);
}

void MultibandCompressor::updateBand (int32_t band) noexcept
{
    // The amount scales the threshold towards 0 dB: -20 dB at amount 0.5 becomes -10 dB. Bypass
    // puts the threshold at 144 dB, so no band level reaches it, and makeup at 0.
    thresholdDb[band] = bypassed ? bypassedThresholdDb : thresholdParam[band] * amount[band];
    makeupDb[band] = bypassed ? 0.0f : makeupParam[band] * amount[band];
    // The knee is scaled by the amount but ignores bypass; amount 0 gives a hard knee.
    kneeDb[band] = kneeParam[band] * amount[band];
    halfKnee[band] = 0.5f * kneeDb[band];
    twiceKnee[band] = 2.0f * kneeDb[band];
}

void MultibandCompressor::updateGainComputer() noexcept
{
    float kneeLow[numBands], kneeHigh[numBands], kneeScale[numBands], limit[numBands];
    anyAutoRelease = false;

    for (int32_t band = 0; band < numBands; ++band)
    {
        // This limit is compared with the squared envelope in the frame loop to pick the short or
        // the long automatic release.
        limit[band] = CompressorCore::shortReleaseEnvelopeLimit (makeupDb[band]);
        // When no band uses automatic release, the frame loop skips its per-frame selection.
        anyAutoRelease = anyAutoRelease || autoReleaseFlags[band] > 0.5f;
        // The knee spans the threshold plus and minus half the knee: threshold -10 dB with a 6 dB
        // knee gives -13 to -7 dB.
        kneeLow[band] = thresholdDb[band] - halfKnee[band];
        kneeHigh[band] = thresholdDb[band] + halfKnee[band];
        // A hard knee never takes the knee branch; 0 keeps the unused lane finite.
        kneeScale[band] = twiceKnee[band] > 0.0f ? slope[band] / twiceKnee[band] : 0.0f;
    }

    thresholdVector = toVector (thresholdDb);
    kneeLowVector = toVector (kneeLow);
    kneeHighVector = toVector (kneeHigh);
    kneeScaleVector = toVector (kneeScale);
    slopeVector = toVector (slope);
    makeupVector = toVector (makeupDb);
    autoReleaseVector = toVector (autoReleaseFlags);
    shortReleaseLimit = toVector (limit);
}

void MultibandCompressor::setMacroValue (int32_t index, float value)
{
    // An unchanged value re-derives nothing.
    if (value == macroValues[index])
        return;

    macroValues[index] = value;
    amount[index] = value;
    // Only the changed band is re-derived, but all four lanes are packed again.
    updateBand (index);
    updateGainComputer();
}

void MultibandCompressor::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;

    bypassed = shouldBeBypassed;

    // Bypass changes threshold and makeup with the same expressions as updateBand and leaves the
    // knee as set.
    for (int32_t band = 0; band < numBands; ++band)
    {
        thresholdDb[band] = bypassed ? bypassedThresholdDb : thresholdParam[band] * amount[band];
        makeupDb[band] = bypassed ? 0.0f : makeupParam[band] * amount[band];
    }

    updateGainComputer();
}

void MultibandCompressor::applyParameter (int32_t index, float value)
{
    if (index >= crossover1Index)
    {
        if (index == crossover1Index)
            crossover1 = value;
        else if (index == crossover2Index)
            crossover2 = value;
        else
            crossover3 = value;

        designCrossovers();
        return;
    }

    // Example: index 13 is band 1, offset 5.
    const int32_t band = index / parametersPerBand;

    switch (index % parametersPerBand)
    {
        case thresholdOffset: thresholdParam[band] = value; updateBand (band); break;
        case kneeOffset:      kneeParam[band] = value; updateBand (band); break;
        case makeupOffset:    makeupParam[band] = value; updateBand (band); break;
        case ratioOffset:
            // The slope is 1/ratio - 1, so ratio 4 gives -0.75 and ratio 1 gives 0 (no
            // compression); every lane is recomputed from its own ratio.
            ratio[band] = value;
            for (int32_t lane = 0; lane < numBands; ++lane)
                slope[lane] = 1.0f / ratio[lane] - 1.0f;
            break;
        case attackOffset:
        {
            // One lane is replaced and the others are reloaded unchanged; attack does not enter
            // the gain computer, so the method returns here.
            attackTime[band] = value;
            float lanes[numBands];
            attackCoeff.store (lanes);
            lanes[band] = CompressorCore::timeToCoefficient (value, integerSampleRate);
            attackCoeff = toVector (lanes);
            return;
        }
        case releaseOffset:
        {
            // The live release coefficient is updated as well, so the new value applies from the
            // next frame. Reloading it first keeps the other bands' current automatic choices.
            releaseParam[band] = value;
            const float coefficient = CompressorCore::timeToCoefficient (value, integerSampleRate);
            float lanes[numBands];
            parameterReleaseCoeff.store (lanes);
            lanes[band] = coefficient;
            parameterReleaseCoeff = toVector (lanes);
            releaseCoeff.store (lanes);
            lanes[band] = coefficient;
            releaseCoeff = toVector (lanes);
            return;
        }
        // The flag is stored as exactly 0 or 1, which the frame loop compares with 0.5.
        case autoreleaseOffset: autoReleaseFlags[band] = value > 0.5f ? 1.0f : 0.0f; break;
        case lookaheadOffset:   lookaheadTime[band] = value; return;
        default: return;
    }

    updateGainComputer();
}

bool MultibandCompressor::processFrame (float* frame, int32_t numChannels)
{
    if (numChannels > 2)
        return false;

    // For mono, both entries point at the one sample, and only the first channel is written back.
    float* channels[2] = { frame, numChannels == 2 ? frame + 1 : frame };
    return processRun (channels, numChannels, 1);
}

bool MultibandCompressor::processRun (float* const* channels, int32_t numChannels, int32_t numFrames)
{
    if (numChannels > 2)
        return false;

    // With no channels there is nothing to do, and the call counts as handled.
    if (numChannels < 1)
        return true;

    const FloatVector4 zero;
    const FloatVector4 one = FloatVector4::broadcast (1.0f);
    const FloatVector4 half = FloatVector4::broadcast (0.5f);
    const FloatVector4 silence = FloatVector4::broadcast (silentLevel);

    for (int32_t start = 0; start < numFrames; start += maxRunLength)
    {
        const int32_t count = std::min (maxRunLength, numFrames - start);
        float* const left = channels[0] + start;
        // For mono, right aliases left, so both chains get the same signal and the level equals
        // the band's absolute value.
        const float* const right = (numChannels == 2 ? channels[1] : channels[0]) + start;

        FloatVector4 delayedLeft[maxRunLength], delayedRight[maxRunLength];
        FloatVector4 level[maxRunLength], netGainDb[maxRunLength];

        // Split; the bands leave the lookahead line one window late while the detector works on
        // them now. A mono frame feeds its one channel to both chains.
        FloatVector4 allBandsLeft[maxRunLength], allBandsRight[maxRunLength];
        mainChains.splitRun (left, right, count, allBandsLeft, allBandsRight);

        for (int32_t n = 0; n < count; ++n)
        {
            const FloatVector4 bandsLeft = allBandsLeft[n];
            const FloatVector4 bandsRight = allBandsRight[n];

            // The write comes before the read, so a window of 0 reads back the value just written
            // and the delay is 0.
            FloatVector4* writeSlot = lookahead.get() + 2 * lookaheadWrite;
            writeSlot[0] = bandsLeft;
            writeSlot[1] = bandsRight;
            const FloatVector4* readSlot = lookahead.get() + 2 * lookaheadRead;
            delayedLeft[n] = readSlot[0];
            delayedRight[n] = readSlot[1];

            if (++lookaheadWrite == lookaheadCapacity)
                lookaheadWrite = 0;

            if (++lookaheadRead == lookaheadCapacity)
                lookaheadRead = 0;

            // The detector takes the mean of the two channels' absolute values: 0.4 and -0.2 give
            // 0.3.
            level[n] = (FloatVector4::abs (bandsLeft) + FloatVector4::abs (bandsRight)) * half;
        }

        // The squared target reduction of each band; silent bands (and frames) need no logarithm.
        FloatVector4* const targetSquared = level;

        for (int32_t n = 0; n < count; ++n)
        {
            const FloatVector4 bandLevel = level[n];

            // A frame is skipped only when all four lanes are at or below the silent level.
            if (! FloatVector4::anyGreater (bandLevel, silence))
            {
                targetSquared[n] = zero;
                continue;
            }

            // Clamping keeps the logarithm finite for silent lanes in a frame that is partly
            // silent; the third selection below zeroes those lanes.
            const FloatVector4 levelDb = vector_math::gainToDecibels (FloatVector4::max (bandLevel, silence));
            const FloatVector4 aboveKnee = slopeVector * (levelDb - thresholdVector);
            const FloatVector4 kneeDistance = levelDb - kneeLowVector;
            const FloatVector4 inKnee = kneeScaleVector * kneeDistance * kneeDistance;

            // Above the knee the reduction is slope times the distance over the threshold; inside
            // it, a parabola meets that line at the knee's top. Threshold -10 dB, knee 6 dB, ratio
            // 2 and level -7 dB give -1.5 dB both ways.
            FloatVector4 reduction = FloatVector4::selectGreater (kneeHighVector, levelDb, inKnee, aboveKnee);
            reduction = FloatVector4::selectGreater (kneeLowVector, levelDb, zero, reduction);
            reduction = FloatVector4::selectGreater (bandLevel, silence, reduction, zero);
            // Squaring makes the reduction non-negative; the envelope smooths that value, and the
            // square root below returns dB.
            targetSquared[n] = reduction * reduction;
        }

        // The envelopes, frame by frame: the only recursion. Each frame computes the envelope with
        // the attack and with the release coefficient and then picks, so the choice never waits in
        // line before the arithmetic. The release for the next frame is the automatic choice where
        // a band asks for it, decided on the envelope itself (see shortReleaseEnvelopeLimit).
        FloatVector4 e = envelope;
        FloatVector4 largestReduction;
        // The envelope update is e' = target * c + (1 - c) * e.
        const FloatVector4 keepAttack = one - attackCoeff;
        const FloatVector4 shortCoeff = FloatVector4::broadcast (automaticShortCoeff);
        const FloatVector4 keepShort = one - shortCoeff;
        const FloatVector4 longCoeff = FloatVector4::broadcast (automaticLongCoeff);
        const FloatVector4 keepLong = one - longCoeff;
        const FloatVector4 keepParameter = one - parameterReleaseCoeff;
        FloatVector4 keepRelease = one - releaseCoeff;

        for (int32_t n = 0; n < count; ++n)
        {
            const FloatVector4 target = targetSquared[n];
            const FloatVector4 attacked = target * attackCoeff + keepAttack * e;
            const FloatVector4 released = target * releaseCoeff + keepRelease * e;
            // Attack applies when the target is above the envelope. With coefficient 0.5, an
            // envelope of 4 and a target of 16 give 10.
            e = FloatVector4::selectGreater (target, e, attacked, released);

            const FloatVector4 reductionDb = FloatVector4::sqrt (e);
            // The makeup is added and the smoothed reduction subtracted, all in dB.
            netGainDb[n] = makeupVector - reductionDb;
            largestReduction = FloatVector4::max (largestReduction, reductionDb);

            if (anyAutoRelease)
            {
                // A lane with automatic release uses the short coefficient while its envelope is
                // below that lane's limit and the long one otherwise; the other lanes keep the
                // parameter release. The choice applies to the next frame.
                releaseCoeff = FloatVector4::selectGreater (autoReleaseVector, half, FloatVector4::selectGreater (shortReleaseLimit, e, shortCoeff, longCoeff),
                                                            parameterReleaseCoeff);
                keepRelease = FloatVector4::selectGreater (autoReleaseVector, half, FloatVector4::selectGreater (shortReleaseLimit, e, keepShort, keepLong),
                                                           keepParameter);
            }
            else
            {
                releaseCoeff = parameterReleaseCoeff;
                keepRelease = keepParameter;
            }
        }

        // The envelope carries over into the next run.
        envelope = e;

        // The meters hold the largest reduction in dB; the reader turns it into 1 - 10^(-dB/20),
        // which grows with the reduction, so the frame loop needs no exponential for them.
        alignas (16) float reductionLanes[numBands];
        largestReduction.store (reductionLanes);

        for (int32_t band = 0; band < numBands; ++band)
            raiseHeldValue (bandMeter[band], reductionLanes[band]);

        // Compressor gain and band gain share one exponential.
        const FloatVector4 enabled (bandEnabled[0].load (std::memory_order_relaxed), bandEnabled[1].load (std::memory_order_relaxed),
                                    bandEnabled[2].load (std::memory_order_relaxed), bandEnabled[3].load (std::memory_order_relaxed));

        // Between changes of the band gains the ramps stand at their targets for the whole run.
        const bool rampsMoving = bandGainRamps[0].remaining > 0 || bandGainRamps[1].remaining > 0
                                 || bandGainRamps[2].remaining > 0 || bandGainRamps[3].remaining > 0;
        // While no ramp moves, the targets are read once instead of calling next on every frame.
        const FloatVector4 rampTargets (bandGainRamps[0].target, bandGainRamps[1].target, bandGainRamps[2].target, bandGainRamps[3].target);

        FloatVector4 weightedLeft[maxRunLength], weightedRight[maxRunLength];
        // Whole groups of four frames: a count of 5 becomes 8, and the extra frames are zeroed so
        // the group sums read defined values.
        const int32_t padded = (count + 3) / 4 * 4;

        for (int32_t n = 0; n < count; ++n)
        {
            const FloatVector4 rampDb = rampsMoving ? FloatVector4 (bandGainRamps[0].next(), bandGainRamps[1].next(), bandGainRamps[2].next(), bandGainRamps[3].next())
                                                    : rampTargets;
            // While bypassed, the enabled flags and band gain ramps are left out, so only the
            // compressor gain applies.
            const FloatVector4 gain = bypassed ? vector_math::decibelsToGain (netGainDb[n])
                                               : vector_math::decibelsToGain (netGainDb[n] + rampDb) * enabled;
            weightedLeft[n] = delayedLeft[n] * gain;
            weightedRight[n] = delayedRight[n] * gain;
        }

        std::fill (weightedLeft + count, weightedLeft + padded, FloatVector4());
        std::fill (weightedRight + count, weightedRight + padded, FloatVector4());

        // The bands summed back, four frames at once in the order of FloatVector4::sum.
        for (int32_t n = 0; n < padded; n += 4)
        {
            // Only frames that exist are written back: a count of 5 gives one frame in the group
            // starting at 4.
            const int32_t frames = std::min<int32_t> (4, count - n);
            alignas (16) float sums[4];

            FloatVector4::sumsOf (weightedLeft + n).store (sums);
            std::copy (sums, sums + frames, left + n);

            if (numChannels == 2)
            {
                FloatVector4::sumsOf (weightedRight + n).store (sums);
                // The second channel's output goes to its own buffer at the same offset.
                std::copy (sums, sums + frames, channels[1] + start + n);
            }
        }
    }

    return true;
}

bool MultibandCompressor::processCompensation (float* frame, int32_t numChannels, bool withDelay)
{
    if (numChannels > 2)
        return false;

    float* channels[2] = { frame, numChannels == 2 ? frame + 1 : frame };
    return compensateRun (channels, numChannels, 1, withDelay);
}

bool MultibandCompressor::compensateRun (float* const* channels, int32_t numChannels, int32_t numFrames, bool withDelay)
{
    if (numChannels > 2)
        return false;

    if (numChannels < 1)
        return true;

    // The delay comes first, then the all-pass that matches the crossovers' phase.
    if (withDelay)
        delayRun (channels, numChannels, numFrames);

    // The four bands sum to the all-passes of the three crossovers; the compensation applies just
    // those, without splitting.
    if (numChannels == 2)
        compensationChains.sumBands (channels[0], channels[1], numFrames);
    else
        compensationChains.sumBandsFirst (channels[0], numFrames);

    return true;
}

float MultibandCompressor::getAndResetMeterValue (int32_t band)
{
    // The exchange reads and clears the held value in one step, so a value raised between the read
    // and the clear is not lost.
    const float reductionDb = bandMeter[band].exchange (0.0f, std::memory_order_relaxed);
    // The held dB becomes a fraction of level removed: 6 dB gives 1 - 0.501 = 0.499, and 0 dB
    // gives 0.
    return (FloatVector4::broadcast (1.0f) - vector_math::decibelsToGain (FloatVector4() - FloatVector4::broadcast (reductionDb))).get (0);
}
