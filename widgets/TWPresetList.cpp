/*
 * Builds and lays out the option rows of a drop-down, one row per name, with a drawn header band
 * above them. Rows report clicks, hovers and exits here, and the list forwards each, with its list
 * id, to its delegate, updating the selection first on a click. getTop centres the header and rows
 * vertically and verticalOffset shifts them all up, so both resized and paint depend on it.
 */
#include "TWPresetList.h"

TWPresetList::TWPresetList() = default;

TWPresetList::~TWPresetList()
{
    // The rows go before the list's own destruction detaches its children.
    rows.clear();
}

void TWPresetList::setOptions (const std::vector<juce::String>& names, int selected)
{
    rows.clear();
    optionNames = names;
    numberOfOptions = (int) names.size();
    // The selection is stored as given; an index matching no row leaves every row unselected.
    selectedIndex = selected;

    for (int i = 0; i < numberOfOptions; ++i)
    {
        auto row = std::make_unique<TWPresetListButton>();
        row->setIndex (i);
        row->setText (names[(size_t) i]);
        row->setFont (font);
        row->setDelegate (this);
        row->setSelected (i == selected);
        addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }

    resized();
    repaint();
}

void TWPresetList::setSelectedIndex (int index)
{
    selectedIndex = index;

    // Only the rows whose flag changes repaint.
    for (auto& row : rows)
        row->setSelected (row->getIndex() == index);
}

TWPresetListButton* TWPresetList::getRow (int index) const noexcept
{
    // Returns null for an index outside the rows instead of indexing out of range.
    return index >= 0 && index < (int) rows.size() ? rows[(size_t) index].get() : nullptr;
}

void TWPresetList::setVerticalOffset (float offset)
{
    verticalOffset = offset;
    resized();
    repaint();
}

void TWPresetList::setFont (const juce::Font& newFont)
{
    font = newFont;

    for (auto& row : rows)
        row->setFont (font);

    repaint();
}

void TWPresetList::presetListButtonClicked (int index)
{
    // Rows are marked first, so the list already shows the new selection when the delegate is
    // called.
    setSelectedIndex (index);

    if (delegate != nullptr)
        delegate->presetListItemSelected (listId, index);
}

void TWPresetList::presetListButtonMouseEnter (int index)
{
    if (delegate != nullptr)
        delegate->presetListItemMouseEnter (listId, index);
}

void TWPresetList::presetListButtonMouseExit (int index)
{
    if (delegate != nullptr)
        delegate->presetListItemMouseExit (listId, index);
}

float TWPresetList::getTop() const noexcept
{
    // The header band and the rows, (n + 1) bands of 18 pixels, centred vertically.
    return (float) getHeight() / 2.0f - 9.0f * (float) (numberOfOptions + 1);
}

void TWPresetList::resized()
{
    const auto top = getTop();

    for (int i = 0; i < (int) rows.size(); ++i)
        rows[(size_t) i]->setBounds (0, (int) ((float) ((i + 1) * rowHeight) + top - verticalOffset), getWidth(), rowHeight);
}

void TWPresetList::paint (juce::Graphics& g)
{
    const auto headerTop = getTop() - 2.0f - verticalOffset;
    const auto width = (float) getWidth();

    g.setFont (font);
    g.setColour (juce::Colour (0xe6ffffff));
    static const juce::String header ("Type");
    g.drawText (header, juce::Rectangle<float> (0.0f, headerTop - 1.0f, width, (float) rowHeight), juce::Justification::centred, true);

    g.setColour (juce::Colour (0x40ffffff));
    // The separator runs under the header, 10 pixels in from each side.
    g.drawLine (10.0f, headerTop + 17.5f, width - 10.0f, headerTop + 17.5f, 1.0f);
}
