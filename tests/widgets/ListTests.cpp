/*
 * Tests for TWList and its TWListItem children, covering the layout of items into columns and
 * rows, scrollable mode, showing and hiding over a host window with an optional plate, selection
 * and the choices reported to a delegate, and how items and the list body are painted. ListFixture
 * builds a window with one host control and a list whose host and delegate are set before its
 * items and bounds, and it creates the mouse driver last, once the window is laid out.
 * RecordingListDelegate turns each callback into a string so a whole sequence can be compared at
 * once. Tests drive real mouse events through the driver and inspect pixels from
 * gui_test::snapshot.
 */
#include "GuiTestSupport.h"
#include "TWList.h"

namespace
{
/** Records what a list reports: "chosen 2", "closed". */
struct RecordingListDelegate : TWList::Delegate
{
    // Callbacks in the order they arrived; tests compare the whole vector, so an extra or repeated
    // report fails them.
    std::vector<std::string> calls;
    // The last list passed to either callback, so a test can check that the list reports itself
    // rather than some other object.
    TWList* seenList = nullptr;

    // Records the item's own index, so choosing the third item yields "chosen 2".
    void itemChosen (TWList* list, TWListItem* item) override
    {
        seenList = list;
        calls.push_back ("chosen " + std::to_string (item->getIndex()));
    }

    void listClosed (TWList* list) override
    {
        seenList = list;
        calls.push_back ("closed");
    }
};

/** A control of the host that records the presses it gets. */
struct PressCounter : juce::Component
{
    // Counts only mouse-downs that reach this control, which tells whether a click outside the
    // list passed through to the host or was swallowed by the plate.
    int presses = 0;
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
};

/** A window hosting a zoom-style list of six items at (10, 30, 80, 120), not yet shown, and a
    control elsewhere in the window. */
struct ListFixture
{
    // The host the list opens into; until show() its only child is the control, which is why the
    // hide test expects one child afterwards.
    juce::Component window;
    PressCounter control;
    TWList list;
    RecordingListDelegate delegate;
    std::unique_ptr<gui_test::MouseDriver> mouse;

    // Six items by default; layout and scrolling tests pass other counts to get more rows.
    explicit ListFixture (int numberOfItems = 6)
    {
        window.setSize (300, 200);
        // The control covers window points 200..249 by 100..149, so the click-outside tests at
        // (225, 125) land in its middle.
        control.setBounds (200, 100, 50, 50);
        window.addAndMakeVisible (control);

        // Without a host, show() leaves the list closed (see WithoutAHostShowingDoesNothing).
        list.setHost (&window);
        list.setDelegate (&delegate);
        list.setFillColour (juce::Colour (0xff202020));

        for (int i = 0; i < numberOfItems; ++i)
        {
            // Labels run 75%, 100%, 125% and so on; for i = 5 the label is 75 + 125 = 200%.
            auto& item = list.addItem (juce::String (75 + 25 * i) + "%");
            // Square corners make pixel (0, 0) of an item show its normal background exactly,
            // which ItemCornersAreRoundedByTheCornerSize relies on.
            item.setCornerSize (0.0f);
            item.setBackgroundColours (juce::Colour (0xff171a1c), juce::Colour (0xff3b4146), juce::Colour (0xff3b4146));
        }

        // With the default layout each item is 80 by 20 in one column, so item 0 spans y 0..19 and
        // item 1 starts at y 20.
        list.setBounds (10, 30, 80, 120);
        mouse = std::make_unique<gui_test::MouseDriver> (window);
    }

    /** Clicks item `index` in its middle. */
    void clickItem (int index)
    {
        auto& item = *list.getItem (index);
        // For an 80 by 20 item this clicks its local point (40, 10).
        mouse->click (item, item.getLocalBounds().getCentre().toFloat());
    }

