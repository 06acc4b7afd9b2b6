#include "TWSwitchButton.h"

namespace
{
// A disabled button stays readable but plainly out of reach, as a disabled knob does.
constexpr float disabledOpacity = 0.5f;
constexpr float dimmedDownOpacity = 0.8f;
} // namespace

void TWSwitchButton::setOn (bool shouldBeOn)
{
    if (on == shouldBeOn)
        return;

    on = shouldBeOn;
    repaint();
}

void TWSwitchButton::setOnImage (const juce::Image& image)
{
    onImage = image;
    repaint();
}

void TWSwitchButton::setOffImage (const juce::Image& image)
{
    offImage = image;
    repaint();
}

void TWSwitchButton::setDownImage (const juce::Image& image)
{
    downImage = image;
    repaint();
}

void TWSwitchButton::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->switchButtonMouseEnter (this);
}

void TWSwitchButton::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->switchButtonMouseExit (this);
}

void TWSwitchButton::mouseDown (const juce::MouseEvent&)
{
    // JUCE hands mouse events to disabled components too; a disabled toggle must not change the
    // parameter behind it.
    if (! isEnabled())
        return;

    down = true;
    repaint();
}

void TWSwitchButton::mouseUp (const juce::MouseEvent& event)
{
    if (! down)
        return;

    down = false;

    // The right and bottom edges count as inside, so a release on the last pixel row still clicks.
    const auto inside = event.x >= 0 && event.x <= getWidth() && event.y >= 0 && event.y <= getHeight();

    if (inside && isEnabled())
    {
        on = ! on;

        if (delegate != nullptr)
            delegate->switchButtonChanged (this, on);
    }

    repaint();
}

void TWSwitchButton::enablementChanged()
{
    repaint();
}

void TWSwitchButton::paint (juce::Graphics& g)
{
    if (onImage.isNull() || offImage.isNull())
    {
        paintPlaceholder (g);
        return;
    }

    const auto showDownImage = down && downImage.isValid();
    const auto& image = showDownImage ? downImage : (on ? onImage : offImage);

    g.setOpacity ((down && ! showDownImage ? dimmedDownOpacity : 1.0f) * (isEnabled() ? 1.0f : disabledOpacity));

    // The artwork holds twice the pixels of the layout: drawn at half size, centred.
    const auto transform = juce::AffineTransform::scale (0.5f)
                               .translated ((float) getWidth() / 2.0f - (float) image.getWidth() / 4.0f,
                                            (float) getHeight() / 2.0f - (float) image.getHeight() / 4.0f);
    g.drawImageTransformed (image, transform);
}

void TWSwitchButton::paintPlaceholder (juce::Graphics& g)
{
    static const juce::String onText ("On"), offText ("Off");
    const auto opacity = isEnabled() ? 1.0f : disabledOpacity;
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (juce::Colour (0xa0222222).withMultipliedAlpha (opacity));
    g.fillRoundedRectangle (bounds, 3.0f);

    g.setColour (juce::Colour (down ? 0xf0f0f0f0 : 0xf0ffffff).withMultipliedAlpha (opacity));
    g.drawText (on ? onText : offText, bounds, juce::Justification::centred, true);
}
