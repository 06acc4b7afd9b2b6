/*
 * Drives the two- and three-position lever switches through a simulated mouse in a test window,
 * then checks the resulting value, the parameter edits seen by a recording delegate, the drawn
 * pixels and the image slots. Each case builds a fresh switch with parameter index 4, so every
 * expected record names 4. The window wraps the switch before any mouse call, and gestures always
 * run as move, down, drags, then up. In these cases a gesture writes only 0, 0.5 or 1, and the
 * delegate records each value as text with four decimals.
 */
#include "ButtonTestSupport.h"
#include "SilverSwitch3.h"

#include <functional>

using Calls = std::vector<std::string>;
using Points = std::vector<juce::Point<float>>;

namespace
{
// Solid fills for image slots 0, 1 and 2; the drawing test tells which slot, or which blend of
// slots, was painted by comparing pixels against these.
const juce::Colour offColour (0xffe01010), onColour (0xff10e010), thirdColour (0xff1010e0);

/** A press at `press`, drags through `path`, and a release at `release`. */
struct Gesture
{
    // The driver moves here before pressing, so the switch sees the pointer arrive as it would
    // with a real mouse.
    juce::Point<float> press;
    // Delivered as drag events between press and release; an empty path makes the gesture a plain
    // click, which the two-position switch treats as a toggle.
    Points path;
    juce::Point<float> release;
};

// The bracketed edit that one completed gesture reports for parameter 4: begin, a single change
// carrying the new value as text, then end. For example, change ("0.5000") is what a move to the
// middle third must produce.
Calls change (const char* value)
{
    return { "began 4", std::string ("changed 4 ") + value, "ended 4" };
}

/** One press-and-release on a switch showing `startValue`, and what it must leave behind. */
struct Release
{
    const char* what;
    // Set before the delegate is attached, so the switch shows this value without the delegate
    // ever seeing it.
    float startValue;
    Gesture gesture;
    // Compared exactly with getValue, because an unchanged switch keeps host values such as 0.74
    // as they are.
    float endValue;
    // Edits only: the hover that the opening move causes is left out by edits(), while the full
    // calls log keeps it.
    Calls edits;
};

// Each case gets a new switch and window at (100, 30) of the given size, so no press, hover or
// value state carries from one case to the next; `threePositions` selects SilverSwitch3, which is
// then handled through its SilverSwitch base.
void checkReleases (bool threePositions, int width, int height, const std::vector<Release>& cases)
{
    for (const auto& c : cases)
    {
        std::unique_ptr<SilverSwitch> lever = threePositions ? std::make_unique<SilverSwitch3>() : std::make_unique<SilverSwitch>();
        gui_test::RecordingParameterDelegate delegate;
        lever->setParameterIndex (4);
        button_test::Window window (*lever, { 100, 30, width, height });
        auto& mouse = *window.mouse;

        lever->setValue (c.startValue);
        // Attaching the delegate only now means the recording covers the gesture alone.
        lever->setDelegate (&delegate);
        mouse.move (*lever, c.gesture.press);
        mouse.down (*lever, c.gesture.press);
        // The press must register as down before any drag, or the drags would not count as part of
        // the gesture.
        EXPECT_TRUE (lever->isDown()) << c.what;

        for (auto point : c.gesture.path)
            mouse.drag (*lever, point);

        mouse.up (*lever, c.gesture.release);

        EXPECT_FALSE (lever->isDown()) << c.what;
        // Whatever the gesture, the switch must forget its remembered pointer x on release and
        // read 0.
        EXPECT_EQ (lever->getLastPointerX(), 0) << c.what;
        EXPECT_EQ (lever->getValue(), c.endValue) << c.what;
        EXPECT_EQ (delegate.edits(), c.edits) << c.what;
    }
}
} // namespace

