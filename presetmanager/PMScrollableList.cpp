#include "PMScrollableList.h"

// Scrolls a `PMList` that it does not own, vertically only, drawing the scroll bar with its own
// look and feel.
PMScrollableList::PMScrollableList (PMList& viewedList)
    : list (viewedList)
{
    setLookAndFeel (&lookAndFeel);
    setScrollBarsShown (true, false);
    setScrollBarThickness (4);
    setViewedComponent (&list, false);
}

PMScrollableList::~PMScrollableList()
{
    // Detached before the members go, so the viewport does not keep a pointer to the list.
    setViewedComponent (nullptr, false);
    setLookAndFeel (nullptr);
}

void PMScrollableList::fitListToRows (bool scrollToTop)
{
    const auto position = getViewPosition();
    // The list is 8 pixels narrower than the viewport, for the scroll bar, and as tall as its rows
    // need, given the visible height less 5.
    list.setBounds (0, 0, juce::jmax (0, getWidth() - 8), list.preferredHeight (getHeight() - 5));
    setViewPosition (scrollToTop ? juce::Point<int>() : position);
}

void PMScrollableList::resized()
{
    juce::Viewport::resized();
    fitListToRows (true);
}