    // One flag per item in index order, so a single-selection rule shows as exactly one true
    // entry.
    std::vector<bool> selectedFlags() const
    {
        std::vector<bool> flags;

        for (int i = 0; i < list.getNumItems(); ++i)
            flags.push_back (list.getItem (i)->isSelected());

        return flags;
    }
};

juce::Image solidImage (int width, int height, juce::Colour colour)
{
    // The final true asks for a cleared image; clear() then fills every pixel with the colour.
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

/** The largest alpha among pixels whose colour (ignoring alpha) is `colour`: a text's full
    coverage shows its colour's own alpha. */
int strongestAlphaOf (const juce::Image& image, juce::Colour colour)
{
    int strongest = 0;

    // Alpha is forced to 255 on both sides before matching with a tolerance of 3, so anti-aliased
    // edge pixels of the same colour count and only their alpha differs.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto pixel = image.getPixelAt (x, y); gui_test::coloursMatch (pixel.withAlpha ((juce::uint8) 255), colour.withAlpha ((juce::uint8) 255), 3))
                strongest = std::max (strongest, (int) pixel.getAlpha());

    return strongest;
}
} // namespace

//==============================================================================
TEST (List, LaysItemsOutInColumnsAndRows)
{
    // content is the expected bounds of getContent() in list coordinates; items are expected
    // bounds relative to the content.
    struct Case
    {
        const char* name;
        int columns;
        float rowHeight, columnGap, rowGap, edgeInset;
        int width, numberOfItems;
        juce::Rectangle<int> content;
        std::vector<juce::Rectangle<int>> items;
    };

    // Worked case two: width 100 less an inset of 4 on each side gives 92, so each column is (92 -
    // 2 * 2) / 3 = 29.33, cut to 29, and columns start at 0, 31.33 and 62.67, cut to 0, 31 and 62.
    // Rows step by 20 + 3 = 23. In case four a row height of 20.7 is cut to 20 before the gap is
    // added, so rows start at 0, 21 and 42 rather than 43.
    const Case cases[] = {
        { "one column of six, rows of 20", 1, 20.0f, 0.0f, 0.0f, 0.0f, 80, 6, { 0, 0, 80, 120 },
          { { 0, 0, 80, 20 }, { 0, 20, 80, 20 }, { 0, 40, 80, 20 }, { 0, 60, 80, 20 }, { 0, 80, 80, 20 }, { 0, 100, 80, 20 } } },
        { "three columns with gaps inside an inset", 3, 20.0f, 2.0f, 3.0f, 4.0f, 100, 5, { 4, 4, 92, 112 },
          { { 0, 0, 29, 20 }, { 31, 0, 29, 20 }, { 62, 0, 29, 20 }, { 0, 23, 29, 20 }, { 31, 23, 29, 20 } } },
        { "three columns that do not divide the width, no gaps", 3, 20.0f, 0.0f, 0.0f, 0.0f, 80, 7, { 0, 0, 80, 120 },
          { { 0, 0, 26, 20 }, { 26, 0, 26, 20 }, { 53, 0, 26, 20 }, { 0, 20, 26, 20 }, { 26, 20, 26, 20 }, { 53, 20, 26, 20 }, { 0, 40, 26, 20 } } },
        { "a fractional row height is truncated", 1, 20.7f, 0.0f, 1.0f, 0.0f, 50, 3, { 0, 0, 50, 120 },
          { { 0, 0, 50, 20 }, { 0, 21, 50, 20 }, { 0, 42, 50, 20 } } },
        { "a fractional inset is truncated", 1, 20.0f, 0.0f, 0.0f, 2.9f, 50, 1, { 2, 2, 46, 116 }, { { 0, 0, 46, 20 } } },
    };

    for (const auto& c : cases)
    {
        ListFixture fixture (c.numberOfItems);
        auto& list = fixture.list;
        // Each setter goes before resized() so the layout reads every new value at once.
        list.setColumns (c.columns);
        list.setRowHeight (c.rowHeight);
        list.setColumnGap (c.columnGap);
        list.setRowGap (c.rowGap);
        list.setEdgeInset (c.edgeInset);
        list.setBounds (0, 0, c.width, 120);
        // Called explicitly because the first case keeps the fixture's 80 by 120 size, and JUCE
        // calls resized() from setBounds only when the size changes.
        list.resized();

        EXPECT_EQ (list.getContent().getBounds(), c.content) << c.name;

        for (int i = 0; i < c.numberOfItems; ++i)
            EXPECT_EQ (list.getItem (i)->getBounds(), c.items[(size_t) i]) << c.name << ", item " << i;
    }
}

TEST (List, AScrollableListLeavesRoomForItsBarAndSizesTheContentToItsRows)
{
    ListFixture fixture (10);
    auto& list = fixture.list;
    // With ten rows of 20 and gaps of 2, the content needs 9 * 22 + 20 = 218 pixels, more than the
    // 94 visible, so the list really scrolls.
    list.setEdgeInset (3.0f);
    list.setRowGap (2.0f);
    list.setScrollable (true);
    list.setBounds (10, 30, 80, 100);

    // Scroller inside the inset; the items leave the bar's thickness (5) and 4 pixels free.
    EXPECT_EQ (list.getScroller().getBounds(), juce::Rectangle<int> (3, 3, 74, 94));
    // Item width 65 is the scroller's 74 less the bar thickness 5 and 4 more pixels of free space.
    EXPECT_EQ (list.getItem (0)->getBounds(), juce::Rectangle<int> (0, 0, 65, 20));
    // Item 9 starts at 9 * (20 + 2) = 198; no gap follows the last row, so the content ends at
    // 218.
    EXPECT_EQ (list.getItem (9)->getBounds(), juce::Rectangle<int> (0, 198, 65, 20));
    EXPECT_EQ (list.getContent().getBounds(), juce::Rectangle<int> (0, 0, 65, 218));
    // In scrollable mode the content is moved into the scroller as its viewed component.
    EXPECT_EQ (list.getScroller().getViewedComponent(), &list.getContent());

    // And back: the content is the list's own child again.
    list.setScrollable (false);
    EXPECT_EQ (list.getContent().getParentComponent(), &list);
    // Back in the list, the content fills the area inside the 3-pixel inset: 80 - 6 by 100 - 6.
    EXPECT_EQ (list.getContent().getBounds(), juce::Rectangle<int> (3, 3, 74, 94));
}

//==============================================================================
TEST (List, ShowingPutsThePlateOverTheHostAndTheListOnTop)
{
    // Both plate settings must put the list frontmost; only the plate's presence differs.
    for (const bool withPlate : { true, false })
    {
        ListFixture fixture;
        fixture.list.setShowPlate (withPlate);
        fixture.list.show();

        const auto& children = fixture.window.getChildren();
        ASSERT_FALSE (children.isEmpty());
        // In JUCE the last child is drawn and hit-tested frontmost.
        EXPECT_EQ (children.getLast(), &fixture.list) << "the list is on top";
        EXPECT_TRUE (fixture.list.isVisible());
        EXPECT_TRUE (fixture.list.isOpen());
        // The plate is only parented to the host while it is in use.
        EXPECT_EQ (fixture.list.getPlate().getParentComponent(), withPlate ? &fixture.window : nullptr);

        if (withPlate)
        {
            EXPECT_EQ (children[children.size() - 2], &fixture.list.getPlate()) << "the plate is right below the list";
            // The plate covers the whole window, so any click outside the list lands on it.
            EXPECT_EQ (fixture.list.getPlate().getBounds(), fixture.window.getLocalBounds());
            EXPECT_TRUE (fixture.list.getPlate().isVisible());
        }

        // Showing twice changes nothing.
        fixture.list.show();
        // Three children are the control, plate and list; two are the control and list, so a
        // second show() adds nothing and reports nothing.
        EXPECT_EQ (fixture.window.getNumChildComponents(), withPlate ? 3 : 2);
        EXPECT_TRUE (fixture.delegate.calls.empty());
    }
}

TEST (List, WithThePlateAClickOutsideClosesTheListAndReportsIt)
{
    ListFixture fixture;
    fixture.list.setShowPlate (true);
    fixture.list.setPlateColour (juce::Colours::transparentBlack);  // a transparent plate still catches clicks
    fixture.list.show();

    // Window point (225, 125) lies inside the control and outside the list.
    fixture.mouse->click (fixture.window, { 225.0f, 125.0f });

    // A plate click closes the list, removes the plate and reports the close once, naming this
    // list.
    EXPECT_EQ (fixture.control.presses, 0) << "the plate takes the click, not the control under it";
    EXPECT_FALSE (fixture.list.isOpen());
    EXPECT_EQ (fixture.list.getPlate().getParentComponent(), nullptr);
    EXPECT_EQ (fixture.delegate.calls, std::vector<std::string> { "closed" });
    EXPECT_EQ (fixture.delegate.seenList, &fixture.list);
}

TEST (List, WithoutThePlateAClickOutsideReachesTheWindowAndTheListStays)
{
    ListFixture fixture;
    fixture.list.show();
    fixture.mouse->click (fixture.window, { 225.0f, 125.0f });

    // With no plate the control gets the press and the list neither closes nor reports anything.
    EXPECT_EQ (fixture.control.presses, 1);
    EXPECT_TRUE (fixture.list.isOpen());
    EXPECT_TRUE (fixture.delegate.calls.empty());
}

TEST (List, HidingRemovesListAndPlateAndReportsTheClose)
{
    ListFixture fixture;
    fixture.list.setShowPlate (true);
    fixture.list.show();
    fixture.list.hide();

    // Only the control remains: hide() removes both the list and the plate, and a programmatic
    // close is reported like a plate click.
    EXPECT_EQ (fixture.window.getNumChildComponents(), 1);
    EXPECT_EQ (fixture.delegate.calls, std::vector<std::string> { "closed" });
}

TEST (List, WithoutAHostShowingDoesNothing)
{
    TWList list;
    list.setBounds (0, 0, 80, 120);
    list.show();
    EXPECT_FALSE (list.isOpen());
}

TEST (List, AButtonWhoseDelegateIsTheListOpensIt)
{
    ListFixture fixture;
    TWButton opener;
    opener.setBounds (1, 1, 18, 18);
    fixture.window.addAndMakeVisible (opener);
    // The list serves as the button's delegate, so pressing the button opens it even though the
    // button sits outside the list's bounds.
    opener.setDelegate (&fixture.list);

    fixture.mouse->click (opener, { 9.0f, 9.0f });
    EXPECT_TRUE (fixture.list.isOpen());
}

//==============================================================================
TEST (List, ClickingAnItemSelectsItAndReportsTheChoice)
{
    ListFixture fixture;
    fixture.list.show();
    fixture.clickItem (2);

    // A click both selects the item and reports its index.
    EXPECT_EQ (fixture.delegate.calls, std::vector<std::string> { "chosen 2" });
    EXPECT_EQ (fixture.delegate.seenList, &fixture.list);
    EXPECT_EQ (fixture.selectedFlags(), (std::vector<bool> { false, false, true, false, false, false }));

    // Another item takes the selection over.
    fixture.clickItem (4);
    // Selection is single: choosing item 4 clears item 2 and each choice is reported.
    EXPECT_EQ (fixture.delegate.calls, (std::vector<std::string> { "chosen 2", "chosen 4" }));
    EXPECT_EQ (fixture.selectedFlags(), (std::vector<bool> { false, false, false, false, true, false }));
}

TEST (List, ClickingTheSelectedItemReportsNothing)
{
    ListFixture fixture;
    // Selecting from code reports nothing; the only report below would come from the click.
    fixture.list.selectItem (1);
    fixture.list.show();
    fixture.clickItem (1);

    // A click on the item that is already selected is not a new choice, so nothing is reported and
    // the selection stays.
    EXPECT_TRUE (fixture.delegate.calls.empty());
    EXPECT_TRUE (fixture.list.getItem (1)->isSelected());
}

TEST (List, SelectingAnIndexOutsideTheItemsClearsTheSelection)
{
    ListFixture fixture;
    fixture.list.selectItem (3);
    // Index 17 is past the six items, so every item ends unselected and nothing is reported.
    fixture.list.selectItem (17);
    EXPECT_EQ (fixture.selectedFlags(), std::vector<bool> (6, false));
    EXPECT_TRUE (fixture.delegate.calls.empty());
}

TEST (List, AnItemChoosesOnlyOnAReleaseInsideIt)
{
    struct Case { const char* name; juce::Point<float> release; bool chosen; };
    // Release points are in the item's local coordinates; the item covers x 0..79 and y 0..19, so
    // x = 80 and y = 20 already lie outside it.
    const Case cases[] = {
        { "inside", { 79.0f, 19.0f }, true },
        { "on the right edge", { 80.0f, 10.0f }, false },
        { "on the bottom edge (the next item)", { 40.0f, 20.0f }, false },
        { "left of it", { -1.0f, 10.0f }, false },
    };

    for (const auto& c : cases)
    {
        ListFixture fixture;
        fixture.list.show();
        auto& item = *fixture.list.getItem (0);
        fixture.mouse->move (item, { 40.0f, 10.0f });
        fixture.mouse->down (item, { 40.0f, 10.0f });
        // The press alone marks the item down; whatever the release point, the release clears that
        // state.
        EXPECT_TRUE (item.isDown()) << c.name;
        fixture.mouse->up (item, c.release);

        EXPECT_FALSE (item.isDown()) << c.name;
        EXPECT_EQ (fixture.delegate.calls, c.chosen ? std::vector<std::string> { "chosen 0" } : std::vector<std::string> {}) << c.name;
    }
}

TEST (List, ADisabledItemIgnoresTheMouse)
{
    ListFixture fixture;
    fixture.list.show();
    fixture.list.getItem (3)->setEnabled (false);
    // The disabled item is neither pressed, selected nor chosen.
    fixture.clickItem (3);

    EXPECT_FALSE (fixture.list.getItem (3)->isDown());
    EXPECT_TRUE (fixture.delegate.calls.empty());
    EXPECT_EQ (fixture.selectedFlags(), std::vector<bool> (6, false));
}

TEST (List, AScrollBetweenPressAndReleaseIsNoChoice)
{
    // The content moves under the held pointer; up to one pixel of movement is a jittery click.
    struct Case { const char* name; int scrollBy; bool chosen; };
    const Case cases[] = {
        { "no scroll", 0, true },
        { "one pixel down", 1, true },
        { "one pixel up", -1, true },
        { "two pixels down", 2, false },
        { "two pixels up", -2, false },
        { "a whole row", 20, false },
    };

    for (const auto& c : cases)
    {
        // Twelve rows of 20 make 240 pixels of content in a 100-pixel view, enough to scroll by 50
        // and more.
        ListFixture fixture (12);
        fixture.list.setScrollable (true);
        fixture.list.setBounds (10, 30, 80, 100);
        fixture.list.show();
        auto& scroller = fixture.list.getScroller();
        scroller.setViewPosition (0, 50);

        // The list sits at window y 30, so window y 70 is list y 40, which is content y 90 with
        // the view at 50.
        const juce::Point<float> pointer { 40.0f, 70.0f };   // in the window: over item 4 (y 80..100 in the content)
        fixture.mouse->move (fixture.window, pointer);
        fixture.mouse->down (fixture.window, pointer);
        ASSERT_TRUE (fixture.list.getItem (4)->isDown()) << c.name;

        // The scroll happens with the button held; a shift of 2 or more, or a whole row (which
        // would put item 5 under the pointer), cancels the choice.
        scroller.setViewPosition (0, 50 + c.scrollBy);
        fixture.mouse->up (fixture.window, pointer);

        EXPECT_EQ (fixture.delegate.calls, c.chosen ? std::vector<std::string> { "chosen 4" } : std::vector<std::string> {}) << c.name;
    }
}

TEST (List, AWheelScrollWhileAnItemIsHeldIsNoChoice)
{
    ListFixture fixture (12);
    fixture.list.setScrollable (true);
    fixture.list.setBounds (10, 30, 80, 100);
    fixture.list.show();

    const juce::Point<float> pointer { 40.0f, 50.0f };
    fixture.mouse->move (fixture.window, pointer);
    fixture.mouse->down (fixture.window, pointer);

    auto& peer = *fixture.window.getPeer();
    // A negative vertical delta scrolls the content down the list.
    const juce::MouseWheelDetails wheel { 0.0f, -0.5f, false, false, false };
    // The wheel event goes in through the window's peer as a real one would, at the pointer's
    // position converted to peer coordinates.
    peer.handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, peer.globalToLocal (fixture.window.localPointToGlobal (pointer)),
                           juce::Time::currentTimeMillis() + 10000, wheel);
    // At least 2 pixels, more than the one-pixel jitter that
    // AScrollBetweenPressAndReleaseIsNoChoice still accepts as a click.
    ASSERT_GE (fixture.list.getScroller().getViewPositionY(), 2) << "the wheel scrolled the list";

