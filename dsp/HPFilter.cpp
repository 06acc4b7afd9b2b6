#include "HPFilter.h"

#include <initializer_list>

namespace
{
const ParameterDescriptor hpFilterParameters[] = {
    { 0, 0, 10.0f, 80.0f, 30.0f, "Cutoff", "Hz", "HP Filter", nullptr },
};
} // namespace

HPFilter::HPFilter()
{
    initialiseParameters (hpFilterParameters, 1, parameterValues);
    setSampleRate (44100.0f);
}

void HPFilter::reset()
{
    rampLength = glideLength;
    cutoffIncrement = 0.0f;
    rampRemaining = 0;
    currentCutoff = targetCutoff;

    mainFilter.reset();

    for (int channel = 0; channel < 2; ++channel)
        compensationFilters[channel].reset();

    // Designed here rather than on the next frame so that the compensation path is a proper
    // all-pass even when it runs before the first processed frame.
    if (sampleRate > 0.0f)
        designFilters (currentCutoff);
}

void HPFilter::setSampleRate (float newSampleRate)
{
    if (newSampleRate == sampleRate)
        return;

    sampleRate = newSampleRate;
    reset();
}

void HPFilter::designFilters (float cutoff) noexcept
{
    designedCutoff = cutoff;

    // One tangent serves all twelve sections: they share the cutoff and the rate.
    const auto coefficients = LinkwitzCoefficients::forCutoff ((double) cutoff, (double) sampleRate);

    mainFilter.designHighPass (coefficients);

    for (int channel = 0; channel < 2; ++channel)
        compensationFilters[channel].designBoth (coefficients);
}

void HPFilter::applyParameter (int32_t /*index*/, float value)
{
    if (value == targetCutoff)
        return;

    targetCutoff = value;
    rampRemaining = rampLength;
    cutoffIncrement = (targetCutoff - currentCutoff) / (float) rampLength;
}

void HPFilter::advanceCutoff() noexcept
{
    float cutoff = targetCutoff;

    if (rampRemaining > 0)
    {
        // The last step lands on the target itself: accumulated float increments would otherwise
        // stop a rounding error short and leave one more redesign for the frame after.
        currentCutoff = --rampRemaining == 0 ? targetCutoff : currentCutoff + cutoffIncrement;
        cutoff = currentCutoff;
    }

    if (cutoff != designedCutoff)
        designFilters (cutoff);
}

bool HPFilter::processFrame (float* frame, int32_t numChannels)
{
    if (numChannels > 2)
        return false;

    float* channels[2] = { frame, numChannels == 2 ? frame + 1 : frame };
    return processRun (channels, numChannels, 1);
}

bool HPFilter::processRun (float* const* channels, int32_t numChannels, int32_t numFrames)
{
    if (numChannels > 2)
        return false;

    // Stereo at a settled cutoff, the common case: the two sections as a two-step pipeline (the
    // second on the frame before the first's), on working copies that the audio written cannot
    // alias, so the states stay in registers. Same arithmetic per frame as below.
    if (numChannels == 2 && ! bypassed && rampRemaining == 0 && targetCutoff == designedCutoff)
    {
        LinkwitzSection<DoubleVector2> first = mainFilter.highPass1, second = mainFilter.highPass2;
        DoubleVector2 between;

        for (int32_t step = 0; step < numFrames + 1; ++step)
        {
            if (step >= 1)
            {
                const DoubleVector2 y = second.process (between).roundedToFloat();
                channels[0][step - 1] = (float) y.first();
                channels[1][step - 1] = (float) y.second();
            }

            if (step < numFrames)
                between = first.process (DoubleVector2 ((double) channels[0][step], (double) channels[1][step])).roundedToFloat();
        }

        mainFilter.highPass1 = first;
        mainFilter.highPass2 = second;
        return true;
    }

    for (int32_t n = 0; n < numFrames; ++n)
    {
        // The glide and the designs advance even while bypassed.
        advanceCutoff();

        if (bypassed || numChannels < 1)
            continue;

        if (numChannels == 2)
        {
            const DoubleVector2 y = mainFilter.highPass (DoubleVector2 ((double) channels[0][n], (double) channels[1][n]));
            channels[0][n] = (float) y.first();
            channels[1][n] = (float) y.second();
        }
        else
        {
            // A mono frame uses only the left filter; the right one keeps its state.
            const LinkwitzSection<DoubleVector2> keep[2] = { mainFilter.highPass1, mainFilter.highPass2 };
            const DoubleVector2 y = mainFilter.highPass (DoubleVector2::broadcast ((double) channels[0][n]));
            channels[0][n] = (float) y.first();

            for (auto* section : { &mainFilter.highPass1, &mainFilter.highPass2 })
            {
                const auto& kept = keep[section == &mainFilter.highPass1 ? 0 : 1];
                section->w1 = DoubleVector2::firstLaneThenRest (section->w1, kept.w1);
                section->w2 = DoubleVector2::firstLaneThenRest (section->w2, kept.w2);
            }
        }
    }

    return true;
}

bool HPFilter::processCompensation (float* frame, int32_t numChannels, bool /*withDelay*/)
{
    if (numChannels > 2)
        return false;

    if (bypassed)
        return true;

    for (int32_t channel = 0; channel < numChannels; ++channel)
    {
        auto& filter = compensationFilters[channel];
        const double x = (double) frame[channel];
        const float low = (float) filter.lowPass (x);
        const float high = (float) filter.highPass (x);
        frame[channel] = low + high;
    }

    return true;
}
