#pragma once

#include "TWButton.h"
#include "TWListItem.h"
#include "TWPopupView.h"
#include "TWScrollableListView.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A pop-up panel holding a grid of `TWListItem` rows, opened from a `TWButton` (the list is the
    button's delegate) and closed by a click outside it when the plate is shown.

    Items are laid out left to right in `columns` columns and then top to bottom, inside a margin
    of the edge inset. A scrollable list puts them into a `TWScrollableListView` with a slim
    scroll bar on the right.
*/
class TWList : public TWPopupView,
               public TWButton::Delegate,
               public TWListItem::Delegate
{
public:
    /** Told when the user chooses an item and when the list closes. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** The user chose `item` (which is now the selected one). */
        virtual void itemChosen (TWList* list, TWListItem* item) = 0;

        /** The list was closed. */
        virtual void listClosed (TWList* list) = 0;
    };

    /** The look of the scroll bar of a scrollable list. */
    struct ScrollBarStyle
    {
        juce::Colour background { 0x00000000 };
        juce::Colour track { 0xa0202020 };
        juce::Colour thumb { 0xa0ffffff };
        float thickness = 5.0f;
        float cornerSize = 3.0f;
        float trackWidthFraction = 1.0f;
    };

    TWList();
    ~TWList() override;

    /** Opens the list (it is its opener button's delegate). */
    void buttonClicked (TWButton*) override;

    /** Selects the clicked item and reports it as chosen. */
    void listItemClicked (TWListItem*) override;

    /** Marks the item at `index` as selected and every other one as not; an index that matches no
        item clears the selection. Reports nothing. */
    virtual void selectItem (int index);

    /** Closes the list and tells the delegate. */
    void hide() override;

    /** Appends an item with the next index and this list as its delegate; style it through the
        returned reference. */
    TWListItem& addItem (const juce::String& text);
    int getNumItems() const noexcept { return items.size(); }
    TWListItem* getItem (int index) const noexcept { return items[index]; }

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }

    /** The grid: number of columns (at least 1), row height, gaps between columns and rows. */
    void setColumns (int numberOfColumns);
    void setRowHeight (float height);
    void setColumnGap (float gap);
    void setRowGap (float gap);
    int getColumns() const noexcept { return columns; }
    float getRowHeight() const noexcept { return rowHeight; }

    /** Whether the items scroll inside a viewport. */
    void setScrollable (bool shouldScroll);
    bool isScrollable() const noexcept { return scrollable; }

    void setScrollBarStyle (const ScrollBarStyle& style);
    const ScrollBarStyle& getScrollBarStyle() const noexcept { return scrollBarStyle; }

    /** The component the items are children of, and the viewport that scrolls it. */
    juce::Component& getContent() noexcept { return content; }
    TWScrollableListView& getScroller() noexcept { return scroller; }

    void resized() override;

private:
    void applyScrollBarStyle();

    int columns = 1;
    float rowHeight = 20.0f;
    float columnGap = 0.0f, rowGap = 0.0f;
    bool scrollable = false;
    ScrollBarStyle scrollBarStyle;
    Delegate* delegate = nullptr;
    juce::Component content;
    TWScrollableListView::LAF scrollerLookAndFeel;    // before the scroller, which uses it
    TWScrollableListView scroller;
    juce::OwnedArray<TWListItem> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWList)
};