    fixture.mouse->up (fixture.window, pointer);
    EXPECT_TRUE (fixture.delegate.calls.empty());
}

//==============================================================================
TEST (List, ItemColoursFollowTheState)
{
    const auto normalBackground = juce::Colour (0xff102030), selectedBackground = juce::Colour (0xff405060), downBackground = juce::Colour (0xff708090);
    const auto normalText = juce::Colour (0xffff0000), selectedText = juce::Colour (0xff00ff00), downText = juce::Colour (0xff0000ff);

    // textAlpha is the expected share of full text opacity out of 255; a disabled item draws at
    // 0x66 (102).
    struct State { const char* name; bool selected, pressed, disabled; juce::Colour background, text; int textAlpha; };
    const State states[] = {
        { "normal", false, false, false, normalBackground, normalText, 255 },
        { "selected", true, false, false, selectedBackground, selectedText, 255 },
        { "pressed", false, true, false, downBackground, downText, 255 },
        { "selected and pressed", true, true, false, selectedBackground, selectedText, 255 },
        { "disabled", false, false, true, normalBackground, normalText, 0x66 },
    };

    // How opaque the strongest pixel of the text is when drawn in an opaque colour (glyph edges
    // are never fully covered).
    const auto fullTextAlpha = []
    {
        // A bare item with its default text colour; the assertion that its strongest white pixel
        // exceeds 200 checks that the default text is drawn in white.
        TWListItem item;
        item.setBounds (0, 0, 80, 20);
        item.setText ("IIII");
        item.setBackgroundColours ({}, {}, {});
        return strongestAlphaOf (gui_test::snapshot (item), juce::Colours::white);
    }();
    ASSERT_GT (fullTextAlpha, 200);

    for (const auto& state : states)
    {
        ListFixture fixture;
        fixture.list.show();
        auto& item = *fixture.list.getItem (0);
        item.setText ("IIII");
        item.setTextColours (normalText, selectedText, downText);
        item.setBackgroundColours (normalBackground, selectedBackground, downBackground);
        // When selected and pressed at once the item shows its selected colours, as the table's
        // fourth row expects.
        item.setSelected (state.selected);
        item.setEnabled (! state.disabled);

        if (state.pressed)
            fixture.mouse->down (item, { 5.0f, 5.0f });

        const auto image = gui_test::snapshot (item);
        // Pixel (1, 10) lies left of the text and the fixture's corners are square, so it shows
        // the state's background exactly.
        EXPECT_EQ (image.getPixelAt (1, 10).getARGB(), state.background.getARGB()) << state.name;

        // The text alone, in its state's colour; a disabled item's text at 0x66 of its opacity.
        item.setBackgroundColours ({}, {}, {});
        // For example, if full text alpha measures 230, a disabled item should reach 230 * 102 /
        // 255 = 92, within 3.
        EXPECT_NEAR (strongestAlphaOf (gui_test::snapshot (item), state.text), fullTextAlpha * state.textAlpha / 255, 3) << state.name;

        // The release is sent for every state so that no item stays pressed.
        fixture.mouse->up (item, { 5.0f, 5.0f });
    }
}

