/*
 * Implements the drop-down opener: a press on its left part arms it, and a release inside reports
 * a click to the listener; the text is drawn centred in black.
 */
#include "TWPresetButton.h"

TWPresetButton::TWPresetButton() = default;
TWPresetButton::~TWPresetButton() = default;

void TWPresetButton::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void TWPresetButton::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void TWPresetButton::mouseDown (const juce::MouseEvent& event)
{
    // Presses at x 100 or more leave it unarmed, so their release is ignored too.
    if (event.getPosition().x >= pressableWidth)
        return;

    down = true;
    repaint();
}

void TWPresetButton::mouseUp (const juce::MouseEvent& event)
{
    if (! down)
        return;

    down = false;
    const auto position = event.getPosition();
    const bool inside = position.x >= 0 && position.x < getWidth() && position.y >= 0 && position.y < getHeight();

    if (inside && listener != nullptr)
    {
        // Opening the list may rebuild the panel the button sits on.
        const SafePointer<TWPresetButton> self (this);
        // The listener receives null rather than a Button pointer.
        listener->buttonClicked (nullptr);

        if (self == nullptr)
            return;
    }

    repaint();
}

void TWPresetButton::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));
    g.setFont (font);
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
