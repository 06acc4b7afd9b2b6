/*
 * Tests the option-list pop-up and its row list by sending mouse events into an editor-sized
 * component tree. Each pop-up test builds a PopupFixture. Its recording delegate adds the pop-up
 * over the whole content when asked to show it and removes it after a choice, so whether the
 * pop-up has a parent tells whether it is open. The option button opens the list, the list places
 * its rows by the button's position in the window, and a chosen row's name is on the button before
 * the delegate hears of it. The later tests check the row list alone: its layout around a header,
 * its hover reports and its text opacity in each state.
 */
#include "GuiTestSupport.h"
#include "TWPopupList.h"

namespace
{
/** Does what the editor does with a style list: adds it over the whole window when asked to show
    it, takes it away after a choice; and records both ("show 1", "selected 1 2 showing Hard"). */
struct EditorLikeDelegate : TWPopupList::Delegate
{
    // PopupFixture sets both pointers before any mouse event, and the calls below dereference them
    // without checks.
    juce::Component* content = nullptr;
    TWPopupList* popup = nullptr;
    std::vector<std::string> calls;

    void showList (int listId) override
    {
        calls.push_back ("show " + std::to_string (listId));
        // Because the pop-up covers the whole content, a press anywhere outside the rows lands on
        // it; such a press closes it without a call to this delegate.
        popup->setBounds (content->getLocalBounds());
        content->addAndMakeVisible (*popup);
    }

    void listItemSelected (int listId, int index) override
    {
        // The button already shows the choice when the owner hears of it.
        calls.push_back ("selected " + std::to_string (listId) + " " + std::to_string (index) + " showing "
                         + popup->getOptionButton().getText().toStdString());
        // Removing the pop-up is how the tests see it closed, since isOpen checks only for a
        // parent.
        content->removeChildComponent (popup);
    }
};

/** Records a preset list's calls: "selected 4 1", "enter 4 0", "exit 4 0". */
struct RecordingPresetListDelegate : PresetListDelegate
{
    std::vector<std::string> calls;

    void presetListItemSelected (int listId, int index) override { record ("selected", listId, index); }
    void presetListItemMouseEnter (int listId, int index) override { record ("enter", listId, index); }
    void presetListItemMouseExit (int listId, int index) override { record ("exit", listId, index); }

    // Joins the parts with single spaces, as in "enter 4 0". Tests compare whole vectors of these
    // strings, so both the order and the count of calls matter.
    void record (const char* what, int listId, int index)
    {
        calls.push_back (std::string (what) + " " + std::to_string (listId) + " " + std::to_string (index));
    }
};

// In the placement tests these open as row lists 80 and 140 pixels high.
const std::vector<juce::String> compressorStyles { "Default", "Gentle", "Hard" };
const std::vector<juce::String> multibandStyles { "Default", "Tighten bass", "Squeeze", "Heavy squeeze", "Extreme", "Vocal enhancer" };

/** An editor-sized window with a content component filling it, and a style list whose option
    button sits at `buttonBounds` in `panel` (the content itself unless given). */
struct PopupFixture
{
    juce::Component window, content;
    TWPopupList popup;
    EditorLikeDelegate delegate;
    std::unique_ptr<gui_test::MouseDriver> mouse;

