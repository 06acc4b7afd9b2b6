#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The viewport that scrolls a long list vertically, with a slim scroll bar drawn by its `LAF`. */
class TWScrollableListView : public juce::Viewport
{
public:
    /** Draws the scroll bar as a thin rounded track with a rounded thumb over it, and no buttons. */
    class LAF : public juce::LookAndFeel_V4
    {
    public:
        LAF();

        void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                            int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

        float cornerSize = 2.0f;
        juce::Colour thumbColour;
        juce::Colour trackColour;

        /** The track's share of the bar's thickness, centred in it. */
        float trackWidthFraction = 1.0f;
    };

    TWScrollableListView();
    ~TWScrollableListView() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWScrollableListView)
};
