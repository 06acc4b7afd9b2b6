#pragma once

#include "PMList.h"
#include "ScrollerLookAndFeel.h"

/** A viewport that scrolls one `PMList` vertically, with a 4-pixel scroll bar. */
class PMScrollableList : public juce::Viewport
{
public:
    explicit PMScrollableList (PMList& list);
    ~PMScrollableList() override;

    PMList& getList() noexcept { return list; }

    /** Sizes the list to show all its rows (at least the visible height), keeping the scroll
        position or going back to the top. */
    void fitListToRows (bool scrollToTop);

    void resized() override;

private:
    ScrollerLookAndFeel lookAndFeel;
    PMList& list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMScrollableList)
};
