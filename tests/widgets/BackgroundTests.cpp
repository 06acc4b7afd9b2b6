/*
 * Tests for TWBackground, which renders a component tree into one image at twice the owner's size.
 * The image is built from a fill colour, a base image stretched over the whole of it, a delegate
 * that paints in owner coordinates, and the backdrops and captions of TWBackgroundElement
 * children. Pixels are read back through `pixel` and `countPixels` and checked against
 * solid-colour fixtures, so a colour shows which source was drawn. The tests also cover which
 * children are skipped (invisible ones, and those inside a TWBackgroundLayer) and how a caption's
 * position chooses its area. TWPlateView is tested for its fill and for reporting clicks to its
 * delegate.
 */
#include "GuiTestSupport.h"
#include "TWBackground.h"

namespace
{
juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// Layer is an element that also carries TWBackgroundLayer: its own backdrop is drawn, but its
// children's are not.
struct Element : juce::Component, TWBackgroundElement {};
struct Layer : juce::Component, TWBackgroundElement, TWBackgroundLayer {};

struct PaintingDelegate : TWBackground::Delegate
{
    // Records the size the delegate was asked to paint, to show that it gets owner units and not
    // image pixels.
    float seenWidth = 0, seenHeight = 0;

    void paintBackground (juce::Graphics& g, float width, float height) override
    {
        seenWidth = width;
        seenHeight = height;
        g.setColour (juce::Colours::white);
        g.fillRect (10, 10, 1, 1);     // unscaled coordinates: lands on 2 × 2 image pixels
    }
};

// Only valid after a render, because getRenderedImage is null before the first one.
juce::uint32 pixel (const TWBackground& background, int x, int y)
{
    return background.getRenderedImage()->getPixelAt (x, y).getARGB();
}

/** Counts the image pixels of one colour in a rectangle. */
int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // The area's right and bottom edges are exclusive, and colours are compared with
    // coloursMatch's default tolerance.
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += gui_test::coloursMatch (image.getPixelAt (x, y), colour) ? 1 : 0;

    return count;
}
} // namespace

TEST (Background, RendersFillBaseImageAndDelegateAtTwiceTheSize)
{
    juce::Component owner;
    owner.setSize (50, 30);
    TWBackground background;
    // No image exists until render is called.
    EXPECT_EQ (background.getRenderedImage(), nullptr);

    background.setFillColour (juce::Colour (0xff1d2634));
    background.render (owner, 50, 30);
    ASSERT_NE (background.getRenderedImage(), nullptr);
    // An owner of 50 × 30 gives an image of 100 × 60.
    EXPECT_EQ (background.getRenderedImage()->getWidth(), 100);
    EXPECT_EQ (background.getRenderedImage()->getHeight(), 60);
    EXPECT_EQ (pixel (background, 99, 59), 0xff1d2634u);

    // The base image is stretched over the whole rendered image; the delegate paints over it in
    // the owner's own coordinates, doubled.
    PaintingDelegate delegate;
    background.setDelegate (&delegate);
    background.setBaseImage (solidImage (4, 4, juce::Colours::red));
    background.render (owner, 50, 30);

    EXPECT_EQ (delegate.seenWidth, 50.0f);
    EXPECT_EQ (delegate.seenHeight, 30.0f);
    // Stretching the 4 × 4 base image blends its edges, so red is matched with a tolerance of 3.
    EXPECT_TRUE (gui_test::coloursMatch (juce::Colour (pixel (background, 0, 0)), juce::Colours::red, 3));
    EXPECT_TRUE (gui_test::coloursMatch (juce::Colour (pixel (background, 99, 59)), juce::Colours::red, 3));
    // The delegate's 1 × 1 rectangle at (10, 10) covers image pixels 20 and 21 on both axes, and
    // pixel 22 is already outside it.
    EXPECT_EQ (pixel (background, 20, 20), 0xffffffffu);
    EXPECT_EQ (pixel (background, 21, 21), 0xffffffffu);
    EXPECT_TRUE (gui_test::coloursMatch (juce::Colour (pixel (background, 22, 22)), juce::Colours::red, 3));
}

