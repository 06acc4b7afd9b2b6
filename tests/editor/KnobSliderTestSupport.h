#pragma once

// What the knob, slider and binding tests share: a window to put a control in, small solid
// fixture images (so that a pixel tells where an image was drawn) and pixel helpers.

#include "GuiTestSupport.h"
#include "TWTooltip.h"

#include <cmath>
#include <functional>

namespace knob_test
{
/** A window that also hosts the value tooltip, as the editor's content does. */
struct Window : juce::Component, TWTooltipParent
{
    explicit Window (int width = 400, int height = 300) { setSize (width, height); }
};

inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

/** The most opaque pixel among the 3 × 3 around a point: a 1-pixel anti-aliased stroke through a
    point covers one of them well, whichever way it is rasterised. */
inline juce::Colour strongestAround (const juce::Image& image, juce::Point<float> point)
{
    juce::Colour strongest;
    const auto cx = (int) std::floor (point.x), cy = (int) std::floor (point.y);

    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            if (image.getBounds().contains (x, y) && image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                strongest = image.getPixelAt (x, y);

    return strongest;
}

/** Whether a pixel shows, anti-aliasing and blending aside, the given colour: it is visibly drawn
    and each of its channels is on the same side of the middle as the expected colour's. The
    fixture colours (red, green, blue, white) differ in whole channels, so this tells them apart
    even where a 1-pixel stroke only partly covers a pixel or lies over another one. */
inline bool looksLike (juce::Colour pixel, juce::Colour expected)
{
    auto sameSide = [] (juce::uint8 actual, juce::uint8 wanted) { return (actual >= 128) == (wanted >= 128); };

    return pixel.getAlpha() >= 0x50 && sameSide (pixel.getRed(), expected.getRed())
        && sameSide (pixel.getGreen(), expected.getGreen()) && sameSide (pixel.getBlue(), expected.getBlue());
}

/** The point on a circle around `centre` at an angle clockwise from 12 o'clock. */
inline juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * radius;
}

/** Counts the pixels for which `predicate` holds. */
inline int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& predicate)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += predicate (image.getPixelAt (x, y)) ? 1 : 0;

    return count;
}

constexpr float degrees (float value) { return value * 3.14159265f / 180.0f; }
} // namespace knob_test
