/*
 * Implements the shared machinery of processing modules: run loops that feed one- or two-channel
 * frames through the per-frame virtuals, the compensation delay path, the meter hold and the
 * parameter store. `setParameter` records a normalised value in an atomic slot. It then either
 * applies the value at once through `applyNormalised`, which converts it with the descriptor table
 * and calls `applyParameter`, or, once deferral is on, sets a pending bit that
 * `applyPendingParameters` later consumes on the processing thread. `initialiseParameters` must
 * run before any other parameter call, because it installs the table and storage pointers the rest
 * dereference.
 */
#include "DSPModule.h"

#include <cassert>

DSPModule::DSPModule()
    : compensationDelay (0)
{
}

bool DSPModule::processRun (float* const* channels, int32_t numChannels, int32_t numFrames)
{
    if (numChannels > 2)
        return false;

    for (int32_t n = 0; n < numFrames; ++n)
    {
        // A fixed two-slot buffer with absent channels zeroed lets `processFrame` always see a
        // stereo-sized array, even for mono or zero channels; only `numChannels` slots are written
        // back.
        float frame[2] = { numChannels > 0 ? channels[0][n] : 0.0f, numChannels > 1 ? channels[1][n] : 0.0f };
        processFrame (frame, numChannels);

        for (int32_t channel = 0; channel < numChannels; ++channel)
            channels[channel][n] = frame[channel];
    }

    return true;
}

bool DSPModule::compensateRun (float* const* channels, int32_t numChannels, int32_t numFrames, bool withDelay)
{
    if (numChannels > 2)
        return false;

    for (int32_t n = 0; n < numFrames; ++n)
    {
        float frame[2] = { numChannels > 0 ? channels[0][n] : 0.0f, numChannels > 1 ? channels[1][n] : 0.0f };
        processCompensation (frame, numChannels, withDelay);

        for (int32_t channel = 0; channel < numChannels; ++channel)
            channels[channel][n] = frame[channel];
    }

    return true;
}

void DSPModule::delayRun (float* const* channels, int32_t numChannels, int32_t numFrames) noexcept
{
    for (int32_t n = 0; n < numFrames; ++n)
    {
        float left = channels[0][n];
        // A mono frame feeds its left sample into both delay lanes, and only the left result is
        // written back.
        float right = numChannels >= 2 ? channels[1][n] : left;
        compensationDelay.process (left, right);
        channels[0][n] = left;

        if (numChannels >= 2)
            channels[1][n] = right;
    }
}

Frame DSPModule::processFrameCopy (const float* input, int32_t numChannels)
{
    Frame frame;

    for (int32_t channel = 0; channel < numChannels && channel < 4; ++channel)
        frame.values[channel] = input[channel];

    processFrame (frame.values, numChannels);
    return frame;
}

Frame DSPModule::processStereoFrameCopy (Frame input)
{
    return processFrameCopy (input.values, 2);
}

void DSPModule::delayFrame (float* frame, int32_t numChannels)
{
    float left = frame[0];
    float right = numChannels >= 2 ? frame[1] : frame[0];
    compensationDelay.process (left, right);

    frame[0] = left;

    if (numChannels >= 2)
        frame[1] = right;
}

bool DSPModule::processCompensation (float* frame, int32_t numChannels, bool withDelay)
{
    if (numChannels <= 2 && withDelay && compensationDelay.getDelay() > 0)
        delayFrame (frame, numChannels);

    return numChannels < 3;
}

const float* DSPModule::getParameterValues (size_t* outBytes) const
{
    if (outBytes != nullptr)
        *outBytes = sizeof (float) * (size_t) getNumParameters();

    return normalisedValues;
}

void DSPModule::setParameterValues (const float* values)
{
    for (int32_t index = 0; index < getNumParameters(); ++index)
        setParameter (index, values[index]);
}

void DSPModule::pushMeterValue (float value)
{
    raiseHeldValue (meterValue, value);
}

float DSPModule::getAndResetMeterValue (int32_t /*band*/)
{
    // The exchange returns the held peak and zeroes it in one atomic step, so a value pushed
    // between the read and the clear is not lost.
    return meterValue.exchange (0.0f, std::memory_order_relaxed);
}

void DSPModule::setParameter (int32_t index, float normalised)
{
    // Comparing against the requested value, not the applied one, makes repeated sets of the same
    // value free even while an earlier one is still pending.
    if (normalised == requestedValues[index].load (std::memory_order_relaxed))
        return;

    requestedValues[index].store (normalised, std::memory_order_relaxed);

    if (deferChanges)
    {
        // The bit position is the parameter index, which is why `maxParameters` matches the 64
        // bits of the mask. Release here pairs with the acquire exchange in
        // `applyPendingParameters`.
        pendingChanges.fetch_or (uint64_t { 1 } << index, std::memory_order_release);
        return;
    }

    applyNormalised (index, normalised);
}

void DSPModule::applyPendingParameters() noexcept
{
    // The relaxed pre-check skips the read-modify-write when nothing is pending.
    if (pendingChanges.load (std::memory_order_relaxed) == 0)
        return;

    uint64_t pending = pendingChanges.exchange (0, std::memory_order_acquire);

    // Bits are walked lowest first, and the loop stops once the remaining mask is zero: pending
    // 0b101 applies indices 0 and 2 in three iterations. Each applied value is the latest
    // requested one, so several sets between blocks apply only the last.
    for (int32_t index = 0; pending != 0; ++index, pending >>= 1)
        if ((pending & 1) != 0)
            applyNormalised (index, requestedValues[index].load (std::memory_order_relaxed));
}

void DSPModule::applyNormalised (int32_t index, float normalised)
{
    normalisedValues[index] = normalised;
    // The applied normalised value is stored before `applyParameter` runs, so `getParameterValues`
    // reports what processing uses.
    applyParameter (index, parameterTable[index].toRealValue (normalised));
}

void DSPModule::initialiseParameters (const ParameterDescriptor* table, int32_t count, float* storage)
{
    parameterTable = table;
    parameterCount = count;
    normalisedValues = storage;

    assert (count <= maxParameters);

    for (int32_t index = 0; index < count; ++index)
    {
        // Both stores start at -1 so that no default can equal the stored value and be skipped.
        normalisedValues[index] = -1.0f;
        requestedValues[index].store (-1.0f, std::memory_order_relaxed);
        setParameter (index, table[index].normalisedDefault());
    }
}
