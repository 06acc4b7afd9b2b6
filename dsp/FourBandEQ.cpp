#include "FourBandEQ.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>

namespace
{
const ParameterDescriptor eqParameters[] = {
    { 0, 0, 10.0f, 500.0f, 60.0f, "Low Freq", "Hz", "Low Shelf filter Frequency", nullptr },
    { 1, 0, 0.5f, 24.0f, 2.0f, "Low Q", "dB", "Low Shelf filter Q value", nullptr },
    { 2, 0, -24.0f, 24.0f, 0.0f, "Low Gain", "dB", "Gain level", nullptr },
    { 3, 0, 20.0f, 20000.0f, 120.0f, "B1 Freq", "Hz", "Parametric band 1 Frequency", nullptr },
    { 4, 0, 0.5f, 24.0f, 2.0f, "B1 Q", "dB", "Parametric band 1 Q value", nullptr },
    { 5, 0, -24.0f, 24.0f, 0.0f, "B1 Gain", "dB", "Parametric band 1 Gain level", nullptr },
    { 6, 0, 20.0f, 20000.0f, 8000.0f, "B2 Freq", "Hz", "Parametric band 1 Frequency", nullptr },
    { 7, 0, 0.5f, 24.0f, 2.0f, "B2 Q", "dB", "Parametric band 1 Q value", nullptr },
    { 8, 0, -24.0f, 24.0f, 0.0f, "B2 Gain", "dB", "Parametric band 1 Gain level", nullptr },
    { 9, 0, 2000.0f, 20000.0f, 7000.0f, "Hi Freq", "Hz", "High Shelf filter Frequency", nullptr },
    { 10, 0, -24.0f, 24.0f, 0.0f, "Hi Gain", "dB", "High Shelf filter Gain level", nullptr },
};

const ParameterDescriptor eqMacros[] = {
    { 0, 0, -1.0f, 1.0f, 0.0f, "BASS", "%", "Bass amount.", nullptr },
    { 1, 0, -1.0f, 1.0f, 0.0f, "TREBLE", "%", "Treble amount.", nullptr },
};

const char* const eqMacroNames[] = { "Bass Amount", "Treble Amount" };

constexpr double pi = 3.14159265358979323846;

struct Biquad
{
    double b0, b1, b2, a1, a2;
};

/** Audio EQ Cookbook low shelf with Q; a = 10^(G/40). */
Biquad lowShelf (double a, double frequency, double q, double sampleRate)
{
    const double w0 = 2.0 * pi * frequency / sampleRate;
    const double cosine = std::cos (w0);
    const double alpha = std::sin (w0) / (2.0 * q);
    const double twoRootAAlpha = 2.0 * std::sqrt (a) * alpha;

    const double a0 = (a + 1.0) + (a - 1.0) * cosine + twoRootAAlpha;
    return { a * ((a + 1.0) - (a - 1.0) * cosine + twoRootAAlpha) / a0,
             2.0 * a * ((a - 1.0) - (a + 1.0) * cosine) / a0,
             a * ((a + 1.0) - (a - 1.0) * cosine - twoRootAAlpha) / a0,
             -2.0 * ((a - 1.0) + (a + 1.0) * cosine) / a0,
             ((a + 1.0) + (a - 1.0) * cosine - twoRootAAlpha) / a0 };
}

/** Audio EQ Cookbook peaking band; a = 10^(G/40). */
Biquad peak (double a, double frequency, double q, double sampleRate)
{
    const double w0 = 2.0 * pi * frequency / sampleRate;
    const double cosine = std::cos (w0);
    const double alpha = std::sin (w0) / (2.0 * q);

    const double a0 = 1.0 + alpha / a;
    return { (1.0 + alpha * a) / a0, -2.0 * cosine / a0, (1.0 - alpha * a) / a0, -2.0 * cosine / a0, (1.0 - alpha / a) / a0 };
}

void setSection (CrossoverSection& section, const Biquad& c)
{
    section.b0 = FloatVector4::broadcast ((float) c.b0);
    section.b1 = FloatVector4::broadcast ((float) c.b1);
    section.b2 = FloatVector4::broadcast ((float) c.b2);
    section.a1 = FloatVector4::broadcast ((float) c.a1);
    section.a2 = FloatVector4::broadcast ((float) c.a2);
}
} // namespace

