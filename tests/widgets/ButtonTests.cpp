/*
 * Tests for TWButton. ButtonFixture places a 40 × 20 button in a desktop window, with a recording
 * delegate and an onClick lambda that write to one shared log, so both whether a click fired and
 * in which order show up. The mouse is driven through gui_test::MouseDriver: a press at the
 * centre, then a release at a chosen point, decides whether a click happens. The tests cover the
 * release area, each callback on its own, disabled buttons, a delegate that deletes the button,
 * the placeholder drawing, and image drawing with a draw size and a down image.
 */
#include "GuiTestSupport.h"
#include "TWButton.h"

namespace
{
juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

/** Records the delegate's and onClick's calls in one log, so their order shows. */
struct RecordingButtonDelegate : TWButton::Delegate
{
    // Set by the fixture before any click, because buttonClicked writes through it.
    std::vector<std::string>* log = nullptr;
    // The last button passed to buttonClicked, or null if there was no click.
    TWButton* seen = nullptr;

    void buttonClicked (TWButton* button) override
    {
        seen = button;
        log->push_back ("delegate");
    }
};

/** A 40 × 20 button at (10, 10) of a window on the desktop. */
struct ButtonFixture
{
    juce::Component window;
    TWButton button;
    RecordingButtonDelegate delegate;
    std::vector<std::string> log;
    std::unique_ptr<gui_test::MouseDriver> mouse;

    // The mouse driver is created last, once the button is in the window.
    ButtonFixture()
    {
        window.setSize (100, 60);
        button.setBounds (10, 10, 40, 20);
        window.addAndMakeVisible (button);
        delegate.log = &log;
        button.setDelegate (&delegate);
        // The lambda is given the clicked component. A different component is logged under its own
        // entry, so the comparison with the log would fail.
        button.onClick = [this] (juce::Component* component)
        {
            log.push_back (component == &button ? "onClick" : "onClick with another component");
        };
        mouse = std::make_unique<gui_test::MouseDriver> (window);
    }

    void pressAndRelease (juce::Point<float> release)
    {
        // The mouse moves before the press, so the press lands on a hovered button. (20, 10) is
        // the centre of the 40 × 20 button.
        mouse->move (button, { 20.0f, 10.0f });
        mouse->down (button, { 20.0f, 10.0f });
        mouse->up (button, release);
    }
};

// The delegate is called first, then onClick.
const std::vector<std::string> clicked { "delegate", "onClick" };
} // namespace

TEST (Button, AReleaseInsideOrOnTheRightAndBottomEdgeClicksDelegateFirst)
{
    struct Case { const char* name; juce::Point<float> release; bool clicks; };
    // Releases on the right edge (x = 40) and bottom edge (y = 20) count as inside, while one
    // pixel beyond any edge, including -1, does not click.
    const Case cases[] = {
        { "centre", { 20.0f, 10.0f }, true },
        { "top-left corner", { 0.0f, 0.0f }, true },
        { "right edge", { 40.0f, 10.0f }, true },
        { "bottom edge", { 20.0f, 20.0f }, true },
        { "bottom-right corner", { 40.0f, 20.0f }, true },
        { "one pixel right of it", { 41.0f, 10.0f }, false },
        { "one pixel below it", { 20.0f, 21.0f }, false },
        { "one pixel left of it", { -1.0f, 10.0f }, false },
        { "one pixel above it", { 20.0f, -1.0f }, false },
    };

    for (const auto& c : cases)
    {
        // A new fixture for each case, so no log or mouse state carries over from the previous
        // one.
        ButtonFixture fixture;
        fixture.pressAndRelease (c.release);

        EXPECT_EQ (fixture.log, c.clicks ? clicked : std::vector<std::string> {}) << c.name;
        EXPECT_EQ (fixture.delegate.seen, c.clicks ? &fixture.button : nullptr) << c.name;
        // In both outcomes the button is not left pressed after the release.
        EXPECT_FALSE (fixture.button.isDown()) << c.name;
    }
}

TEST (Button, ClicksWithOnlyOneOfDelegateAndOnClick)
{
    {
        ButtonFixture fixture;
        // Only the delegate is left to be called.
        fixture.button.onClick = nullptr;
        fixture.mouse->click (fixture.button, { 5.0f, 5.0f });
        EXPECT_EQ (fixture.log, std::vector<std::string> { "delegate" });
    }
    {
        ButtonFixture fixture;
        // Only onClick is left to be called.
        fixture.button.setDelegate (nullptr);
        fixture.mouse->click (fixture.button, { 5.0f, 5.0f });
        EXPECT_EQ (fixture.log, std::vector<std::string> { "onClick" });
    }
}

TEST (Button, ADisabledButtonOrOneInADisabledParentIgnoresTheMouse)
{
    {
        ButtonFixture fixture;
        fixture.button.setEnabled (false);
        fixture.mouse->down (fixture.button, { 5.0f, 5.0f });
        EXPECT_FALSE (fixture.button.isDown());
        fixture.mouse->up (fixture.button, { 5.0f, 5.0f });
        EXPECT_TRUE (fixture.log.empty());
    }
    {
        ButtonFixture fixture;
        // Disabling the parent window disables the button as well.
        fixture.window.setEnabled (false);
        fixture.mouse->click (fixture.button, { 5.0f, 5.0f });
        EXPECT_TRUE (fixture.log.empty());
    }
    {
        // Disabled while held: no click, and the button is not left drawn pressed.
        ButtonFixture fixture;
        fixture.mouse->down (fixture.button, { 5.0f, 5.0f });
        EXPECT_TRUE (fixture.button.isDown());
        fixture.button.setEnabled (false);
        fixture.mouse->up (fixture.button, { 5.0f, 5.0f });
        EXPECT_TRUE (fixture.log.empty());
        EXPECT_FALSE (fixture.button.isDown());
    }
}

