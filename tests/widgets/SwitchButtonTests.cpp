/*
 * Exercises the on/off switch button with a simulated mouse, then checks toggling, delegate
 * notifications and drawing. A recording delegate logs each callback as a word so whole sequences
 * can be compared, and its toggles() view drops hover entries for tests that only care about
 * clicks. Drawing is checked on snapshots in two cases. With its images, the button draws the
 * state or down image at half size, centred. Otherwise it draws a dark rounded box reading "On" or
 * "Off".
 */
#include "ButtonTestSupport.h"
#include "TWSwitchButton.h"

#include <functional>

using button_test::solidImage;

namespace
{
// Logs callbacks in the order they arrive: "on" or "off" for a toggle, "enter" and "exit" for
// hover.
struct RecordingSwitchDelegate : TWSwitchButton::Delegate
{
    std::vector<std::string> calls;

    void switchButtonChanged (TWSwitchButton*, bool isOn) override { calls.push_back (isOn ? "on" : "off"); }
    void switchButtonMouseEnter (TWSwitchButton*) override { calls.push_back ("enter"); }
    void switchButtonMouseExit (TWSwitchButton*) override { calls.push_back ("exit"); }

    // Keeps only "on" and "off", in order, so the enter from the opening move does not disturb
    // click expectations.
    std::vector<std::string> toggles() const
    {
        std::vector<std::string> result;

        for (const auto& call : calls)
            if (call == "on" || call == "off")
                result.push_back (call);

        return result;
    }
};

// Distinct fills for the on, off and down images, so a snapshot shows which image was drawn.
const juce::Colour onColour (0xffe01010), offColour (0xff1010e0), downColour (0xff10e010);
} // namespace

// The button starts off, so a toggle shows as a single "on". The press is always at the centre
// (20, 15), and only the release position decides the result. x = 40 and y = 30 are inclusive,
// while one pixel beyond any side is not. Dragging out and back still toggles.
TEST (SwitchButton, ReleaseTogglesOnlyOverTheButtonWithItsRightAndBottomEdges)
{
    // A 40 × 30 button: a release at x = 40 or y = 30 (the edges) still counts.
    struct Case { const char* what; std::vector<juce::Point<float>> dragPath; juce::Point<float> release; bool toggles; };
    const Case cases[] = {
        { "in the middle", {}, { 20, 15 }, true },
        { "on the right edge", {}, { 40, 15 }, true },
        { "on the bottom edge", {}, { 20, 30 }, true },
        { "on the bottom-right corner", {}, { 40, 30 }, true },
        { "on the top-left pixel", {}, { 0, 0 }, true },
        { "one pixel right of it", {}, { 41, 15 }, false },
        { "one pixel below it", {}, { 20, 31 }, false },
        { "one pixel left of it", {}, { -1, 15 }, false },
        { "one pixel above it", {}, { 20, -1 }, false },
        { "after dragging out and back", { { 90, 15 }, { 30, 15 } }, { 30, 15 }, true },
        { "after dragging out", { { 30, 15 }, { 90, 15 } }, { 90, 15 }, false },
    };

    for (const auto& c : cases)
    {
        TWSwitchButton button;
        RecordingSwitchDelegate delegate;
        button.setDelegate (&delegate);
        // The window is exactly the 40 × 30 button, so the button's edges are the window's.
        button_test::Window window (button, { 60, 40, 40, 30 });
        auto& mouse = *window.mouse;

        mouse.move (button, { 20, 15 });
        mouse.down (button, { 20, 15 });
        EXPECT_TRUE (button.isDown()) << c.what;

        for (auto point : c.dragPath)
            mouse.drag (button, point);

        mouse.up (button, c.release);

        EXPECT_FALSE (button.isDown()) << c.what;
        EXPECT_EQ (button.isOn(), c.toggles) << c.what;
        // A missed release must produce no delegate call at all, not a toggle and a toggle back.
        EXPECT_EQ (delegate.toggles(), c.toggles ? std::vector<std::string> { "on" } : std::vector<std::string>()) << c.what;
    }
}

