#pragma once

#include <juce_graphics/juce_graphics.h>

/** The preset manager's embedded artwork and fonts, decoded once per process and shared by every
    instance. Images hold twice the pixels of their on-screen size.

    A resource that is not embedded (a build without the artwork) gives a null image, and the two
    fonts fall back to JUCE's default typeface, so every control still works and draws its caption.
    The cache is released when JUCE shuts down, before its leak checks run. Message thread only. */
namespace PMResources
{
/** The embedded image with this file name ("frame_top_left.png"), or a null image. */
juce::Image image (const juce::String& fileName);

/** Overpass Regular at the given height. */
juce::Font regularFont (float height);

/** Overpass SemiBold at the given height. */
juce::Font semiboldFont (float height);

/** Whether the build carries the embedded artwork at all. */
bool areEmbedded() noexcept;
} // namespace PMResources
