#include "SilverSwitch3.h"

#include <cmath>

juce::Image& SilverSwitch3::getImage (int index)
{
    return (index == 0 || index == 1) ? SilverSwitch::getImage (index) : thirdImage;
}

int SilverSwitch3::getPosition() const
{
    // A value from the host outside 0..1 (or not a number) still shows one of the three positions.
    if (std::isnan (value))
        return 0;

    return juce::jlimit (0, 2, (int) std::round (juce::jlimit (0.0f, 1.0f, value) * 2.0f));
}

int SilverSwitch3::thirdAt (int x) const noexcept
{
    if (getWidth() <= 0)
        return 0;

    // x × 3 ÷ width rather than (x ÷ width) × 3: exact on the borders between the thirds.
    const auto third = std::floor ((double) x * 3.0 / (double) getWidth());
    return (int) juce::jlimit (0.0, 2.0, third);
}

void SilverSwitch3::mouseUp (const juce::MouseEvent& event)
{
    if (! endPress())
        return;

    if (releaseCounts (event, 20) && isEnabled() && getWidth() > 0)
    {
        const auto current = getPosition();
        const auto target = thirdAt (event.x);

        if (target != current)
            changeTo (juce::jlimit (0.0f, 1.0f, (float) target * 0.5f));
    }

    repaint();
}

void SilverSwitch3::paint (juce::Graphics& g)
{
    paintLever (g, getPosition(), thirdAt (lastPointerX));
}