// A gesture with no drag events toggles. A gesture with drags sets the half under the pointer, and
// makes an edit only if that half differs from the one shown. The release must land on the
// switch's rows (y 0..39 for a height of 40) and within 40 columns of either side. For width 50
// that means x from -40 to 89, since columns 50..89 are the 40 to the right. So x = 90 and x = -41
// leave the value untouched and record nothing.
TEST (SilverSwitch, ClicksToggleAndDragsPickAHalfUpToFortyPixelsBesideIt)
{
    // 50 × 40, as the high-pass switch: the left half (x < 25) is on.
    checkReleases (false, 50, 40, {
        { "a click on the right half toggles off to on", 0.0f, { { 40, 20 }, {}, { 40, 20 } }, 1.0f, change ("1.0000") },
        { "a click on the left half toggles on to off", 1.0f, { { 10, 20 }, {}, { 10, 20 } }, 0.0f, change ("0.0000") },
        { "a host value of 0.5 counts as on", 0.5f, { { 10, 20 }, {}, { 10, 20 } }, 0.0f, change ("0.0000") },
        { "released 40 pixels left of it", 0.0f, { { 25, 20 }, {}, { -40, 20 } }, 1.0f, change ("1.0000") },
        { "released 41 pixels left of it", 0.0f, { { 25, 20 }, {}, { -41, 20 } }, 0.0f, {} },
        { "released on the 40th pixel right of it", 0.0f, { { 25, 20 }, {}, { 89, 20 } }, 1.0f, change ("1.0000") },
        { "released 41 pixels right of it", 0.0f, { { 25, 20 }, {}, { 90, 20 } }, 0.0f, {} },
        { "released on its last row", 0.0f, { { 25, 20 }, {}, { 25, 39 } }, 1.0f, change ("1.0000") },
        { "released on its bottom edge", 0.0f, { { 25, 20 }, {}, { 25, 40 } }, 0.0f, {} },
        { "released above it", 0.0f, { { 25, 20 }, {}, { 25, -1 } }, 0.0f, {} },
        { "dragged onto the left half", 0.0f, { { 40, 20 }, { { 30, 20 }, { 10, 20 } }, { 10, 20 } }, 1.0f, change ("1.0000") },
        { "dragged onto the half it shows (off)", 0.0f, { { 10, 20 }, { { 40, 20 } }, { 40, 20 } }, 0.0f, {} },
        { "dragged onto the half it shows (on)", 1.0f, { { 40, 20 }, { { 10, 20 } }, { 10, 20 } }, 1.0f, {} },
        { "dragged to the last pixel of the left half", 0.0f, { { 40, 20 }, { { 24, 20 } }, { 24, 20 } }, 1.0f, change ("1.0000") },
        { "dragged to the middle, the right half's first pixel", 1.0f, { { 10, 20 }, { { 25, 20 } }, { 25, 20 } }, 0.0f, change ("0.0000") },
        { "dragged 40 pixels left of it", 0.0f, { { 40, 20 }, { { -40, 20 } }, { -40, 20 } }, 1.0f, change ("1.0000") },
        { "dragged to the 40th pixel right of it", 1.0f, { { 10, 20 }, { { 89, 20 } }, { 89, 20 } }, 0.0f, change ("0.0000") },
        { "dragged beyond the margin", 0.0f, { { 40, 20 }, { { -41, 20 } }, { -41, 20 } }, 0.0f, {} },
        { "dragged below it", 0.0f, { { 40, 20 }, { { 10, 45 } }, { 10, 45 } }, 0.0f, {} },
    });
}

