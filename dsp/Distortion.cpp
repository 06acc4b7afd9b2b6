/*
 * Implements a four-band saturator. Ten detailed parameters and one amount macro are routed into
 * fields, and the linear gains are re-derived whenever a gain or the amount changes. Processing
 * splits each channel into four bands with `mainChains`, soft-clips them four lanes at a time and
 * mixes the sum with the unclipped band sum. The compensation path instead runs a separate chain,
 * `compensationChains`, that only sums the bands, so its signal gets the crossover's phase without
 * the clipping and without disturbing the main filters' state.
 */
#include "Distortion.h"

#include <algorithm>

namespace
{
// Table order is the index that `applyParameter` switches on: 0 to 2 crossovers, 3 mix, 4 to 7
// band gains, 8 and 9 input and output gain.
const ParameterDescriptor distortionParameters[] = {
    { 0, 0, 20.0f, 10000.0f, 100.0f, "Crossover 1", "Hz", "", nullptr },
    { 1, 0, 20.0f, 10000.0f, 1000.0f, "Crossover 2", "Hz", "", nullptr },
    { 2, 0, 20.0f, 10000.0f, 7000.0f, "Crossover 3", "Hz", "", nullptr },
    { 3, 0, 0.0f, 1.0f, 1.0f, "Mix", "", "", nullptr },
    { 4, 0, -36.0f, 36.0f, 0.0f, "Gain Band 1", "dB", "", nullptr },
    { 5, 0, -36.0f, 36.0f, 0.0f, "Gain Band 2", "dB", "", nullptr },
    { 6, 0, -36.0f, 36.0f, 0.0f, "Gain Band 3", "dB", "", nullptr },
    { 7, 0, -36.0f, 36.0f, 0.0f, "Gain Band 4", "dB", "", nullptr },
    { 8, 0, -36.0f, 36.0f, 0.0f, "Input Gain", "dB", "", nullptr },
    { 9, 0, -36.0f, 36.0f, 0.0f, "Output Gain", "dB", "", nullptr },
};

const ParameterDescriptor distortionMacro { 0, 0, 0.0f, 1.0f, 0.0f, "DIST", "%", "Distortion amount.", nullptr };
} // namespace

Distortion::Distortion()
{
    // The count 10 must match both the table length and `parameterValues`. Defaults are applied
    // while `sampleRate` is still 0, so `designCrossovers` returns early, and with amount 0 every
    // derived gain is e^0 = 1.
    initialiseParameters (distortionParameters, 10, parameterValues);
    setMacroValue (0, 0.0f);
    updateGains();
    // Because `sampleRate` starts at 0, this first call always designs both chains and clears
    // them.
    setSampleRate (44100.0f);
}

ParameterDescriptor Distortion::getMacroDescriptor (int32_t /*index*/) const
{
    return distortionMacro;
}

const char* Distortion::getMacroName (int32_t /*index*/) const
{
    // This name overrides the base lookup, which would return the descriptor's "DIST".
    return "Dist Amount";
}

void Distortion::reset()
{
    mainChains.reset();
    compensationChains.reset();
}

void Distortion::setSampleRate (float newSampleRate)
{
    // An exact-equality early return keeps filter state across a re-prepare at the same rate; a
    // new rate redesigns both chains and then clears them.
    if (newSampleRate == sampleRate)
        return;

    sampleRate = newSampleRate;
    designCrossovers();
    reset();
}

void Distortion::designCrossovers() noexcept
{
    // The defaults are applied before the constructor's first rate; there is nothing to design then.
    if (sampleRate <= 0.0f)
        return;

    mainChains.design (crossover1, crossover2, crossover3, sampleRate);
    compensationChains.design (crossover1, crossover2, crossover3, sampleRate);
}

float Distortion::scaledGain (float decibels) const noexcept
{
    // The dB setting is multiplied by the amount before conversion, so amount 0.5 makes a +12 dB
    // setting act as +6 dB, and amount 0 gives unity gain.
    return std::exp (decibels * amount * decibelsToGainFactor);
}

void Distortion::updateGains() noexcept
{
    inputGain = scaledGain (inputGainDb);
    outputGain = scaledGain (outputGainDb);
    bandGains = FloatVector4 (scaledGain (bandGainDb[0]), scaledGain (bandGainDb[1]),
                              scaledGain (bandGainDb[2]), scaledGain (bandGainDb[3]));
}

