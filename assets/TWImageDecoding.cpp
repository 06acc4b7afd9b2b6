/*
 * Picks a decoder by the data's leading signature and turns its output into an ARGB image. The PNG
 * and JPEG paths produce straight RGBA rows, which imageFromRgba converts pixel by pixel into a
 * premultiplied software image; GIF goes through JUCE's decoder, which builds its own image. A
 * failed check or a decoding error gives a null image.
 */
#include "TWImageDecoding.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
bool startsWith (const void* data, size_t size, const char* signature, size_t length)
{
    // Data shorter than the signature never matches, so a truncated header falls through to the
    // null image.
    return size >= length && std::memcmp (data, signature, length) == 0;
}

/** Copies rows of straight (not premultiplied) RGBA bytes into a premultiplied ARGB image. */
juce::Image imageFromRgba (const juce::uint8* rgba, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto* source = rgba + (size_t) y * (size_t) width * 4;
        auto* destination = pixels.getLinePointer (y);

        for (int x = 0; x < width; ++x, source += 4, destination += pixels.pixelStride)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (destination);
            // setARGB takes alpha first, so the source's fourth byte leads; premultiply then
            // scales the colour by alpha, turning straight (255, 0, 0, 128) into red of about 128.
            pixel->setARGB (source[3], source[0], source[1], source[2]);
            pixel->premultiply();
        }
    }

    return image;
}

// Images bigger than this are not artwork of ours; refusing them keeps a forged header from
// asking for gigabytes.
constexpr juce::uint32 largestSide = 16384;

juce::Image decodePng (const void* data, size_t size)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;

    if (png_image_begin_read_from_memory (&png, data, size) == 0)
        return {};

    // The dimensions are checked after the header is read but before any pixel buffer is sized
    // from them.
    if (png.width == 0 || png.height == 0 || png.width > largestSide || png.height > largestSide)
    {
        png_image_free (&png);
        return {};
    }

    png.format = PNG_FORMAT_RGBA;
    // With the format set to RGBA this is width × height × 4 bytes, and the row stride of 0 below
    // lets libpng use that packed layout, which imageFromRgba expects.
    std::vector<juce::uint8> rgba (PNG_IMAGE_SIZE (png));

    if (png_image_finish_read (&png, nullptr, rgba.data(), 0, nullptr) == 0)
    {
        png_image_free (&png);
        return {};
    }

    return imageFromRgba (rgba.data(), (int) png.width, (int) png.height);
}

struct JpegErrorManager
{
    jpeg_error_mgr standard;
    std::jmp_buf escape;
};

void leaveJpegDecoding (j_common_ptr info)
{
    // Called by libjpeg on a fatal error in place of its default exit; the jump lands at the
    // setjmp in decodeJpeg.
    std::longjmp (reinterpret_cast<JpegErrorManager*> (info->err)->escape, 1);
}

// Suppresses libjpeg's warning and error text.
void ignoreJpegMessage (j_common_ptr) {}

juce::Image decodeJpeg (const void* data, size_t size)
{
    jpeg_decompress_struct jpeg {};
    JpegErrorManager errors {};
    jpeg.err = jpeg_std_error (&errors.standard);
    errors.standard.error_exit = leaveJpegDecoding;
    errors.standard.output_message = ignoreJpegMessage;

    // Everything that must be freed after a jump lives outside this frame's automatic variables
    // that the jump could leave stale.
    std::vector<juce::uint8> rgb;

    // Nonzero only after leaveJpegDecoding jumps back here; the decompressor is then destroyed and
    // a null image returned.
    if (setjmp (errors.escape) != 0)
    {
        jpeg_destroy_decompress (&jpeg);
        return {};
    }

    jpeg_create_decompress (&jpeg);
    jpeg_mem_src (&jpeg, static_cast<const unsigned char*> (data), (unsigned long) size);

    if (jpeg_read_header (&jpeg, TRUE) != JPEG_HEADER_OK
        || jpeg.image_width == 0 || jpeg.image_height == 0
        || jpeg.image_width > largestSide || jpeg.image_height > largestSide)
    {
        jpeg_destroy_decompress (&jpeg);
        return {};
    }

    // Requests three-byte RGB output whatever the file's colour space, which the row arithmetic
    // below relies on.
    jpeg.out_color_space = JCS_RGB;
    jpeg_start_decompress (&jpeg);

    const auto width = (size_t) jpeg.output_width;
    const auto height = (size_t) jpeg.output_height;
    rgb.resize (width * height * 3);

    while (jpeg.output_scanline < jpeg.output_height)
    {
        JSAMPROW row = rgb.data() + (size_t) jpeg.output_scanline * width * 3;
        jpeg_read_scanlines (&jpeg, &row, 1);
    }

    jpeg_finish_decompress (&jpeg);
    jpeg_destroy_decompress (&jpeg);

    // Pre-filled with 0xff so every pixel is opaque; the loop copies each pixel's three colour
    // bytes in front of its alpha.
    std::vector<juce::uint8> rgba (width * height * 4, 0xff);

    for (size_t i = 0; i < width * height; ++i)
        std::memcpy (rgba.data() + i * 4, rgb.data() + i * 3, 3);

    return imageFromRgba (rgba.data(), (int) width, (int) height);
}

juce::Image decodeGif (const void* data, size_t size)
{
    juce::MemoryInputStream stream (data, size, false);
    return juce::GIFImageFormat().decodeImage (stream);
}
} // namespace

juce::Image decodeImageData (const void* data, size_t size)
{
    if (data == nullptr)
        return {};

    // Signatures are tried in the order PNG, JPEG, GIF; data matching none gives a null image.
    if (startsWith (data, size, "\x89PNG\r\n\x1a\n", 8))
        return decodePng (data, size);

    if (startsWith (data, size, "\xff\xd8\xff", 3))
        return decodeJpeg (data, size);

    if (startsWith (data, size, "GIF87a", 6) || startsWith (data, size, "GIF89a", 6))
        return decodeGif (data, size);

    return {};
}
