/*
 * Checks the glow knobs and the image knob in two ways: through the mouse, and through their
 * pixels. For the mouse tests, a KnobScene puts a TailGlowKnob in a window. The knob reports to a
 * recording delegate, and a Gesture closure plays a drag, a wheel turn or a double click through
 * the scene's MouseDriver. Each test then compares the delegate's recorded strings and the knob's
 * value. For the pixel tests, styleForPixels gives a knob solid fixture colours. Points on the
 * circle of radius 33 around (36, 52) are then sampled with onCircle, strongestAround and
 * looksLike.
 */
#include "KnobSliderTestSupport.h"

#include "GlowKnob.h"
#include "TailGlowKnob.h"

using namespace knob_test;

namespace
{
// The parameter index the knob is given, so every expected call string ends its name with " 0".
constexpr int inputIndex = 0;

/** A glow knob of the window's size (72 × 88 with its 16-pixel value line), in a window, driven
    by the mouse and reporting to a recording delegate. */
struct KnobScene
{
    Window window;
    gui_test::RecordingParameterDelegate delegate;
    TailGlowKnob knob;
    // Created in the constructor only once the knob is inside the window, so the driver works on
    // the finished window.
    std::unique_ptr<gui_test::MouseDriver> mouse;

    KnobScene()
    {
        knob.setBounds (100, 100, 72, 88);
        knob.setParameterIndex (inputIndex);
        knob.setDelegate (&delegate);
        window.addAndMakeVisible (knob);
        mouse = std::make_unique<gui_test::MouseDriver> (window);
        // The value a double click restores, which is why the double-click case ends with "changed
        // 0 0.7500".
        delegate.defaults[inputIndex] = 0.75f;
    }

    // The face is the 72 × 72 square below the 16-pixel value line, so its centre lies 36 across
    // and 16 + 36 = 52 down.
    juce::Point<float> centre() const { return { 36.0f, 52.0f }; }
};

/** What the user does to a control: points are in the control's own coordinates. */
using Gesture = std::function<void (gui_test::MouseDriver&, juce::Component&)>;

// Drags from (36, 50), near the face's centre, by `dy` pixels (negative is up) in `steps` equal
// moves, with Alt held if asked.
Gesture dragBy (float dy, int steps, bool alt = false)
{
    return [=] (gui_test::MouseDriver& mouse, juce::Component& control)
    {
        if (alt)
            mouse.holdModifiers (juce::ModifierKeys::altModifier);

        mouse.dragFromTo (control, { 36.0f, 50.0f }, { 36.0f, 50.0f + dy }, steps);
        // Releases the modifiers after every gesture, so an Alt from one gesture never reaches the
        // next.
        mouse.holdModifiers ({});
    };
}

// One wheel event at the same point; positive `deltaY` raises the value.
Gesture wheel (float deltaY, bool alt = false)
{
    return [=] (gui_test::MouseDriver& mouse, juce::Component& control)
    {
        if (alt)
            mouse.holdModifiers (juce::ModifierKeys::altModifier);

        mouse.wheel (control, { 36.0f, 50.0f }, deltaY);
        mouse.holdModifiers ({});
    };
}

Gesture doubleClick()
{
    return [] (gui_test::MouseDriver& mouse, juce::Component& control) { mouse.doubleClick (control, { 36.0f, 50.0f }); };
}

using Calls = std::vector<std::string>;
} // namespace