void Distortion::applyParameter (int32_t index, float value)
{
    switch (index)
    {
        // A crossover change redesigns both chains at once; returning here skips the gain update
        // it does not need.
        case 0: crossover1 = value; designCrossovers(); return;
        case 1: crossover2 = value; designCrossovers(); return;
        case 2: crossover3 = value; designCrossovers(); return;
        case 3: mix = value; return;
        case 8: inputGainDb = value; break;
        case 9: outputGainDb = value; break;
        // Indices 4 to 7 map to `bandGainDb[0]` to `bandGainDb[3]`.
        default: bandGainDb[index - 4] = value; break;
    }

    updateGains();
}

void Distortion::setMacroValue (int32_t /*index*/, float value)
{
    if (value == amount)
        return;

    amount = value;
    updateGains();
}

float Distortion::processChannel (FloatVector4 bands) const noexcept
{
    const FloatVector4 wet = saturate (bands * FloatVector4::broadcast (inputGain) * bandGains);
    const float dry = bands.sum();
    return dry * (1.0f - mix) + (wet.sum() * outputGain) * mix;
}

bool Distortion::processFrame (float* frame, int32_t numChannels)
{
    if (numChannels > 2)
        return false;

    // For mono both pointers share one slot, and `processRun` with one channel reads only the
    // first.
    float* channels[2] = { frame, numChannels == 2 ? frame + 1 : frame };
    return processRun (channels, numChannels, 1);
}

bool Distortion::processRun (float* const* channels, int32_t numChannels, int32_t numFrames)
{
    if (numChannels > 2)
        return false;

    // An empty frame has no left channel to read or write.
    if (numChannels < 1)
        return true;

    float* const left = channels[0];
    float* const right = numChannels == 2 ? channels[1] : nullptr;

    // Runs are cut to `maxRunLength` so the fixed stack arrays suffice; for mono, `splitRun`
    // receives the left channel as both inputs.
    for (int32_t start = 0; start < numFrames; start += maxRunLength)
    {
        const int32_t count = std::min (maxRunLength, numFrames - start);
        // `count` is rounded up to a multiple of four, so 10 gives 12. The extra band slots are
        // zeroed so that `sumsOf` reads defined values, and the final copy writes only min(4,
        // count - n) samples, here 2 at n = 8.
        const int32_t padded = (count + 3) / 4 * 4;
        FloatVector4 bands[2][maxRunLength], wet[maxRunLength];

        // The filters first, for the whole run: the clipper of one frame does not feed the next,
        // so its exponentials need not wait in line behind the recursions.
        mainChains.splitRun (left + start, (right != nullptr ? right : left) + start, count, bands[0], bands[1]);

        for (int32_t channel = 0; channel < (right != nullptr ? 2 : 1); ++channel)
        {
            float* const output = (channel == 0 ? left : right) + start;
            std::fill (bands[channel] + count, bands[channel] + padded, FloatVector4());

            // When bypassed, the output is still the sum of the split bands rather than the raw
            // input, keeping the crossover's phase.
            if (! bypassed)
                for (int32_t n = 0; n < padded; ++n)
                    wet[n] = saturate (bands[channel][n] * FloatVector4::broadcast (inputGain) * bandGains);

            // Four frames' band sums at once, each added in the order of FloatVector4::sum.
            for (int32_t n = 0; n < padded; n += 4)
            {
                const FloatVector4 dry = FloatVector4::sumsOf (bands[channel] + n);
                alignas (16) float out[4];

                if (bypassed)
                    dry.store (out);
                else
                    (dry * FloatVector4::broadcast (1.0f - mix)
                     + (FloatVector4::sumsOf (wet + n) * FloatVector4::broadcast (outputGain)) * FloatVector4::broadcast (mix)).store (out);

                std::copy (out, out + std::min<int32_t> (4, count - n), output + n);
            }
        }
    }

    return true;
}

bool Distortion::processCompensation (float* frame, int32_t numChannels, bool withDelay)
{
    if (numChannels > 2)
        return false;

    float* channels[2] = { frame, numChannels == 2 ? frame + 1 : frame };
    // Mirrors `processFrame`: a single-frame run through the compensation path.
    return compensateRun (channels, numChannels, 1, withDelay);
}

// `withDelay` is ignored, since the band sum adds no latency to match; zero channels leave the
// audio untouched and still return true.
bool Distortion::compensateRun (float* const* channels, int32_t numChannels, int32_t numFrames, bool /*withDelay*/)
{
    if (numChannels > 2)
        return false;

    // The four bands sum to the all-passes of the three crossovers; no latency to delay by.
    if (numChannels == 2)
        compensationChains.sumBands (channels[0], channels[1], numFrames);
    else if (numChannels == 1)
        compensationChains.sumBandsFirst (channels[0], numFrames);

    return true;
}
