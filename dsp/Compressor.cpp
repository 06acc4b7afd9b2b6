/*
 * Wraps a compressor core as a module with eight host parameters and one macro, the amount, which
 * scales the threshold, knee and makeup settings. Parameter changes arrive through applyParameter,
 * which keeps the raw threshold, knee and makeup values so that later amount or bypass changes can
 * rescale them. Audio passes through processFrame, processRun or the frame-copy methods, each
 * feeding the core a left/right pair, with mono input used for both sides. The core's lookahead
 * delay length is reported as latency and becomes the compensation delay whenever the sample rate
 * changes.
 */
#include "Compressor.h"

#include <algorithm>
#include <cmath>

namespace
{
const ParameterDescriptor compressorParameters[Compressor::numParameters] = {
    { 0, 0, -48.0f, 18.0f, 0.0f, "Threshold", "dB", "", nullptr },
    { 1, 0, 0.001f, 0.2f, 0.05f, "Attack", "s", "", nullptr },
    { 2, 0, 0.001f, 0.5f, 0.15f, "Release", "s", "", nullptr },
    { 3, 0, 1.0f, 16.0f, 2.0f, "Ratio", "", "", nullptr },
    { 4, 0, 0.0f, 18.0f, 2.0f, "Knee", "dB", "", nullptr },
    { 5, 0, 0.0f, 24.0f, 0.0f, "Makeup", "dB", "", nullptr },
    { 6, 0, 0.0f, 1.0f, 0.0f, "Autorelease", "%", "", nullptr },
    { 7, 0, 0.0f, 0.02f, 0.0f, "Lookahead", "s", "", nullptr },
};

const ParameterDescriptor compressorMacro { 0, 0, 0.0f, 1.0f, 0.0f, "COMP", "%", "Compression amount.", nullptr };
} // namespace

Compressor::Compressor()
{
    // The core starts from these settings; the parameter defaults below replace most of them.
    core.setRatio (2.0f);
    core.setThresholdDb (0.0f);
    core.setKneeDb (2.0f);
    core.setAttackTime (0.005f);
    core.setReleaseTime (0.01f);
    core.setMakeupDb (0.0f);

    initialiseParameters (compressorParameters, numParameters, parameterValues);
    setMacroValue (0, 0.0f);
    setSampleRate (44100.0f);
}

int32_t Compressor::getLatencySamples() const
{
    return core.getDelayLength();
}

void Compressor::reset()
{
    clearCompensationDelay();
    core.clearDelay();
}

void Compressor::setSampleRate (float rate)
{
    if (rate == sampleRate)
        return;

    // The core gets the new rate first, so its delay length is current when that length is read
    // back for the compensation delay; reset then clears both delay lines.
    sampleRate = rate;
    core.setSampleRate ((int32_t) rate);
    setCompensationDelay (getLatencySamples());
    reset();
}

bool Compressor::processFrame (float* frame, int32_t numChannels)
{
    // More than two channels is refused with false; zero channels is accepted and leaves the frame
    // as it is.
    if (numChannels > 2)
        return false;

    if (numChannels < 1)
        return true;

    const CompressorCore::Output out = processStereo (frame[0], numChannels == 2 ? frame[1] : frame[0]);
    frame[0] = out.left;

    if (numChannels == 2)
        frame[1] = out.right;

    return true;
}

bool Compressor::processRun (float* const* channels, int32_t numChannels, int32_t numFrames)
{
    return forEachStereoPiece (channels, numChannels, numFrames, [this] (float* left, float* right, int32_t count)
    {
        float levels[maxRunLength];

        // The detector level is the mean of both sides' magnitudes: left 0.4 and right -0.2 give
        // 0.3. The levels array relies on each piece holding at most maxRunLength frames.
        for (int32_t n = 0; n < count; ++n)
            levels[n] = (std::fabs (left[n]) + std::fabs (right[n])) * 0.5f;

        pushMeterValue (core.processRun (levels, autoRelease, left, right, count));
    });
}

bool Compressor::compensateRun (float* const* channels, int32_t numChannels, int32_t numFrames, bool withDelay)
{
    if (numChannels > 2)
        return false;

    // Without the delay the compressor leaves timing and phase alone.
    if (withDelay && compensationDelay.getDelay() > 0)
        delayRun (channels, numChannels, numFrames);

    return true;
}

Frame Compressor::processFrameCopy (const float* input, int32_t numChannels)
{
    if (numChannels < 1)
        return {};

    // A mono input feeds both channels.
    Frame frame;
    // Mono fills all four slots with input[0], and stereo gives L, R, L, R. Only slots 0 and 1 are
    // processed.
    for (int32_t slot = 0; slot < 4; ++slot)
        frame.values[slot] = input[slot % numChannels];

    return processStereoFrameCopy (frame);
}

Frame Compressor::processStereoFrameCopy (Frame input)
{
    const float left = input.values[0];
    const float right = input.values[1];
    const CompressorCore::Output out = processStereo (left, right);

    // Slots 0 and 1 carry the compressed pair, and slots 2 and 3 carry the unprocessed input.
    Frame result;
    result.values[0] = out.left;
    result.values[1] = out.right;
    result.values[2] = left;
    result.values[3] = right;
    return result;
}

ParameterDescriptor Compressor::getMacroDescriptor (int32_t) const
{
    return compressorMacro;
}

const char* Compressor::getMacroName (int32_t) const
{
    return "Comp Amount";
}

void Compressor::setMacroValue (int32_t, float value)
{
    if (value == macroValue)
        return;

    // An amount of 0.5 with a threshold of -20 dB gives -10 dB. An amount of 0 gives a threshold,
    // knee and makeup of 0 dB.
    macroValue = value;
    amount = value;
    updateThresholdAndMakeup();
    updateKnee();
}

float Compressor::getMacroValue (int32_t) const
{
    return macroValue;
}

void Compressor::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;

    bypassed = shouldBeBypassed;
    updateThresholdAndMakeup();
}

void Compressor::updateThresholdAndMakeup() noexcept
{
    // When bypassed, a 144 dB threshold keeps ordinary signal levels below it, and makeup is held
    // at 0 dB.
    core.setThresholdDb (bypassed ? 144.0f : thresholdParam * amount);
    core.setMakeupDb (bypassed ? 0.0f : makeupParam * amount);
}

void Compressor::updateKnee() noexcept
{
    core.setKneeDb (kneeParam * amount);
}

void Compressor::applyParameter (int32_t index, float value)
{
    switch (index)
    {
        case thresholdIndex:
            thresholdParam = value;
            // Only the threshold is pushed here, so the makeup is left untouched.
            core.setThresholdDb (bypassed ? 144.0f : thresholdParam * amount);
            break;
        case attackIndex:    core.setAttackTime (value); break;
        case releaseIndex:   core.setReleaseTime (value); break;
        case ratioIndex:     core.setRatio (value); break;
        case kneeIndex:      kneeParam = value; updateKnee(); break;
        case makeupIndex:
            makeupParam = value;
            core.setMakeupDb (bypassed ? 0.0f : makeupParam * amount);
            break;
        // Although the range is 0 to 1, autorelease works as a switch: it is on only above 0.5.
        case autoreleaseIndex: autoRelease = value > 0.5f; break;
        case lookaheadIndex:   core.setLookaheadTime (value); break;
        default: break;
    }
}
