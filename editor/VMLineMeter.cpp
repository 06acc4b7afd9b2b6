/*
 * Paints a one-pixel line in the track colour and then the value colour, with a white segment from
 * the right end whose length is the clamped position times the width.
 */
#include "VMLineMeter.h"

#include <cmath>

VMLineMeter::VMLineMeter()
{
    trackColour = juce::Colour (0x80094b5f);
    valueColour = juce::Colour (0xff69a8bc);
    setOpaque (false);
}

void VMLineMeter::paintGlow (juce::Graphics& g, float position)
{
    const auto width = (float) getWidth();
    // A position that is not a number counts as 0 and draws no segment. For example, width 80 and
    // position 0.25 make the white run from x 60 to 80.
    const auto activity = (std::isnan (position) ? 0.0f : juce::jlimit (0.0f, 1.0f, position)) * width;
    const juce::Rectangle<float> line (0.0f, 0.0f, width, 1.0f);

    g.setColour (trackColour);
    g.fillRect (line);
    g.setColour (valueColour);
    g.fillRect (line);
    g.setColour (juce::Colours::white);
    g.fillRect (line.withLeft (width - activity));
}
