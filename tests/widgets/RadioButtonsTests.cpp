/*
 * Tests the radio-button group: the rules that turn a parameter value into a button index and
 * back, how host values and clicks change the selection, and what the group reports to its
 * delegate. A click on an unselected button reports began, then changed with that button's value,
 * then ended. The host-value checks and the parameter update in these tests report nothing.
 * Further tests cover hit edges, disabling, row or column layout, the button limit, how the
 * group's font, colours and justification reach its buttons, painting in each state with position
 * letters for empty text, and the group's own hover reports.
 */
#include "ButtonTestSupport.h"
#include "TWRadioButtons.h"

#include <limits>

using Calls = std::vector<std::string>;

namespace
{
/** A group of `count` buttons named "0", "1" … laid out vertically. */
void addButtons (TWRadioButtons& group, int count)
{
    // Button i gets the text "i", so its label shows its position.
    for (int i = 0; i < count; ++i)
        group.addButton (juce::String (i));
}

// One flag per button in order, compared as a whole vector so that the selection of exactly one
// button is checked.
std::vector<bool> selection (TWRadioButtons& group)
{
    std::vector<bool> result;

    for (int i = 0; i < group.getNumButtons(); ++i)
        result.push_back (group.getButton (i)->isSelected());

    return result;
}

// The local centre as a float point, the form the mouse driver takes; it stays clear of the right
// and bottom edges, which do not count as inside.
juce::Point<float> centreOf (TWRadioButtons::RadioButton& button)
{
    return button.getLocalBounds().getCentre().toFloat();
}
} // namespace