    // Content fills the 1024 × 412 window from its origin, so content and window coordinates
    // coincide and expected row bounds can be written in window pixels.
    PopupFixture (const std::vector<juce::String>& options, juce::Rectangle<int> buttonBounds, juce::Component* panel = nullptr)
    {
        window.setSize (1024, 412);
        content.setBounds (window.getLocalBounds());
        window.addAndMakeVisible (content);

        // A given panel goes into the content and holds the button, so the button's window
        // position is the panel's position plus buttonBounds.
        if (panel != nullptr)
            content.addAndMakeVisible (panel);

        // Selecting index 0 makes the button start out reading the first option, "Default".
        popup.setOptions (options, 0);
        popup.setListId (1);
        // A new list has a vertical offset of 10 (see CentresHeaderAndRowsLessTheVerticalOffset).
        // Zero keeps the expected row positions at the plain centred layout.
        popup.getOptionList().setVerticalOffset (0.0f);
        popup.setDelegate (&delegate);
        // The delegate needs both pointers before the first click, because showList sizes the
        // pop-up to the content and adds it there.
        delegate.content = &content;
        delegate.popup = &popup;

        auto& button = popup.getOptionButton();
        button.setBounds (buttonBounds);
        (panel != nullptr ? *panel : content).addAndMakeVisible (button);

        // The driver is built on the window only after every component has been placed in it.
        mouse = std::make_unique<gui_test::MouseDriver> (window);
    }

    void open()
    {
        // (10, 9) lies inside the button's press zone, which is below x 100, and at mid-height of
        // the 18-pixel button, so this click opens the list.
        mouse->click (popup.getOptionButton(), { 10.0f, 9.0f });
    }

    // True only while the delegate has the pop-up added to the content; a choice or an outside
    // press clears it.
    bool isOpen() const { return popup.getParentComponent() != nullptr; }

    // Dereferences getRow's result unchecked, so index must be within the options.
    TWPresetListButton& row (int index) { return *popup.getOptionList().getRow (index); }
};

// Returns the largest alpha of all pixels, or 0 for a fully transparent or empty image. Tests use
// it to tell whether anything was drawn in a region and how opaque its strongest pixel is.
int strongestAlpha (const juce::Image& image)
{
    int strongest = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            strongest = std::max (strongest, (int) image.getPixelAt (x, y).getAlpha());

    return strongest;
}
} // namespace

//==============================================================================
TEST (PopupList, TheOptionButtonOpensThePopUpWithItsRowsOverTheButton)
{
    PopupFixture fixture (compressorStyles, { 255, 165, 84, 18 });
    EXPECT_EQ (fixture.popup.getOptionButton().getText(), "Default");

    fixture.open();

    // Opening reports list 1, the id set in the fixture, exactly once.
    EXPECT_EQ (fixture.delegate.calls, std::vector<std::string> { "show 1" });
    ASSERT_TRUE (fixture.isOpen());
    // Three options: 80 pixels high, ending 4 pixels above the button's bottom.
    EXPECT_EQ (fixture.popup.getOptionList().getBounds(), juce::Rectangle<int> (255, 99, 84, 80));
}

TEST (PopupList, PlacesItsRowsByTheButtonsPlaceInTheWindow)
{
    struct Case
    {
        const char* name;
        juce::Point<int> panelPosition;
        juce::Rectangle<int> button;
        const std::vector<juce::String>& options;
        juce::Rectangle<int> rows;
    };

    // Upward rows end 4 above the button's bottom: 165 + 18 − 4 − 80 = 99. The list opens upward
    // only while that top is at least 4. A button at 69 gives 3, so it opens downward at 69 + 4 =
    // 73; at 70 the top is exactly 4. The multiband case would need 27 + 18 − 4 − 140 = −99, so it
    // opens at 31. In a panel, (100, 50) plus (10, 100) puts the button at (110, 150) and the rows
    // at 150 + 14 − 80 = 84.
    const Case cases[] = {
        { "room above: opens upwards", { 0, 0 }, { 255, 165, 84, 18 }, compressorStyles, { 255, 99, 84, 80 } },
        { "near the top: opens downwards from 4 below the button's top", { 0, 0 }, { 712, 27, 104, 18 }, multibandStyles, { 712, 31, 104, 140 } },
        { "in a panel: the panel's position counts", { 100, 50 }, { 10, 100, 84, 18 }, compressorStyles, { 110, 84, 84, 80 } },
        { "in a panel near the top", { 100, 20 }, { 10, 10, 84, 18 }, compressorStyles, { 110, 34, 84, 80 } },
        { "exactly 3 pixels from the top opens downwards", { 0, 0 }, { 40, 69, 84, 18 }, compressorStyles, { 40, 73, 84, 80 } },
        { "4 pixels from the top still opens upwards", { 0, 0 }, { 40, 70, 84, 18 }, compressorStyles, { 40, 4, 84, 80 } },
        { "left of the window: moved in", { 0, 0 }, { -20, 165, 84, 18 }, compressorStyles, { 0, 99, 84, 80 } },
    };

    for (const auto& c : cases)
    {
        // Declared before the fixture, so it is destroyed after it. It is attached only when the
        // case gives a position other than the origin.
        juce::Component panel;
        panel.setBounds (juce::Rectangle<int> (c.panelPosition, { 400, 300 }));
        PopupFixture fixture (c.options, c.button, c.panelPosition.isOrigin() ? nullptr : &panel);
        // Calls the click handler directly, which opens the list without the mouse or the button's
        // press zone.
        fixture.popup.buttonClicked (nullptr);

        ASSERT_TRUE (fixture.isOpen()) << c.name;
        EXPECT_EQ (fixture.popup.getOptionList().getBounds(), c.rows) << c.name;
    }
}

