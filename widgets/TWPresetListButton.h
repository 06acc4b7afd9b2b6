#pragma once

#include "TWPresetListButtonDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One option row of a `TWPresetList`: white text whose opacity shows the row's state (pressed,
    selected, hovered, normal). The selected row ignores presses: choosing it again changes
    nothing. */
class TWPresetListButton : public juce::Component
{
public:
    TWPresetListButton();
    ~TWPresetListButton() override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    /** The row's position in its list, reported with every delegate call. */
    void setIndex (int newIndex) noexcept { index = newIndex; }
    int getIndex() const noexcept { return index; }

    void setDelegate (TWPresetListButtonDelegate* newDelegate) noexcept { delegate = newDelegate; }

    /** Marks the row as the current option; repaints when that changes. */
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    bool isHovered() const noexcept { return hovered; }
    bool isDown() const noexcept { return down; }

    /** The text colour for the row's current state. */
    juce::Colour getTextColour() const noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::Font font { 14.0f };
    bool hovered = false, selected = false, down = false;
    juce::String text;
    int index = 0;
    TWPresetListButtonDelegate* delegate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWPresetListButton)
};
