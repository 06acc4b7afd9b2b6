/*
 * Handles a two-position switch's press from mouseDown to mouseUp and reports each change of
 * value. The press state (down and lastPointerX) is set on mouseDown, updated on mouseDrag, and
 * cleared by endPress on mouseUp. While the press lasts, paint uses that state to draw a preview
 * of the target position. Pointer hover and value changes are passed on to the delegate, if one is
 * set.
 */
#include "SilverSwitch.h"

namespace
{
constexpr float disabledOpacity = 0.5f;
constexpr float pressedOpacity = 0.8f;
constexpr float replacedOpacity = 0.25f;
} // namespace

juce::Image& SilverSwitch::getImage (int index)
{
    // An index of 1 or more uses slot 1, and 0 or a negative index uses slot 0, so the two-image
    // array is never read past its end.
    return images[index >= 1 ? 1 : 0];
}

int SilverSwitch::getPosition() const
{
    // 0.5 counts as on, and 0.49 as off.
    return value >= 0.5f ? 1 : 0;
}

void SilverSwitch::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseEnteredControl (this, parameterIndex);
}

void SilverSwitch::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExitedControl (this, parameterIndex);
}

void SilverSwitch::mouseDown (const juce::MouseEvent& event)
{
    // JUCE hands mouse events to disabled components too; a disabled switch must not move.
    if (! isEnabled())
        return;

    down = true;
    lastPointerX = event.x;
    repaint();
}

void SilverSwitch::mouseDrag (const juce::MouseEvent& event)
{
    // When a press was refused because the switch was disabled, down stays false, so its drags are
    // ignored.
    if (! down)
        return;

    lastPointerX = event.x;
    repaint();
}

bool SilverSwitch::releaseCounts (const juce::MouseEvent& event, int sideMargin) const noexcept
{
    return event.x >= -sideMargin && event.x < getWidth() + sideMargin && event.y >= 0 && event.y < getHeight();
}

bool SilverSwitch::endPress() noexcept
{
    // Down is read before it is cleared, so mouseUp can tell whether this press was accepted.
    const auto wasDown = down;
    down = false;
    lastPointerX = 0;
    return wasDown;
}

void SilverSwitch::changeTo (float newValue)
{
    setValue (false, newValue);

    if (delegate != nullptr)
    {
        delegate->gestureBegan (this, parameterIndex);
        delegate->parameterChanged (this, parameterIndex, value);
        delegate->gestureEnded (this, parameterIndex);
    }
}

void SilverSwitch::mouseUp (const juce::MouseEvent& event)
{
    if (! endPress())
        return;

    // Enablement is checked again because the switch may have been disabled during the press. On a
    // 30-pixel switch, a release at x = -35 counts, but one at x = 75 does not, since the edge is
    // 30 + 40 = 70.
    if (releaseCounts (event, 40) && isEnabled())
    {
        const auto current = getPosition();
        // On a 30-pixel switch, a drag released at x = 10 is below 15, so the target is 1 (on). A
        // plain click flips the current position.
        const auto target = event.mouseWasDraggedSinceMouseDown() ? ((float) event.x < (float) getWidth() / 2.0f ? 1 : 0)
                                                                  : 1 - current;

        // A release that leaves the position unchanged reports no gesture.
        if (target != current)
            changeTo (target == 1 ? 1.0f : 0.0f);
    }

    // Repainting even when the release does not count clears the pressed preview.
    repaint();
}

void SilverSwitch::enablementChanged()
{
    repaint();
}

void SilverSwitch::paint (juce::Graphics& g)
{
    // When not pressed, lastPointerX is 0, so this gives 1. paintLever ignores the preview unless
    // the switch is down.
    const auto preview = (float) lastPointerX < (float) getWidth() / 2.0f ? 1 : 0;
    paintLever (g, getPosition(), preview);
}

void SilverSwitch::paintLever (juce::Graphics& g, int current, int preview)
{
    const auto bounds = getLocalBounds().toFloat();
    // A disabled switch draws every layer at half the opacity it would otherwise have.
    const auto enabledOpacity = isEnabled() ? 1.0f : disabledOpacity;

    const auto draw = [&] (int position, float opacity)
    {
        const auto& image = getImage (position);

        if (image.isValid())
        {
            g.setOpacity (opacity * enabledOpacity);
            g.drawImage (image, bounds);
        }
    };

    if (! down)
    {
        draw (current, 1.0f);
    }
    else if (preview == current)
    {
        draw (current, pressedOpacity);
    }
    else
    {
        draw (current, replacedOpacity);
        draw (preview, pressedOpacity);
    }
}