TEST (SwitchButton, ClicksOfEveryKindToggleOnceEachAndDisabledButtonsStayPut)
{
    struct Case
    {
        const char* what;
        // Also gets the parent, so a case can disable an ancestor rather than the button.
        std::function<void (gui_test::MouseDriver&, TWSwitchButton&, juce::Component& parent)> act;
        std::vector<std::string> toggles;
        bool finallyOn;
    };

    const juce::Point<float> centre (20, 15);
    const Case cases[] = {
        { "a click", [&] (auto& mouse, auto& button, auto&) { mouse.click (button, centre); }, { "on" }, true },
        { "two clicks", [&] (auto& mouse, auto& button, auto&) { mouse.click (button, centre); mouse.click (button, centre); }, { "on", "off" }, false },
        { "a double click is two toggles", [&] (auto& mouse, auto& button, auto&) { mouse.doubleClick (button, centre); }, { "on", "off" }, false },
        { "a click with Alt held", [&] (auto& mouse, auto& button, auto&) { mouse.holdModifiers (juce::ModifierKeys::altModifier); mouse.click (button, centre); }, { "on" }, true },
        { "a click on a disabled button", [&] (auto& mouse, auto& button, auto&) { button.setEnabled (false); mouse.click (button, centre); }, {}, false },
        { "a click inside a disabled parent", [&] (auto& mouse, auto& button, auto& parent) { parent.setEnabled (false); mouse.click (button, centre); }, {}, false },
        { "disabled between press and release", [&] (auto& mouse, auto& button, auto&)
          {
              mouse.move (button, centre);
              mouse.down (button, centre);
              button.setEnabled (false);
              mouse.up (button, centre);
          }, {}, false },
    };

    for (const auto& c : cases)
    {
        juce::Component parent;
        TWSwitchButton button;
        RecordingSwitchDelegate delegate;
        button.setDelegate (&delegate);
        button.setBounds (0, 0, 40, 30);
        // The button sits inside a plain parent, and the window holds the parent, so disabling the
        // parent must block the button's clicks.
        parent.addAndMakeVisible (button);
        button_test::Window window (parent, { 60, 40, 40, 30 });

        c.act (*window.mouse, button, parent);

        EXPECT_EQ (delegate.toggles(), c.toggles) << c.what;
        EXPECT_EQ (button.isOn(), c.finallyOn) << c.what;
        // Every case must end with the button released, including the one disabled mid-press.
        EXPECT_FALSE (button.isDown()) << c.what;
    }
}

TEST (SwitchButton, ReportsHoverAndToggleWithoutADelegateToo)
{
    TWSwitchButton button;
    RecordingSwitchDelegate delegate;
    button.setDelegate (&delegate);
    button_test::Window window (button, { 60, 40, 40, 30 });
    auto& mouse = *window.mouse;

    mouse.move (button, { 20, 15 });
    mouse.move (button, { 25, 10 });
    // x 60 is past the 40-pixel width, so this move reports exit; the move inside it reports
    // nothing.
    mouse.move (button, { 60, 15 });
    EXPECT_EQ (delegate.calls, (std::vector<std::string> { "enter", "exit" }));

    button.setDelegate (nullptr);
    // With no delegate, the click still toggles the button to on.
    mouse.click (button, { 20, 15 });
    EXPECT_TRUE (button.isOn());
    // Still the two hover entries: nothing was added while the delegate was detached.
    EXPECT_EQ (delegate.calls.size(), 2u);

    // The owner's own state changes are shown, not reported.
    button.setDelegate (&delegate);
    // Setting the state directly changes it without calling the delegate.
    button.setOn (false);
    EXPECT_FALSE (button.isOn());
    EXPECT_EQ (delegate.calls.size(), 2u);
}

