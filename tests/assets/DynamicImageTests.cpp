/*
 * Tests TWDynamicImage, an image whose pixels are read and written as 32-bit premultiplied ARGB
 * words: plot clamps coordinates onto the image, fade lowers alpha and colour bytes with a floor
 * at zero, setColour keeps the straight colour and a rounded premultiplied copy, and an installed
 * pixel filter decides what plotCurrentColour writes. Drawing into getImage() with juce::Graphics
 * and reading back through getPixel shows that both views share the same pixels.
 */
#include "TWDynamicImage.h"

#include <gtest/gtest.h>

namespace
{
/** Records what it was asked to write and writes a marker instead. */
struct RecordingFilter : TWPixelFilter
{
    // Points into the image's own pixel memory, so it is only meaningful while that image lives.
    juce::uint32* lastPixel = nullptr;
    juce::uint32 lastColour = 0;

    void applyToPixel (juce::uint32* pixel, juce::uint32 colour) override
    {
        lastPixel = pixel;
        lastColour = colour;
        *pixel = 0x01020304u;
    }
};
} // namespace

TEST (DynamicImage, PixelWordsAreTheImagesPremultipliedPixels)
{
    TWDynamicImage image (5, 3);
    // Alpha 0x80 with every channel at most 0x80 is a valid premultiplied word, stored as given.
    image.plot (4, 2, 0x80402010u);

    EXPECT_EQ (image.getPixel (4, 2), 0x80402010u);
    EXPECT_EQ (image.getPixel (0, 0), 0u);

    // What a drawing of the image shows: JUCE un-premultiplies the stored pixel.
    const auto seen = image.getImage().getPixelAt (4, 2);
    EXPECT_EQ (seen.getAlpha(), 0x80);
    // Un-premultiplying red gives 0x40 · 255 / 0x80 = 127.5, so one step of tolerance covers the
    // rounding.
    EXPECT_NEAR (seen.getRed(), 0x80, 1);
    EXPECT_NEAR (seen.getGreen(), 0x40, 1);
    EXPECT_NEAR (seen.getBlue(), 0x20, 1);

    // And what a Graphics draws into it can be read back as words.
    {
        juce::Graphics g (image.getImage());
        g.setColour (juce::Colour (0xff112233));
        g.fillRect (0, 0, 1, 1);
    }
    // An opaque colour's premultiplied word equals the colour itself.
    EXPECT_EQ (image.getPixel (0, 0), 0xff112233u);
}

TEST (DynamicImage, PlotClampsCoordinatesIntoTheImage)
{
    struct Case { int x, y, expectedX, expectedY; };
    // Each coordinate is clamped on its own into 0..4 and 0..2, and exactly one pixel is written.
    const Case cases[] = {
        { 5, 3, 4, 2 },       // one past the far corner writes the far corner
        { 500, 1, 4, 1 },
        { -1, -1, 0, 0 },
        { -100, 2, 0, 2 },
        { 2, -7, 2, 0 },
        { 3, 1, 3, 1 },
    };

    for (const auto& c : cases)
    {
        TWDynamicImage image (5, 3);
        image.plot (c.x, c.y, 0xffffffffu);

        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ (image.getPixel (x, y), (x == c.expectedX && y == c.expectedY) ? 0xffffffffu : 0u)
                    << "plot (" << c.x << ", " << c.y << ") at pixel (" << x << ", " << y << ")";
    }
}

