/*
 * Implements a group of up to ten buttons in a fixed array, of which the first `count` are used,
 * and maps the selected position to and from a value in 0..1. A host value enters through
 * setValue, which picks a button with indexForValue and select. A click goes from a button's
 * mouseUp to radioButtonClicked, which selects it, converts the position back with valueForIndex
 * and reports one gesture. The group keeps its own font, colours and justification and pushes each
 * change into the used buttons.
 */
#include "TWRadioButtons.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::array<juce::uint32, TWRadioButtons::numColours> defaultColours {
    0xa0e0e0e0, // text normal
    0xf0f0f0f0, // text selected
    0xf0ffffff, // text hovered
    0xf0202020, // background normal
    0xa0202020, // background selected
    0xf0202020, // background hovered
};

constexpr float disabledOpacity = 0.5f;

// Fills an array in ColourIndex order, so a fresh button starts with the same colours as a fresh
// group.
template <typename Colours>
void setDefaultColours (Colours& colours)
{
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = juce::Colour (defaultColours[i]);
}

bool isColourIndex (int index) noexcept
{
    // Rejects negatives and numColours itself, so setters ignore such indices and getters return a
    // default-constructed colour.
    return index >= 0 && index < TWRadioButtons::numColours;
}
} // namespace

//==============================================================================
TWRadioButtons::RadioButton::RadioButton()
{
    setDefaultColours (colours);
    updateShownText();
}

void TWRadioButtons::RadioButton::setText (const juce::String& newText)
{
    text = newText;
    updateShownText();
    repaint();
}

void TWRadioButtons::RadioButton::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void TWRadioButtons::RadioButton::setButtonColour (int colourIndex, juce::Colour colour)
{
    if (! isColourIndex (colourIndex))
        return;

    colours[(size_t) colourIndex] = colour;
    repaint();
}

juce::Colour TWRadioButtons::RadioButton::getButtonColour (int colourIndex) const noexcept
{
    return isColourIndex (colourIndex) ? colours[(size_t) colourIndex] : juce::Colour();
}

void TWRadioButtons::RadioButton::setJustification (juce::Justification newJustification)
{
    justification = newJustification;
    repaint();
}

void TWRadioButtons::RadioButton::setLayout (float width, float height, float spacing)
{
    layoutWidth = width;
    layoutHeight = height;
    layoutSpacing = spacing;
}

void TWRadioButtons::RadioButton::updateShownText()
{
    static const juce::String letters ("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

    // With empty text, index 2 shows C, and from index 26 on nothing is shown. This must run again
    // whenever text or index changes, because paint reads only shownText.
    if (text.isNotEmpty())
        shownText = text;
    else if (index >= 0 && index < letters.length())
        shownText = letters.substring (index, index + 1);
    else
        shownText = {};
}

void TWRadioButtons::RadioButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;

    if (delegate != nullptr)
        delegate->radioButtonMouseEnter (index);

    repaint();
}

void TWRadioButtons::RadioButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;

    if (delegate != nullptr)
        delegate->radioButtonMouseExit (index);

    repaint();
}

void TWRadioButtons::RadioButton::mouseDown (const juce::MouseEvent&)
{
    // JUCE hands mouse events to disabled components too; a disabled group must not change the
    // parameter behind it.
    if (! isEnabled())
        return;

    down = true;
    repaint();
}

void TWRadioButtons::RadioButton::mouseUp (const juce::MouseEvent& event)
{
    if (! down)
        return;

    down = false;

    // Unlike the push buttons, the right and bottom edges are outside: they touch the next button.
    const auto inside = event.x >= 0 && event.x < getWidth() && event.y >= 0 && event.y < getHeight();

    // Enablement and selection are checked again at release, so a button that was disabled or
    // selected while held reports nothing.
    if (inside && isEnabled() && ! selected && delegate != nullptr)
        delegate->radioButtonClicked (index);

    repaint();
}

void TWRadioButtons::RadioButton::enablementChanged()
{
    repaint();
}