TEST (List, ItemCornersAreRoundedByTheCornerSize)
{
    ListFixture fixture;
    auto& item = *fixture.list.getItem (0);
    // No text, so the corner pixel shows nothing but the background.
    item.setText ({});

    item.setCornerSize (0.0f);
    EXPECT_EQ (gui_test::snapshot (item).getPixelAt (0, 0).getARGB(), 0xff171a1cu);

    item.setCornerSize (6.0f);
    // A 6-pixel rounding leaves the very corner pixel almost fully transparent.
    EXPECT_LT (gui_test::snapshot (item).getPixelAt (0, 0).getAlpha(), 0x40);
}

TEST (List, IconsSitInsetFromTheirSideAndPushTheTextAside)
{
    struct Case { const char* name; int side; juce::Rectangle<int> icon; };
    // Icons are inset 3 from their side and centred vertically: (20 - 8) / 2 = 6; the right icon
    // starts at 80 - 3 - 8 = 69.
    const Case cases[] = {
        { "left", TWListItem::iconLeft, { 3, 6, 8, 8 } },
        { "right", TWListItem::iconRight, { 80 - 3 - 8, 6, 8, 8 } },
    };

    for (const auto& c : cases)
    {
        ListFixture fixture;
        auto& item = *fixture.list.getItem (0);
        EXPECT_EQ (item.getIcon(), nullptr);
        item.setBackgroundColours ({}, {}, {});
        item.setText ({});
        // A 4 by 4 image drawn into an 8 by 8 box, so the icon is scaled up.
        item.setIcon (solidImage (4, 4, juce::Colours::yellow), c.side, 3.0f, 8.0f, 8.0f);
        ASSERT_NE (item.getIcon(), nullptr);

        const auto image = gui_test::snapshot (item);
        // Checks one pixel in from two opposite corners, then that the pixels just outside the
        // left, right and top edges are untouched.
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (c.icon.getX() + 1, c.icon.getY() + 1), juce::Colours::yellow, 3)) << c.name;
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (c.icon.getRight() - 2, c.icon.getBottom() - 2), juce::Colours::yellow, 3)) << c.name;
        EXPECT_EQ (image.getPixelAt (c.icon.getX() - 1, 10).getAlpha(), 0) << c.name;
        EXPECT_EQ (image.getPixelAt (c.icon.getRight(), 10).getAlpha(), 0) << c.name;
        EXPECT_EQ (image.getPixelAt (c.icon.getCentreX(), c.icon.getY() - 1).getAlpha(), 0) << c.name;

        // Left-aligned text starts after a left icon and its inset; with the icon on the right it
        // starts at the text inset.
        item.setIcon ({}, c.side, 3.0f, 8.0f, 8.0f);
        item.setText ("IIIIII");
        item.setTextColours (juce::Colours::white, juce::Colours::white, juce::Colours::white);
        item.setTextAlignment (TWListItem::alignLeft);
        item.setTextInset (2.0f);
        item.setIcon (solidImage (4, 4, juce::Colours::yellow), c.side, 3.0f, 8.0f, 8.0f);
        const auto withText = gui_test::snapshot (item);
        int firstTextColumn = -1;

        // Scans columns from the left and stops at the first one holding a mostly opaque white
        // pixel; the yellow icon never matches.
        for (int x = 0; x < withText.getWidth() && firstTextColumn < 0; ++x)
            for (int y = 0; y < withText.getHeight(); ++y)
                if (gui_test::coloursMatch (withText.getPixelAt (x, y).withAlpha ((juce::uint8) 255), juce::Colours::white) && withText.getPixelAt (x, y).getAlpha() > 0x80)
                    firstTextColumn = x;

        // 13 is the text inset 2, plus the icon width 8 and its inset 3: text after a left icon
        // starts at or past it, while with a right icon it starts before it.
        if (c.side == TWListItem::iconLeft)
            EXPECT_GE (firstTextColumn, 2 + 8 + 3) << c.name;
        else
            EXPECT_LT (firstTextColumn, 2 + 8 + 3) << c.name;

        // Text never starts before its own inset.
        EXPECT_GE (firstTextColumn, 2) << c.name;
    }
}

