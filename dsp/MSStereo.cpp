/*
 * Turns a stereo pair into mid and side, weights four crossover bands of each with gains derived
 * in advance, and turns the result back into left and right. The constructor registers the five
 * parameters and then sets a rate, which designs both chain pairs; parameter, macro and bypass
 * changes then either redesign the crossovers or re-derive the cached gains. processRun works in
 * chunks of at most maxRunLength frames through fixed stack buffers. The compensation path runs a
 * stereo signal through the second chain pair's band sum, so a parallel path matches the phase of
 * the processed one.
 */
#include "MSStereo.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
// Entries 0 to 4 match the cases of applyParameter, where index 4 is handled by the default
// branch.
const ParameterDescriptor stereoParameters[] = {
    { 0, 0, -12.0f, 12.0f, 0.0f, "Sides Gain", "dB", "Side channel gain level", nullptr },
    { 1, 0, 2000.0f, 20000.0f, 9000.0f, "High Freq", "Hz", "High shelf split frequency", nullptr },
    { 2, 0, -12.0f, 12.0f, 0.0f, "High Gain", "dB", "High shelf gain", nullptr },
    { 3, 0, 20.0f, 1000.0f, 100.0f, "Low Freq", "Hz", "Low shelf split frequency", nullptr },
    { 4, 0, -36.0f, 36.0f, 0.0f, "Low Gain", "dB", "Low shelf gain", nullptr },
};

// The one macro has this descriptor whatever index is asked for.
const ParameterDescriptor stereoMacro { 0, 0, 0.0f, 1.0f, 0.0f, "STEREO", "%",
    "Stereo algoritm amount. This parameter is not neccessary reflecting the stereo spread.", nullptr };

// How much the mid is lowered per dB the side is raised, per region, to keep the loudness steady.
constexpr float midLowFraction = -0.1f;
// Example: High Gain at +10 dB and full amount lowers the mid's high band by 3.7 dB.
constexpr float midHighFraction = -0.37f;
// Example: Sides Gain at +6 dB and full amount gives the side +6 dB and the mid -2.22 dB.
constexpr float midSidesFraction = -0.37f;
} // namespace

MSStereo::MSStereo()
{
    initialiseParameters (stereoParameters, 5, parameterValues);
    setMacroValue (0, 0.0f);
    // setMacroValue returns early when the value equals the stored 0, so the gains are derived
    // here directly.
    updateGains();
    // sampleRate starts at 0, so this call always passes the equality check and designs both chain
    // pairs.
    setSampleRate (44100.0f);
}

ParameterDescriptor MSStereo::getMacroDescriptor (int32_t /*index*/) const
{
    return stereoMacro;
}

const char* MSStereo::getMacroName (int32_t /*index*/) const
{
    return "Stereo Width";
}

void MSStereo::reset()
{
    midSideChains.reset();
    compensationChains.reset();
}

void MSStereo::setSampleRate (float newSampleRate)
{
    // Repeating the current rate must not clear the filter states.
    if (newSampleRate == sampleRate)
        return;

    sampleRate = newSampleRate;
    // States built up under the old coefficients are cleared before the new ones are designed.
    reset();
    designCrossovers();
}

void MSStereo::designCrossovers() noexcept
{
    // The defaults are applied before the constructor's first rate; there is nothing to design then.
    if (sampleRate <= 0.0f)
        return;

    midSideChains.design (lowFrequency, middleCrossover, highFrequency, sampleRate);
    compensationChains.design (lowFrequency, middleCrossover, highFrequency, sampleRate);
}

void MSStereo::updateGains() noexcept
{
    // Bypass sets every exponent to 0, so every gain is exactly 1 and the band sum only adds the
    // crossovers' phase. Otherwise the amount scales each setting in dB: with amount 0.5, a 12 dB
    // setting applies 6 dB.
    const float a = bypassed ? 0.0f : amount;
    const auto g = [a] (float decibels) { return std::exp (decibels * a * decibelsToGainFactor); };

    // Lanes run low band, two middle bands, high band; only the outer bands are shaped, so the
    // middle lanes stay at 1.
    sideBandGains = FloatVector4 (g (lowGainDb), 1.0f, 1.0f, g (highGainDb));
    midBandGains = FloatVector4 (g (midLowFraction * lowGainDb), 1.0f, 1.0f, g (midHighFraction * highGainDb));
    midGain = g (midSidesFraction * sidesGainDb);
    sideGain = g (sidesGainDb);
}