void TWRadioButtons::RadioButton::paint (juce::Graphics& g)
{
    const auto enabled = isEnabled();
    const auto showHover = hovered && enabled;
    const auto opacity = enabled ? 1.0f : disabledOpacity;

    // Selected wins over hovered, and a disabled button never shows hover. Disabled drawing keeps
    // the colours but multiplies their alpha by 0.5.
    const auto background = selected ? backgroundSelectedColour : (showHover ? backgroundHoveredColour : backgroundNormalColour);
    const auto textColour = selected ? textSelectedColour : (showHover ? textHoveredColour : textNormalColour);

    g.setColour (colours[(size_t) background].withMultipliedAlpha (opacity));
    g.fillRect (getLocalBounds());

    g.setColour (colours[(size_t) textColour].withMultipliedAlpha (opacity));
    g.setFont (font);
    g.drawText (shownText, getLocalBounds().toFloat(), justification, true);
}

//==============================================================================
TWRadioButtons::TWRadioButtons()
{
    setDefaultColours (colours);
}

TWRadioButtons::~TWRadioButtons()
{
    // Each button's link back to the group is cut first, so no button can report to a group whose
    // destruction has begun.
    for (auto& button : buttons)
        button.delegate = nullptr;
}

TWRadioButtons::RadioButton* TWRadioButtons::addButton (const juce::String& text)
{
    if (count >= maxButtons)
        return nullptr;

    auto& button = buttons[(size_t) count];
    button.setLayout (58.0f, 13.0f, 2.0f);
    // The index must be set before setText below, because setText derives the shown letter from
    // it.
    button.index = count;
    button.delegate = this;
    button.selected = button.hovered = button.down = false;
    button.repaint();
    button.setText (text);
    button.font = font;
    button.colours = colours;
    button.justification = justification;
    addAndMakeVisible (button);
    ++count;

    // Place it at once, so a group laid out before its buttons were added still shows them.
    resized();
    return &button;
}

TWRadioButtons::RadioButton* TWRadioButtons::getButton (int index) noexcept
{
    return index >= 0 && index < count ? &buttons[(size_t) index] : nullptr;
}

void TWRadioButtons::setVertical (bool shouldBeVertical)
{
    vertical = shouldBeVertical;
    resized();
}

void TWRadioButtons::setValueRule (int rule) noexcept
{
    // Any other number, such as 3 or -1, becomes the nearest rule.
    valueRule = (rule == bucketRule || rule == truncatingRule) ? rule : nearestRule;
}

void TWRadioButtons::setFont (const juce::Font& newFont)
{
    // The font is kept for buttons added later and pushed into the ones already used.
    font = newFont;

    for (int i = 0; i < count; ++i)
        buttons[(size_t) i].setFont (newFont);
}

void TWRadioButtons::setButtonColour (int colourIndex, juce::Colour colour)
{
    if (! isColourIndex (colourIndex))
        return;

    colours[(size_t) colourIndex] = colour;

    for (int i = 0; i < count; ++i)
        buttons[(size_t) i].setButtonColour (colourIndex, colour);
}

juce::Colour TWRadioButtons::getButtonColour (int colourIndex) const noexcept
{
    return isColourIndex (colourIndex) ? colours[(size_t) colourIndex] : juce::Colour();
}

void TWRadioButtons::setJustification (juce::Justification newJustification)
{
    justification = newJustification;

    for (int i = 0; i < count; ++i)
        buttons[(size_t) i].setJustification (newJustification);
}

juce::Rectangle<int> TWRadioButtons::getGroupSize() const
{
    // Three default horizontal buttons give 3 × (58 + 2) = 180 by 13 + 2 = 15. Vertically they
    // give 58 by 45. The gap after the last button is counted in both cases.
    float along = 0.0f, across = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        const auto& button = buttons[(size_t) i];

        if (vertical)
        {
            along += button.layoutHeight + button.layoutSpacing;
            across = std::max (across, button.layoutWidth);
        }
        else
        {
            along += button.layoutWidth + button.layoutSpacing;
            across = std::max (across, button.layoutHeight + button.layoutSpacing);
        }
    }

    return vertical ? juce::Rectangle<int> (0, 0, (int) across, (int) along)
                    : juce::Rectangle<int> (0, 0, (int) along, (int) across);
}