FourBandEQ::FourBandEQ()
{
    initialiseParameters (eqParameters, 11, parameterValues);
    setMacroValue (0, 0.5f);
    setMacroValue (1, 0.5f);
    reset();
}

ParameterDescriptor FourBandEQ::getMacroDescriptor (int32_t index) const
{
    return eqMacros[index];
}

const char* FourBandEQ::getMacroName (int32_t index) const
{
    return eqMacroNames[index];
}

void FourBandEQ::reset()
{
    recomputeAllBands();

    for (auto& section : bandSections)
        section.reset();

    for (auto* section : { &highSplit[0], &highSplit[1], &compensationSplit[0], &compensationSplit[1] })
        section->reset();
}

void FourBandEQ::setSampleRate (float newSampleRate)
{
    // No early return: the equaliser recomputes and clears its filters on every call.
    sampleRate = newSampleRate;

    if (newSampleRate != splitSampleRate)
    {
        splitSampleRate = newSampleRate;
        // The splits must be redesigned for the new rate even though Hi Freq has not moved.
        highSplitFrequency = 0.0f;
    }

    reset(); // recomputes all four bands at the new rate, then clears the states

}

float FourBandEQ::effectiveGainDb (int32_t band) const noexcept
{
    const float z = bypassed ? 0.0f : 1.0f;

    switch (band)
    {
        case 0: return gainDb[0] * bass * z;
        case 1: return gainDb[1] * std::max (0.0f, bass) * z;
        case 2: return gainDb[2] * std::max (0.0f, treble) * z;
        default: return gainDb[3] * treble * z;
    }
}

void FourBandEQ::recomputeBand (int32_t band) noexcept
{
    const float g = effectiveGainDb (band);

    if (band == 3)
    {
        if (frequency[3] != highSplitFrequency)
        {
            highSplitFrequency = frequency[3];
            for (auto* section : { &highSplit[0], &highSplit[1], &compensationSplit[0], &compensationSplit[1] })
                designSplit (*section, (double) highSplitFrequency, (double) splitSampleRate);
        }

        highGain = decibelsToGain (g);
        return;
    }

    const double a = std::sqrt ((double) decibelsToGain (g));
    const double rate = (double) sampleRate;

    setSection (bandSections[band], band == 0 ? lowShelf (a, frequency[0], q[0], rate)
                                              : peak (a, frequency[band], q[band], rate));
}

void FourBandEQ::recomputeAllBands() noexcept
{
    for (int32_t band = 0; band < 4; ++band)
        recomputeBand (band);
}

void FourBandEQ::applyParameter (int32_t index, float value)
{
    if (index == 10)
    {
        gainDb[3] = value;
        recomputeBand (3);
        return;
    }

    const int32_t band = index / 3;

    switch (index % 3)
    {
        case 0: frequency[band] = value; break;
        case 1: q[band] = value; break;
        default: gainDb[band] = value; break;
    }

    recomputeBand (band);
}

void FourBandEQ::setMacroValue (int32_t index, float value)
{
    const float x = 2.0f * value - 1.0f;

    if (x == macroValues[index])
        return;

    macroValues[index] = x;

    if (index == 0)
    {
        bass = x;
        recomputeBand (0);
        recomputeBand (1);
    }
    else
    {
        treble = x;
        recomputeBand (2);
        recomputeBand (3);
    }
}

float FourBandEQ::getMacroValue (int32_t index) const
{
    return (macroValues[index] + 1.0f) * 0.5f;
}

void FourBandEQ::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;

    bypassed = shouldBeBypassed;
    recomputeAllBands();
}

void FourBandEQ::designSplit (LinkwitzSection<FloatVector4>& section, double frequency, double rate) noexcept
{
    const auto coefficients = LinkwitzCoefficients::forCutoff (frequency, rate);
    const float lowGain = (float) coefficients.lowPassGain;
    const float highGain = (float) coefficients.highPassGain;

    section.c1 = FloatVector4::broadcast ((float) coefficients.c1);
    section.c2 = FloatVector4::broadcast ((float) coefficients.c2);
    section.b0 = FloatVector4 (lowGain, lowGain, highGain, highGain);
    section.k = FloatVector4 (2.0f, 2.0f, -2.0f, -2.0f);
}

