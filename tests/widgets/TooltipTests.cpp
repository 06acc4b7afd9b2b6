/*
 * Checks where the tooltip places itself, which ancestor adopts it, how it fades, and how it
 * paints. A Scene nests the target in a panel inside a host that is a tooltip parent, so the
 * tooltip must climb past the panel to reach the host. Every position is in host coordinates. The
 * fade timer is driven by calling timerCallback directly, one tick at a time, with a step of 0.25
 * per tick, so opacities can be predicted exactly.
 */
#include "GuiTestSupport.h"
#include "TWTooltip.h"

namespace
{
// A component that is also a tooltip parent, and adds nothing else.
struct TooltipHost : juce::Component, TWTooltipParent {};

/** A window-sized tooltip parent with a panel inside it (not a tooltip parent) and a target in
    the panel, so the tooltip has to walk up past the panel. */
struct Scene
{
    // 400 × 300, the area the tooltip must stay inside.
    TooltipHost host;
    juce::Component panel;
    juce::Component target;
    TWTooltip tooltip;

    Scene()
    {
        host.setSize (400, 300);
        panel.setBounds (100, 50, 200, 200);
        host.addAndMakeVisible (panel);
        panel.addAndMakeVisible (target);
        // Every tick moves the fade level by 0.25, so full opacity takes four ticks.
        tooltip.setFadeStep (0.25f);
    }

    /** Puts the target at a position inside the host (through the panel's offset). */
    void placeTarget (int x, int y, int width, int height) { target.setBounds (x - 100, y - 50, width, height); }

    void show (int placement, float gap = 0.0f, juce::Point<float> offset = {})
    {
        // The tooltip is always 86 × 18 here, so half its size is (43, 9).
        tooltip.showAt (&target, 86, 18, placement, gap, offset, juce::Justification::centred);
    }
};

/** Runs the tooltip's timer `ticks` times and returns the component opacity after each. */
std::vector<float> tick (TWTooltip& tooltip, int ticks)
{
    std::vector<float> alphas;

    for (int i = 0; i < ticks; ++i)
    {
        // Called directly, so the tests need no message loop or real time.
        tooltip.timerCallback();
        alphas.push_back (tooltip.getAlpha());
    }

    return alphas;
}

void expectAlphas (const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i] * 255.0f, expected[i] * 255.0f, 1.0f) << "tick " << i; // opacity is kept as a byte
}
} // namespace

// The tooltip is placed around the target's centre. Above and below are centred horizontally (x -
// 43), and left and right are centred vertically (y - 9). The gap separates the facing edges. For
// example, below gives y = 150 + 5 + 10 = 165. Corner placements combine the two offsets, and 42,
// which names no placement, behaves as centred.
TEST (Tooltip, PlacesItselfAroundTheTargetInItsTooltipParent)
{
    // Target 40 × 20 at (180, 140) in the host: centre (200, 150), half size (20, 10); gap 5.
    struct Case { int placement; juce::Point<int> expected; };
    const Case cases[] = {
        { TWTooltip::above,      { 200 - 43, 150 - 5 - 10 - 18 } },
        { TWTooltip::right,      { 200 + 5 + 20, 150 - 9 } },
        { TWTooltip::below,      { 200 - 43, 150 + 5 + 10 } },
        { TWTooltip::left,       { 200 - 5 - 20 - 86, 150 - 9 } },
        { TWTooltip::aboveLeft,  { 200 - 5 - 20 - 86, 150 - 5 - 10 - 18 } },
        { TWTooltip::aboveRight, { 200 + 5 + 20, 150 - 5 - 10 - 18 } },
        { TWTooltip::belowLeft,  { 200 - 5 - 20 - 86, 150 + 5 + 10 } },
        { TWTooltip::belowRight, { 200 + 5 + 20, 150 + 5 + 10 } },
        { TWTooltip::centred,    { 200 - 43, 150 - 9 } },
        { 42,                    { 200 - 43, 150 - 9 } },
    };

    for (const auto& c : cases)
    {
        Scene scene;
        scene.placeTarget (180, 140, 40, 20);
        scene.show (c.placement, 5.0f);

        // The parent must be the host, not the panel that directly holds the target.
        EXPECT_EQ (scene.tooltip.getParentComponent(), &scene.host) << "placement " << c.placement;
        EXPECT_TRUE (scene.tooltip.isVisible());
        EXPECT_EQ (scene.tooltip.getBounds(), juce::Rectangle<int> (c.expected.x, c.expected.y, 86, 18)) << "placement " << c.placement;
    }
}

TEST (Tooltip, OffsetAndNegativeGapMoveTheCentre)
{
    Scene scene;
    scene.placeTarget (150, 150, 120, 120);

    // The output knob's tooltip overlaps the knob's top by 9 pixels.
    scene.show (TWTooltip::above, -9.0f);
    // The target's centre is (210, 210). A gap of -9 puts the bottom edge at 150 + 9 = 159, so the
    // top is at 141.
    EXPECT_EQ (scene.tooltip.getBounds(), juce::Rectangle<int> (210 - 43, 150 + 9 - 18, 86, 18));

    scene.show (TWTooltip::above, 0.0f, { 19.0f, -10.0f });
    // The offset moves the anchor before placement: x by +19, y by -10.
    EXPECT_EQ (scene.tooltip.getBounds(), juce::Rectangle<int> (210 + 19 - 43, 150 - 10 - 18, 86, 18));
}