// Worked example: each 10-pixel step of the first case adds 10 × 0.45 / 88 ≈ 0.05114, so the value
// goes 0.5511, 0.6023, … 0.7045. With Alt, one 10-pixel step adds only 0.00511. A wheel delta of
// 0.5 adds 0.1, and with Alt 0.01. A wheel turn sends "changed" with no began/ended around it.
TEST (Knob, MouseInputFollowsTheProtocol)
{
    // A glow knob is 88 pixels high: a pixel of drag moves it by 0.45 / 88.
    struct Case { const char* name; float start; Gesture gesture; Calls calls; float value; };
    const Case cases[] = {
        { "drag up 40 px in 4 steps", 0.5f, dragBy (-40.0f, 4),
          { "began 0", "changed 0 0.5511", "changed 0 0.6023", "changed 0 0.6534", "changed 0 0.7045", "ended 0" }, 0.704545f },
        { "drag down lowers", 0.5f, dragBy (20.0f, 2),
          { "began 0", "changed 0 0.4489", "changed 0 0.3977", "ended 0" }, 0.397727f },
        { "Alt: a tenth of the movement", 0.5f, dragBy (-10.0f, 1, true),
          { "began 0", "changed 0 0.5051", "ended 0" }, 0.505114f },
        { "drag stops at 0", 0.05f, dragBy (40.0f, 2),
          { "began 0", "changed 0 0.0000", "changed 0 0.0000", "ended 0" }, 0.0f },
        { "drag stops at 1", 0.95f, dragBy (-40.0f, 2),
          { "began 0", "changed 0 1.0000", "changed 0 1.0000", "ended 0" }, 1.0f },
        { "double click: the default as one gesture, after the two clicks' own", 0.2f, doubleClick(),
          { "began 0", "ended 0", "began 0", "ended 0", "began 0", "changed 0 0.7500", "ended 0" }, 0.75f },
        { "wheel: a change without gesture", 0.5f, wheel (0.5f), { "changed 0 0.6000" }, 0.6f },
        { "wheel with Alt: a tenth", 0.5f, wheel (0.5f, true), { "changed 0 0.5100" }, 0.51f },
        { "wheel stops at 0", 0.1f, wheel (-1.0f), { "changed 0 0.0000" }, 0.0f },
    };

    // A fresh scene for each case, so the recording starts empty and the start value is not left
    // over from an earlier case.
    for (const auto& c : cases)
    {
        KnobScene scene;
        scene.knob.setValue (c.start);
        c.gesture (*scene.mouse, scene.knob);

        EXPECT_EQ (scene.delegate.edits(), c.calls) << c.name;
        EXPECT_NEAR (scene.knob.getValue(), c.value, 1.0e-5f) << c.name;
        // No case may leave the knob in a drag, not even the clamped ones or the double click.
        EXPECT_FALSE (scene.knob.isDragging()) << c.name;
    }
}

TEST (Knob, HoveringIsReported)
{
    KnobScene scene;
    scene.mouse->move (scene.knob, { 30.0f, 40.0f });
    scene.mouse->leaveWindow();
    // Moving onto the knob and then leaving the window gives exactly one enter and one exit.
    EXPECT_EQ (scene.delegate.calls, (Calls { "enter 0", "exit 0" }));
}

TEST (Knob, DisabledKnobsIgnoreAllInput)
{
    for (const auto& gesture : { dragBy (-40.0f, 4), doubleClick(), wheel (0.5f) })
    {
        KnobScene scene;
        scene.knob.setValue (0.5f);
        scene.window.setEnabled (false); // a disabled parent disables the knob

        gesture (*scene.mouse, scene.knob);
        // Neither gesture calls nor a changed value: the disabled knob ignores all three kinds of
        // input.
        EXPECT_TRUE (scene.delegate.edits().empty());
        EXPECT_EQ (scene.knob.getValue(), 0.5f);
    }
}

// Without a delegate, the drag still gives the same 0.704545 as with one. The wheel's -0.5 then
// takes off 0.1, leaving 0.604545. The double click, whose default came from the delegate, leaves
// that value alone.
TEST (Knob, WithoutDelegateDragAndWheelStillMoveItButDoubleClickDoesNot)
{
    KnobScene scene;
    scene.knob.setDelegate (nullptr);
    scene.knob.setValue (0.5f);

    dragBy (-40.0f, 4) (*scene.mouse, scene.knob);
    EXPECT_NEAR (scene.knob.getValue(), 0.704545f, 1.0e-5f);

    wheel (-0.5f) (*scene.mouse, scene.knob);
    EXPECT_NEAR (scene.knob.getValue(), 0.604545f, 1.0e-5f);

    doubleClick() (*scene.mouse, scene.knob);
    EXPECT_NEAR (scene.knob.getValue(), 0.604545f, 1.0e-5f);
}

TEST (Knob, HostValuesWaitWhileTheUserDrags)
{
    KnobScene scene;
    scene.knob.setValue (0.5f);
    scene.delegate.values[inputIndex] = 0.5f;

    scene.mouse->move (scene.knob, { 36.0f, 50.0f });
    scene.mouse->down (scene.knob, { 36.0f, 50.0f });
    scene.mouse->drag (scene.knob, { 36.0f, 40.0f });
    const auto dragged = scene.knob.getValue();

    scene.delegate.values[inputIndex] = 0.9f; // automation arrives meanwhile
    // Mid-drag, the host's new 0.9 is refused: the call returns false and the dragged value stays.
    EXPECT_FALSE (scene.knob.updateFromParameter (false));
    EXPECT_EQ (scene.knob.getValue(), dragged);

    scene.mouse->up (scene.knob, { 36.0f, 40.0f });
    // After the release the pending host value is copied; a second call finds nothing new and
    // returns false.
    EXPECT_TRUE (scene.knob.updateFromParameter (false));
    EXPECT_EQ (scene.knob.getValue(), 0.9f);
    EXPECT_FALSE (scene.knob.updateFromParameter (false)) << "nothing left to copy";
}