// Here every release picks the third under the pointer, and edits only if that third differs from
// the shown one. The reach is 20 columns, so x runs -20..79 on rows 0..40. A release left of the
// switch counts as the left third: going from 1 with a release at x -20 gives 0. A host value of
// 0.74 gives round (1.48) = 1, the middle, so clicking the middle leaves 0.74 alone; 0.76 gives
// round (1.52) = 2, so the same click writes 0.5.
TEST (SilverSwitch3, ReleasesPickTheThirdUnderThePointerUpToTwentyPixelsBesideIt)
{
    // 60 × 41, as the limiter mode switch: thirds x 0..19, 20..39, 40..59.
    checkReleases (true, 60, 41, {
        { "a click on the middle third at 0", 0.0f, { { 30, 20 }, {}, { 30, 20 } }, 0.5f, change ("0.5000") },
        { "a click on the third it shows", 0.0f, { { 10, 20 }, {}, { 10, 20 } }, 0.0f, {} },
        { "a click on the last pixel of the left third", 0.0f, { { 19, 20 }, {}, { 19, 20 } }, 0.0f, {} },
        { "a click on the first pixel of the middle third", 0.0f, { { 20, 20 }, {}, { 20, 20 } }, 0.5f, change ("0.5000") },
        { "a click on the last pixel of the middle third", 0.0f, { { 39, 20 }, {}, { 39, 20 } }, 0.5f, change ("0.5000") },
        { "a click on the first pixel of the right third", 0.0f, { { 40, 20 }, {}, { 40, 20 } }, 1.0f, change ("1.0000") },
        { "a click on the right third at 1", 1.0f, { { 59, 20 }, {}, { 59, 20 } }, 1.0f, {} },
        { "a click on the left third at 0.5", 0.5f, { { 5, 20 }, {}, { 5, 20 } }, 0.0f, change ("0.0000") },
        { "a host value of 0.74 shows the middle", 0.74f, { { 30, 20 }, {}, { 30, 20 } }, 0.74f, {} },
        { "a host value of 0.76 shows the right", 0.76f, { { 30, 20 }, {}, { 30, 20 } }, 0.5f, change ("0.5000") },
        { "released 20 pixels left of it", 1.0f, { { 50, 20 }, {}, { -20, 20 } }, 0.0f, change ("0.0000") },
        { "released 21 pixels left of it", 1.0f, { { 50, 20 }, {}, { -21, 20 } }, 1.0f, {} },
        { "released on the 20th pixel right of it", 0.0f, { { 10, 20 }, {}, { 79, 20 } }, 1.0f, change ("1.0000") },
        { "released 21 pixels right of it", 0.0f, { { 10, 20 }, {}, { 80, 20 } }, 0.0f, {} },
        { "released on its last row", 0.0f, { { 30, 20 }, {}, { 30, 40 } }, 0.5f, change ("0.5000") },
        { "released on its bottom edge", 0.0f, { { 30, 20 }, {}, { 30, 41 } }, 0.0f, {} },
        { "released above it", 0.0f, { { 30, 20 }, {}, { 30, -1 } }, 0.0f, {} },
        { "dragged from the left to the right third", 0.0f, { { 10, 20 }, { { 30, 20 }, { 50, 20 } }, { 50, 20 } }, 1.0f, change ("1.0000") },
        { "dragged away and back to its third", 0.5f, { { 30, 20 }, { { 5, 20 }, { 30, 20 } }, { 30, 20 } }, 0.5f, {} },
    });
}