TEST (Tooltip, StaysInsideItsParent)
{
    struct Case { const char* name; juce::Rectangle<int> target; int placement; juce::Point<int> expected; };
    // Each placement is first computed as usual, then held inside 400 × 300. At the right edge,
    // for instance, x = 385 - 43 = 342 would end at 428, so it becomes 400 - 86 = 314. Left of a
    // target at x 2, x would be 22 - 20 - 86 = -84, which is held to 0.
    const Case cases[] = {
        { "above a target at the top is pushed down to 0", { 150, 5, 40, 20 }, TWTooltip::above, { 170 - 43, 0 } },
        { "left of a target at the left edge starts at 0", { 2, 100, 40, 20 }, TWTooltip::left, { 0, 101 } },
        { "at the right edge is pushed left to fit", { 370, 100, 30, 20 }, TWTooltip::above, { 400 - 86, 100 - 18 } },
        { "below a target at the bottom is pushed up to fit", { 150, 290, 40, 10 }, TWTooltip::below, { 170 - 43, 300 - 18 } },
    };

    for (const auto& c : cases)
    {
        Scene scene;
        scene.placeTarget (c.target.getX(), c.target.getY(), c.target.getWidth(), c.target.getHeight());
        scene.show (c.placement);
        EXPECT_EQ (scene.tooltip.getPosition(), c.expected) << c.name;
    }
}

TEST (Tooltip, MovesToTheParentOfEachNewTarget)
{
    Scene scene;
    TooltipHost otherHost;
    juce::Component otherTarget;
    otherHost.setSize (100, 100);
    otherTarget.setBounds (40, 40, 20, 20);
    otherHost.addAndMakeVisible (otherTarget);

    scene.placeTarget (180, 140, 40, 20);
    scene.show (TWTooltip::above);
    ASSERT_EQ (scene.tooltip.getParentComponent(), &scene.host);

    scene.tooltip.showAt (&otherTarget, 86, 18, TWTooltip::above, 0.0f, {}, juce::Justification::centred);
    EXPECT_EQ (scene.tooltip.getParentComponent(), &otherHost);
    // Moving to the new parent must also remove the tooltip from the old host.
    EXPECT_EQ (scene.host.getIndexOfChildComponent (&scene.tooltip), -1);

    // Without any tooltip parent above the target, the topmost ancestor takes the tooltip.
    juce::Component top, middle, target;
    top.setSize (300, 300);
    middle.setBounds (10, 10, 200, 200);
    target.setBounds (50, 50, 10, 10);
    top.addAndMakeVisible (middle);
    middle.addAndMakeVisible (target);
    scene.tooltip.showAt (&target, 86, 18, TWTooltip::centred, 0.0f, {}, juce::Justification::centred);
    EXPECT_EQ (scene.tooltip.getParentComponent(), &top);
    // The target sits at (60, 60) in top's coordinates, so its centre is (65, 65).
    EXPECT_EQ (scene.tooltip.getPosition(), juce::Point<int> (65 - 43, 65 - 9));

    // top is declared after the scene and destroyed first, so the tooltip is detached from it
    // here, before that happens.
    top.removeChildComponent (&scene.tooltip);
}

TEST (Tooltip, FadesInHoldsAndFadesOut)
{
    Scene scene;
    scene.placeTarget (180, 140, 40, 20);
    EXPECT_EQ (scene.tooltip.getAlpha(), 0.0f) << "a new tooltip is invisible";

    scene.show (TWTooltip::above);
    EXPECT_TRUE (scene.tooltip.isFading());
    EXPECT_TRUE (scene.tooltip.isShowRequested());

    // Step 0.25: four ticks to full opacity, then the level climbs on to 1.5 and stays there.
    expectAlphas (tick (scene.tooltip, 8), { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f });
    // The level climbs past full opacity, by 0.25 per tick, and is capped at 1.5. The part above 1
    // becomes the hold once the tooltip is hidden.
    EXPECT_EQ (scene.tooltip.getLevel(), 1.5f);

    // Released: two ticks of hold (1.5 -> 1.0) at full opacity, then four ticks of fading.
    scene.tooltip.hide();
    expectAlphas (tick (scene.tooltip, 6), { 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f });
    EXPECT_EQ (scene.tooltip.getLevel(), 0.0f);
    // Once the level reaches 0, the fade timer has stopped.
    EXPECT_FALSE (scene.tooltip.isFading()) << "the timer stops once faded out";
}