TEST (Background, BackdropsAreCentredOnTheirElementAtPixelSize)
{
    juce::Component owner;
    owner.setSize (100, 100);
    Element element;
    // Bounds (30, 40, 10, 10) become image pixels 60..79 × 80..99. The 20 × 10 backdrop is drawn
    // unscaled, so centring puts it at y 85..94.
    element.setBounds (30, 40, 10, 10);
    element.setBackdropImage (solidImage (20, 10, juce::Colours::lime));
    owner.addAndMakeVisible (element);

    TWBackground background;
    background.setFillColour (juce::Colours::black);
    background.render (owner, 100, 100);
    const auto& image = *background.getRenderedImage();

    // The element covers image pixels 60..79 × 80..99; the 20 × 10 backdrop sits in its middle.
    EXPECT_EQ (countPixels (image, { 60, 85, 20, 10 }, juce::Colours::lime), 200);
    // The same count over the whole image shows the backdrop was drawn nowhere else.
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colours::lime), 200);

    // The backdrop offset moves it, in image pixels.
    element.setBackdropOffset ({ 4.0f, -6.0f });
    background.render (owner, 100, 100);
    // Offset (4, -6) moves the backdrop from (60, 85) to (64, 79).
    EXPECT_EQ (countPixels (*background.getRenderedImage(), { 64, 79, 20, 10 }, juce::Colours::lime), 200);
}

TEST (Background, LeavesOutInvisibleElementsAndWhatLayersHold)
{
    juce::Component owner, group, hiddenGroup;
    owner.setSize (100, 100);
    Element inGroup, hidden, inHiddenGroup, inLayer;
    Layer layer;

    // Each backdrop is twice its bounds, so it covers its component exactly at the image's scale.
    // The two groups are plain components with no backdrop.
    const struct { juce::Component* component; juce::Component* parent; juce::Rectangle<int> bounds; juce::Colour colour; bool visible; } parts[] = {
        { &group, &owner, { 50, 0, 50, 50 }, {}, true },
        { &inGroup, &group, { 5, 5, 4, 4 }, juce::Colours::red, true },
        { &hidden, &owner, { 0, 0, 4, 4 }, juce::Colours::green, false },
        { &hiddenGroup, &owner, { 0, 50, 50, 50 }, {}, false },
        { &inHiddenGroup, &hiddenGroup, { 5, 5, 4, 4 }, juce::Colours::blue, true },
        { &layer, &owner, { 50, 50, 50, 50 }, juce::Colours::yellow, true },
        { &inLayer, &layer, { 5, 5, 4, 4 }, juce::Colours::magenta, true },
    };

    for (const auto& part : parts)
    {
        part.component->setBounds (part.bounds);
        part.parent->addChildComponent (part.component);
        part.component->setVisible (part.visible);

        // Only elements get a backdrop, and the layer counts as one. The plain groups fail the
        // cast and are skipped.
        if (auto* element = dynamic_cast<TWBackgroundElement*> (part.component))
            element->setBackdropImage (solidImage (part.bounds.getWidth() * 2, part.bounds.getHeight() * 2, part.colour));
    }

    TWBackground background;
    background.setFillColour (juce::Colours::black);
    background.render (owner, 100, 100);
    const auto& image = *background.getRenderedImage();
    const auto whole = image.getBounds();

    // inGroup sits at (5, 5) inside a group at (50, 0), which is owner (55, 5) and image (110,
    // 10), an 8 × 8 area of 64 pixels.
    EXPECT_EQ (countPixels (image, { 110, 10, 8, 8 }, juce::Colours::red), 64) << "an element inside a plain group is drawn at its place";
    EXPECT_EQ (countPixels (image, whole, juce::Colours::green), 0) << "an invisible element";
    EXPECT_EQ (countPixels (image, whole, juce::Colours::blue), 0) << "an element inside an invisible group";
    // The layer's 50 × 50 bounds give a 100 × 100 yellow backdrop, and all of it is counted
    // because inLayer's magenta is not drawn over it.
    EXPECT_EQ (countPixels (image, whole, juce::Colours::yellow), 100 * 100) << "the layer's own element";
    EXPECT_EQ (countPixels (image, whole, juce::Colours::magenta), 0) << "an element inside a layer belongs to the layer's background";
}

