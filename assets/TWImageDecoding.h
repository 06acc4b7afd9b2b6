#pragma once

#include <juce_graphics/juce_graphics.h>

/** Decodes PNG, JPEG and GIF data, recognised by their signatures, into an ARGB image; anything
    else, and any damaged image, gives an invalid image.

    PNG and JPEG go straight to libpng and libjpeg with error handling of our own: JUCE's decoders,
    built on the system's libraries, return from those libraries' fatal error callbacks instead of
    jumping out of them, so a damaged file would crash the host. GIF uses JUCE's own decoder. */
juce::Image decodeImageData (const void* data, size_t size);
