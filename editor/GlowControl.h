#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Decoration of a continuous control: a thin track showing its range, the part of it up to the
    value in the value colour, and the glowing star ("starlight.png") that marks the value. */
class GlowControl
{
public:
    virtual ~GlowControl() = default;

    /** Paints track, value and star for a value position (an angle for knobs, a length for
        sliders, as the control defines it). */
    virtual void paintGlow (juce::Graphics&, float position) = 0;

    juce::Image glowImage;
    juce::Colour trackColour;
    juce::Colour valueColour;
};
