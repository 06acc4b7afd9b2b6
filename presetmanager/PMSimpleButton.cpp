#include "PMSimpleButton.h"

// Draws and runs a single button whose state is `enabled` and `down`. `mouseDown` marks a press;
// `mouseUp` clears it and calls `click` when the pointer is still inside; `click` tells the
// delegate only while enabled. `paint` picks the disabled, down or normal image from that state,
// or draws the caption when no normal image was set.
PMSimpleButton::PMSimpleButton (const juce::String& initialCaption)
    : caption (initialCaption)
{
    setTitle (initialCaption);
}

void PMSimpleButton::setCaption (const juce::String& newCaption)
{
    caption = newCaption;
    setTitle (newCaption);
    repaint();
}

void PMSimpleButton::setImages (const juce::Image& normal, const juce::Image& pressed, const juce::Image& disabled)
{
    normalImage = normal;
    downImage = pressed;
    disabledImage = disabled;
    repaint();
}

void PMSimpleButton::setDrawnSize (float width, float height)
{
    drawnWidth = width;
    drawnHeight = height;
    repaint();
}

void PMSimpleButton::setButtonEnabled (bool shouldBeEnabled)
{
    // Unchanged state causes no repaint.
    if (enabled == shouldBeEnabled)
        return;

    enabled = shouldBeEnabled;

    // A button disabled while held must not come back up pressed.
    if (! enabled)
        down = false;

    repaint();
}

void PMSimpleButton::click()
{
    if (enabled && delegate != nullptr)
        delegate->buttonClicked (this);
}

void PMSimpleButton::mouseDown (const juce::MouseEvent&)
{
    if (! enabled)
        return;

    down = true;
    repaint();
}

void PMSimpleButton::mouseUp (const juce::MouseEvent& event)
{
    // A release counts only when the press began here while enabled.
    if (! enabled || ! down)
        return;

    down = false;
    repaint();

    const auto position = event.position;

    // Releasing outside the bounds cancels the click.
    if (position.x >= 0.0f && position.x < (float) getWidth() && position.y >= 0.0f && position.y < (float) getHeight())
        click();
}

void PMSimpleButton::paint (juce::Graphics& g)
{
    // Whether a normal image was set decides between image mode and caption mode.
    if (normalImage.isValid())
    {
        const auto& image = ! enabled ? disabledImage : (down ? downImage : normalImage);

        // A state without its image draws nothing, not the caption.
        if (! image.isValid())
            return;

        juce::Rectangle<float> area = getLocalBounds().toFloat();

        // Centred in the bounds: a 32-pixel arrow in a 40-pixel square leaves 4 pixels on each
        // side.
        if (drawnWidth > 0.0f && drawnHeight > 0.0f)
            area = juce::Rectangle<float> (drawnWidth, drawnHeight).withCentre (area.getCentre());

        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (image, area);
        return;
    }

    g.fillAll (juce::Colours::black);
    g.setColour (enabled ? juce::Colours::white : juce::Colour (0xff808080));
    g.setFont (14.0f);
    g.drawText (caption, getLocalBounds(), juce::Justification::centred, true);
}