TEST (PopupList, TheOptionButtonReactsOnlyToPressesInItsFirstHundredPixels)
{
    // The button is 104 wide. A press counts only below x 100, but a started press may be released
    // anywhere up to x 103; 104 is past the right edge.
    struct Case { const char* name; float pressX, releaseX; bool opens; };
    const Case cases[] = {
        { "press at 99", 99.0f, 99.0f, true },
        { "press at 100", 100.0f, 100.0f, false },
        { "press at 103", 103.0f, 103.0f, false },
        { "press at 2, release at the far end", 2.0f, 103.0f, true },
        { "press at 2, release past the right edge", 2.0f, 104.0f, false },
    };

    for (const auto& c : cases)
    {
        // A new fixture for each case, so no earlier press or open state carries over.
        PopupFixture fixture (multibandStyles, { 712, 200, 104, 18 });
        auto& button = fixture.popup.getOptionButton();
        fixture.mouse->move (button, { c.pressX, 9.0f });
        fixture.mouse->down (button, { c.pressX, 9.0f });
        EXPECT_EQ (button.isDown(), c.pressX <= 99.0f) << c.name;
        fixture.mouse->up (button, { c.releaseX, 9.0f });

        EXPECT_FALSE (button.isDown()) << c.name;
        EXPECT_EQ (fixture.isOpen(), c.opens) << c.name;
        // Only opening sends a call ("show 1"); a press or release that fails sends nothing.
        EXPECT_EQ (fixture.delegate.calls.size(), c.opens ? 1u : 0u) << c.name;
    }
}

TEST (PopupList, ChoosingARowReportsItAndShowsItsNameOnTheButton)
{
    PopupFixture fixture (compressorStyles, { 255, 165, 84, 18 });
    fixture.open();
    // Row 2 is "Hard", and (42, 9) is mid-row in an 84 × 18 row.
    fixture.mouse->click (fixture.row (2), { 42.0f, 9.0f });

    EXPECT_EQ (fixture.delegate.calls, (std::vector<std::string> { "show 1", "selected 1 2 showing Hard" }));
    EXPECT_FALSE (fixture.isOpen()) << "the owner took the pop-up away";
    EXPECT_EQ (fixture.popup.getSelectedIndex(), 2);
    EXPECT_EQ (fixture.popup.getOptionButton().getText(), "Hard");
    // The first row loses the selection as the chosen row gains it.
    EXPECT_FALSE (fixture.row (0).isSelected());
    EXPECT_TRUE (fixture.row (2).isSelected());
}

