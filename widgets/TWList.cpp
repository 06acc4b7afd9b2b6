/*
 * A pop-up list whose items form a grid inside a content component, placed either directly in the
 * list or inside the scrolling viewport. A click on the opener button shows the list; a click on
 * an item selects it and reports it to the delegate, and `hide` reports the close. `resized`
 * recomputes every item's bounds from its index, the column count, the row height and the gaps.
 * When scrolling, it also sizes the content to the last item's bottom, which sets the viewport's
 * scroll range.
 */
#include "TWList.h"

TWList::TWList()
{
    addAndMakeVisible (content);
    // The look and feel is detached again in the destructor.
    scroller.setLookAndFeel (&scrollerLookAndFeel);
    applyScrollBarStyle();
}

TWList::~TWList()
{
    scroller.setLookAndFeel (nullptr);
}

void TWList::buttonClicked (TWButton*)
{
    show();
}

void TWList::listItemClicked (TWListItem* item)
{
    if (item == nullptr)
        return;

    selectItem (item->getIndex());

    if (delegate != nullptr)
        delegate->itemChosen (this, item);
}

void TWList::selectItem (int index)
{
    // Only the items whose flag changes repaint.
    for (auto* item : items)
        item->setSelected (item->getIndex() == index);
}

void TWList::hide()
{
    TWPopupView::hide();

    if (delegate != nullptr)
        delegate->listClosed (this);
}

TWListItem& TWList::addItem (const juce::String& text)
{
    auto* item = items.add (std::make_unique<TWListItem>());
    // The index is the item's place in the array, which `selectItem` matches against.
    item->setIndex (items.size() - 1);
    item->setText (text);
    item->setDelegate (this);
    content.addAndMakeVisible (item);

    // Before the list has bounds nothing is laid out; the first `resized` places every item.
    if (! getBounds().isEmpty())
        resized();

    return *item;
}

void TWList::setColumns (int numberOfColumns)
{
    // At least one column, so the width division in `resized` never divides by zero.
    columns = juce::jmax (1, numberOfColumns);
}

void TWList::setRowHeight (float height)
{
    rowHeight = height;
}

void TWList::setColumnGap (float gap)
{
    columnGap = gap;
}

void TWList::setRowGap (float gap)
{
    rowGap = gap;
}

void TWList::setScrollable (bool shouldScroll)
{
    if (scrollable == shouldScroll)
        return;

    scrollable = shouldScroll;

    if (scrollable)
    {
        removeChildComponent (&content);
        // The viewport does not take ownership of the content; the content only moves between this
        // list and the viewport.
        scroller.setViewedComponent (&content, false);
        addAndMakeVisible (scroller);
    }
    else
    {
        scroller.setViewedComponent (nullptr, false);
        removeChildComponent (&scroller);
        addAndMakeVisible (content);
    }

    resized();
}

void TWList::setScrollBarStyle (const ScrollBarStyle& style)
{
    scrollBarStyle = style;
    applyScrollBarStyle();
    resized();
}

void TWList::applyScrollBarStyle()
{
    scrollerLookAndFeel.cornerSize = scrollBarStyle.cornerSize;
    scrollerLookAndFeel.thumbColour = scrollBarStyle.thumb;
    scrollerLookAndFeel.trackColour = scrollBarStyle.track;
    scrollerLookAndFeel.trackWidthFraction = scrollBarStyle.trackWidthFraction;
    scroller.getVerticalScrollBar().setColour (juce::ScrollBar::backgroundColourId, scrollBarStyle.background);
    scroller.setScrollBarThickness ((int) scrollBarStyle.thickness);
    scroller.repaint();
}

void TWList::resized()
{
    const auto margin = (int) edgeInset;
    auto innerWidth = (float) (getWidth() - 2 * margin);
    const auto innerHeight = getHeight() - 2 * margin;

    if (scrollable)
    {
        scroller.setBounds (margin, margin, (int) innerWidth, innerHeight);
        // Room for the scroll bar and a small gap before it.
        innerWidth = (float) (int) (innerWidth - (scrollBarStyle.thickness + 4.0f));
    }
    else
    {
        content.setBounds (margin, margin, (int) innerWidth, innerHeight);
    }

    // An inner width of 200, 3 columns and a gap of 10 give (200 − 20) ÷ 3 = 60; item 4 then lands
    // at column 1, row 1, x = 70.
    const auto itemWidth = (innerWidth - (float) (columns - 1) * columnGap) / (float) columns;
    // The row height is truncated here as it is for the item heights, so rows never drift apart.
    const auto rowStep = rowGap + (float) (int) rowHeight;
    int bottom = 0;

    // Column and row come from the index rather than from summing widths until the row is full:
    // the sum of float widths can fall a hair short of the inner width and put one item too many
    // on a row.
    for (int i = 0; i < items.size(); ++i)
    {
        const auto x = (float) (i % columns) * (columnGap + itemWidth);
        const auto y = (float) (i / columns) * rowStep;
        items.getUnchecked (i)->setBounds ((int) x, (int) y, (int) itemWidth, (int) rowHeight);
        // The last item sits in the lowest row, so its bottom is the grid's bottom.
        bottom = items.getUnchecked (i)->getBottom();
    }

    // The content is as tall as the items, so the viewport scrolls exactly over them; with no
    // items its height is 0.
    if (scrollable)
        content.setBounds (0, 0, (int) innerWidth, bottom);

    TWPopupView::resized();
}
