#pragma once

#include "TWBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The opener of a drop-down list: shows the current option's name in black over its backdrop
    image (drawn into the panel's background) and tells its listener when clicked.

    Only a press within the first 100 pixels from the left opens the list, so a wide opener does
    not react to presses on its right-hand end.
*/
class TWPresetButton : public juce::Component,
                       public TWBackgroundElement
{
public:
    TWPresetButton();
    ~TWPresetButton() override;

    /** The width, from the left, of the part that accepts presses. */
    static constexpr int pressableWidth = 100;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    /** Told `buttonClicked (nullptr)` after each click. */
    void setListener (juce::Button::Listener* newListener) noexcept { listener = newListener; }

    bool isDown() const noexcept { return down; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    bool down = false;
    juce::String text;
    juce::Button::Listener* listener = nullptr;
    juce::Font font { 14.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWPresetButton)
};