TEST (PopupList, ClickingTheSelectedRowReportsNothing)
{
    PopupFixture fixture (compressorStyles, { 255, 165, 84, 18 });
    // Setting the index from outside updates the button's text with no delegate call.
    fixture.popup.setSelectedIndex (1);
    EXPECT_EQ (fixture.popup.getOptionButton().getText(), "Gentle");
    fixture.open();
    fixture.mouse->click (fixture.row (1), { 42.0f, 9.0f });

    // A click on the row that is already selected neither reports nor closes the list, and the row
    // is not left held down.
    EXPECT_EQ (fixture.delegate.calls, std::vector<std::string> { "show 1" });
    EXPECT_TRUE (fixture.isOpen());
    EXPECT_FALSE (fixture.row (1).isDown());
}

TEST (PopupList, ARowChoosesOnlyOnAReleaseInsideIt)
{
    PopupFixture fixture (compressorStyles, { 255, 165, 84, 18 });
    fixture.open();
    auto& row = fixture.row (2);
    fixture.mouse->move (row, { 42.0f, 9.0f });
    fixture.mouse->down (row, { 42.0f, 9.0f });
    EXPECT_TRUE (row.isDown());
    fixture.mouse->up (row, { 42.0f, 18.0f });   // on the bottom edge: outside

    // The press ends either way; only the choice depends on where it is released.
    EXPECT_FALSE (row.isDown());
    EXPECT_EQ (fixture.delegate.calls, std::vector<std::string> { "show 1" });
}

TEST (PopupList, APressOutsideTheRowsClosesThePopUpWithoutAChoice)
{
    PopupFixture fixture (compressorStyles, { 255, 165, 84, 18 });
    fixture.open();
    // (600, 300) is far from the rows at (255, 99, 84, 80) but inside the pop-up, which covers the
    // window.
    fixture.mouse->click (fixture.window, { 600.0f, 300.0f });

    EXPECT_FALSE (fixture.isOpen());
    EXPECT_EQ (fixture.delegate.calls, std::vector<std::string> { "show 1" });
    // The selection stays at the initial 0.
    EXPECT_EQ (fixture.popup.getSelectedIndex(), 0);
}

TEST (PopupList, SelectingFromOutsideIgnoresIndicesBeyondTheOptions)
{
    PopupFixture fixture (compressorStyles, { 255, 165, 84, 18 });
    fixture.popup.setSelectedIndex (2);

    // A negative index, one just past the end and one far past it each leave the earlier index 2
    // and the button's "Hard".
    for (const int index : { -1, 3, 99 })
    {
        fixture.popup.setSelectedIndex (index);
        EXPECT_EQ (fixture.popup.getSelectedIndex(), 2) << index;
        EXPECT_EQ (fixture.popup.getOptionButton().getText(), "Hard") << index;
    }

    // None of these setSelectedIndex calls reports to the delegate, whether it applied or not.
    EXPECT_TRUE (fixture.delegate.calls.empty());
}

TEST (PopupList, TheBodyIsARoundedPlateBehindTheRows)
{
    PopupFixture fixture (compressorStyles, { 255, 165, 84, 18 });
    fixture.open();
    // The pop-up has the content's bounds, so pixel positions in this snapshot are window
    // positions.
    const auto image = gui_test::snapshot (fixture.popup);
    const auto body = juce::Colour (0xff094b5f);

    // Rows at (255, 99, 84, 80); their text is centred, so the left side shows the body.
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (258, 140), body));
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (300, 177), body));
    // The corner pixel is only partly covered, so its alpha is low but need not be zero.
    EXPECT_LT (image.getPixelAt (255, 99).getAlpha(), 0x40) << "rounded corner";
    EXPECT_EQ (image.getPixelAt (254, 140).getAlpha(), 0) << "left of the body";
    EXPECT_EQ (image.getPixelAt (300, 180).getAlpha(), 0) << "below the body";
    // Only the plate is painted; the pop-up puts nothing over the rest of the window.
    EXPECT_EQ (image.getPixelAt (600, 300).getAlpha(), 0) << "the rest of the window stays visible";
}