TEST (Knob, ADragEndsItsGestureEvenWhenTheKnobIsDisabledMeanwhile)
{
    // A section bypassed by automation while its knob is dragged: the release must still end the
    // host's gesture and let the knob follow the host again.
    KnobScene scene;
    scene.knob.setValue (0.5f);
    scene.mouse->move (scene.knob, { 36.0f, 50.0f });
    scene.mouse->down (scene.knob, { 36.0f, 50.0f });
    scene.mouse->drag (scene.knob, { 36.0f, 40.0f });

    scene.knob.setEnabled (false);
    scene.mouse->drag (scene.knob, { 36.0f, 20.0f });
    scene.mouse->up (scene.knob, { 36.0f, 20.0f });

    // The drag made after disabling adds no "changed", yet the release still sends "ended" and
    // clears the drag state.
    EXPECT_EQ (scene.delegate.edits(), (Calls { "began 0", "changed 0 0.5511", "ended 0" }));
    EXPECT_FALSE (scene.knob.isDragging());

    scene.delegate.values[inputIndex] = 0.25f;
    EXPECT_TRUE (scene.knob.updateFromParameter (false));
}

//==============================================================================
namespace
{
const auto red = juce::Colour (0xffff0000);
const auto blue = juce::Colour (0xff0000ff);
const auto green = juce::Colour (0xff00ff00);

/** A glow knob without face, with an 8 × 8 red star image (4 × 4 on screen), a blue track and a
    green value arc. */
template <typename KnobType>
void styleForPixels (KnobType& knob)
{
    // The same 72 × 88 size as the scene's knob, so the face centre is (36, 52) here too.
    knob.setSize (72, 88);
    knob.glowImage = solidImage (8, 8, red);
    knob.trackColour = blue;
    knob.valueColour = green;
}
} // namespace

TEST (Knob, StarSitsOnTheGlowCircleAtThePointersAngle)
{
    GlowKnob knob;
    styleForPixels (knob);
    const juce::Point<float> centre (36.0f, 52.0f);

    struct Case { float value; float angle; };
    // The pointer sweeps 270 degrees: the angle is (value - 0.5) × 270 degrees from 12 o'clock.
    const Case cases[] = { { 0.0f, degrees (-135.0f) }, { 0.5f, 0.0f }, { 1.0f, degrees (135.0f) } };

    for (const auto& c : cases)
    {
        knob.setValue (c.value);
        const auto image = gui_test::snapshot (knob);
        const auto star = onCircle (centre, 33.0f, c.angle);

        // The star is solid red and 4 × 4 on screen, so the pixel under its centre must match
        // exactly.
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt ((int) star.x, (int) star.y), red)) << "value " << c.value;

        // Nowhere else: the other two values' positions show no star.
        for (const auto& other : cases)
            if (other.value != c.value)
            {
                const auto elsewhere = onCircle (centre, 33.0f, other.angle);
                EXPECT_FALSE (looksLike (image.getPixelAt ((int) elsewhere.x, (int) elsewhere.y), red)) << "value " << c.value;
            }
    }

    // At 0 the star is at the lower left of the face, at 1 at the lower right.
    knob.setValue (0.0f);
    // Worked example: at value 0 (-135 degrees) the star is at 36 - 33 × sin 45° ≈ 12.67 across
    // and 52 + 33 × cos 45° ≈ 75.33 down, giving pixel (12, 75). The mirror angle at value 1 gives
    // x ≈ 59.33, so pixel (59, 75).
    EXPECT_TRUE (gui_test::coloursMatch (gui_test::snapshot (knob).getPixelAt (12, 75), red));
    knob.setValue (1.0f);
    EXPECT_TRUE (gui_test::coloursMatch (gui_test::snapshot (knob).getPixelAt (59, 75), red));
}

