#pragma once

#include "ParameterDescriptor.h"

class ValmoraAudioProcessor;

/** The ranges the window writes values in: the three gain descriptors ("INPUT", "OUTPUT", "GAIN",
    in decibels) and the equaliser's "BASS" and "TREBLE" macros (-1..1, shown as percent). Copied
    from the processor once, so the value texts need no processor to be drawn. */
struct ValueRanges
{
    ParameterDescriptor gains[3] {};
    ParameterDescriptor equaliserMacros[2] {};

    /** The processor's own descriptors: host parameters 0-2 and the equaliser's two macros. */
    static ValueRanges of (const ValmoraAudioProcessor&);

    const ParameterDescriptor& input() const noexcept { return gains[0]; }
    const ParameterDescriptor& output() const noexcept { return gains[1]; }
    const ParameterDescriptor& addGain() const noexcept { return gains[2]; }
    const ParameterDescriptor& bass() const noexcept { return equaliserMacros[0]; }
    const ParameterDescriptor& treble() const noexcept { return equaliserMacros[1]; }
};
