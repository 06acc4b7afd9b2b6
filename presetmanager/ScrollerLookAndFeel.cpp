/*
 * Gives vertical scroll bars a flat look: the constructor registers a transparent background plus
 * the header's track and thumb colours, and drawScrollbar looks those colours up on the bar, fills
 * a rounded track over the bar's whole width, then a rounded thumb on top of it. Horizontal bars
 * fall through to the stock LookAndFeel_V4 drawing.
 */
#include "ScrollerLookAndFeel.h"

ScrollerLookAndFeel::ScrollerLookAndFeel()
{
    setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ScrollBar::trackColourId, juce::Colour (trackColour));
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (thumbColour));
}

void ScrollerLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                         bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                         bool isMouseOver, bool isMouseDown)
{
    if (! isScrollbarVertical)
    {
        LookAndFeel_V4::drawScrollbar (g, bar, x, y, width, height, isScrollbarVertical, thumbStartPosition, thumbSize,
                                       isMouseOver, isMouseDown);
        return;
    }

    g.setColour (bar.findColour (juce::ScrollBar::trackColourId));
    // The track is drawn from the bar's own size rather than from x, y, width and height, and both
    // track and thumb stop two pixels short of their full height.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) bar.getWidth(), (float) (bar.getHeight() - 2), 2.0f);

    // With no thumb, only the track is drawn.
    if (thumbSize > 0)
    {
        g.setColour (bar.findColour (juce::ScrollBar::thumbColourId));
        g.fillRoundedRectangle (0.0f, (float) thumbStartPosition, (float) bar.getWidth(), (float) (thumbSize - 2), 2.0f);
    }
}
