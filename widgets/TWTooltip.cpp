/*
 * Implements the fading tooltip. `showAt` and `showWithDelay` mark the tooltip as requested, clear
 * its text, move it under a host ancestor, size it beside the target and start the timer. Each
 * tick first uses up any delay, then raises the level toward `maximumLevel` while requested, or
 * lowers it toward zero after `hide`. `applyOpacity` turns the level, capped at 1, into the
 * component's alpha. Painting draws the background, then the text.
 */
#include "TWTooltip.h"

TWTooltip::TWTooltip()
{
    // A tooltip sits over other controls, and stays there (transparent) after fading out: it must
    // never take their clicks.
    setInterceptsMouseClicks (false, false);
    // The level starts at 0, so the tooltip starts fully transparent. `appliedAlpha` starts at -1,
    // so this first call always sets the alpha.
    applyOpacity();
}

TWTooltip::~TWTooltip()
{
    // Stopping the timer here means no tick can reach a destroyed tooltip.
    stopTimer();
}

//==============================================================================
void TWTooltip::paint (juce::Graphics& g)
{
    paintBackground (g);
    paintText (g);
}

void TWTooltip::paintBackground (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (cornerRadius > 0.0f)
    {
        g.setColour (borderColour);
        g.fillRoundedRectangle (bounds, borderInset / 2.0f + cornerRadius);

        // The body is the bounds shrunk by the inset on each side, with its size kept at zero or
        // more. For example, 60x24 with inset 1 gives 58x22 at (1, 1).
        const auto body = juce::Rectangle<float> (bounds.getX() + borderInset, bounds.getY() + borderInset,
                                                  juce::jmax (0.0f, bounds.getWidth() - 2.0f * borderInset),
                                                  juce::jmax (0.0f, bounds.getHeight() - 2.0f * borderInset));
        g.setColour (backgroundColour);
        g.fillRoundedRectangle (body, cornerRadius);
        return;
    }

    g.fillAll (backgroundColour);
    g.setColour (borderColour);
    g.drawRect (getLocalBounds(), 1);
}

int TWTooltip::textWidth (const juce::String& textToMeasure) const
{
    // Rounding up means a box sized from this width does not cut off the last characters.
    return (int) std::ceil (font.getStringWidthFloat (textToMeasure));
}

void TWTooltip::paintText (juce::Graphics& g)
{
    g.setColour (textColour);
    g.setFont (font);
    g.drawText (text, getLocalBounds(), juce::Justification (justification), true);
}

void TWTooltip::setText (const juce::String& newText)
{
    // Repaints only when the text actually changes.
    if (text != newText)
    {
        text = newText;
        repaint();
    }
}

//==============================================================================
void TWTooltip::showWithDelay (float seconds, juce::Component* target, int width, int height, int placement,
                               float gap, juce::Point<float> offset, juce::Justification newJustification)
{
    // Pressing again while the last tooltip is still on screen shows it again at once.
    delay = level > 0.0f ? 0 : juce::jmax (0, (int) (seconds * 60.0f));
    // The delay counts timer ticks at 60 per second. For example, 0.5 s gives 30 ticks, which is
    // about 480 ms at 16 ms per tick.
    showAt (target, width, height, placement, gap, offset, newJustification);
}

