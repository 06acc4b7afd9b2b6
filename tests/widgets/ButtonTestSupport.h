#pragma once

// What the tests of the buttons and switches share: solid-colour fixture images (so a pixel tells
// which image was drawn), a repaint counter, a desktop window to click in, and pixel measures.

#include "GuiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace button_test
{
inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

/** Counts a component's repaints: JUCE tells a component's cached image about every repaint of
    the component or of its children. Attach with `attach`; the component owns the counter. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& attach (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        return *counter;
    }

    int count = 0;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}
};

/** A window on the desktop holding one widget at `widgetBounds`, with room around it for presses
    and releases beside the widget, and a mouse to drive it. */
struct Window
{
    Window (juce::Component& widget, juce::Rectangle<int> widgetBounds, juce::Point<int> size = { 260, 120 })
    {
        window.setSize (size.x, size.y);
        widget.setBounds (widgetBounds);
        window.addAndMakeVisible (widget);
        mouse = std::make_unique<gui_test::MouseDriver> (window);
    }

    ~Window()
    {
        mouse.reset();
        window.removeAllChildren();
    }

    juce::Component window;
    std::unique_ptr<gui_test::MouseDriver> mouse;
};

/** The colour `colour` takes when drawn at `opacity` over `below` (unpremultiplied result). */
inline juce::Colour drawnOver (juce::Colour below, juce::Colour colour, float opacity)
{
    juce::Image image (juce::Image::ARGB, 1, 1, true);
    image.setPixelAt (0, 0, below);
    juce::Graphics g (image);
    g.setColour (colour.withMultipliedAlpha (opacity));
    g.fillRect (0, 0, 1, 1);
    return image.getPixelAt (0, 0);
}

/** The columns (left, right exclusive) holding pixels brighter than `threshold` in a rectangle,
    or an empty range when none is. */
inline juce::Range<int> litColumns (const juce::Image& image, juce::Rectangle<int> area, int threshold = 140)
{
    int left = area.getRight(), right = area.getX();

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            if (pixel.getAlpha() > 0 && pixel.getBrightness() * 255.0f > (float) threshold)
            {
                left = std::min (left, x);
                right = std::max (right, x + 1);
            }
        }

    return left < right ? juce::Range<int> (left, right) : juce::Range<int>();
}

/** Whether two images hold the same pixels. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;

    return true;
}
} // namespace button_test
