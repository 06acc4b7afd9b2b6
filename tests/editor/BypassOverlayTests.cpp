// The dark frame over a bypassed section: nine-slice rendering and click transparency.

#include "GuiTestSupport.h"
#include "VMBypassOverlayComponent.h"

namespace
{
/** A 96 x 96 nine-slice source whose nine regions have distinct colours, so every pixel of the
    rendered frame tells which piece of the source it came from. */
juce::Image nineSliceSource()
{
    // The image is created cleared to transparent; 96 pixels split into three 32-pixel slices per
    // side.
    juce::Image image (juce::Image::ARGB, 96, 96, true);
    juce::Graphics g (image);
    // The centre slice is half-transparent black, the tint that darkens a bypassed section.
    const juce::uint32 colours[3][3] = { { 0xffff0000, 0xff00ff00, 0xff0000ff },
                                         { 0xffffff00, 0x80000000, 0xff00ffff },
                                         { 0xffff00ff, 0xff808080, 0xffffffff } };

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            g.setColour (juce::Colour (colours[row][column]));
            g.fillRect (column * 32, row * 32, 32, 32);
        }

    return image;
}
} // namespace

TEST (BypassOverlay, RendersTheFrameAtFourTimesItsSizeFromTheNineSlices)
{
    VMBypassOverlayComponent overlay;
    overlay.setSourceImage (nineSliceSource());
    overlay.setBounds (0, 0, 102, 174);

    const auto& frame = overlay.getFrameImage();
    // The frame image is four times the bounds: 102 × 4 = 408 and 174 × 4 = 696.
    ASSERT_EQ (frame.getWidth(), 408);
    ASSERT_EQ (frame.getHeight(), 696);

    struct Probe { int x, y; juce::uint32 expected; const char* piece; };
    // Corner slices stay 32 pixels in the frame, so x = 402 (past 408 - 32) lies in a right-hand
    // corner. Points like (200, 300) lie in the stretched middle.
    const Probe probes[] = {
        { 5, 5, 0xffff0000, "top-left corner" },        { 402, 5, 0xff0000ff, "top-right corner" },
        { 5, 690, 0xffff00ff, "bottom-left corner" },   { 402, 690, 0xffffffff, "bottom-right corner" },
        { 200, 5, 0xff00ff00, "top edge" },             { 200, 690, 0xff808080, "bottom edge" },
        { 5, 300, 0xffffff00, "left edge" },            { 402, 300, 0xff00ffff, "right edge" },
        { 200, 300, 0x80000000, "middle (centre colour)" },
    };

    // A tolerance of 3 allows for rounding in the rendered pixels.
    for (const auto& probe : probes)
        EXPECT_TRUE (gui_test::coloursMatch (frame.getPixelAt (probe.x, probe.y), juce::Colour (probe.expected), 3))
            << probe.piece << ": " << frame.getPixelAt (probe.x, probe.y).toDisplayString (true);
}

TEST (BypassOverlay, DrawsTheFrameBackAtItsOwnSize)
{
    VMBypassOverlayComponent overlay;
    overlay.setSourceImage (nineSliceSource());
    overlay.setBounds (0, 0, 102, 174);

    // The snapshot is taken at the component's own size, a quarter of the frame image.
    const auto shot = gui_test::snapshot (overlay);
    ASSERT_EQ (shot.getWidth(), 102);
    // Corners are 32 source pixels = 8 on screen; the middle shows the darkening centre colour.
    EXPECT_TRUE (gui_test::coloursMatch (shot.getPixelAt (2, 2), juce::Colour (0xffff0000), 3));
    // Point (50, 87) is the centre of the 102 × 174 overlay, well inside the middle slice.
    EXPECT_TRUE (gui_test::coloursMatch (shot.getPixelAt (50, 87), juce::Colour (0x80000000), 3));
    EXPECT_TRUE (gui_test::coloursMatch (shot.getPixelAt (50, 2), juce::Colour (0xff00ff00), 3));
}

TEST (BypassOverlay, WithoutASourceItDrawsNothingAndNeverFails)
{
    VMBypassOverlayComponent overlay;
    overlay.setBounds (0, 0, 40, 30);
    // Even without a source, the frame image is sized at four times the bounds: 40 × 4 = 160.
    EXPECT_EQ (overlay.getFrameImage().getWidth(), 160);
    EXPECT_EQ (gui_test::snapshot (overlay).getPixelAt (20, 15).getAlpha(), 0);

    // Zero bounds give an invalid frame image rather than an empty one.
    overlay.setBounds (0, 0, 0, 0);
    EXPECT_FALSE (overlay.getFrameImage().isValid());
    // A 2 × 2 source is smaller than the slices, so nothing is drawn and the pixel stays fully
    // transparent.
    overlay.setSourceImage (juce::Image (juce::Image::ARGB, 2, 2, true));   // too small to slice
    overlay.setBounds (0, 0, 20, 20);
    EXPECT_EQ (gui_test::snapshot (overlay).getPixelAt (10, 10).getAlpha(), 0);
}

TEST (BypassOverlay, LetsClicksThroughToTheSectionsControls)
{
    juce::Component section;
    section.setSize (200, 100);

    // The knob counts mouse-down events, so a click that reaches it shows up in `presses`.
    struct Knob : juce::Component { int presses = 0; void mouseDown (const juce::MouseEvent&) override { ++presses; } } knob;
    knob.setBounds (50, 20, 60, 60);
    section.addAndMakeVisible (knob);

    VMBypassOverlayComponent overlay;
    overlay.setSourceImage (nineSliceSource());
    // The overlay covers the whole section and is added after the knob, so it sits on top.
    overlay.setBounds (section.getLocalBounds());
    section.addAndMakeVisible (overlay);

    gui_test::MouseDriver mouse (section);
    // The click position is relative to the knob, at (30, 30) inside its 60 × 60 bounds.
    mouse.click (knob, { 30.0f, 30.0f });
    EXPECT_EQ (knob.presses, 1) << "a click inside a darkened section still reaches its knob";
}
