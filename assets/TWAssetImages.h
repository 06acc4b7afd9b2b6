#pragma once

#include "TWAssetManager.h"

#include <juce_graphics/juce_graphics.h>

/** Decodes a named archive entry into an image (PNG, JPEG or GIF) and releases its bytes at once.
    A missing entry, one of 4 bytes or less, or one that is no intact image gives an invalid (null)
    image. */
juce::Image loadImage (TWAssetManager& manager, const juce::String& name);

/** A font on the typeface stored in a named archive entry; its bytes stay cached in the manager.
    A missing entry gives the default font. */
juce::Font loadFont (TWAssetManager& manager, const juce::String& name);

/** The interface's small label font: "fonts/Overpass-regular.ttf" at height 14. Made once per
    process from the first caller's manager; later calls return copies of it. */
juce::Font smallLabelFont (TWAssetManager& manager);

/** The interface's condensed label font: "fonts/RobotoCondensed-Light.ttf" at height 15. Made once
    per process from the first caller's manager; later calls return copies of it. */
juce::Font condensedLabelFont (TWAssetManager& manager);

/** The archive's font entries. */
namespace AssetFonts
{
constexpr const char* overpassRegular = "fonts/Overpass-regular.ttf";
constexpr const char* robotoCondensedLight = "fonts/RobotoCondensed-Light.ttf";
} // namespace AssetFonts