TEST (RadioButtons, ValueRulesPickTheButtonAndBack)
{
    constexpr auto nearest = TWRadioButtons::nearestRule, bucket = TWRadioButtons::bucketRule, truncating = TWRadioButtons::truncatingRule;
    // NaN must still give a valid index; its case below expects button 0.
    const auto notANumber = std::numeric_limits<float>::quiet_NaN();

    struct Case { int rule, buttons; float value; int index; };
    // Nearest rounds value × (buttons − 1), truncating drops the fraction of that product, and
    // bucket rounds value × buttons and holds the result at the last button. So 0.76 × 2 = 1.52
    // gives 2, truncating 0.99 × 2 = 1.98 gives 1, and bucket 0.49 × 3 = 1.47 gives 1.
    const Case cases[] = {
        { nearest, 3, 0.74f, 1 },       // 1.48 is nearest to 1
        { nearest, 3, 0.76f, 2 },
        { nearest, 3, 0.25f, 1 },       // halves round up
        { nearest, 3, 0.24f, 0 },
        { truncating, 3, 0.74f, 1 },    // 1.48 truncated
        { truncating, 3, 0.49f, 0 },
        { truncating, 3, 0.99f, 1 },
        { truncating, 3, 1.0f, 2 },
        { bucket, 3, 0.74f, 2 },        // 2.22 is nearest to 2
        { bucket, 3, 0.5f, 2 },         // 1.5 rounds up
        { bucket, 3, 0.49f, 1 },
        { bucket, 3, 1.0f, 2 },         // 3 is held at the last button
        { bucket, 4, 0.1f, 0 },
        { nearest, 1, 0.9f, 0 },
        { bucket, 1, 1.0f, 0 },
        { nearest, 3, 1.5f, 2 },        // out of range: an end button, never beyond the group
        { bucket, 3, 7.0f, 2 },
        { truncating, 3, -0.5f, 0 },
        { nearest, 3, notANumber, 0 },
        { 7, 3, 0.74f, 1 },             // an unknown rule reads as the nearest rule
        { nearest, 0, 0.5f, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (TWRadioButtons::indexForValue (c.rule, c.buttons, c.value), c.index)
            << "rule " << c.rule << ", " << c.buttons << " buttons, value " << c.value;

    // Every button's value selects that button again under every rule.
    for (int rule : { nearest, bucket, truncating })
        for (int buttons = 1; buttons <= TWRadioButtons::maxButtons; ++buttons)
            for (int index = 0; index < buttons; ++index)
            {
                // The reverse mapping is index / (buttons − 1) for nearest and truncating and
                // index / buttons for bucket, as the four checks after the loop show. A bucket
                // value times buttons lands exactly on the index: 2/3 × 3 = 2.
                const auto value = TWRadioButtons::valueForIndex (rule, buttons, index);
                EXPECT_GE (value, 0.0f);
                EXPECT_LE (value, 1.0f);

                // With one button, buttons − 1 is 0, so the only value expected is 0 instead of a
                // round trip.
                if (buttons > 1)
                    EXPECT_EQ (TWRadioButtons::indexForValue (rule, buttons, value), index)
                        << "rule " << rule << ", " << buttons << " buttons, index " << index;
                else
                    EXPECT_EQ (value, 0.0f);
            }

    EXPECT_FLOAT_EQ (TWRadioButtons::valueForIndex (nearest, 3, 1), 0.5f);
    EXPECT_FLOAT_EQ (TWRadioButtons::valueForIndex (truncating, 3, 2), 1.0f);
    EXPECT_FLOAT_EQ (TWRadioButtons::valueForIndex (bucket, 3, 2), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ (TWRadioButtons::valueForIndex (bucket, 4, 1), 0.25f);
}

TEST (RadioButtons, HostValuesSelectExactlyOneButton)
{
    struct Case { int rule; float value; std::vector<bool> selected; };
    const Case cases[] = {
        { TWRadioButtons::nearestRule, 0.74f, { false, true, false } },
        { TWRadioButtons::truncatingRule, 0.49f, { true, false, false } },
        { TWRadioButtons::bucketRule, 0.74f, { false, false, true } },
        { TWRadioButtons::nearestRule, 1.0f, { false, false, true } },
        { TWRadioButtons::nearestRule, 2.0f, { false, false, true } },
    };

    for (const auto& c : cases)
    {
        TWRadioButtons group;
        group.setValueRule (c.rule);
        addButtons (group, 3);
        // Starting at 0 selects button 0, so each case also checks that the old selection is
        // cleared.
        group.setValue (0.0f);
        group.setValue (c.value);

        // The value is stored as given, even 2.0; only the selection is held at the last button.
        EXPECT_EQ (group.getValue(), c.value);
        EXPECT_EQ (selection (group), c.selected) << "rule " << c.rule << ", value " << c.value;
    }

    // Without buttons a value is only stored.
    TWRadioButtons empty;
    empty.setValue (0.5f);
    EXPECT_EQ (empty.getValue(), 0.5f);
    // −1 means that no button is selected.
    EXPECT_EQ (empty.getSelectedIndex(), -1);

    // The editor's timer reaches the selection through the same path.
    TWRadioButtons group;
    gui_test::RecordingParameterDelegate delegate;
    group.setParameterIndex (5);
    group.setDelegate (&delegate);
    addButtons (group, 3);
    delegate.values[5] = 1.0f;
    // Reads the delegate's value for parameter 5, selects button 2 from it and returns true here,
    // without sending an edit back.
    EXPECT_TRUE (group.updateFromParameter (false));
    EXPECT_EQ (group.getSelectedIndex(), 2);
    EXPECT_EQ (delegate.calls, Calls());
}

TEST (RadioButtons, ClickingAnotherButtonReportsItsValueAndTheSelectedOneNothing)
{
    // The edits are the delegate's began, changed and ended reports. −1 is the group's parameter
    // index, which no case sets. Changed shows the value with four decimals, so 2/3 appears as
    // 0.6667.
    struct Case { const char* what; int rule, buttons, selectedFirst, clicked; Calls edits; int selectedAfter; };
    const Case cases[] = {
        { "first of three", TWRadioButtons::nearestRule, 3, 1, 0, { "began -1", "changed -1 0.0000", "ended -1" }, 0 },
        { "middle of three", TWRadioButtons::nearestRule, 3, 0, 1, { "began -1", "changed -1 0.5000", "ended -1" }, 1 },
        { "last of three", TWRadioButtons::nearestRule, 3, 0, 2, { "began -1", "changed -1 1.0000", "ended -1" }, 2 },
        { "the selected one", TWRadioButtons::nearestRule, 3, 1, 1, {}, 1 },
        { "last of three, bucket rule", TWRadioButtons::bucketRule, 3, 0, 2, { "began -1", "changed -1 0.6667", "ended -1" }, 2 },
        { "middle of three, truncating rule", TWRadioButtons::truncatingRule, 3, 0, 1, { "began -1", "changed -1 0.5000", "ended -1" }, 1 },
        { "the only one, unselected", TWRadioButtons::nearestRule, 1, -1, 0, { "began -1", "changed -1 0.0000", "ended -1" }, 0 },
    };

    for (const auto& c : cases)
    {
        TWRadioButtons group;
        gui_test::RecordingParameterDelegate delegate;
        group.setDelegate (&delegate);
        group.setValueRule (c.rule);
        group.setVertical (true);
        addButtons (group, c.buttons);

        // A selectedFirst of −1 skips setting a value, so the only button starts unselected.
        if (c.selectedFirst >= 0)
            group.setValue (TWRadioButtons::valueForIndex (c.rule, c.buttons, c.selectedFirst));

        // The area matches the vertical group of three, 58 × 45, so every clicked button lies
        // inside it.
        button_test::Window window (group, { 60, 20, 58, 45 });
        auto& button = *group.getButton (c.clicked);
        window.mouse->click (button, centreOf (button));

        EXPECT_EQ (delegate.edits(), c.edits) << c.what;
        EXPECT_EQ (group.getSelectedIndex(), c.selectedAfter) << c.what;
        // After a click, the stored value is the chosen button's value under the case's rule.
        EXPECT_EQ (group.getValue(), TWRadioButtons::valueForIndex (c.rule, c.buttons, c.selectedAfter)) << c.what;
    }
}

TEST (RadioButtons, AReleaseOnTheRightOrBottomEdgeOrBesideTheButtonDoesNotClick)
{
    // Button 1 of a horizontal group is 58 × 13 at x 60; its edges are x = 58 and y = 13.
    struct Case { const char* what; juce::Point<float> release; bool clicks; };
    const Case cases[] = {
        { "last column", { 57, 6 }, true },
        { "last row", { 29, 12 }, true },
        { "top-left pixel", { 0, 0 }, true },
        { "right edge", { 58, 6 }, false },
        { "bottom edge", { 29, 13 }, false },
        { "left of it", { -1, 6 }, false },
        { "above it", { 29, -1 }, false },
    };

    for (const auto& c : cases)
    {
        TWRadioButtons group;
        gui_test::RecordingParameterDelegate delegate;
        group.setDelegate (&delegate);
        addButtons (group, 3);
        group.setValue (0.0f);
        // A horizontal group in a 180 × 20 area, which holds the 180 × 15 row of three buttons.
        button_test::Window window (group, { 10, 20, 180, 20 });
        auto& button = *group.getButton (1);
        auto& mouse = *window.mouse;

        // The press is always at (29, 6), mid-button; only the release point changes between
        // cases.
        mouse.move (button, { 29, 6 });
        mouse.down (button, { 29, 6 });
        EXPECT_TRUE (button.isDown());
        mouse.up (button, c.release);
        EXPECT_FALSE (button.isDown());

        EXPECT_EQ (group.getSelectedIndex(), c.clicks ? 1 : 0) << c.what;
        // A click gives the three reports (began, changed, ended) or none at all.
        EXPECT_EQ (delegate.edits().size(), c.clicks ? 3u : 0u) << c.what;
    }
}

TEST (RadioButtons, DisabledGroupsIgnoreClicks)
{
    TWRadioButtons group;
    gui_test::RecordingParameterDelegate delegate;
    group.setDelegate (&delegate);
    addButtons (group, 3);
    group.setValue (0.0f);
    // Disabled after setting the value, so button 0 stays selected through the ignored click.
    group.setEnabled (false);
    button_test::Window window (group, { 10, 20, 180, 20 });

    auto& button = *group.getButton (2);
    window.mouse->click (button, centreOf (button));
    EXPECT_EQ (group.getSelectedIndex(), 0);
    EXPECT_EQ (delegate.edits(), Calls());

    group.setEnabled (true);
    // Enabling again restores clicks on the same button without rebuilding the group.
    window.mouse->click (button, centreOf (button));
    EXPECT_EQ (group.getSelectedIndex(), 2);
}

TEST (RadioButtons, LaysButtonsOutInARowOrAColumnWithTheirGaps)
{
    TWRadioButtons group;
    addButtons (group, 3);

    // Default buttons are 58 × 13 with a 2-pixel gap, so the step is 60 across and 15 down; 180 =
    // 3 × 60.
    EXPECT_EQ (group.getButton (0)->getBounds(), juce::Rectangle<int> (0, 0, 58, 13));
    EXPECT_EQ (group.getButton (1)->getBounds(), juce::Rectangle<int> (60, 0, 58, 13));
    EXPECT_EQ (group.getButton (2)->getBounds(), juce::Rectangle<int> (120, 0, 58, 13));
    EXPECT_EQ (group.getGroupSize(), juce::Rectangle<int> (0, 0, 180, 15));

    group.setVertical (true);
    EXPECT_EQ (group.getButton (1)->getBounds(), juce::Rectangle<int> (0, 15, 58, 13));
    EXPECT_EQ (group.getButton (2)->getBounds(), juce::Rectangle<int> (0, 30, 58, 13));
    EXPECT_EQ (group.getGroupSize(), juce::Rectangle<int> (0, 0, 58, 45));

    // Fractional sizes accumulate as floats and are truncated only where a button is placed.
    for (int i = 0; i < 3; ++i)
        group.getButton (i)->setLayout (20.7f, 10.6f, 1.6f);

    // setLayout's numbers act here as width, height and gap. Across, the step is 20.7 + 1.6 =
    // 22.3, so button 1 sits at 22.3 → 22 and button 2 at 44.6 → 44, each 20 × 10. Down, the step
    // is 10.6 + 1.6 = 12.2, so button 2 sits at 24.4 → 24.
    group.setVertical (false);
    EXPECT_EQ (group.getButton (1)->getBounds(), juce::Rectangle<int> (22, 0, 20, 10));
    EXPECT_EQ (group.getButton (2)->getBounds(), juce::Rectangle<int> (44, 0, 20, 10));

    group.setVertical (true);
    EXPECT_EQ (group.getButton (2)->getBounds(), juce::Rectangle<int> (0, 24, 20, 10));
}

TEST (RadioButtons, HoldAtMostTenButtonsThatTakeTheGroupsLook)
{
    TWRadioButtons group;
    const auto font = juce::Font (12.0f);
    // The font and the normal text colour are set before any button exists, so the checks on
    // button 9 show that new buttons take them on.
    group.setFont (font);
    group.setButtonColour (TWRadioButtons::textNormalColour, juce::Colour (0xff013d50));
    addButtons (group, 10);

    // The eleventh add returns null and leaves the count at 10.
    EXPECT_EQ (group.addButton ("eleven"), nullptr);
    EXPECT_EQ (group.getNumButtons(), 10);
    EXPECT_EQ (group.getButton (10), nullptr);
    // Indices outside 0…9 return null instead of a button.
    EXPECT_EQ (group.getButton (-1), nullptr);

    auto& last = *group.getButton (9);
    EXPECT_EQ (last.getIndex(), 9);
    EXPECT_EQ (last.getText(), "9");
    EXPECT_EQ (last.getFont(), font);
    EXPECT_EQ (last.getButtonColour (TWRadioButtons::textNormalColour), juce::Colour (0xff013d50));
    EXPECT_TRUE (last.isVisible());
    EXPECT_EQ (last.getParentComponent(), &group);

    // Colours, fonts and justification set later reach the buttons already added.
    group.setButtonColour (TWRadioButtons::backgroundSelectedColour, juce::Colours::transparentBlack);
    group.setFont (font.withHeight (20.0f));
    group.setJustification (juce::Justification::centredLeft);
    EXPECT_EQ (last.getButtonColour (TWRadioButtons::backgroundSelectedColour), juce::Colours::transparentBlack);
    EXPECT_EQ (last.getFont().getHeight(), 20.0f);
    EXPECT_EQ (last.getJustification(), juce::Justification (juce::Justification::centredLeft));

    // A colour index beyond the six is ignored.
    group.setButtonColour (6, juce::Colours::red);
    // The ignored colour reads back as a default-constructed Colour.
    EXPECT_EQ (group.getButtonColour (6), juce::Colour());
}

TEST (RadioButtons, PaintTheColoursOfTheirStateAndLettersWhenTheyHaveNoText)
{
    const juce::Colour textNormal (0xffa0a0a0), textSelected (0xfff0f0f0), textHovered (0xffffff00);
    const juce::Colour backNormal (0xff202020), backSelected (0xff800000), backHovered (0xff008000);

    TWRadioButtons group;
    // The colours are applied by index, so this order must follow the colour indices: text normal,
    // selected and hovered, then the three backgrounds.
    const juce::Colour colours[] = { textNormal, textSelected, textHovered, backNormal, backSelected, backHovered };

    for (int i = 0; i < TWRadioButtons::numColours; ++i)
        group.setButtonColour (i, colours[i]);

    // Two empty texts and "C", so buttons 0 and 1 draw position letters.
    group.addButton ({});
    group.addButton ({});
    group.addButton ("C");
    // Value 0 selects button 0, and the move below hovers button 1, which leaves button 2 in the
    // plain state.
    group.setValue (0.0f);
    button_test::Window window (group, { 10, 20, 180, 20 });
    window.mouse->move (*group.getButton (1), { 29, 6 });
    EXPECT_TRUE (group.getButton (1)->isHovered());

    struct Case { int button; juce::Colour background, text; };
    const Case cases[] = {
        { 0, backSelected, textSelected },
        { 1, backHovered, textHovered },
        { 2, backNormal, textNormal },
    };

    for (const auto& c : cases)
    {
        auto& button = *group.getButton (c.button);
        // At scale 4, the pixels just inside two opposite corners fall on the filled background,
        // away from the letter.
        const auto image = gui_test::snapshot (button, 4.0f);
        EXPECT_EQ (image.getPixelAt (1, 1), c.background) << "button " << c.button;
        EXPECT_EQ (image.getPixelAt (image.getWidth() - 2, image.getHeight() - 2), c.background) << "button " << c.button;

        // Somewhere a letter's stem is wholly covered in the text colour.
        bool textFound = false;

        for (int y = 0; y < image.getHeight() && ! textFound; ++y)
            for (int x = 0; x < image.getWidth() && ! textFound; ++x)
                textFound = image.getPixelAt (x, y) == c.text;

        EXPECT_TRUE (textFound) << "button " << c.button;
    }

    // A selected button keeps its colours while hovered; the pointer leaving ends the hover.
    window.mouse->move (*group.getButton (0), { 29, 6 });
    EXPECT_EQ (gui_test::snapshot (*group.getButton (0), 4.0f).getPixelAt (1, 1), backSelected);
    // x 200 is past the right end of the 180-wide group.
    window.mouse->move (group, { 200, 6 });
    EXPECT_FALSE (group.getButton (0)->isHovered());
    // Button 1 lost its hover when the pointer moved to button 0, so it shows the normal
    // background again.
    EXPECT_EQ (gui_test::snapshot (*group.getButton (1), 4.0f).getPixelAt (1, 1), backNormal);

    // Buttons without text show the letter of their position: button 1 reads "B", as a button
    // given that text does.
    TWRadioButtons lettered;
    lettered.addButton ({});
    lettered.addButton ("B");
    lettered.addButton ({});
    const auto empty = gui_test::snapshot (*lettered.getButton (0), 4.0f);
    lettered.getButton (0)->setText ("A");
    // Button 0 with empty text draws the same pixels as with the text "A".
    EXPECT_TRUE (button_test::samePixels (empty, gui_test::snapshot (*lettered.getButton (0), 4.0f)));

    const auto named = gui_test::snapshot (*lettered.getButton (1), 4.0f);
    lettered.getButton (1)->setText ({});
    EXPECT_TRUE (button_test::samePixels (named, gui_test::snapshot (*lettered.getButton (1), 4.0f)));
    // Different letters give different pixels, so the equality checks above do not pass trivially.
    EXPECT_FALSE (button_test::samePixels (named, gui_test::snapshot (*lettered.getButton (2), 4.0f))) << "C differs from B";
}

TEST (RadioButtons, ReportHoverOverTheGroupAndNotForItsButtons)
{
    TWRadioButtons group;
    gui_test::RecordingParameterDelegate delegate;
    group.setParameterIndex (2);
    group.setDelegate (&delegate);
    group.setVertical (true);
    addButtons (group, 2);
    // In this 58 × 30 area, button 0 covers y 0…12, the gap 13…14, button 1 15…27, and the
    // trailing gap 28…29.
    button_test::Window window (group, { 10, 20, 58, 30 });
    auto& mouse = *window.mouse;

    mouse.move (group, { 20, 14 });     // the gap between the buttons belongs to the group
    mouse.move (group, { 20, 20 });     // over the second button
    mouse.move (group, { 20, 29 });     // the gap after it
    mouse.move (group, { 80, 14 });
    // The group reports enter when the pointer is over its own area and exit when it moves onto a
    // button or out, each with parameter index 2; the buttons add no reports of their own.
    EXPECT_EQ (delegate.calls, (Calls { "enter 2", "exit 2", "enter 2", "exit 2" }));
}
