/*
 * Wraps a software ARGB image whose pixel memory stays mapped through a BitmapData held for the
 * object's lifetime, so pixel operations index that memory directly as 32-bit words. plot routes
 * single writes through the current TWPixelFilter, while clear and fade work on the whole buffer
 * at once.
 */
#include "TWDynamicImage.h"

TWDynamicImage::TWDynamicImage (int imageWidth, int imageHeight)
    : filter (std::make_unique<DefaultPixelFilter>()),
      width (juce::jmax (1, imageWidth)),
      height (juce::jmax (1, imageHeight)),
      // A software image, so that the pixel memory stays where `pixels` points for its lifetime.
      image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType()),
      pixels (image, juce::Image::BitmapData::readWrite)
{
    // pixelAt indexes y · width + x, which is valid only while rows are packed with no padding
    // between them.
    jassert (pixels.lineStride == width * pixels.pixelStride);
}

juce::uint32* TWDynamicImage::pixelAt (int x, int y) const noexcept
{
    return reinterpret_cast<juce::uint32*> (pixels.data) + (size_t) y * (size_t) width + (size_t) x;
}

void TWDynamicImage::clear()
{
    std::fill_n (pixelAt (0, 0), (size_t) width * (size_t) height, 0u);
}

void TWDynamicImage::fade (int alphaAmount, int colourAmount)
{
    const auto alphaStep = (juce::uint8) juce::jlimit (0, 255, alphaAmount);
    const auto colourStep = (juce::uint8) juce::jlimit (0, 255, colourAmount);
    // Indexed by byte within a pixel, in the blue, green, red, alpha order.
    const juce::uint8 steps[4] = { colourStep, colourStep, colourStep, alphaStep };
    auto* bytes = pixels.data;
    const auto numBytes = (size_t) width * (size_t) height * 4;

    // Byte order blue, green, red, alpha: a saturating subtraction per byte, which the compiler
    // turns into packed unsigned saturating subtractions.
    for (size_t i = 0; i < numBytes; i += 4)
        for (size_t channel = 0; channel < 4; ++channel)
        {
            const auto value = bytes[i + channel];
            // Alpha 200 with a step of 25 becomes 175, while alpha 10 becomes 0 instead of
            // wrapping to 241.
            bytes[i + channel] = value > steps[channel] ? (juce::uint8) (value - steps[channel]) : (juce::uint8) 0;
        }
}

void TWDynamicImage::setPixelFilter (std::unique_ptr<TWPixelFilter> newFilter)
{
    // A null filter restores the default overwrite rule, so plot always has a filter to call.
    filter = newFilter != nullptr ? std::move (newFilter) : std::make_unique<DefaultPixelFilter>();
}

void TWDynamicImage::setColour (juce::uint32 argb)
{
    colour = argb;
    const auto alpha = (argb >> 24) & 0xffu;

    const auto premultiply = [alpha] (juce::uint32 channel)
    {
        return (juce::uint32) juce::jlimit (0, 255, juce::roundToInt ((double) channel * (double) alpha / 255.0));
    };

    // Premultiplied once here: 0x80FF0000 has alpha 128, so red becomes round(255 · 128 / 255) =
    // 128, giving 0x80800000.
    premultipliedColour = (alpha << 24)
                        | (premultiply ((argb >> 16) & 0xffu) << 16)
                        | (premultiply ((argb >> 8) & 0xffu) << 8)
                        | premultiply (argb & 0xffu);
}

void TWDynamicImage::plot (int x, int y, juce::uint32 pixelColour)
{
    // Out-of-range coordinates are clamped, not dropped: x = −5 writes column 0 and x = width + 3
    // writes column width − 1.
    filter->applyToPixel (pixelAt (juce::jlimit (0, width - 1, x), juce::jlimit (0, height - 1, y)), pixelColour);
}

juce::uint32 TWDynamicImage::getPixel (int x, int y) const
{
    jassert (x >= 0 && x < width && y >= 0 && y < height);
    return *pixelAt (juce::jlimit (0, width - 1, x), juce::jlimit (0, height - 1, y));
}

void TWDynamicImage::plotCurrentColour (int x, int y)
{
    plot (x, y, premultipliedColour);
}
