/*
 * Drives the half-circle needle meter: each update eases the needle towards the square root of the
 * level, and paint draws it from the pivot plus an overload dot that fades in above 0.8.
 */
#include "VMMoonMeter.h"

#include <cmath>

VMMoonMeter::VMMoonMeter()
{
    setOpaque (false);
}

void VMMoonMeter::setImage (const juce::Image& halfCircle)
{
    setBackdropImage (halfCircle);
}

void VMMoonMeter::updateNeedle (double moonValue)
{
    // The square root turns the peak level into a scale that spreads the quiet end out.
    const auto level = (float) moonValue;
    const auto target = isEnabled() && level > 0.0f ? std::sqrt (level) : 0.0f;
    const auto speed = target > needle ? 0.1f : 0.05f;
    // Rising covers a tenth of the gap and falling a twentieth: from 0.2 towards 0.6 the needle
    // reaches 0.24 after one update.
    setNeedle (needle + (target - needle) * speed);
}

void VMMoonMeter::setNeedle (float value)
{
    needle = std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1000.0f, value);
    repaint();
}

float VMMoonMeter::needleAngle (float value) noexcept
{
    return juce::jmin (value * juce::MathConstants<float>::pi * 0.75f + juce::MathConstants<float>::pi, (float) limitAngle);
}

void VMMoonMeter::paint (juce::Graphics& g)
{
    const auto angle = needleAngle (needle);
    const auto tip = pivot + juce::Point<float> (std::cos (angle), std::sin (angle)) * needleLength;

    g.setColour (juce::Colour (needleColour));
    g.drawLine ({ pivot, tip }, 2.0f);

    if (needle >= 0.8f)
    {
        // The dot's alpha grows linearly from 0 at 0.8 to full at 1.0: a needle of 0.9 gives alpha
        // 128.
        g.setColour (juce::Colour (dotColour).withAlpha ((juce::uint8) juce::roundToInt (juce::jmin ((needle - 0.8f) / 0.2f, 1.0f) * 255.0f)));
        g.fillEllipse (dotArea);
    }
}
