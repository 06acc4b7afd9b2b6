#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

/** The rule by which `TWDynamicImage::plot` writes a pixel. */
class TWPixelFilter
{
public:
    virtual ~TWPixelFilter() = default;

    /** Writes `colour` (premultiplied ARGB) into the pixel, by whatever rule the filter keeps. */
    virtual void applyToPixel (juce::uint32* pixel, juce::uint32 colour) = 0;
};

/** Overwrites the pixel with the colour. */
class DefaultPixelFilter : public TWPixelFilter
{
public:
    void applyToPixel (juce::uint32* pixel, juce::uint32 colour) override { *pixel = colour; }
};

/** A writable ARGB image that the interface renders effects into pixel by pixel.

    Pixel (x, y) is the 32-bit word at index y · width + x of the image's memory (bytes blue,
    green, red, alpha in increasing address order, colour premultiplied by alpha). The image itself
    is an ordinary software image, shared with whoever draws it. Message thread only.
*/
class TWDynamicImage
{
public:
    /** A cleared image of the given size (at least 1 × 1) with the default pixel filter. */
    TWDynamicImage (int width, int height);
    virtual ~TWDynamicImage() = default;

    /** Sets every pixel to transparent black. */
    virtual void clear();

    /** Lowers every pixel's alpha by `alphaAmount` and its red, green and blue by `colourAmount`,
        each floored at 0; repeated fades make trails that decay linearly to transparent. */
    virtual void fade (int alphaAmount, int colourAmount);

    /** Replaces the write rule used by `plot`. */
    virtual void setPixelFilter (std::unique_ptr<TWPixelFilter> newFilter);

    /** Sets the colour that `plotCurrentColour` writes (non-premultiplied ARGB). */
    virtual void setColour (juce::uint32 argb);

    /** Writes `colour` through the pixel filter at (x, y), clamped into the image. */
    virtual void plot (int x, int y, juce::uint32 colour);

    /** The pixel word at (x, y); the coordinates must lie inside the image. */
    virtual juce::uint32 getPixel (int x, int y) const;

    /** `plot` with the premultiplied form of the colour last given to `setColour`. */
    virtual void plotCurrentColour (int x, int y);

    juce::Image& getImage() noexcept { return image; }
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    juce::uint32 getColour() const noexcept { return colour; }
    juce::uint32 getPremultipliedColour() const noexcept { return premultipliedColour; }

private:
    juce::uint32* pixelAt (int x, int y) const noexcept;

    std::unique_ptr<TWPixelFilter> filter;
    juce::uint32 colour = 0;
    juce::uint32 premultipliedColour = 0;
    int width, height;
    juce::Image image;
    juce::Image::BitmapData pixels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWDynamicImage)
};