TEST (SwitchButton, DrawsItsStateImageAtHalfSizeCentredAndDimsWithoutADownImage)
{
    // 20 × 16 pixel images drawn at 10 × 8, centred in 40 × 30: x 15..24, y 11..18.
    struct Case { const char* what; bool on, pressed, hasDownImage, enabled; juce::Colour colour; float opacity; };
    // A pressed button with a down image shows it whether on or off. Without one, the state image
    // is shown at 0.8 opacity. Disabled draws at 0.5.
    const Case cases[] = {
        { "off", false, false, true, true, offColour, 1.0f },
        { "on", true, false, true, true, onColour, 1.0f },
        { "pressed, with a down image", false, true, true, true, downColour, 1.0f },
        { "pressed while on, with a down image", true, true, true, true, downColour, 1.0f },
        { "pressed, without a down image", false, true, false, true, offColour, 0.8f },
        { "pressed while on, without a down image", true, true, false, true, onColour, 0.8f },
        { "on and disabled", true, false, true, false, onColour, 0.5f },
    };

    for (const auto& c : cases)
    {
        TWSwitchButton button;
        // Images at twice the drawn size, so the 10 × 8 result shows they are halved. Centring
        // gives (40 - 10) / 2 = 15 and (30 - 8) / 2 = 11.
        button.setOnImage (solidImage (20, 16, onColour));
        button.setOffImage (solidImage (20, 16, offColour));

        if (c.hasDownImage)
            button.setDownImage (solidImage (20, 16, downColour));

        button.setOn (c.on);
        button.setEnabled (c.enabled);
        button_test::Window window (button, { 60, 40, 40, 30 });

        if (c.pressed)
        {
            window.mouse->move (button, { 20, 15 });
            window.mouse->down (button, { 20, 15 });
        }

        const auto image = gui_test::snapshot (button);
        const auto expected = c.colour.withMultipliedAlpha (c.opacity);

        // The four corner pixels of the 10 × 8 area, plus its centre.
        for (auto corner : { juce::Point<int> (15, 11), { 24, 11 }, { 15, 18 }, { 24, 18 }, { 20, 15 } })
            EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (corner.x, corner.y), expected))
                << c.what << " at " << corner.toString() << ": " << image.getPixelAt (corner.x, corner.y).toString();

        // One pixel beyond each side of the drawn area must be fully clear.
        for (auto outside : { juce::Point<int> (14, 15), { 25, 15 }, { 20, 10 }, { 20, 19 } })
            EXPECT_EQ (gui_test::argbAt (image, outside.x, outside.y), 0u) << c.what << " at " << outside.toString();
    }
}

TEST (SwitchButton, WithoutItsImagesShowsADarkBoxReadingOnOrOff)
{
    // The box fill; text pixels are expected as the text colour drawn over it.
    const auto box = juce::Colour (0xa0222222);
    // The default font's width for the label, used to check the span of the text.
    const auto textWidth = [] (const char* text) { return juce::Font().getStringWidthFloat (text); };

    struct Case { const char* what; bool on, pressed, onlyOneImage; const char* text; juce::uint32 textColour; };
    // A pressed button draws its text in the dimmer colour. An on image alone still leaves the off
    // state drawn as the box.
    const Case cases[] = {
        { "off", false, false, false, "Off", 0xf0ffffff },
        { "on", true, false, false, "On", 0xf0ffffff },
        { "pressed", true, true, false, "On", 0xf0f0f0f0 },
        { "with only an on image", false, false, true, "Off", 0xf0ffffff },
    };

    for (const auto& c : cases)
    {
        TWSwitchButton button;
        button.setOn (c.on);

        if (c.onlyOneImage)
            button.setOnImage (solidImage (20, 20, onColour));

        button_test::Window window (button, { 60, 40, 60, 24 });

        if (c.pressed)
        {
            window.mouse->move (button, { 30, 12 });
            window.mouse->down (button, { 30, 12 });
        }

        // Three times the size, so the letters' stems are wholly covered somewhere.
        constexpr float scale = 3.0f;
        // At scale 3 the 60 × 24 button snapshots to 180 × 72.
        const auto image = gui_test::snapshot (button, scale);

        // (12, 12) and (165, 60) lie inside the box, far from the centred text.
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (12, 12), box)) << c.what << ": the box";
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (165, 60), box)) << c.what << ": the box";
        // The top-left pixel is less opaque than the box, showing the corner is rounded off.
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), box.getAlpha()) << c.what << ": rounded corners";

        const auto lit = button_test::litColumns (image, image.getBounds());
        // The span of lit columns must match the font's string width times 3, within 2.5 unscaled
        // pixels. Its midpoint must sit at 30 × 3 = 90.
        EXPECT_NEAR ((float) lit.getLength(), textWidth (c.text) * scale, 2.5f * scale) << c.what << ": the text's width";
        EXPECT_NEAR ((float) (lit.getStart() + lit.getEnd()) / 2.0f, 30.0f * scale, 1.5f * scale) << c.what << ": centred";

        // The box is dark, so the pixel with the most red lies on a letter stem, where the text
        // colour covers the box completely.
        juce::uint8 brightest = 0;
        juce::Colour brightestColour;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (auto pixel = image.getPixelAt (x, y); pixel.getRed() > brightest)
                {
                    brightest = pixel.getRed();
                    brightestColour = pixel;
                }

        // That pixel must equal the case's text colour composited over the box, within a tolerance
        // of 3.
        EXPECT_TRUE (gui_test::coloursMatch (brightestColour, button_test::drawnOver (box, juce::Colour (c.textColour), 1.0f), 3))
            << c.what << ": text colour " << brightestColour.toString();
    }
}