int TWRadioButtons::getSelectedIndex() const noexcept
{
    // Returns the first selected button, or -1 after select was given a position outside the used
    // range.
    for (int i = 0; i < count; ++i)
        if (buttons[(size_t) i].selected)
            return i;

    return -1;
}

int TWRadioButtons::indexForValue (int rule, int numButtons, float value) noexcept
{
    // No buttons means 0; setValue never calls this in that case.
    if (numButtons < 1)
        return 0;

    // A host may hand over anything; out-of-range values pick an end button, never a slot beyond
    // the group.
    const auto v = std::isnan (value) ? 0.0 : juce::jlimit (0.0, 1.0, (double) value);
    const auto n = (double) numButtons;
    double k = 0.0;

    // With 4 buttons and value 0.5, the nearest rule gives round(1.5) = 2 (halves round away from
    // zero), the bucket rule round(2.0) = 2, and the truncating rule floor(1.50001) = 1. Value 1.0
    // under the bucket rule gives 4, which the clamp below turns into 3.
    switch (rule)
    {
        case bucketRule:     k = std::round (n * v); break;
        // A button's own value, stored as a float, can fall a hair below its exact fraction (5/6
        // becomes 0.83333331): truncating that would select the button before it.
        case truncatingRule: k = std::floor ((n - 1.0) * v + 1.0e-5); break;
        default:             k = std::round ((n - 1.0) * v); break;
    }

    return juce::jlimit (0, numButtons - 1, (int) k);
}

float TWRadioButtons::valueForIndex (int rule, int numButtons, int index) noexcept
{
    // A single position needs no division, and n - 1 would be 0.
    if (numButtons < 2)
        return 0.0f;

    // With 4 buttons, position 2 gives 2/3 under the nearest and truncating rules and 2/4 = 0.5
    // under the bucket rule. Both values lead back to position 2 through indexForValue.
    const auto divisor = rule == bucketRule ? (double) numButtons : (double) (numButtons - 1);
    return (float) juce::jlimit (0.0, 1.0, (double) index / divisor);
}

void TWRadioButtons::select (int index)
{
    // Every other used button is cleared and every used button is repainted. An index outside the
    // used range leaves none selected.
    for (int i = 0; i < count; ++i)
    {
        buttons[(size_t) i].selected = (i == index);
        buttons[(size_t) i].repaint();
    }
}

void TWRadioButtons::setValue (bool, float newValue)
{
    // The selection is the value's picture, so it follows the value whether or not a repaint of
    // the group was asked for.
    value = newValue;

    // Without buttons only the value is stored.
    if (count >= 1)
        select (indexForValue (valueRule, count, newValue));
}

void TWRadioButtons::radioButtonClicked (int index)
{
    // Positions beyond the used buttons are ignored.
    if (index < 0 || index >= count)
        return;

    select (index);
    value = valueForIndex (valueRule, count, index);

    if (delegate != nullptr)
    {
        // The begin and end calls wrap the change, so the delegate receives each click as one
        // complete gesture.
        delegate->gestureBegan (this, parameterIndex);
        delegate->parameterChanged (this, parameterIndex, value);
        delegate->gestureEnded (this, parameterIndex);
    }
}

void TWRadioButtons::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseEnteredControl (this, parameterIndex);

    repaint();
}

void TWRadioButtons::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExitedControl (this, parameterIndex);

    repaint();
}

void TWRadioButtons::resized()
{
    // Buttons are placed from the origin along one axis, each after the previous one's size plus
    // its gap. With the defaults, horizontal buttons land at x 0, 60 and 120. Offsets are summed
    // as floats and truncated per button.
    float offset = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        auto& button = buttons[(size_t) i];

        if (vertical)
        {
            button.setBounds (0, (int) offset, (int) button.layoutWidth, (int) button.layoutHeight);
            offset += button.layoutHeight + button.layoutSpacing;
        }
        else
        {
            button.setBounds ((int) offset, 0, (int) button.layoutWidth, (int) button.layoutHeight);
            offset += button.layoutWidth + button.layoutSpacing;
        }
    }
}