void TWTooltip::showAt (juce::Component* target, int width, int height, int placement, float gap,
                        juce::Point<float> offset, juce::Justification newJustification)
{
    justification = newJustification.getFlags();
    showRequested = true;
    // The text is cleared, so the caller must set the new text after this call.
    text.clear();
    repaint();

    if (target != nullptr)
    {
        if (auto* oldParent = getParentComponent())
            oldParent->removeChildComponent (this);

        // The nearest ancestor that hosts tooltips, or the topmost one; the target's position in
        // it is the sum of the positions on the way up.
        auto* host = target;
        juce::Point<int> position;

        // Sums the positions while walking up. For example, a target at (10, 5) in a panel at
        // (100, 50) inside the host ends at (110, 55). The walk stops at the first
        // `TWTooltipParent` or at the topmost component.
        while (auto* parent = host->getParentComponent())
        {
            position += host->getPosition();
            host = parent;

            if (dynamic_cast<TWTooltipParent*> (host) != nullptr)
                break;
        }

        host->addAndMakeVisible (this);

        const auto halfWidth = (float) target->getWidth() / 2.0f;
        const auto halfHeight = (float) target->getHeight() / 2.0f;
        const auto centreX = (float) position.x + offset.x + halfWidth;
        const auto centreY = (float) position.y + offset.y + halfHeight;
        const auto w = (float) width, h = (float) height;
        float x = 0.0f, y = 0.0f;

        switch (placement)
        {
            // Example for `above`: target 40x20 at (110, 55), tooltip 60x24, gap 4, no offset. The
            // centre is (130, 65), so x = 100 and y = 65 - 4 - 10 - 24 = 27.
            case above:      x = centreX - w / 2.0f;                 y = centreY - gap - halfHeight - h; break;
            case right:      x = centreX + gap + halfWidth;          y = centreY - h / 2.0f; break;
            case below:      x = centreX - w / 2.0f;                 y = centreY + gap + halfHeight; break;
            case left:       x = centreX - gap - halfWidth - w;      y = centreY - h / 2.0f; break;
            case aboveLeft:  x = centreX - gap - halfWidth - w;      y = centreY - gap - halfHeight - h; break;
            case aboveRight: x = centreX + gap + halfWidth;          y = centreY - gap - halfHeight - h; break;
            case belowLeft:  x = centreX - gap - halfWidth - w;      y = centreY + gap + halfHeight; break;
            case belowRight: x = centreX + gap + halfWidth;          y = centreY + gap + halfHeight; break;
            // `centred` and any unknown value both centre the tooltip on the target.
            default:         x = centreX - w / 2.0f;                 y = centreY - h / 2.0f; break;
        }

        // Inside the host: not above or left of it, and moved back left or up where it would
        // stick out on the right or at the bottom.
        auto left = juce::jmax (0, (int) x);
        auto top = juce::jmax (0, (int) y);
        // For example, a host 200 wide with a 60-wide tooltip at 170 moves it back to 140. If the
        // host is narrower than the tooltip, it is pinned at 0.
        left = juce::jmax (0, juce::jmin (left, host->getWidth() - width));
        top = juce::jmax (0, juce::jmin (top, host->getHeight() - height));
        setBounds (left, top, width, height);
    }

    // Without a target the timer still starts, so the tooltip fades in where it already is.
    startTimer (timerIntervalMs);
}

void TWTooltip::hide()
{
    showRequested = false;

    // If the level is 0, a timer still counting down the delay will stop by itself.
    if (level > 0.0f && ! isTimerRunning())
        startTimer (timerIntervalMs);
}

void TWTooltip::timerCallback()
{
    // During the delay, neither fading in nor `hide` takes effect yet.
    if (delay > 0)
    {
        --delay;
        return;
    }

    if (showRequested)
    {
        // With step 0.125, the level takes 8 ticks to reach full opacity and 4 more to reach the
        // 1.5 hold.
        level = juce::jmin (maximumLevel, level + fadeStep);
    }
    else
    {
        // Already faded out (a request that ended during its delay): nothing left to do.
        if (level <= 0.0f)
        {
            level = 0.0f;
            stopTimer();
            return;
        }

        // Fading down from 1.5, the first 4 ticks stay above 1, so the tooltip stays fully opaque.
        level = juce::jmax (0.0f, level - fadeStep);
    }

    applyOpacity();

    if (level <= 0.0f)
        stopTimer();
}

void TWTooltip::applyOpacity()
{
    // For example, a level of 0.5 gives roundToInt(127.5), which is 128.
    const auto alpha = juce::roundToInt (juce::jmin (level, 1.0f) * 255.0f);

    // Calling `setAlpha` only on a change avoids work on each tick of the hold.
    if (alpha != appliedAlpha)
    {
        appliedAlpha = alpha;
        setAlpha ((float) alpha / 255.0f);
    }
}