TEST (Button, ADelegateThatDeletesTheButtonEndsTheClick)
{
    juce::Component window;
    window.setSize (100, 60);
    auto button = std::make_unique<TWButton>();
    button->setBounds (10, 10, 40, 20);
    window.addAndMakeVisible (*button);
    bool onClickCalled = false;
    button->onClick = [&] (juce::Component*) { onClickCalled = true; };

    struct DeletingDelegate : TWButton::Delegate
    {
        std::unique_ptr<TWButton>* owner = nullptr;
        void buttonClicked (TWButton*) override { owner->reset(); }
    } delegate;
    delegate.owner = &button;
    button->setDelegate (&delegate);

    gui_test::MouseDriver mouse (window);
    // The reference is taken first, and the release is sent to the window at (15, 15), which is
    // (5, 5) in the button's coordinates, because the button is gone once the delegate has run.
    auto& target = *button;
    mouse.move (target, { 5.0f, 5.0f });
    mouse.down (target, { 5.0f, 5.0f });
    mouse.up (window, { 15.0f, 15.0f });

    EXPECT_EQ (button, nullptr);
    // Once the delegate has deleted the button, onClick is not called.
    EXPECT_FALSE (onClickCalled);
}

TEST (Button, ThePlaceholderIsADarkRoundedBoxWithTheWordButton)
{
    ButtonFixture fixture;
    // 80 × 20 leaves room to check that the word is centred.
    fixture.button.setSize (80, 20);
    const auto countTextPixels = [] (const juce::Image& image, juce::Colour text)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += gui_test::coloursMatch (image.getPixelAt (x, y), text, 12) ? 1 : 0;

        return count;
    };

    struct State { const char* name; bool pressed; juce::uint32 box, text; };
    const State states[] = {
        { "up", false, 0xa0222222, 0xf0ffffff },
        { "down", true, 0x80222222, 0xf0f0f0f0 },
    };

    for (const auto& state : states)
    {
        // Only the second state presses. The button stays down for the snapshot and is released
        // after the loop.
        if (state.pressed)
            fixture.mouse->down (fixture.button, { 40.0f, 10.0f });

        const auto image = gui_test::snapshot (fixture.button);
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (3, 10), juce::Colour (state.box))) << state.name;
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (76, 10), juce::Colour (state.box))) << state.name;
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (40, 1), juce::Colour (state.box))) << state.name;
        // A low alpha at the corner pixel shows the corners are rounded.
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 0x60) << state.name << ": the corners are rounded";
        EXPECT_GT (countTextPixels (image, juce::Colour (state.text)), 10) << state.name << ": the word is drawn";
        // No text pixels in the six leftmost columns.
        EXPECT_EQ (countTextPixels (image.getClippedImage ({ 0, 0, 6, 20 }), juce::Colour (state.text)), 0)
            << state.name << ": the word is centred";
    }

    fixture.mouse->up (fixture.button, { 40.0f, 10.0f });
}

TEST (Button, DrawsItsImagesAtTheDrawSizeCentredAndDimsWithoutADownImage)
{
    const auto red = juce::Colour (0xffff0000), blue = juce::Colour (0xff0000ff);
    // 204 of 255 is 80 % alpha, the dimmed look of a pressed button that shows no down image.
    const auto dimmedRed = red.withAlpha ((juce::uint8) 204);

    struct Case { const char* name; bool downImage, showDownImage, pressed; juce::Colour expected; };
    const Case cases[] = {
        { "normal", true, true, false, red },
        { "pressed, showing the down image", true, true, true, blue },
        { "pressed, down image not shown", true, false, true, dimmedRed },
        { "pressed, no down image", false, false, true, dimmedRed },
        { "pressed, down image shown but missing", false, true, true, dimmedRed },
    };

    for (const auto& c : cases)
    {
        ButtonFixture fixture;
        fixture.button.setSize (20, 20);
        fixture.button.setDrawSize (10.0f, 10.0f);
        // Red is 4 × 4 and blue is 8 × 8, and both are scaled to the draw size.
        fixture.button.setImages (solidImage (4, 4, red), c.downImage ? solidImage (8, 8, blue) : juce::Image());
        fixture.button.setShowDownImage (c.showDownImage);

        if (c.pressed)
            fixture.mouse->down (fixture.button, { 10.0f, 10.0f });

        const auto image = gui_test::snapshot (fixture.button);
        // A 10 × 10 draw size centred in 20 × 20 covers pixels 5..14. (6, 6) and (13, 13) are
        // inside it, while (4, 10) and (10, 15) are just outside.
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (6, 6), c.expected, 3)) << c.name;
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (13, 13), c.expected, 3)) << c.name;
        EXPECT_EQ (image.getPixelAt (4, 10).getAlpha(), 0) << c.name << ": left of the draw size";
        EXPECT_EQ (image.getPixelAt (10, 15).getAlpha(), 0) << c.name << ": below the draw size";

        // Let go, or the next window's press would continue this one as a drag.
        fixture.mouse->up (fixture.button, { 10.0f, 10.0f });
    }
}

TEST (Button, WithoutADrawSizeTheImageFillsTheButton)
{
    ButtonFixture fixture;
    fixture.button.setNormalImage (solidImage (4, 2, juce::Colours::lime));
    const auto image = gui_test::snapshot (fixture.button);

    // Edge pixels are blended by the resampling; one pixel in, the image is opaque.
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), 0xff00ff00u);
    EXPECT_EQ (image.getPixelAt (38, 18).getARGB(), 0xff00ff00u);
}