namespace
{
/** Both channels in both halves of four lanes: {left, right, left, right}; a mono frame fills all
    four with its one channel. */
inline FloatVector4 laneFrame (const float* const* channels, int32_t numChannels, int32_t n) noexcept
{
    const float left = channels[0][n];
    const float right = numChannels == 2 ? channels[1][n] : left;
    return { left, right, left, right };
}

inline void writeBack (FloatVector4 v, float* const* channels, int32_t numChannels, int32_t n) noexcept
{
    channels[0][n] = v.get (0);

    if (numChannels == 2)
        channels[1][n] = v.get (1);
}
} // namespace

bool FourBandEQ::processFrame (float* frame, int32_t numChannels)
{
    if (numChannels > 2)
        return false;

    float* channels[2] = { frame, numChannels == 2 ? frame + 1 : frame };
    return processRun (channels, numChannels, 1);
}

bool FourBandEQ::processRun (float* const* channels, int32_t numChannels, int32_t numFrames)
{
    if (numChannels > 2)
        return false;

    // The lanes repeat the channels, which needs at least one channel.
    if (numChannels < 1)
        return true;

    const FloatVector4 gain = FloatVector4::broadcast (highGain);

    // Step i runs section k on frame i - k, the last sections first, so every section takes the
    // value the one before it produced a step earlier: the five sections of a frame overlap with
    // those of its neighbours instead of waiting for each other. Each section still sees its
    // frames in order, with the same arithmetic.
    // Working copies of the filters, which the audio written below cannot alias, so their states
    // can stay in registers.
    CrossoverSection band0 = bandSections[0], band1 = bandSections[1], band2 = bandSections[2];
    LinkwitzSection<FloatVector4> split0 = highSplit[0], split1 = highSplit[1];
    FloatVector4 stage[4];

    for (int32_t step = 0; step < numFrames + 4; ++step)
    {
        if (step >= 4)
        {
            // Lanes 0, 1: the low half; lanes 2, 3: the high half.
            const FloatVector4 halves = split1.process (stage[3]);
            writeBack (halves.highPairInLowPair() * gain + halves, channels, numChannels, step - 4);
        }

        if (step >= 3 && step - 3 < numFrames)
            stage[3] = split0.process (stage[2]);

        if (step >= 2 && step - 2 < numFrames)
            stage[2] = band2.process (stage[1]);

        if (step >= 1 && step - 1 < numFrames)
            stage[1] = band1.process (stage[0]);

        if (step < numFrames)
            stage[0] = band0.process (laneFrame (channels, numChannels, step));
    }

    bandSections[0] = band0;
    bandSections[1] = band1;
    bandSections[2] = band2;
    highSplit[0] = split0;
    highSplit[1] = split1;
    return true;
}

bool FourBandEQ::processCompensation (float* frame, int32_t numChannels, bool withDelay)
{
    if (numChannels > 2)
        return false;

    float* channels[2] = { frame, numChannels == 2 ? frame + 1 : frame };
    return compensateRun (channels, numChannels, 1, withDelay);
}

bool FourBandEQ::compensateRun (float* const* channels, int32_t numChannels, int32_t numFrames, bool /*withDelay*/)
{
    if (numChannels > 2)
        return false;

    if (numChannels < 1)
        return true;

    // The band sections' compensation copies would be designed at 0 dB, where their numerator
    // equals their denominator and they pass every sample through bit for bit; only the high
    // split, with its high half at unity, shifts the phase.
    // As a two-step pipeline, like processRun.
    LinkwitzSection<FloatVector4> split0 = compensationSplit[0], split1 = compensationSplit[1];
    FloatVector4 first;

    for (int32_t step = 0; step < numFrames + 1; ++step)
    {
        if (step >= 1)
        {
            const FloatVector4 halves = split1.process (first);
            writeBack (halves.highPairInLowPair() + halves, channels, numChannels, step - 1);
        }

        if (step < numFrames)
            first = split0.process (laneFrame (channels, numChannels, step));
    }

    compensationSplit[0] = split0;
    compensationSplit[1] = split1;

    return true;
}
