/*
 * Draws the value as a vertical bar and turns mouse input into value changes sent through the
 * delegate. A press sets `pressed` and begins a gesture, which the release ends. Drags in between
 * move the value by vertical movement relative to the height.
 */
#include "FlipSlider.h"

FlipSlider::FlipSlider() = default;
FlipSlider::~FlipSlider() = default;

void FlipSlider::paint (juce::Graphics& g)
{
    const auto height = (float) getHeight();
    // The value is a fraction of the height: 0.25 on a 200-pixel slider is a 50-pixel bar, from y
    // 150 down, or from y 0 when flipped.
    const auto barHeight = getValue() * height;

    g.setColour (getDrawnBarColour());
    g.fillRect (juce::Rectangle<float> (0.0f, flipped ? 0.0f : height - barHeight, (float) getWidth(), barHeight));
}

//==============================================================================
void FlipSlider::mouseEnter (const juce::MouseEvent&)
{
    if (delegate == nullptr)
        return;

    delegate->mouseEnteredControl (this, parameterIndex);
    repaint();
}

void FlipSlider::mouseExit (const juce::MouseEvent&)
{
    if (delegate == nullptr)
        return;

    delegate->mouseExitedControl (this, parameterIndex);
    repaint();
}

void FlipSlider::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    pressed = true;
    lastMousePosition = event.getPosition();

    if (delegate != nullptr)
        delegate->gestureBegan (this, parameterIndex);
}

void FlipSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || ! pressed)
        return;

    const auto position = event.getPosition();
    // Screen y grows downward, so an upward drag is negative and the subtraction below raises the
    // value; flipping makes a downward drag do so.
    auto delta = (float) (position.y - lastMousePosition.y);

    if (flipped)
        delta = -delta;

    if (event.mods.isAltDown())
        delta *= fineFactor;

    lastMousePosition = position;
    // One full height of drag spans 0..1, with a divisor of at least 10: 5 pixels up on a
    // 100-pixel slider adds 0.05, or 0.005 with Alt.
    changeValueByUser (getValue() - delta / (float) juce::jmax (getHeight(), 10));
}

void FlipSlider::mouseUp (const juce::MouseEvent&)
{
    // A begun gesture always ends, even if the slider was disabled during the drag.
    if (! pressed)
        return;

    pressed = false;

    if (delegate != nullptr)
        delegate->gestureEnded (this, parameterIndex);
}

void FlipSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (isEnabled())
        resetToDefaultByUser();
}

void FlipSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (isEnabled())
        moveByWheel (event, wheel);
}