TEST (SilverSwitch, DoubleClicksAltClicksHoverAndDisabledSwitches)
{
    // Unlike the release table, the expected calls here are the delegate's full log, hover
    // included.
    struct Case
    {
        const char* what;
        bool threePositions;
        // Receives the window's mouse driver and the switch, so one case can disable it or drop
        // its delegate mid-gesture.
        std::function<void (gui_test::MouseDriver&, SilverSwitch&)> act;
        float endValue;
        Calls calls;
    };

    const Calls toOn { "began 4", "changed 4 1.0000", "ended 4" }, toOff { "began 4", "changed 4 0.0000", "ended 4" };
    const Calls toMiddle { "began 4", "changed 4 0.5000", "ended 4" };

    const Case cases[] = {
        { "a double click toggles twice", false, [] (auto& mouse, auto& lever) { mouse.doubleClick (lever, { 10, 10 }); }, 0.0f,
          { "enter 4", "began 4", "changed 4 1.0000", "ended 4", "began 4", "changed 4 0.0000", "ended 4" } },
        { "a double click on a third moves once", true, [] (auto& mouse, auto& lever) { mouse.doubleClick (lever, { 30, 10 }); }, 0.5f,
          { "enter 4", "began 4", "changed 4 0.5000", "ended 4" } },
        { "Alt changes nothing about a click", false, [] (auto& mouse, auto& lever)
          {
              // The modifier stays held through the click, yet the result is still a plain toggle
              // from off to on.
              mouse.holdModifiers (juce::ModifierKeys::altModifier);
              mouse.click (lever, { 10, 10 });
          }, 1.0f, { "enter 4", "began 4", "changed 4 1.0000", "ended 4" } },
        { "hovering in and out", true, [] (auto& mouse, auto& lever)
          {
              mouse.move (lever, { 10, 10 });
              mouse.move (lever, { 50, 10 });
              // y 60 is below the 40-row switch, so this move leaves it and must report exit; the
              // move across thirds in between reports nothing.
              mouse.move (lever, { 10, 60 });
          }, 0.0f, { "enter 4", "exit 4" } },
        { "disabled", false, [] (auto& mouse, auto& lever) { lever.setEnabled (false); mouse.click (lever, { 10, 10 }); }, 0.0f, { "enter 4" } },
        { "disabled, three positions", true, [] (auto& mouse, auto& lever)
          {
              lever.setEnabled (false);
              // A drag across all three thirds of a disabled switch records only the hover on
              // entry.
              mouse.dragFromTo (lever, { 5, 10 }, { 55, 10 });
          }, 0.0f, { "enter 4" } },
        { "disabled during the press", true, [] (auto& mouse, auto& lever)
          {
              mouse.move (lever, { 50, 10 });
              mouse.down (lever, { 50, 10 });
              // Disabled between down and up: the release must make no edit and still clear the
              // down state.
              lever.setEnabled (false);
              mouse.up (lever, { 50, 10 });
          }, 0.0f, { "enter 4" } },
        { "without a delegate", true, [] (auto& mouse, auto& lever)
          {
              // With no delegate the click still moves the value (x 50 lies in the right third of
              // 60), but nothing is recorded.
              lever.setDelegate (nullptr);
              mouse.click (lever, { 50, 10 });
          }, 1.0f, {} },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<SilverSwitch> lever = c.threePositions ? std::make_unique<SilverSwitch3>() : std::make_unique<SilverSwitch>();
        gui_test::RecordingParameterDelegate delegate;
        lever->setParameterIndex (4);
        lever->setDelegate (&delegate);
        // Both kinds use 60 × 40 here, so for the two-position switch x 10 falls in the left half,
        // the "on" half.
        button_test::Window window (*lever, { 100, 30, 60, 40 });

        c.act (*window.mouse, *lever);

        EXPECT_EQ (lever->getValue(), c.endValue) << c.what;
        EXPECT_EQ (delegate.calls, c.calls) << c.what;
        // Every case must leave the switch released, including the one disabled while pressed.
        EXPECT_FALSE (lever->isDown()) << c.what;
    }
}

