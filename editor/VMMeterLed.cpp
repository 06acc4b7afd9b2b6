#include "VMMeterLed.h"

#include <cmath>

namespace
{
// Readings above this are all drawn in the high colour; the bound only keeps the arithmetic finite.
constexpr float largestReading = 1000.0f;

float sanitisedReading (float reading) noexcept
{
    if (std::isnan (reading) || reading < 0.0f)
        return 0.0f;

    return juce::jmin (reading, largestReading);
}
} // namespace

VMMeterLed::VMMeterLed()
{
    const juce::Colour low (lowColour), middle (middleColour), high (highColour);

    for (int i = 0; i < 204; ++i)
        colourTable[(size_t) i] = low.interpolatedWith (middle, (float) i / 204.0f);

    for (int i = 204; i < 256; ++i)
        colourTable[(size_t) i] = middle.interpolatedWith (high, (float) (i - 204) / 52.0f);

    setOpaque (false);
}

void VMMeterLed::feed (float reading)
{
    reading = sanitisedReading (reading);

    if (reading != targetValue)
    {
        targetValue = reading;
        rampStepsLeft = rampLength;
        rampIncrement = (targetValue - currentValue) / (float) rampLength;
    }

    // The ramp advances here, once per update, rather than in paint: extra repaints (a tooltip
    // fading over the LED, a window being uncovered) must not speed the glide up.
    if (rampStepsLeft > 0)
    {
        --rampStepsLeft;
        currentValue = rampStepsLeft > 0 ? currentValue + rampIncrement : targetValue;
    }

    repaint();
}

void VMMeterLed::setValueImmediately (float value)
{
    currentValue = targetValue = sanitisedReading (value);
    rampStepsLeft = 0;
    rampIncrement = 0.0f;
    repaint();
}

juce::Colour VMMeterLed::colourForValue (float value) const noexcept
{
    if (! (value >= 0.0001f))
        return juce::Colours::transparentBlack;

    if (value < 0.8f)
        return juce::Colour (lowColour).withAlpha ((juce::uint8) juce::roundToInt (juce::jmin (value * 3.5f + 0.2f, 1.0f) * 255.0f));

    const auto index = juce::roundToInt ((juce::jmin (value, largestReading) - 0.8f) * 255.0f / 0.21f);
    return index < 256 ? colourTable[(size_t) index] : juce::Colour (highColour);
}

void VMMeterLed::paint (juce::Graphics& g)
{
    if (! isEnabled())
        return;

    const auto colour = colourForValue (currentValue);

    if (colour.isTransparent())
        return;

    const auto bounds = getLocalBounds().toFloat();
    const auto thickness = bounds.getWidth() / 10.0f;

    g.setColour (colour);
    g.fillEllipse (bounds);
    g.setColour (juce::Colour (outlineColour));
    g.drawEllipse (bounds.reduced (thickness / 2.0f), thickness);
}
