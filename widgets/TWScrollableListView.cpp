#include "TWScrollableListView.h"

TWScrollableListView::LAF::LAF() = default;

void TWScrollableListView::LAF::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                               bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    const auto background = bar.findColour (juce::ScrollBar::backgroundColourId);

    if (! background.isTransparent())
    {
        g.setColour (background);
        g.fillRect (x, y, width, height);
    }

    // Track and thumb stop two pixels short of their length, leaving a gap at the end of the bar.
    if (isScrollbarVertical)
    {
        const auto trackWidth = trackWidthFraction * (float) width;
        g.setColour (trackColour);
        g.fillRoundedRectangle ((float) x + ((float) width - trackWidth) / 2.0f, (float) y, trackWidth, (float) juce::jmax (0, height - 2), cornerSize);
        g.setColour (thumbColour);
        g.fillRoundedRectangle ((float) x, (float) thumbStartPosition, (float) width, (float) juce::jmax (0, thumbSize - 2), cornerSize);
    }
    else
    {
        const auto trackHeight = trackWidthFraction * (float) height;
        g.setColour (trackColour);
        g.fillRoundedRectangle ((float) x, (float) y + ((float) height - trackHeight) / 2.0f, (float) juce::jmax (0, width - 2), trackHeight, cornerSize);
        g.setColour (thumbColour);
        g.fillRoundedRectangle ((float) thumbStartPosition, (float) y, (float) juce::jmax (0, thumbSize - 2), (float) height, cornerSize);
    }
}

TWScrollableListView::TWScrollableListView()
{
    // Lists scroll vertically only; the content is always laid out to the viewport's width.
    setScrollBarsShown (true, false);
}

TWScrollableListView::~TWScrollableListView() = default;