// Positions 0 to 8 place the caption around a 40 × 20 box at (100, 200). For example, position 1
// gives x = 100 + 40 = 140 and y = 200 + 20 / 2 - 15 / 2 = 202.5, which is to the right of the box
// and centred on it vertically. The expected height is 15 for these arguments.
TEST (Background, CaptionAreasFollowTheCaptionPosition)
{
    Element element;
    const auto font = juce::Font (10.0f);
    const juce::Point<float> size (40.0f, 20.0f), origin (100.0f, 200.0f);
    const auto textWidth = font.getStringWidthFloat ("Gain");
    const auto lineHeight = 15.0f;

    struct Case { int position; float x, y; };
    const Case cases[] = {
        { 0, 120 - textWidth / 2, 200 - lineHeight },
        { 1, 140, 210 - lineHeight / 2 },
        { 2, 120 - textWidth / 2, 220 },
        { 3, 100 - textWidth, 210 - lineHeight / 2 },
        { 4, 100, 200 - lineHeight },
        { 5, 140 - textWidth, 200 - lineHeight },
        { 6, 100, 220 },
        { 7, 140 - textWidth, 220 },
        { 8, 120 - textWidth / 2, 210 - lineHeight / 2 },
        { 9, 3, -2 },     // beyond the table: only the offset
    };

    for (const auto& c : cases)
    {
        TWCaptionStyle style;
        style.position = c.position;
        // Only position 9 gets a caption offset, and its area is that offset alone, whatever the
        // box.
        element.setCaption ("Gain", style, c.position == 9 ? juce::Point<float> (3.0f, -2.0f) : juce::Point<float>(), font, 10.0f);
        const auto area = element.getCaptionArea (size, origin);
        EXPECT_NEAR (area.getX(), c.x, 1e-3) << "position " << c.position;
        EXPECT_NEAR (area.getY(), c.y, 1e-3) << "position " << c.position;
        EXPECT_NEAR (area.getWidth(), textWidth, 1e-3);
        EXPECT_NEAR (area.getHeight(), lineHeight, 1e-3);
    }
}

TEST (Background, CaptionsAreDrawnInTheFirstStyleColourAndEmptyOnesNotAtAll)
{
    juce::Component owner;
    owner.setSize (60, 40);
    Element element;
    element.setBounds (10, 10, 40, 20);
    owner.addAndMakeVisible (element);

    TWCaptionStyle style;
    style.position = 8;
    style.colours[0] = 0xffe3e1a4;
    // An empty caption draws nothing, so all 120 × 80 pixels stay black.
    element.setCaption ({}, style, {}, juce::Font (14.0f), 14.0f);

    TWBackground background;
    background.setFillColour (juce::Colours::black);
    background.render (owner, 60, 40);
    EXPECT_EQ (countPixels (*background.getRenderedImage(), background.getRenderedImage()->getBounds(), juce::Colours::black), 120 * 80);

    element.setCaption ("MMMM", style, {}, juce::Font (14.0f), 14.0f);
    background.render (owner, 60, 40);
    const auto& image = *background.getRenderedImage();
    const auto inked = [&image] (juce::Rectangle<int> area)
    {
        // Counts the pixels in an area that are not black.
        return (area.getWidth() * area.getHeight()) - countPixels (image, area, juce::Colours::black);
    };

    // Text centred on the element (image pixels 20..99 × 20..59), nowhere else.
    EXPECT_GT (inked ({ 20, 20, 80, 40 }), 40);
    EXPECT_EQ (inked ({ 0, 0, 120, 18 }), 0);
    EXPECT_EQ (inked ({ 0, 62, 120, 18 }), 0);
    // Every pixel in the caption colour lies inside the element's area.
    EXPECT_EQ (countPixels (image, image.getBounds(), juce::Colour (0xffe3e1a4)), countPixels (image, { 20, 20, 80, 40 }, juce::Colour (0xffe3e1a4)));
    EXPECT_GT (countPixels (image, { 20, 20, 80, 40 }, juce::Colour (0xffe3e1a4)), 0) << "drawn in the first style colour";
}

TEST (PlateView, FillsWithItsColourAndReportsPresses)
{
    struct Recorder : TWPlateView::Delegate
    {
        int clicks = 0;
        void plateClicked (TWPlateView*) override { ++clicks; }
    } recorder;

    TWPlateView plate;
    plate.setSize (30, 20);
    plate.setFillColour (juce::Colour (0x7f000000));
    // The bottom-right pixel holds the fill colour, alpha included.
    EXPECT_TRUE (gui_test::coloursMatch (gui_test::snapshot (plate).getPixelAt (29, 19), juce::Colour (0x7f000000)));

    gui_test::MouseDriver mouse (plate);
    mouse.click (plate, { 5.0f, 5.0f });
    // A click with no delegate set is ignored.
    EXPECT_EQ (recorder.clicks, 0) << "no delegate yet";

    plate.setDelegate (&recorder);
    mouse.click (plate, { 5.0f, 5.0f });
    // A click at the last pixel, (29, 19), still counts.
    mouse.click (plate, { 29.0f, 19.0f });
    EXPECT_EQ (recorder.clicks, 2);
}
