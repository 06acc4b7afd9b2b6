#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the preset lists' thin vertical scroll bars: a dark rounded track with a light thumb,
    on a transparent background. */
class ScrollerLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 trackColour = 0xff4e4e4e;
    static constexpr juce::uint32 thumbColour = 0xffcccccc;

    ScrollerLookAndFeel();

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
};