void MSStereo::applyParameter (int32_t index, float value)
{
    switch (index)
    {
        // Frequency changes redesign the crossovers; gain changes only re-derive the cached gains.
        case 0: sidesGainDb = value; updateGains(); break;
        case 1: highFrequency = value; designCrossovers(); break;
        case 2: highGainDb = value; updateGains(); break;
        case 3: lowFrequency = value; designCrossovers(); break;
        default: lowGainDb = value; updateGains(); break;
    }
}

void MSStereo::setMacroValue (int32_t /*index*/, float value)
{
    // An unchanged value skips re-deriving the gains.
    if (value == macroValue)
        return;

    macroValue = value;
    amount = value;
    updateGains();
}

void MSStereo::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;

    bypassed = shouldBeBypassed;
    updateGains();
}

bool MSStereo::processFrame (float* frame, int32_t numChannels)
{
    // Mid and side need a pair; a mono frame passes through as it is.
    if (numChannels != 2)
        return false;

    // The interleaved frame's two samples become a one-frame run.
    float* channels[2] = { frame, frame + 1 };
    return processRun (channels, 2, 1);
}

bool MSStereo::processRun (float* const* channels, int32_t numChannels, int32_t numFrames)
{
    if (numChannels != 2)
        return false;

    float* const left = channels[0];
    float* const right = channels[1];

    // Chunking keeps the stack buffers at a fixed size; a run of 2.5 times maxRunLength becomes
    // two full chunks and one half chunk.
    for (int32_t start = 0; start < numFrames; start += maxRunLength)
    {
        const int32_t count = std::min (maxRunLength, numFrames - start);
        float mid[maxRunLength], side[maxRunLength];
        FloatVector4 midBands[maxRunLength], sideBands[maxRunLength];

        for (int32_t n = 0; n < count; ++n)
        {
            // Neither sum is halved here; the 0.5 at the output restores the level. With unity
            // gains, L = 1 and R = 0.5 give M = 1.5 and S = 0.5, and then L' = 1 and R' = 0.5.
            mid[n] = left[start + n] + right[start + n];
            side[n] = left[start + n] - right[start + n];
        }

        midSideChains.splitRun (mid, side, count, midBands, sideBands);

        for (int32_t n = 0; n < count; ++n)
        {
            // Each band is weighted by its lane's gain, the four lanes are added, and then the
            // overall gain is applied.
            const float midOut = (midBands[n] * midBandGains).sum() * midGain;
            const float sideOut = (sideBands[n] * sideBandGains).sum() * sideGain;

            left[start + n] = (midOut + sideOut) * 0.5f;
            right[start + n] = (midOut - sideOut) * 0.5f;
        }
    }

    return true;
}

bool MSStereo::processCompensation (float* frame, int32_t numChannels, bool withDelay)
{
    if (numChannels > 2)
        return false;

    // A mono frame points both entries at its one sample.
    float* channels[2] = { frame, numChannels == 2 ? frame + 1 : frame };
    return compensateRun (channels, numChannels, 1, withDelay);
}

// processRun keeps no delay line, so there is nothing for withDelay to delay.
bool MSStereo::compensateRun (float* const* channels, int32_t numChannels, int32_t numFrames, bool /*withDelay*/)
{
    if (numChannels > 2)
        return false;

    // A mono frame is not processed by processFrame, so the path that aligns with it must not be
    // phase-shifted either; all-passing it here would comb-filter the sum of the two paths.
    if (numChannels != 2)
        return true;

    // The four bands sum to the all-passes of the three crossovers.
    compensationChains.sumBands (channels[0], channels[1], numFrames);
    return true;
}
