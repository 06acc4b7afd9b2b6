// The asset archive reader and the image and font loading against arbitrary files.
//
// The input is written as the archive file. Every entry the directory names, and every name the
// editor asks for, is looked up, decoded as an image and as a font. Beyond surviving, the reader's
// rule is checked against an independent reading of the same bytes: an entry is served exactly
// when its name is found and its bytes lie within the file, and then the bytes served are the
// file's bytes at its offset.

#include "TWAssetImages.h"
#include "TWAssetManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace
{
[[noreturn]] void fail (const char* what, const juce::String& name = {})
{
    std::fprintf (stderr, "fuzz invariant broken: %s (entry \"%s\")\n", what, name.toRawUTF8());
    std::fflush (stderr);
    std::abort();
}

uint32_t wordAt (const uint8_t* bytes)
{
    return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
}

struct Expected
{
    uint64_t offset, size;
};

/** The first entry of that name whose bytes lie within the file, read straight from the input. */
std::optional<Expected> expectedEntry (const uint8_t* data, size_t size, const std::string& name)
{
    if (size < 8 || std::memcmp (data, "ratw", 4) != 0 || name.size() >= 64)
        return {};

    const uint64_t count = wordAt (data + 4);

    if (32 + 72 * count > size)
        return {};

    for (uint64_t i = 0; i < count; ++i)
    {
        const auto* stored = reinterpret_cast<const char*> (data + 32 + 64 * i);

        if (strnlen (stored, 64) == name.size() && std::memcmp (stored, name.data(), name.size()) == 0)
        {
            const Expected entry { wordAt (data + 32 + 64 * count + 4 * i), wordAt (data + 32 + 68 * count + 4 * i) };

            if (entry.offset + entry.size > size)
                return {};

            return entry;
        }
    }

    return {};
}

const juce::File& archiveFile()
{
    static const juce::File file = []
    {
        auto folder = juce::File::createTempFile ("valmora-fuzz-assets");
        folder.createDirectory();
        return folder.getChildFile ("Assets.twa");
    }();
    return file;
}

const char* const editorNames[] = {
    "fonts/Overpass-regular.ttf", "fonts/RobotoCondensed-Light.ttf", "Fond.png", "starlight.png",
    "bigblackknob.png", "whiteknob.png", "onoff_on.png", "halvcirkel.png", "blackoutframe.png",
};
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    archiveFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;

    const auto& file = archiveFile();

    if (! file.replaceWithData (data, size))
        fail ("cannot write the archive file");

    TWAssetManager manager (file.getFullPathName());
    auto names = manager.getEntryNames();

    for (const auto* name : editorNames)
        names.addIfNotAlreadyThere (name);

    for (const auto& name : names)
    {
        const auto expected = expectedEntry (data, size, name.toStdString());
        int entrySize = -1;
        const auto* bytes = manager.getData (name, entrySize);

        if ((bytes != nullptr) != expected.has_value())
            fail ("an entry was served against the rule, or withheld", name);

        if (bytes == nullptr && entrySize != 0)
            fail ("a missing entry reported a size", name);

        if (bytes != nullptr && ((uint64_t) entrySize != expected->size || std::memcmp (bytes, data + expected->offset, (size_t) entrySize) != 0))
            fail ("served bytes are not the file's bytes at the entry's offset", name);

        int again = -1;

        if (manager.getData (name, again) != bytes || again != entrySize)
            fail ("a repeated lookup did not return the cached entry", name);

        const auto image = loadImage (manager, name);

        if (image.isValid() && (image.getWidth() <= 0 || image.getHeight() <= 0))
            fail ("a valid image without pixels", name);

        if (image.isValid())
            (void) image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1);

        const auto font = loadFont (manager, name);
        (void) font.getStringWidthFloat ("0.0dB");
    }

    return 0;
}
