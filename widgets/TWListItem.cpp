/*
 * Implements one row of a list as a component that paints a rounded background, an optional icon
 * and text in colours chosen by its selected and pressed flags. The setters store a field and
 * repaint. mouseDown records the parent's y and sets the pressed flag. mouseUp compares that y
 * again and, for a real choice, tells the delegate through listItemClicked.
 */
#include "TWListItem.h"

#include <cmath>
#include <utility>

namespace
{
// Returns 0 for an unparented item, so press and release still compare like with like and such an
// item never counts as scrolled.
int parentY (const juce::Component& item)
{
    const auto* parent = item.getParentComponent();
    return parent != nullptr ? parent->getY() : 0;
}
} // namespace

TWListItem::TWListItem() = default;
TWListItem::~TWListItem() = default;

const juce::Image* TWListItem::getIcon() const
{
    return icon.isValid() ? &icon : nullptr;
}

void TWListItem::setIcon (const juce::Image& image, int side, float inset, float width, float height)
{
    icon = image;
    iconSide = side;
    iconInset = inset;
    iconWidth = width;
    iconHeight = height;
    repaint();
}

void TWListItem::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void TWListItem::setTextAlignment (int alignment)
{
    textAlignment = alignment;
    repaint();
}

void TWListItem::setTextColours (juce::Colour normal, juce::Colour selectedColour, juce::Colour downColour)
{
    textNormal = normal;
    textSelected = selectedColour;
    textDown = downColour;
    repaint();
}

void TWListItem::setBackgroundColours (juce::Colour normal, juce::Colour selectedColour, juce::Colour downColour)
{
    backgroundNormal = normal;
    backgroundSelected = selectedColour;
    backgroundDown = downColour;
    repaint();
}

juce::Colour TWListItem::getTextColour (bool isSelectedState, bool isDownState) const noexcept
{
    // Selected wins over pressed: (true, true) gives the selected colour.
    return isSelectedState ? textSelected : (isDownState ? textDown : textNormal);
}

juce::Colour TWListItem::getBackgroundColour (bool isSelectedState, bool isDownState) const noexcept
{
    return isSelectedState ? backgroundSelected : (isDownState ? backgroundDown : backgroundNormal);
}

void TWListItem::setCornerSize (float size)
{
    cornerSize = size;
    repaint();
}

void TWListItem::setTextInset (float inset)
{
    textInset = inset;
    repaint();
}

void TWListItem::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void TWListItem::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void TWListItem::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    // Where the list content was at the press: if it moves before the release, the gesture was a
    // scroll, not a choice.
    contentYAtPress = parentY (*this);
    down = true;
    repaint();
}

void TWListItem::mouseUp (const juce::MouseEvent& event)
{
    // The press ends even when the item was disabled meanwhile, so it is not left drawn pressed.
    const bool wasDown = std::exchange (down, false);

    if (! isEnabled())
    {
        if (wasDown)
            repaint();

        return;
    }

    const auto position = event.getPosition();
    // Tested in local coordinates, so sliding off the row before releasing cancels the choice.
    const bool inside = position.x >= 0 && position.x < getWidth() && position.y >= 0 && position.y < getHeight();
    // Example: pressed with the parent at y = -40 and released at -43, the difference 3 exceeds 1
    // and no choice is made; a 1-pixel jitter still chooses.
    const bool scrolled = std::abs (parentY (*this) - contentYAtPress) > 1;

    // An already selected row, a scroll or a missing delegate all end in a plain repaint that
    // clears the pressed look.
    if (wasDown && inside && ! selected && ! scrolled && delegate != nullptr)
    {
        // Choosing usually closes the list; the delegate may even delete the item.
        const SafePointer<TWListItem> self (this);
        delegate->listItemClicked (this);

        // The safe pointer is null when the callback deleted the item; returning here avoids
        // repainting a destroyed component.
        if (self == nullptr)
            return;
    }

    repaint();
}

void TWListItem::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (getBackgroundColour (selected, down));
    g.fillRoundedRectangle (bounds, cornerSize);

    const auto* itemIcon = getIcon();

    if (text.isNotEmpty())
    {
        auto colour = getTextColour (selected, down);

        // Only unselected, unpressed rows are dimmed when disabled.
        if (! isEnabled() && ! selected && ! down)
            colour = colour.withAlpha ((juce::uint8) 0x66);

        // Example: width 200, text inset 8 and a 16-pixel icon with inset 4 leave 200 - 8 - 20 =
        // 172 pixels for text, from x = 28 with the icon on the left or x = 8 with it on the
        // right.
        auto textX = textInset;
        auto textWidth = bounds.getWidth() - textInset;

        if (itemIcon != nullptr)
        {
            textWidth -= iconWidth + iconInset;

            if (iconSide == iconLeft)
                textX += iconWidth + iconInset;
        }

        const auto justification = textAlignment == alignRight  ? juce::Justification::centredRight
                                 : textAlignment == alignLeft   ? juce::Justification::centredLeft
                                                                : juce::Justification::centred;
        g.setColour (colour);
        g.setFont (font);
        // The width is clamped at zero so a narrow row with a wide icon gives an empty box, not a
        // negative one.
        g.drawText (text, juce::Rectangle<float> (textX, 0.0f, juce::jmax (0.0f, textWidth), bounds.getHeight()), justification, true);
    }

    if (itemIcon != nullptr)
    {
        const auto iconX = iconSide == iconLeft ? iconInset : bounds.getWidth() - iconInset - iconWidth;
        // drawImage uses the context's current opacity, which the text colour may have dimmed;
        // resetting it draws the icon at full strength.
        g.setOpacity (1.0f);
        g.drawImage (*itemIcon, juce::Rectangle<float> (iconX, (bounds.getHeight() - iconHeight) / 2.0f, iconWidth, iconHeight),
                     juce::RectanglePlacement::stretchToFit);
    }
}