TEST (SilverSwitch, DrawsItsPositionStretchedAndPreviewsWherePressed)
{
    // The shown image at 0.25 opacity over nothing: how the current state looks beneath a preview.
    const auto faded = [] (juce::Colour colour) { return button_test::drawnOver (juce::Colours::transparentBlack, colour, 0.25f); };
    // The pressed-over image at 0.8 opacity, composited over the faded current state.
    const auto previewOver = [] (juce::Colour below, juce::Colour preview) { return button_test::drawnOver (below, preview, 0.8f); };

    struct Case
    {
        const char* what;
        bool threePositions;
        float value;
        Points pressAndDrag;     // empty: not pressed
        bool enabled;
        bool withOnImage;
        // One colour is expected over the whole switch, because the 10 × 8 images are stretched to
        // fill it.
        juce::Colour expected;
    };

    // Pressing on the half or third already shown gives no preview and only dims the image to 0.8.
    // A preview of an empty slot leaves just the faded current image. Disabled draws at 0.5
    // opacity, and an empty slot for the current position draws nothing.
    const Case cases[] = {
        { "off", false, 0.0f, {}, true, true, offColour },
        { "on", false, 1.0f, {}, true, true, onColour },
        { "off, pressed on the on half", false, 0.0f, { { 10, 20 } }, true, true, previewOver (faded (offColour), onColour) },
        { "off, pressed on the off half", false, 0.0f, { { 40, 20 } }, true, true, offColour.withMultipliedAlpha (0.8f) },
        { "on, pressed on the off half", false, 1.0f, { { 40, 20 } }, true, true, previewOver (faded (onColour), offColour) },
        { "off, dragged onto the on half", false, 0.0f, { { 40, 20 }, { 10, 20 } }, true, true, previewOver (faded (offColour), onColour) },
        { "on, without its image", false, 1.0f, {}, true, false, juce::Colours::transparentBlack },
        { "off, previewing a missing on image", false, 0.0f, { { 10, 20 } }, true, false, faded (offColour) },
        { "on and disabled", false, 1.0f, {}, false, true, onColour.withMultipliedAlpha (0.5f) },
        { "middle", true, 0.5f, {}, true, true, onColour },
        { "right", true, 1.0f, {}, true, true, thirdColour },
        { "left, pressed on the middle", true, 0.0f, { { 30, 20 } }, true, true, previewOver (faded (offColour), onColour) },
        { "left, pressed on the left", true, 0.0f, { { 5, 20 } }, true, true, offColour.withMultipliedAlpha (0.8f) },
        { "middle, dragged onto the right", true, 0.5f, { { 5, 20 }, { 55, 20 } }, true, true, previewOver (faded (onColour), thirdColour) },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<SilverSwitch> lever = c.threePositions ? std::make_unique<SilverSwitch3>() : std::make_unique<SilverSwitch>();
        const auto width = c.threePositions ? 60 : 50;
        // Images smaller than the switch: matching at both corners and the centre proves they are
        // stretched, not tiled or centred.
        lever->getImage (0) = button_test::solidImage (10, 8, offColour);

        if (c.withOnImage)
            lever->getImage (1) = button_test::solidImage (10, 8, onColour);

        if (c.threePositions)
            lever->getImage (2) = button_test::solidImage (10, 8, thirdColour);

        lever->setValue (c.value);
        lever->setEnabled (c.enabled);
        button_test::Window window (*lever, { 100, 30, width, 40 });

        if (! c.pressAndDrag.empty())
        {
            window.mouse->move (*lever, c.pressAndDrag.front());
            // The first point is the press; any later points arrive as drags.
            window.mouse->down (*lever, c.pressAndDrag.front());

            for (size_t i = 1; i < c.pressAndDrag.size(); ++i)
                window.mouse->drag (*lever, c.pressAndDrag[i]);
        }

        const auto image = gui_test::snapshot (*lever);

        // The probes are the top-left and bottom-right pixels and the centre, matched within a
        // tolerance of 3.
        for (auto point : { juce::Point<int> (0, 0), { width - 1, 39 }, { width / 2, 20 } })
            EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (point.x, point.y), c.expected, 3))
                << c.what << " at " << point.toString() << ": " << image.getPixelAt (point.x, point.y).toString()
                << ", expected " << c.expected.toString();
    }
}

TEST (SilverSwitch, ImageSlotsByPosition)
{
    SilverSwitch two;
    SilverSwitch3 three;

    EXPECT_NE (&two.getImage (0), &two.getImage (1));
    // The three-position switch's slots 0 and 1 must be the base class's own objects, reached
    // through the qualified SilverSwitch::getImage call.
    EXPECT_EQ (&three.getImage (0), &static_cast<SilverSwitch&> (three).SilverSwitch::getImage (0));
    EXPECT_EQ (&three.getImage (1), &static_cast<SilverSwitch&> (three).SilverSwitch::getImage (1));
    EXPECT_NE (&three.getImage (2), &three.getImage (1));
    EXPECT_NE (&three.getImage (2), &three.getImage (0));
    // On the three-position switch, indexes outside 0..1 such as -1 and 5 all return slot 2.
    EXPECT_EQ (&three.getImage (-1), &three.getImage (2));
    EXPECT_EQ (&three.getImage (5), &three.getImage (2));

    // Positions follow the value: ≥ 0.5 is on; value × 2 rounded for three positions, held to 0..2.
    struct Case { float value; int two, three; };
    // Worked values: 0.25 × 2 = 0.5 rounds up to 1 and 0.75 × 2 = 1.5 rounds to 2. 3.0 × 2 = 6 is
    // held to 2, and -1 is held to 0. The two-position switch turns on at exactly 0.5.
    const Case cases[] = {
        { 0.0f, 0, 0 }, { 0.24f, 0, 0 }, { 0.25f, 0, 1 }, { 0.49f, 0, 1 }, { 0.5f, 1, 1 },
        { 0.74f, 1, 1 }, { 0.75f, 1, 2 }, { 1.0f, 1, 2 }, { 3.0f, 1, 2 }, { -1.0f, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Both switches are reused across cases, and only the value changes between checks.
        two.setValue (c.value);
        three.setValue (c.value);
        EXPECT_EQ (two.getPosition(), c.two) << c.value;
        EXPECT_EQ (three.getPosition(), c.three) << c.value;
    }
}