TEST (Knob, ValueArcCoversTheTrackUpToTheValue)
{
    GlowKnob knob;
    styleForPixels (knob);
    // Removing the star image keeps it from covering the arc pixels being sampled.
    knob.glowImage = {}; // only the arcs
    const juce::Point<float> centre (36.0f, 52.0f);

    struct Case { float value; float angle; juce::Colour expected; };
    // At 0.75 the pointer is at +67.5 degrees: green runs from -135 to there, and 100 degrees lies
    // on the blue track beyond it.
    const Case cases[] = {
        { 0.0f, degrees (-90.0f), blue },  // no value arc at all at 0
        { 0.0f, degrees (90.0f), blue },
        { 0.75f, degrees (-90.0f), green },
        { 0.75f, degrees (30.0f), green },
        { 0.75f, degrees (100.0f), blue },
        { 1.0f, degrees (-120.0f), green }, // the whole 270 degrees at 1
        { 1.0f, degrees (120.0f), green },
    };

    for (const auto& c : cases)
    {
        knob.setValue (c.value);
        const auto pixel = strongestAround (gui_test::snapshot (knob), onCircle (centre, 33.0f, c.angle));
        EXPECT_TRUE (looksLike (pixel, c.expected)) << "value " << c.value << " at " << c.angle << ": " << pixel.toString();
    }

    // The gap at the bottom stays empty.
    knob.setValue (1.0f);
    // The arcs span only ±135 degrees, so straight down (180 degrees) nothing is drawn even at
    // full value.
    EXPECT_EQ (strongestAround (gui_test::snapshot (knob), onCircle (centre, 33.0f, degrees (180.0f))).getAlpha(), 0);
}

TEST (Knob, TailReachesFromThePointerTowardsTwelveOClockByTheImpact)
{
    TailGlowKnob knob;
    styleForPixels (knob);
    knob.glowImage = {};
    const juce::Point<float> centre (36.0f, 52.0f);
    const auto white = juce::Colours::white;

    // The pointer at 0.75 is at +67.5 degrees.
    struct Case { float value; float impact; float angle; juce::Colour expected; };
    // The tail runs from the pointer back towards 0 degrees over the fraction `impact` of that
    // angle. At 0.75 with impact 0.5 it covers 67.5 down to 33.75 degrees, so 50 degrees is white
    // and 15 degrees still green. At 0.25 the pointer is at -67.5 degrees, so -90 degrees lies
    // outside the tail, on the green value arc.
    const Case cases[] = {
        { 0.75f, 0.0f, degrees (30.0f), green },
        { 0.75f, 1.0f, degrees (30.0f), white },
        { 0.75f, 1.0f, degrees (5.0f), white },
        { 0.75f, 0.5f, degrees (50.0f), white },
        { 0.75f, 0.5f, degrees (15.0f), green },
        { 0.25f, 1.0f, degrees (-30.0f), white }, // from the left side, towards 12 o'clock too
        { 0.25f, 1.0f, degrees (-90.0f), green },
    };

    for (const auto& c : cases)
    {
        knob.setValue (c.value);
        knob.impact = c.impact;
        const auto pixel = strongestAround (gui_test::snapshot (knob), onCircle (centre, 33.0f, c.angle));
        EXPECT_TRUE (looksLike (pixel, c.expected)) << "value " << c.value << " impact " << c.impact << " at " << c.angle << ": " << pixel.toString();
    }

    // At 12 o'clock the tail has no length, whatever the impact.
    knob.setValue (0.5f);
    knob.impact = 1.0f;
    // Counts near-white pixels over the whole image. With the star removed and the value line
    // hidden, only a tail could produce them.
    const auto whitePixels = countPixels (gui_test::snapshot (knob), [] (juce::Colour c)
                                          { return c.getAlpha() > 0x40 && c.getRed() > 0xc0 && c.getGreen() > 0xc0 && c.getBlue() > 0xc0; });
    EXPECT_EQ (whitePixels, 0);
}

TEST (Knob, ImpactTicksRepaintAndFall)
{
    TailGlowKnob knob;
    knob.updateImpact (0.3f);
    // Trace: max(0.3, 0) - 0.01 = 0.29, then max(0.1, 0.29) - 0.01 = 0.28, then max(min(5, 1),
    // 0.28) - 0.01 = 0.99.
    EXPECT_NEAR (knob.impact, 0.29f, 1.0e-6f);
    knob.updateImpact (0.1f);
    EXPECT_NEAR (knob.impact, 0.28f, 1.0e-6f) << "a lower level does not pull it down faster";
    knob.updateImpact (5.0f);
    EXPECT_NEAR (knob.impact, 0.99f, 1.0e-6f) << "levels are limited to 1";
}

