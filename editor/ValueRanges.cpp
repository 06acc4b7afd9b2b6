/*
 * Builds a ValueRanges by copying the processor's first three host descriptors and, if the
 * equaliser module exists, its first two macro descriptors; any slot not reached keeps its default
 * descriptor.
 */
#include "ValueRanges.h"

#include "ValmoraAudioProcessor.h"

namespace
{
// Module index order: high-pass, pre-compressor, multiband, stereo, equaliser, limiter,
// distortion, add-compressor.
constexpr int equaliserModule = 4;
} // namespace

ValueRanges ValueRanges::of (const ValmoraAudioProcessor& processor)
{
    ValueRanges ranges;
    const auto& descriptors = processor.getHostDescriptors();

    for (size_t index = 0; index < 3 && index < descriptors.size(); ++index)
        ranges.gains[index] = descriptors[index];

    // A null equaliser slot skips the macros entirely.
    if (auto* equaliser = processor.getModules()[(size_t) equaliserModule])
        for (int macro = 0; macro < 2 && macro < equaliser->getNumMacros(); ++macro)
            ranges.equaliserMacros[macro] = equaliser->getMacroDescriptor (macro);

    return ranges;
}
