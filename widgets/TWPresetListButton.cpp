/*
 * Draws one option row as centred white text and turns pointer events into delegate calls, each
 * carrying the row's index. Hover, press and selection are flags that only pick the text's
 * opacity. A press on the selected row is ignored. A release reports a click only when the press
 * began on this row and ends inside its bounds.
 */
#include "TWPresetListButton.h"

#include <utility>

TWPresetListButton::TWPresetListButton() = default;
TWPresetListButton::~TWPresetListButton() = default;

void TWPresetListButton::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void TWPresetListButton::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void TWPresetListButton::setSelected (bool shouldBeSelected)
{
    // Skips the repaint when the state is unchanged.
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

juce::Colour TWPresetListButton::getTextColour() const noexcept
{
    // White at the state's opacity: 0.95 pressed, 0.9 selected, 0.25 hovered, 0.4 otherwise.
    const juce::uint8 alpha = down ? 0xf2 : (selected ? 0xe6 : (hovered ? 0x40 : 0x66));
    return juce::Colours::white.withAlpha (alpha);
}

void TWPresetListButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;

    if (delegate != nullptr)
        delegate->presetListButtonMouseEnter (index);

    repaint();
}

void TWPresetListButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;

    if (delegate != nullptr)
        delegate->presetListButtonMouseExit (index);

    repaint();
}

void TWPresetListButton::mouseDown (const juce::MouseEvent&)
{
    if (selected)
        return;

    down = true;
    setAlpha (1.0f);
    repaint();
}

void TWPresetListButton::mouseUp (const juce::MouseEvent& event)
{
    // A row that became selected while held is no longer pressed, but reports nothing.
    const bool wasDown = std::exchange (down, false);

    if (selected)
    {
        if (wasDown)
            repaint();

        return;
    }
    const auto position = event.getPosition();
    // The right and bottom edges count as outside: at width 100, a release at x 99 clicks and one
    // at x 100 does not.
    const bool inside = position.x >= 0 && position.x < getWidth() && position.y >= 0 && position.y < getHeight();

    if (wasDown && inside && delegate != nullptr)
    {
        // Choosing an option closes the pop-up; its owner may even delete it.
        const SafePointer<TWPresetListButton> self (this);
        delegate->presetListButtonClicked (index);

        // After the delegate call this row may already be destroyed, so it returns without
        // touching any member or repainting.
        if (self == nullptr)
            return;
    }

    repaint();
}

void TWPresetListButton::paint (juce::Graphics& g)
{
    g.setColour (getTextColour());
    g.setFont (font);
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