TEST (List, TheBodyIsPaintedInTheFillColourOverTheBackgroundColour)
{
    struct Case { const char* name; juce::Colour fill, background, expected; };
    const Case cases[] = {
        { "opaque body", juce::Colour (0xff202020), juce::Colour (0xff7f7f7f), juce::Colour (0xff202020) },
        { "no body colour shows the background colour", juce::Colour (0x00000000), juce::Colour (0xff7f7f7f), juce::Colour (0xff7f7f7f) },
        { "neither", juce::Colour (0x00000000), juce::Colour (0x00000000), juce::Colour (0x00000000) },
    };

    for (const auto& c : cases)
    {
        // A single item covers only list rows 0..19, so the sampled points below it show the list
        // body alone.
        ListFixture fixture (1);
        fixture.list.setFillColour (c.fill);
        fixture.list.setBackgroundColour (c.background);
        fixture.list.show();

        const auto image = gui_test::snapshot (fixture.list);
        // Points (40, 60) and (78, 118) are the middle and the last pixel but one of the 80 by 120
        // list: a transparent fill shows the background colour, and with both transparent the
        // pixel is clear.
        EXPECT_EQ (image.getPixelAt (40, 60).getARGB(), c.expected.getARGB()) << c.name;
        EXPECT_EQ (image.getPixelAt (78, 118).getARGB(), c.expected.getARGB()) << c.name;
    }
}

