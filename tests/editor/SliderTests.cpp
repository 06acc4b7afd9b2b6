/*
 * Exercises the amount and make-up sliders, which are a FlipSlider and its TailGlowSlider
 * subclass: how mouse drags, double clicks and wheel turns become values and delegate edits, what
 * a disabled or unbound slider does, and how the bar, track, tail and star are painted.
 * SliderScene puts one slider in a window with a recording delegate and a mouse driver, and each
 * case builds a fresh scene so the recorded calls come only from that case's gesture. The drawing
 * tests paint a bare slider into an image and check single pixels against the expected colours
 * within a small tolerance.
 */
#include "KnobSliderTestSupport.h"

#include "FlipSlider.h"
#include "TailGlowSlider.h"

using namespace knob_test;

namespace
{
using Calls = std::vector<std::string>;

/** A band amount slider (48 × 111, flipped as the editor sets it) or a make-up slider (33 × 111)
    in a window, reporting to a recording delegate. */
struct SliderScene
{
    Window window;
    gui_test::RecordingParameterDelegate delegate;
    std::unique_ptr<FlipSlider> slider;
    std::unique_ptr<gui_test::MouseDriver> mouse;

    explicit SliderScene (bool bandAmount)
    {
        // TailGlowSlider is held through a FlipSlider pointer, so both kinds go through the same
        // base interface.
        slider = bandAmount ? std::make_unique<TailGlowSlider>() : std::make_unique<FlipSlider>();
        slider->setBounds (100, 50, bandAmount ? 48 : 33, 111);
        // Only the band amount slider is flipped, which is why a downward drag raises its value
        // while the make-up slider rises on an upward drag.
        slider->setFlipped (bandAmount);
        slider->setParameterIndex (bandAmount ? 13 : 22);
        slider->setDelegate (&delegate);
        // Both defaults are set whatever the kind, so a double click on either slider finds its
        // default in the delegate.
        delegate.defaults[13] = 0.25f;
        delegate.defaults[22] = 0.5f;
        window.addAndMakeVisible (*slider);
        // The driver is created after the slider is in the window.
        mouse = std::make_unique<gui_test::MouseDriver> (window);
    }
};
} // namespace

TEST (Slider, MouseInputFollowsTheBarOneToOne)
{
    struct Case
    {
        const char* name;
        bool bandAmount;
        float start;
        std::function<void (gui_test::MouseDriver&, juce::Component&)> gesture;
        Calls calls;
        float value;
    };

    // Holds Alt, if asked, for the whole drag and releases it afterwards so no later event in the
    // case sees the modifier.
    auto drag = [] (float fromY, float toY, int steps, bool alt = false)
    {
        return [=] (gui_test::MouseDriver& mouse, juce::Component& slider)
        {
            mouse.holdModifiers (alt ? juce::ModifierKeys::altModifier : juce::ModifierKeys());
            mouse.dragFromTo (slider, { 20.0f, fromY }, { 20.0f, toY }, steps);
            mouse.holdModifiers ({});
        };
    };

    // One bar height, 111 pixels, spans the whole range: 11 pixels up from 0.5 on the flipped
    // slider gives 0.5 - 11/111 = 0.4009, Alt divides by ten so 20 pixels gives 0.5 + 20/1110 =
    // 0.518, and a double click records two empty gestures before the default; a wheel turn of
    // 0.25 adds 0.05 without a gesture, and -0.5 with Alt subtracts 0.01.
    const Case cases[] = {
        { "band amount: down by the whole height goes from 0 to 1", true, 0.0f, drag (0.0f, 111.0f, 3),
          { "began 13", "changed 13 0.3333", "changed 13 0.6667", "changed 13 1.0000", "ended 13" }, 1.0f },
        { "band amount: up lowers it", true, 0.5f, drag (60.0f, 49.0f, 1),
          { "began 13", "changed 13 0.4009", "ended 13" }, 0.400901f },
        { "make-up: up by the whole height goes from 0 to 1", false, 0.0f, drag (110.0f, -1.0f, 3),
          { "began 22", "changed 22 0.3333", "changed 22 0.6667", "changed 22 1.0000", "ended 22" }, 1.0f },
        { "make-up: a downward drag from 0 stays at 0", false, 0.0f, drag (0.0f, 111.0f, 1),
          { "began 22", "changed 22 0.0000", "ended 22" }, 0.0f },
        { "Alt: a tenth of the movement", true, 0.5f, drag (20.0f, 40.0f, 1, true),
          { "began 13", "changed 13 0.5180", "ended 13" }, 0.518018f },
        { "double click sets the default", false, 0.9f,
          [] (gui_test::MouseDriver& mouse, juce::Component& slider) { mouse.doubleClick (slider, { 10.0f, 50.0f }); },
          { "began 22", "ended 22", "began 22", "ended 22", "began 22", "changed 22 0.5000", "ended 22" }, 0.5f },
        { "wheel: a change without gesture", true, 0.5f,
          [] (gui_test::MouseDriver& mouse, juce::Component& slider) { mouse.wheel (slider, { 20.0f, 50.0f }, 0.25f); },
          { "changed 13 0.5500" }, 0.55f },
        { "wheel with Alt: a tenth", false, 0.5f,
          [] (gui_test::MouseDriver& mouse, juce::Component& slider)
          {
              mouse.holdModifiers (juce::ModifierKeys::altModifier);
              mouse.wheel (slider, { 20.0f, 50.0f }, -0.5f);
              mouse.holdModifiers ({});
          },
          { "changed 22 0.4900" }, 0.49f },
    };

    for (const auto& c : cases)
    {
        SliderScene scene (c.bandAmount);
        // Setting the start value directly must leave no edit behind, since the expected calls
        // begin with the gesture.
        scene.slider->setValue (c.start);
        c.gesture (*scene.mouse, *scene.slider);

        EXPECT_EQ (scene.delegate.edits(), c.calls) << c.name;
        EXPECT_NEAR (scene.slider->getValue(), c.value, 1.0e-5f) << c.name;
    }
}