TEST (PopupList, TheOptionButtonDrawsItsTextInBlack)
{
    PopupFixture fixture (compressorStyles, { 255, 165, 84, 18 });
    const auto image = gui_test::snapshot (fixture.popup.getOptionButton());
    int dark = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto pixel = image.getPixelAt (x, y); pixel.getAlpha() > 0)
            {
                // Every pixel with any coverage must be pure black, so the button paints no
                // background of another colour.
                EXPECT_EQ (pixel.getRed() | pixel.getGreen() | pixel.getBlue(), 0) << x << ", " << y;
                ++dark;
            }

    // More than 20 covered pixels shows that the text was drawn at all.
    EXPECT_GT (dark, 20);
    // For "Default" in an 84-wide button, clear first 15 columns show that the text is not pushed
    // to the left.
    EXPECT_EQ (strongestAlpha (image.getClippedImage ({ 0, 0, 15, 18 })), 0) << "the text is centred";
}

//==============================================================================
TEST (PresetList, CentresHeaderAndRowsLessTheVerticalOffset)
{
    // The numbers fit an 18-pixel header and 18-pixel rows centred together: top = height / 2 − 9
    // × (options + 1) − offset, and row i starts at top + 18 × (i + 1). Three options in 80 give
    // 40 − 36 = 4, so the rows are at 22, 40 and 58, and an offset of 10 lifts them to 12, 30 and
    // 48. For a height of 41, the single row lands at 20.
    struct Case { const char* name; int options; int height; float offset; std::vector<int> rowTops; };
    const Case cases[] = {
        { "three options, no offset", 3, 80, 0.0f, { 22, 40, 58 } },
        { "three options, the default offset", 3, 80, 10.0f, { 12, 30, 48 } },
        { "six options in 140", 6, 140, 0.0f, { 25, 43, 61, 79, 97, 115 } },
        { "odd height", 1, 41, 0.0f, { 20 } },
    };

    for (const auto& c : cases)
    {
        TWPresetList list;
        // A new list starts with an offset of 10.
        EXPECT_EQ (list.getVerticalOffset(), 10.0f);
        list.setVerticalOffset (c.offset);
        // Copies of the same text, because only positions matter here.
        list.setOptions (std::vector<juce::String> ((size_t) c.options, "Option"), 0);
        list.setBounds (0, 0, 84, c.height);

        for (int i = 0; i < c.options; ++i)
            EXPECT_EQ (list.getRow (i)->getBounds(), juce::Rectangle<int> (0, c.rowTops[(size_t) i], 84, 18)) << c.name << ", row " << i;
    }
}

TEST (PresetList, DrawsTheTypeHeaderAndAHairlineUnderIt)
{
    TWPresetList list;
    list.setVerticalOffset (0.0f);
    // With no options only the header is drawn, so the line is the only thing drawn in pixel row
    // 26.
    list.setOptions ({}, 0);
    list.setBounds (0, 0, 84, 40);
    const auto image = gui_test::snapshot (list);

    // No options: top = 20 - 9 = 11; the line at 11 - 2 + 17.5 covers pixel row 26.
    const auto line = juce::Colour (0x40ffffff);
    // The line spans x 10 to 73 and is one pixel thick; the checks below find nothing at x 9 or
    // 74, nor in rows 25 and 27.
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (10, 26), line));
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (73, 26), line));
    EXPECT_EQ (image.getPixelAt (9, 26).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (74, 26).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (68, 25).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (68, 27).getAlpha(), 0);

    // The header text sits in the band above the line, in translucent white.
    const auto header = image.getClippedImage ({ 0, 8, 84, 18 });
    EXPECT_GT (strongestAlpha (header), 0x80);
    // Allows 2 above 0xe6 for rounding in the blending.
    EXPECT_LE (strongestAlpha (header), 0xe6 + 2);
    // Nothing is drawn above the header band.
    EXPECT_EQ (strongestAlpha (image.getClippedImage ({ 0, 0, 84, 7 })), 0);
}