TEST (Tooltip, DelayHoldsTheFadeBackUnlessStillVisible)
{
    Scene scene;
    scene.placeTarget (180, 140, 40, 20);

    // 0.05 s is 3 ticks at 60 per second: nothing moves until they have passed.
    scene.tooltip.showWithDelay (0.05f, &scene.target, 86, 18, TWTooltip::above, 0.0f, {}, juce::Justification::centred);
    // 0.05 s at 60 ticks per second is 3 ticks.
    EXPECT_EQ (scene.tooltip.getDelay(), 3);
    expectAlphas (tick (scene.tooltip, 5), { 0.0f, 0.0f, 0.0f, 0.25f, 0.5f });

    // Released and pressed again while still partly visible: it comes back without a delay.
    scene.tooltip.hide();
    tick (scene.tooltip, 1);
    // One tick after hide, the level drops from 0.5 to 0.25, still above 0.
    ASSERT_GT (scene.tooltip.getLevel(), 0.0f);
    scene.tooltip.showWithDelay (0.05f, &scene.target, 86, 18, TWTooltip::above, 0.0f, {}, juce::Justification::centred);
    EXPECT_EQ (scene.tooltip.getDelay(), 0);
    // With no delay, the next tick goes straight from 0.25 to 0.5.
    expectAlphas (tick (scene.tooltip, 1), { 0.5f });

    // Fully faded out, the delay applies again.
    scene.tooltip.hide();
    tick (scene.tooltip, 4);
    ASSERT_EQ (scene.tooltip.getLevel(), 0.0f);
    scene.tooltip.showWithDelay (0.05f, &scene.target, 86, 18, TWTooltip::above, 0.0f, {}, juce::Justification::centred);
    EXPECT_EQ (scene.tooltip.getDelay(), 3);
}

TEST (Tooltip, ARequestEndedDuringItsDelayStopsTheTimer)
{
    Scene scene;
    scene.placeTarget (180, 140, 40, 20);
    // 0.1 s is 6 ticks, and the request is withdrawn before any of them run. The seven ticks that
    // follow reach past the delay.
    scene.tooltip.showWithDelay (0.1f, &scene.target, 86, 18, TWTooltip::above, 0.0f, {}, juce::Justification::centred);
    scene.tooltip.hide();

    expectAlphas (tick (scene.tooltip, 7), std::vector<float> (7, 0.0f));
    EXPECT_FALSE (scene.tooltip.isFading());
}

TEST (Tooltip, ShowingClearsTheTextAndNeverTakesClicks)
{
    Scene scene;
    scene.placeTarget (180, 140, 40, 20);
    scene.tooltip.setText ("old");
    scene.show (TWTooltip::above);
    // Showing clears any text set earlier.
    EXPECT_TRUE (scene.tooltip.getText().isEmpty());

    // The tooltip lies over the target's neighbours: clicks at its place reach what is under it.
    tick (scene.tooltip, 6);
    const auto insideTooltip = scene.tooltip.getBounds().getCentre();
    // Hit-testing the tooltip's own centre must find something other than the tooltip.
    EXPECT_NE (scene.host.getComponentAt (insideTooltip), &scene.tooltip);
}

TEST (Tooltip, PaintsARoundedBoxOrASquareOneWithABorder)
{
    const auto border = juce::Colour (0xff0000ff), body = juce::Colour (0xff00ff00), textColour = juce::Colour (0xffff0000);

    TWTooltip tooltip;
    tooltip.setSize (86, 18);
    tooltip.setBorderColour (border);
    tooltip.setBackgroundColour (body);
    tooltip.setTextColour (textColour);
    // The body is inset by 2 from the edges, leaving the border colour around it.
    tooltip.setBorderInset (2.0f);

    juce::Image image (juce::Image::ARGB, 86, 18, true);

    {
        tooltip.setCornerRadius (7.0f);
        juce::Graphics g (image);
        tooltip.paintBackground (g);
    }

    // With a radius of 7, the corner pixel lies outside the curve and stays fully transparent.
    EXPECT_EQ (gui_test::argbAt (image, 0, 0) >> 24, 0u) << "the corner is cut off";
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (43, 0), border)) << "border along the top";
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (43, 9), body)) << "body inside the inset";

    image.clear (image.getBounds());

    {
        tooltip.setCornerRadius (0.0f);
        juce::Graphics g (image);
        tooltip.paintBackground (g);
    }

    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (0, 0), border)) << "a square box has a corner";
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (85, 17), border));
    // With a radius of 0, the square border is one pixel wide, so (1, 1) is already body.
    EXPECT_TRUE (gui_test::coloursMatch (image.getPixelAt (1, 1), body)) << "the square border is one pixel";

    // The text is drawn centred in the text colour.
    image.clear (image.getBounds());
    tooltip.setText ("WWWW");

    {
        juce::Graphics g (image);
        tooltip.paintText (g);
    }

    // Sentinels: if no pixel is lit, right stays below left and the check below fails.
    int left = 86, right = -1;

    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 86; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
            {
                left = std::min (left, x);
                right = std::max (right, x);
            }

    ASSERT_GE (right, left) << "the text was drawn";
    // The lit columns must be centred on 43, half of 86, within 2 pixels.
    EXPECT_NEAR ((left + right) / 2.0, 43.0, 2.0);
    // textWidth is the font's string width rounded up to a whole pixel.
    EXPECT_EQ (tooltip.textWidth ("WWWW"), (int) std::ceil (tooltip.getFont().getStringWidthFloat ("WWWW")));
}