// A disabled window blocks every edit but still reports hovering; a slider with no delegate still
// moves on a drag, and the old delegate hears nothing, not even hovering.
TEST (Slider, DisabledSlidersIgnoreInputAndHoverNeedsADelegate)
{
    SliderScene scene (true);
    scene.slider->setValue (0.5f);
    scene.window.setEnabled (false);

    scene.mouse->dragFromTo (*scene.slider, { 20.0f, 10.0f }, { 20.0f, 90.0f });
    scene.mouse->doubleClick (*scene.slider, { 20.0f, 10.0f });
    scene.mouse->wheel (*scene.slider, { 20.0f, 10.0f }, 0.5f);
    EXPECT_TRUE (scene.delegate.edits().empty());
    EXPECT_EQ (scene.slider->getValue(), 0.5f);
    EXPECT_EQ (scene.delegate.calls.front(), "enter 13") << "hovering is still reported";

    SliderScene unbound (false);
    unbound.slider->setDelegate (nullptr);
    unbound.mouse->dragFromTo (*unbound.slider, { 20.0f, 110.0f }, { 20.0f, -5.0f });
    unbound.mouse->leaveWindow();
    EXPECT_EQ (unbound.slider->getValue(), 1.0f) << "a drag moves it without a delegate";
    EXPECT_TRUE (unbound.delegate.calls.empty());
}

// The gesture that began before the slider was disabled must still end, and the drag after
// disabling must record no change.
TEST (Slider, ADragEndsItsGestureEvenWhenTheSliderIsDisabledMeanwhile)
{
    SliderScene scene (false);
    scene.mouse->move (*scene.slider, { 10.0f, 60.0f });
    scene.mouse->down (*scene.slider, { 10.0f, 60.0f });
    scene.slider->setEnabled (false);
    scene.mouse->drag (*scene.slider, { 10.0f, 30.0f });
    scene.mouse->up (*scene.slider, { 10.0f, 30.0f });

    EXPECT_EQ (scene.delegate.edits(), (Calls { "began 22", "ended 22" }));
}

//==============================================================================
namespace
{
// Pure, distinct colours so each probe in the drawing tests can tell which part painted the pixel.
const auto red = juce::Colour (0xffff0000);
const auto blue = juce::Colour (0xff0000ff);
const auto green = juce::Colour (0xff00ff00);
const auto barColour = juce::Colour (0xff68c1b1);
} // namespace

