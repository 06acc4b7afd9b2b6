/*
 * Implements the preset manager's row list. PMList owns its Item rows in an OwnedArray, stacks
 * them at rowHeight intervals, and relays each row's click or delete press to its own Delegate
 * together with its listIndex. Each Item reports to the list through the private
 * PMListItemDelegate base. An Item tells a click from a scroll by comparing its parent's y
 * position at press and at release, because the list moves inside a scroller. Selection is a flag
 * on each Item, and setSelectedRow clears every flag except the chosen row's.
 */
#include "PMList.h"

#include "PMResources.h"

//==============================================================================
PMList::Item::Item (const juce::Font& listFont, const juce::String& itemText, int index, bool hasDelete, bool isSelected,
                    PMListItemDelegate& itemDelegate)
    : font (listFont.withHeight (13.0f)),
      delegate (itemDelegate),
      text (itemText),
      rowIndex (index),
      selected (isSelected)
{
    setTitle (itemText);

    // The cross image serves for both the normal and the third state; the button takes the row's
    // rightmost 20 pixels (see resized).
    if (hasDelete)
    {
        const auto cross = PMResources::image ("delete.png");
        deleteButton = std::make_unique<PMSimpleButton> ("X");
        deleteButton->setImages (cross, PMResources::image ("delete_down.png"), cross);
        deleteButton->setDrawnSize (18.0f, 18.0f);
        deleteButton->setDelegate (this);
        deleteButton->setTitle ("Delete " + itemText);
        addAndMakeVisible (*deleteButton);
    }
}

void PMList::Item::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

int PMList::Item::parentY() const
{
    auto* parent = getParentComponent();
    return parent != nullptr ? parent->getY() : 0;
}

void PMList::Item::mouseDown (const juce::MouseEvent&)
{
    // Records where the list sits, so mouseUp can detect a scroll that happened during the press.
    parentYAtPress = parentY();
    down = true;
    repaint();
}

void PMList::Item::mouseUp (const juce::MouseEvent& event)
{
    // Ignores a release unless this row saw the press.
    if (! down)
        return;

    down = false;
    repaint();

    const auto position = event.position;
    // JUCE reports the release relative to the row that got the press, so this bounds test rejects
    // a drag that ends off the row.
    const bool inside = position.x >= 0.0f && position.x < (float) getWidth() && position.y >= 0.0f && position.y < (float) getHeight();

    // The list moving under the finger means the user scrolled; that is not a choice of this row.
    const bool scrolled = std::abs (parentY() - parentYAtPress) > 1;

    // A click on the row that is already selected reports nothing, so the delegate hears only
    // changes of selection.
    if (inside && ! selected && ! scrolled)
        delegate.itemClicked (rowIndex);
}

void PMList::Item::resized()
{
    if (deleteButton != nullptr)
        deleteButton->setBounds (getWidth() - 20, 0, 20, getHeight());
}

void PMList::Item::paint (juce::Graphics& g)
{
    if (selected)
        g.fillAll (juce::Colour (0xff555555));

    // The text starts 5 pixels in and stops short of the delete button's 20-pixel strip.
    const int textRight = deleteButton != nullptr ? getWidth() - 20 : getWidth();

    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (text, juce::Rectangle<int> (5, 0, textRight - 5, getHeight()), juce::Justification::centredLeft, true);
}

void PMList::Item::buttonClicked (PMSimpleButton*)
{
    delegate.deleteClicked (rowIndex);
}

//==============================================================================
PMList::PMList (int index)
    : font (PMResources::semiboldFont (13.0f)),
      listIndex (index)
{
}

PMList::~PMList() = default;

void PMList::addItem (const juce::String& name, int rowIndex, bool hasDelete, bool selected)
{
    PMListItemDelegate& rowDelegate = *this;
    auto* row = rows.add (std::make_unique<Item> (font, name, rowIndex, hasDelete, selected, rowDelegate));
    // Each new row goes below the ones before it; for example, the third row (rows.size() is 3
    // after the add) lands at y 48.
    row->setBounds (0, rowHeight * (rows.size() - 1), getWidth(), rowHeight);
    addAndMakeVisible (*row);
    repaint();
}

void PMList::clear()
{
    rows.clear();
    repaint();
}

void PMList::setSelectedRow (int rowIndex)
{
    // An index outside 0..size-1 matches no row, so every row ends up deselected.
    for (int index = 0; index < rows.size(); ++index)
        rows[index]->setSelected (index == rowIndex);
}

int PMList::getSelectedRow() const noexcept
{
    // Returns the first row whose flag is set.
    for (int index = 0; index < rows.size(); ++index)
        if (rows[index]->isSelected())
            return index;

    return -1;
}

int PMList::preferredHeight (int visibleHeight) const noexcept
{
    // For example, 10 rows need 240 pixels, so a 200-pixel view gets 240 and a 300-pixel view
    // keeps 300.
    return juce::jmax (visibleHeight, rows.size() * rowHeight);
}

void PMList::resized()
{
    for (int index = 0; index < rows.size(); ++index)
        rows[index]->setBounds (0, rowHeight * index, getWidth(), rowHeight);

    repaint();
}

void PMList::paint (juce::Graphics& g)
{
    // Only an empty list draws anything itself; rows paint themselves.
    if (! rows.isEmpty())
        return;

    g.setColour (juce::Colour (0xff202020));
    g.setFont (font);
    g.drawText ("[EMPTY]", getLocalBounds(), juce::Justification::centred, false);
}

void PMList::itemClicked (int rowIndex)
{
    // Selects the row before reporting, so the delegate already sees the new selection.
    setSelectedRow (rowIndex);

    if (delegate != nullptr)
        delegate->itemClicked (listIndex, rowIndex);
}

void PMList::deleteClicked (int rowIndex)
{
    if (delegate != nullptr)
        delegate->deleteClicked (listIndex, rowIndex);
}