TEST (List, TheScrollBarDrawsItsTrackAndThumbInTheStyle)
{
    ListFixture fixture (12);
    auto& list = fixture.list;
    list.setFillColour (juce::Colours::black);
    list.setScrollable (true);
    TWList::ScrollBarStyle style;
    style.track = juce::Colour (0xff00ff00);
    style.thumb = juce::Colour (0xffff0000);
    style.thickness = 8.0f;
    style.cornerSize = 0.0f;
    style.trackWidthFraction = 0.5f;
    list.setScrollBarStyle (style);
    // Transparent item backgrounds let the black fill show through wherever the bar does not
    // paint.
    for (int i = 0; i < list.getNumItems(); ++i)
        list.getItem (i)->setBackgroundColours ({}, {}, {});
    list.setBounds (10, 30, 80, 100);
    list.show();

    // Twelve rows of 20 in 100 pixels: the thumb covers the top 100 / 240 of the bar, 8 pixels
    // wide at the right; the track only the middle half of that width.
    const auto image = gui_test::snapshot (list);
    const auto at = [&image] (int x, int y, juce::uint32 colour) { return gui_test::coloursMatch (image.getPixelAt (x, y), juce::Colour (colour), 3); };
    EXPECT_TRUE (at (72, 10, 0xffff0000)) << "thumb, left side of the bar";
    EXPECT_TRUE (at (78, 10, 0xffff0000)) << "thumb, right side of the bar";
    EXPECT_TRUE (at (77, 80, 0xff00ff00)) << "track, middle of the bar";
    EXPECT_TRUE (at (73, 80, 0xff000000)) << "beside the narrow track";
    // The bar ends two pixels above the list's bottom edge: row 97 is still track and row 98 is
    // body.
    EXPECT_TRUE (at (76, 98, 0xff000000)) << "the bar stops two pixels short";
    EXPECT_TRUE (at (76, 97, 0xff00ff00)) << "the track's end";
}
