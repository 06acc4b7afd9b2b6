// The image button every preset manager control is built from: what counts as a click.

#include "GuiTestSupport.h"
#include "PMSimpleButton.h"

#include <algorithm>

namespace
{
// Counts delegate notifications, which are the clicks the test checks.
struct CountingDelegate : PMSimpleButton::Delegate
{
    int clicks = 0;
    void buttonClicked (PMSimpleButton*) override { ++clicks; }
};
} // namespace

TEST (PMSimpleButton, ClicksOnlyWhenPressedAndReleasedInsideWhileEnabled)
{
    struct Case
    {
        const char* what;
        bool enabled;
        juce::Point<float> release;
        bool disableWhileHeld;
        int clicks;
    };

    // Points are in button-local coordinates on a 60 x 24 button. So (59.5, 23.5) falls in the
    // last pixel, x 61 lies past the right edge and y -1 lies above the top.
    const Case cases[] = {
        { "released inside", true, { 30.0f, 12.0f }, false, 1 },
        { "released on the last pixel", true, { 59.5f, 23.5f }, false, 1 },
        { "released outside to the right", true, { 61.0f, 12.0f }, false, 0 },
        { "released above", true, { 30.0f, -1.0f }, false, 0 },
        { "disabled", false, { 30.0f, 12.0f }, false, 0 },
        { "disabled while held", true, { 30.0f, 12.0f }, true, 0 },
    };

    for (const auto& c : cases)
    {
        juce::Component window;
        window.setSize (200, 100);
        PMSimpleButton button ("SAVE");
        CountingDelegate delegate;
        button.setDelegate (&delegate);
        // The window is only a parent. Every press and release below is given relative to the
        // button.
        button.setBounds (20, 20, 60, 24);
        button.setButtonEnabled (c.enabled);
        window.addAndMakeVisible (button);
        gui_test::MouseDriver driver (window);

        const juce::Point<float> press (30.0f, 12.0f);
        driver.move (button, press);
        driver.down (button, press);
        // A press alone puts the button down only when it is enabled.
        EXPECT_EQ (button.isDown(), c.enabled) << c.what;

        // Disabling between press and release must cancel the click even though the release is
        // inside.
        if (c.disableWhileHeld)
            button.setButtonEnabled (false);

        driver.drag (button, c.release);
        driver.up (button, c.release);

        EXPECT_EQ (delegate.clicks, c.clicks) << c.what;
        // However the case ends, the button must not stay down.
        EXPECT_FALSE (button.isDown()) << c.what;
    }
}

TEST (PMSimpleButton, WithoutImagesShowsItsCaptionWhiteWhenEnabledAndGreyWhenDisabled)
{
    PMSimpleButton button ("SAVE");
    button.setSize (80, 24);

    // Brightest red channel over a snapshot of the button, taken as the caption's brightness.
    auto brightest = [&button]
    {
        const auto image = gui_test::snapshot (button);
        juce::uint8 best = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                best = std::max (best, image.getPixelAt (x, y).getRed());

        return best;
    };

    EXPECT_GT (brightest(), 0xf0) << "white caption";
    button.setButtonEnabled (false);
    const auto grey = brightest();
    // A disabled caption must land between 0x60 and 0x90, clearly below the white's 0xf0.
    EXPECT_GT (grey, 0x60);
    EXPECT_LT (grey, 0x90) << "grey caption";
    // The corner away from the caption shows the black background.
    EXPECT_TRUE (gui_test::coloursMatch (gui_test::snapshot (button).getPixelAt (1, 1), juce::Colours::black));
}
