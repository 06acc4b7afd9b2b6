#include "TWButton.h"

#include <utility>

TWButton::TWButton() = default;
TWButton::~TWButton() = default;

void TWButton::setDrawSize (float width, float height) noexcept
{
    drawSize = { width, height };
}

void TWButton::setImages (const juce::Image& normal, const juce::Image& downState)
{
    normalImage = normal;
    downImage = downState;
    repaint();
}

void TWButton::setNormalImage (const juce::Image& image)
{
    normalImage = image;
    repaint();
}

void TWButton::setDownImage (const juce::Image& image)
{
    downImage = image;
    repaint();
}

void TWButton::setShowDownImage (bool shouldShow)
{
    showDownImage = shouldShow;
    repaint();
}

void TWButton::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    down = true;
    repaint();
}

void TWButton::mouseUp (const juce::MouseEvent& event)
{
    // The press ends even when the button was disabled meanwhile, so it is not left drawn pressed.
    const bool wasDown = std::exchange (down, false);

    if (! isEnabled())
    {
        if (wasDown)
            repaint();

        return;
    }

    // The right and bottom edges count as inside: a release exactly on them still clicks.
    const auto position = event.getPosition();
    const bool inside = position.x >= 0 && position.x <= getWidth() && position.y >= 0 && position.y <= getHeight();

    if (inside && isEnabled())
    {
        // Either callback may delete the button (a click that closes the panel it sits on).
        const SafePointer<TWButton> self (this);

        if (delegate != nullptr)
            delegate->buttonClicked (this);

        if (self == nullptr)
            return;

        if (onClick)
            onClick (this);

        if (self == nullptr)
            return;
    }

    repaint();
}

void TWButton::paint (juce::Graphics& g)
{
    if (! normalImage.isValid())
    {
        paintPlaceholder (g);
        return;
    }

    // A down image that failed to load must not make the pressed button vanish: it falls back to
    // the dimmed normal image, as a button without a down image does.
    const bool useDownImage = down && showDownImage && downImage.isValid();
    const auto& image = useDownImage ? downImage : normalImage;

    g.setOpacity (down && ! useDownImage ? 0.8f : 1.0f);

    const auto size = drawSize.x > 0.0f && drawSize.y > 0.0f ? drawSize : getLocalBounds().toFloat().getBottomRight();
    const auto transform = juce::AffineTransform::scale (size.x / (float) image.getWidth(), size.y / (float) image.getHeight())
                               .translated (((float) getWidth() - size.x) / 2.0f, ((float) getHeight() - size.y) / 2.0f);
    g.drawImageTransformed (image, transform);
}

void TWButton::paintPlaceholder (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (juce::Colour (down ? 0x80222222u : 0xa0222222u));
    g.fillRoundedRectangle (bounds, 3.0f);

    g.setColour (juce::Colour (down ? 0xf0f0f0f0u : 0xf0ffffffu));
    static const juce::String text ("Button");
    g.drawText (text, bounds, juce::Justification::centred, true);
}

void TWButton::resized() {}