TEST (Knob, DisabledGlowKnobDrawsAtHalfOpacity)
{
    Window window;
    GlowKnob knob;
    styleForPixels (knob);
    window.addAndMakeVisible (knob);
    knob.setValue (1.0f);

    // (59, 75) is the star's pixel at value 1, fully red while enabled.
    const auto enabled = gui_test::snapshot (knob).getPixelAt (59, 75);
    window.setEnabled (false);
    const auto disabled = gui_test::snapshot (knob).getPixelAt (59, 75);

    EXPECT_EQ (enabled.getAlpha(), 255);
    // Disabling the window roughly halves the pixel's alpha but leaves its colour red.
    EXPECT_NEAR (disabled.getAlpha(), 128, 2);
    EXPECT_TRUE (gui_test::coloursMatch (disabled.withAlpha ((juce::uint8) 255), red));
}

TEST (Knob, ValueLineIsDrawnAboveTheFaceWhenShown)
{
    GlowKnob knob;
    styleForPixels (knob);
    knob.glowImage = {};
    knob.textColour = juce::Colour (0xffe3e1a4);
    knob.suffix = "%";
    knob.setValue (0.5f);
    // The value text is the value as a percentage followed by the suffix, here "50%".
    EXPECT_EQ (knob.valueText (knob.getValue()), "50%");

    auto inValueLine = [&knob]
    {
        // Only the top 72 × 16 strip, where the value line is drawn. A pixel counts if it is in
        // the text colour within 8 and more than about a third opaque.
        const auto image = gui_test::snapshot (knob).getClippedImage ({ 0, 0, 72, 16 });
        return countPixels (image, [] (juce::Colour c) { return gui_test::coloursMatch (c.withAlpha ((juce::uint8) 255), juce::Colour (0xffe3e1a4), 8) && c.getAlpha() > 0x50; });
    };

    EXPECT_EQ (inValueLine(), 0) << "hidden by default";
    knob.setShowValue (true);
    EXPECT_GT (inValueLine(), 10);
}

TEST (ImageKnob, FaceTurnsWithTheValue)
{
    // A 40 × 40 knob with an 80 × 80 face whose only mark is a red square at 12 o'clock, 16
    // on-screen pixels from the centre.
    juce::Image face (juce::Image::ARGB, 80, 80, true);
    // The square's centre is at (40, 8), 32 pixels above the face centre (40, 40). The face is
    // shown at half size in the 40 × 40 knob, so the mark is 16 screen pixels out.
    face.clear ({ 36, 4, 8, 8 }, red);

    TWImageKnob knob;
    knob.setSize (40, 40);
    knob.setKnobImage (face);
    const juce::Point<float> centre (20.0f, 20.0f);

    struct Case { float value; float angle; };
    // Value 0.25 turns the face to (0.25 - 0.5) × 270 = -67.5 degrees, the same sweep as the glow
    // knob.
    const Case cases[] = { { 0.0f, degrees (-135.0f) }, { 0.5f, 0.0f }, { 1.0f, degrees (135.0f) }, { 0.25f, degrees (-67.5f) } };

    for (const auto& c : cases)
    {
        knob.setValue (c.value);
        const auto mark = onCircle (centre, 16.0f, c.angle);
        EXPECT_TRUE (looksLike (strongestAround (gui_test::snapshot (knob), mark), red)) << "value " << c.value;
    }
}

TEST (ImageKnob, WithoutImageDrawsTheFallbackFace)
{
    TWImageKnob knob;
    knob.setSize (120, 120);

    struct Case { float value; float angle; };
    const Case cases[] = { { 0.5f, 0.0f }, { 0.0f, degrees (-135.0f) }, { 1.0f, degrees (135.0f) } };

    for (const auto& c : cases)
    {
        knob.setValue (c.value);
        const auto image = gui_test::snapshot (knob);
        // The fallback face is a translucent dark disc filling the 120 × 120 knob; its corner
        // stays transparent.
        EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (60, 60), juce::Colour (0xa0222222), 3)) << "the disc";
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "a disc, not a square";

        const auto mark = onCircle ({ 60.0f, 60.0f }, 55.0f, c.angle);
        // The pointer mark is light grey at radius 55, just inside the disc's 60-pixel edge,
        // turned by the same 270-degree sweep.
        EXPECT_TRUE (looksLike (strongestAround (image, mark), juce::Colour (0xfff0f0f0))) << "pointer at value " << c.value;
    }
}