TEST (PresetList, ReportsChoicesAndHoverWithItsListId)
{
    juce::Component window;
    window.setSize (200, 200);
    TWPresetList list;
    RecordingPresetListDelegate delegate;
    list.setDelegate (&delegate);
    list.setListId (4);
    list.setVerticalOffset (0.0f);
    list.setOptions (compressorStyles, 0);
    // The list sits at (10, 10) inside the 200 × 200 window that the mouse driver is built on.
    list.setBounds (10, 10, 84, 80);
    window.addAndMakeVisible (list);
    gui_test::MouseDriver mouse (window);

    mouse.move (*list.getRow (1), { 40.0f, 9.0f });
    mouse.move (*list.getRow (2), { 40.0f, 9.0f });
    mouse.down (*list.getRow (2), { 40.0f, 9.0f });
    mouse.up (*list.getRow (2), { 40.0f, 9.0f });
    // Leaving the window ends the hover on row 2, which gives the last "exit".
    mouse.leaveWindow();

    // Moving between rows exits the old row before entering the new one, and the choice arrives
    // while row 2 is still hovered; every call carries list id 4.
    EXPECT_EQ (delegate.calls, (std::vector<std::string> { "enter 4 1", "exit 4 1", "enter 4 2", "selected 4 2", "exit 4 2" }));
    EXPECT_EQ (list.getSelectedIndex(), 2);
    EXPECT_FALSE (list.getRow (0)->isSelected());
    EXPECT_TRUE (list.getRow (2)->isSelected());
}

TEST (PresetList, RowTextOpacityFollowsTheState)
{
    // The alpha of a fully covered text pixel is the state's: pressed 0xf2, selected 0xe6,
    // hovered 0x40, otherwise 0x66. Glyph edges never reach full coverage, so the strongest
    // pixel is compared with the same text drawn opaque.
    const auto opaqueTextAlpha = []
    {
        juce::Image image (juce::Image::ARGB, 84, 18, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (14.0f);
        g.drawText ("Gentle", image.getBounds(), juce::Justification::centred, true);
        return strongestAlpha (image);
    }();
    // This bound makes sure the ratio below is measured against text that was actually drawn.
    ASSERT_GT (opaqueTextAlpha, 200);

    struct State { const char* name; bool hover, press, select; int alpha; };
    const State states[] = {
        { "normal", false, false, false, 0x66 },
        { "hovered", true, false, false, 0x40 },
        { "pressed", true, true, false, 0xf2 },
        { "selected", false, false, true, 0xe6 },
        { "selected and hovered", true, false, true, 0xe6 },
        { "selected, press ignored", true, true, true, 0xe6 },
    };

    for (const auto& state : states)
    {
        // Each state gets a new, opened pop-up, so hover and press from the previous state cannot
        // carry over.
        PopupFixture fixture (compressorStyles, { 255, 165, 84, 18 });
        fixture.open();
        auto& row = fixture.row (1);
        EXPECT_EQ (row.getText(), "Gentle");

        if (state.select)
            fixture.popup.setSelectedIndex (1);

        if (state.hover)
            fixture.mouse->move (row, { 5.0f, 9.0f });

        if (state.press)
            fixture.mouse->down (row, { 5.0f, 9.0f });

        EXPECT_EQ (row.isHovered(), state.hover) << state.name;
        EXPECT_EQ (row.getTextColour().getAlpha(), state.alpha) << state.name;
        // For example, opaque text of 255 in the normal state (0x66) gives 255 × 102 / 255 = 102,
        // with 3 allowed either way.
        EXPECT_NEAR (strongestAlpha (gui_test::snapshot (row)), opaqueTextAlpha * state.alpha / 255, 3) << state.name;
        // Opacity comes from the text colour alone; the row component itself stays fully opaque.
        EXPECT_EQ (row.getAlpha(), 1.0f) << state.name;

        if (state.press)
            fixture.mouse->up (fixture.window, { 5.0f, 5.0f });
    }
}