TEST (DynamicImage, FadeLowersEachByteAndFloorsItAtZero)
{
    struct Case { juce::uint32 pixel; int alphaAmount, colourAmount; juce::uint32 expected; };
    // Alpha drops by the alpha amount and each colour byte by the colour amount: 0x80402010 faded
    // by 0x10, 0x18 gives alpha 0x70, red 0x28, green 0x08, and blue 0x10 − 0x18 floored at 0.
    const Case cases[] = {
        { 0xff808080u, 255, 255, 0x00000000u },
        { 0xffffffffu, 1, 0, 0xfeffffffu },
        { 0xffffffffu, 0, 1, 0xfffefefeu },
        { 0x80402010u, 0x10, 0x18, 0x70280800u },
        { 0x05030201u, 10, 2, 0x00010000u },
        { 0x80402010u, 0, 0, 0x80402010u },
        { 0x80402010u, -5, 300, 0x80000000u },   // amounts outside a byte are limited to 0..255
    };

    for (const auto& c : cases)
    {
        TWDynamicImage image (3, 2);

        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                image.plot (x, y, c.pixel);

        image.fade (c.alphaAmount, c.colourAmount);

        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ (image.getPixel (x, y), c.expected) << std::hex << c.pixel << " fade " << c.alphaAmount << ", " << c.colourAmount;
    }

    TWDynamicImage trail (1, 1);
    trail.plot (0, 0, 0xff0000ffu);

    // Sixteen fades of 16 take away 256, more than 255, so the opaque blue pixel ends fully at
    // zero.
    for (int step = 0; step < 16; ++step)
        trail.fade (16, 16);

    EXPECT_EQ (trail.getPixel (0, 0), 0x000000000u);
}

TEST (DynamicImage, SetColourPremultipliesWithRounding)
{
    struct Case { juce::uint32 colour, premultiplied; };
    // Each channel is scaled by alpha / 255 and rounded: 0xff · 0x80 / 255 gives 0x80, and 0xff ·
    // 0x40 / 255 gives 0x40.
    const Case cases[] = {
        { 0x80ff0000u, 0x80800000u },
        { 0xffabcdefu, 0xffabcdefu },
        { 0x00ffffffu, 0x00000000u },
        { 0x40ffffffu, 0x40404040u },
        { 0x01ffffffu, 0x01010101u },
        { 0x7f030201u, 0x7f010100u },   // 3 · 127 / 255 = 1.49, 2 · 127 / 255 = 0.996, 1 · 127 / 255 = 0.498
    };

    for (const auto& c : cases)
    {
        TWDynamicImage image (2, 2);
        image.setColour (c.colour);
        // getColour returns the straight colour exactly as it was set.
        EXPECT_EQ (image.getColour(), c.colour);
        EXPECT_EQ (image.getPremultipliedColour(), c.premultiplied) << std::hex << c.colour;

        // With the default filter, plotting writes the premultiplied word.
        image.plotCurrentColour (1, 1);
        EXPECT_EQ (image.getPixel (1, 1), c.premultiplied);
    }
}

TEST (DynamicImage, ThePixelFilterDecidesWhatPlotWrites)
{
    TWDynamicImage image (4, 4);
    auto filter = std::make_unique<RecordingFilter>();
    auto* recorder = filter.get();
    image.setPixelFilter (std::move (filter));

    image.setColour (0xff00ff00u);
    // x = 9 is clamped to 3, and the filter receives the straight colour, not the premultiplied
    // one.
    image.plotCurrentColour (9, 2);

    EXPECT_EQ (recorder->lastColour, 0xff00ff00u);
    EXPECT_EQ (image.getPixel (3, 2), 0x01020304u);
    // The filter is handed the word at row 2, column 3, which is 2 · 4 + 3 = 11 words from the
    // first pixel.
    EXPECT_EQ (recorder->lastPixel, reinterpret_cast<const juce::uint32*> (juce::Image::BitmapData (image.getImage(), 0, 0, 4, 4).data) + 2 * 4 + 3);

    // clear writes zeros directly instead of passing them through the filter, which would have
    // written its marker.
    image.clear();

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (image.getPixel (x, y), 0u);

    // Replacing the filter with the default one makes plot store the given word unchanged again.
    image.setPixelFilter (std::make_unique<DefaultPixelFilter>());
    image.plot (0, 0, 0x11223344u);
    EXPECT_EQ (image.getPixel (0, 0), 0x11223344u);
}
