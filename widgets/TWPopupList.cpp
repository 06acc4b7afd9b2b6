/*
 * Runs a drop-down selector: the option button shows the current name and asks the delegate to
 * show the pop-up, and the embedded row list reports choices back through presetListItemSelected.
 * The option names and selected index are kept here alongside the rows, and each change updates
 * both the rows and the button text. resized places the rows next to wherever the button sits in
 * the window, so it must run again once the pop-up has a parent.
 */
#include "TWPopupList.h"

TWPopupList::TWPopupList()
{
    optionButton.setListener (this);
    optionRows.setDelegate (this);
    addAndMakeVisible (optionRows);
}

TWPopupList::~TWPopupList() = default;

void TWPopupList::setOptions (const std::vector<juce::String>& names, int selected)
{
    optionNames = names;
    numberOfOptions = (int) names.size();
    // An out-of-range selection falls back to 0; with no options the button text is empty.
    selectedIndex = juce::isPositiveAndBelow (selected, numberOfOptions) ? selected : 0;
    optionRows.setOptions (names, selectedIndex);
    optionButton.setText (numberOfOptions > 0 ? optionNames[(size_t) selectedIndex] : juce::String());
    resized();
    repaint();
}

void TWPopupList::setSelectedIndex (int index)
{
    if (! juce::isPositiveAndBelow (index, numberOfOptions))
        return;

    selectedIndex = index;
    optionRows.setSelectedIndex (index);
    optionButton.setText (optionNames[(size_t) index]);
}

void TWPopupList::setListId (int newListId)
{
    listId = newListId;
    optionRows.setListId (newListId);
}

void TWPopupList::setFont (const juce::Font& font)
{
    optionButton.setFont (font);
    optionRows.setFont (font);
}

void TWPopupList::buttonClicked (juce::Button*)
{
    if (delegate != nullptr)
        delegate->showList (listId);

    // Layout runs after showList so the button's position can be converted now that the delegate
    // has attached the pop-up.
    resized();
}

void TWPopupList::buttonStateChanged (juce::Button*) {}

void TWPopupList::presetListItemSelected (int, int index)
{
    if (! juce::isPositiveAndBelow (index, numberOfOptions))
        return;

    selectedIndex = index;
    optionButton.setText (optionNames[(size_t) index]);
    optionButton.repaint();

    if (delegate != nullptr)
        delegate->listItemSelected (listId, index);
}

void TWPopupList::presetListItemMouseEnter (int, int) {}
void TWPopupList::presetListItemMouseExit (int, int) {}

juce::Point<int> TWPopupList::getButtonPositionHere() const
{
    const auto* buttonParent = optionButton.getParentComponent();

    if (buttonParent == nullptr)
        return optionButton.getPosition();

    // In one window the button's position converts exactly, however deep its panel sits;
    // otherwise (the pop-up not shown yet) the panel is taken to sit in the pop-up's own space.
    if (getParentComponent() != nullptr && buttonParent->getTopLevelComponent() == getTopLevelComponent())
        return getLocalPoint (buttonParent, optionButton.getPosition());

    return optionButton.getPosition() + buttonParent->getPosition();
}

void TWPopupList::resized()
{
    const auto button = getButtonPositionHere();
    const auto buttonHeight = optionButton.getHeight();

    // The body opens upwards over the button, ending 4 pixels above the button's bottom; with no
    // room above, it opens downwards from 4 pixels below the button's top.
    auto x = button.x;
    // Example: a button at y = 200, 20 high, with 3 options gives y = 136 and a body 80 high
    // ending at 216.
    auto y = button.y + buttonHeight - optionHeight * numberOfOptions - 24;

    if (y <= 3)
        y = button.y + 4;

    optionRows.setBounds (juce::jmax (0, x), juce::jmax (0, y), optionButton.getWidth(), optionHeight * numberOfOptions + optionHeight);
}

void TWPopupList::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff094b5f));
    g.fillRoundedRectangle (optionRows.getBounds().toFloat(), 9.0f);
}

void TWPopupList::mouseDown (const juce::MouseEvent&)
{
    // Removing itself from the parent is all closing takes; the delegate hears no choice.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}