// At 0.5 an unflipped bar fills the lower half (row 100) and a flipped one the upper half (row
// 20); muting keeps the colour at alpha 0x99, and at value 0 nothing at all is drawn.
TEST (Slider, BarRisesFromTheBottomOrHangsFromTheTop)
{
    struct Case { bool flipped; bool muted; juce::Point<int> barPixel; juce::Point<int> emptyPixel; juce::uint8 alpha; };
    const Case cases[] = {
        { false, false, { 16, 100 }, { 16, 20 }, 0xff },
        { true, false, { 16, 20 }, { 16, 100 }, 0xff },
        { false, true, { 16, 100 }, { 16, 20 }, 0x99 },
    };

    for (const auto& c : cases)
    {
        FlipSlider slider;
        slider.setSize (33, 111);
        slider.setBarColour (barColour);
        slider.setFlipped (c.flipped);
        slider.setMuted (c.muted);
        slider.setValue (0.5f);

        const auto image = gui_test::snapshot (slider);
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (c.barPixel.x, c.barPixel.y), barColour.withAlpha (c.alpha), 3))
            << "flipped " << c.flipped << " muted " << c.muted << ": " << image.getPixelAt (c.barPixel.x, c.barPixel.y).toString();
        EXPECT_EQ (image.getPixelAt (c.emptyPixel.x, c.emptyPixel.y).getAlpha(), 0);
    }

    FlipSlider empty;
    empty.setSize (33, 111);
    empty.setBarColour (barColour);
    EXPECT_EQ (countPixels (gui_test::snapshot (empty), [] (juce::Colour c) { return c.getAlpha() > 0; }), 0) << "no bar at 0";
}

TEST (Slider, BandAmountSliderDrawsBarTrackTailAndStar)
{
    // 48 × 111 at value 0.5: the bar hangs from the top to y = 55.5 right of the track at x = 6;
    // an impact of 0.5 makes a white tail over the lower half of the value part (27.75..55.5); the
    // star (a red 8 × 8 image, 4 × 4 on screen) is centred at (6.5, 55.5).
    TailGlowSlider slider;
    slider.setSize (48, 111);
    slider.setBarColour (juce::Colour (0xffce7373));
    slider.trackColour = blue;
    slider.valueColour = green;
    slider.glowImage = solidImage (8, 8, red);
    slider.setValue (0.5f);
    slider.impact = 0.5f;

    struct Probe { const char* what; juce::Point<int> pixel; juce::Colour colour; };

    // Paints a fresh snapshot for each state and checks every probe within a tolerance of 3,
    // naming the state and part in any failure.
    auto check = [&slider] (const std::vector<Probe>& probes, const char* state)
    {
        const auto image = gui_test::snapshot (slider);

        for (const auto& probe : probes)
        {
            const auto pixel = image.getPixelAt (probe.pixel.x, probe.pixel.y);
            EXPECT_TRUE (gui_test::coloursMatch (pixel, probe.colour, 3)) << state << ", " << probe.what << ": " << pixel.toString();
        }
    };

    check ({ { "bar", { 30, 20 }, juce::Colour (0xffce7373) },
             { "below the bar", { 30, 80 }, juce::Colour() },
             { "left of the bar", { 12, 20 }, juce::Colour() },
             { "value part of the track", { 6, 10 }, green },
             { "tail", { 6, 40 }, juce::Colours::white },
             { "track below the value", { 6, 90 }, blue },
             { "star", { 5, 54 }, red } },
           "playing");

    // Muting dims the bar to alpha 0x99, removes the tail and halves the star's opacity, while the
    // value part of the track stays green.
    slider.setMuted (true);
    check ({ { "dimmed bar", { 30, 20 }, juce::Colour (0x99ce7373) },
             { "no tail when muted", { 6, 40 }, green },
             { "half-transparent star", { 5, 54 }, red.withAlpha ((juce::uint8) 0x80) } },
           "muted");

    slider.setMuted (false);
    // An impact of 0 removes the tail just as muting does.
    slider.impact = 0.0f;
    check ({ { "no tail without impact", { 6, 40 }, green } }, "idle");
}
