/*
 * Tests the asset manager against archives written by ArchiveBuilder into a temporary folder:
 * exact byte-for-byte name lookup, caching of entry bytes until releaseData, archives that are
 * empty, foreign or damaged, image and font decoding through loadImage and loadFont with their
 * fallbacks, and findArchive's search for appdata/Assets.twa. Each ArchiveFolder test writes the
 * archive before constructing the manager, and some then rewrite the file in place to tell cached
 * bytes from bytes read again.
 */
#include "ArchiveBuilder.h"
#include "TWAssetImages.h"
#include "TWAssetManager.h"

#include <gtest/gtest.h>

namespace
{
/** A temporary folder that holds the archives of one test. */
struct ArchiveFolder : ::testing::Test
{
    // Used only for a unique unused path; SetUp turns that path into a folder and TearDown deletes
    // it with everything in it.
    juce::TemporaryFile folderName;
    // Members initialise in declaration order, so folderName must stay declared before folder and
    // archive, which are derived from it.
    juce::File folder = folderName.getFile();
    juce::File archive = folder.getChildFile ("Assets.twa");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::String path() const { return archive.getFullPathName(); }
};

juce::MemoryBlock pngOf (int width, int height, juce::Colour colour)
{
    // The image starts cleared to transparent, then every pixel is filled with the colour before
    // PNG encoding.
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** Colours equal within the rounding of a lossy format. */
bool coloursMatch (juce::Colour a, juce::Colour b)
{
    // Four steps per colour channel allow for JPEG rounding, while alpha must match exactly.
    return std::abs (a.getRed() - b.getRed()) <= 4 && std::abs (a.getGreen() - b.getGreen()) <= 4
        && std::abs (a.getBlue() - b.getBlue()) <= 4 && a.getAlpha() == b.getAlpha();
}

// A negative size yields an empty string instead of a length error, so a miss compares as "".
std::string bytesOf (const char* data, int size) { return std::string (data, (size_t) juce::jmax (0, size)); }

/** Rewrites a file's bytes without replacing the file, so a reader that keeps it open sees them. */
void overwriteInPlace (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // JUCE's FileOutputStream opens an existing file at its end, so the position is moved to 0;
    // the file keeps its identity and any bytes past the new data, unlike writeTo, which replaces
    // it.
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (out.setPosition (0));
    out.write (bytes.getData(), bytes.getSize());
}
} // namespace

TEST_F (ArchiveFolder, FindsEntriesByTheirWholeExactName)
{
    // A 63-byte name fills the 64-byte field with one terminating zero left; the same name with
    // one more 'n' must then miss.
    const std::string longName (63, 'n');
    ArchiveBuilder()
        .add ("switch_on.png", "switch")
        .add ("fonts/Overpass-regular.ttf", "font bytes")
        .add (longName, "long")
        .writeTo (archive);

    TWAssetManager manager (path());
    ASSERT_TRUE (manager.isOpen());

    struct Case { juce::String name; const char* expected; };
    const Case cases[] = {
        { "switch_on.png", "switch" },
        { "fonts/Overpass-regular.ttf", "font bytes" },
        { juce::String (longName), "long" },
        { "Overpass-regular.ttf", nullptr },     // the folder part belongs to the name
        { "Switch_on.png", nullptr },            // case-sensitive
        { "switch_on", nullptr },                // a prefix is not the name
        { "switch_on.png ", nullptr },
        { juce::String (longName + "n"), nullptr },
        { "", nullptr },
    };

    for (const auto& c : cases)
    {
        // Starts at -1 so each miss proves getData set the size to 0.
        int size = -1;
        const auto* data = manager.getData (c.name, size);

        if (c.expected == nullptr)
        {
            EXPECT_EQ (data, nullptr) << c.name;
            EXPECT_EQ (size, 0) << c.name;
        }
        else
        {
            ASSERT_NE (data, nullptr) << c.name;
            EXPECT_EQ (bytesOf (data, size), c.expected) << c.name;
        }
    }

    // Entry names come back in the order the entries were written.
    EXPECT_EQ (manager.getEntryNames().joinIntoString ("|"), "switch_on.png|fonts/Overpass-regular.ttf|" + juce::String (longName));
}

TEST_F (ArchiveFolder, NamesAreMatchedByteForByteEvenWhenTheyAreNoValidText)
{
    // JUCE's strings compare some invalid UTF-8 equal to the empty string; the archive must not.
    ArchiveBuilder().add ("", "empty name").add ("\x80", "invalid name").writeTo (archive);
    TWAssetManager manager (path());
    // A name made of the single byte 0x80, to be matched against the entry stored under that byte.
    const auto invalid = juce::String::fromUTF8 ("\x80", 1);

    const auto lookUp = [&manager] (const juce::String& name)
    {
        int size = 0;
        const auto* data = manager.getData (name, size);
        return bytesOf (data, size);
    };

    for (int round = 0; round < 2; ++round)     // the second round is served from the cache
    {
        EXPECT_EQ (lookUp (invalid), "invalid name");
        EXPECT_EQ (lookUp ({}), "empty name");
    }
}

TEST_F (ArchiveFolder, ServesCachedBytesUntilReleased)
{
    ArchiveBuilder().add ("a.png", "first").writeTo (archive);
    TWAssetManager manager (path());

    int size = 0;
    // The first lookup reads the entry and caches its bytes.
    const auto* first = manager.getData ("a.png", size);
    ASSERT_NE (first, nullptr);

    // Rewrite the file in place: a cached entry must not be read again.
    overwriteInPlace (archive, ArchiveBuilder().add ("a.png", "other").build());
    const auto* second = manager.getData ("a.png", size);
    // The same pointer and the old text prove the second lookup never touched the rewritten file.
    EXPECT_EQ (second, first);
    EXPECT_EQ (bytesOf (second, size), "first");

    // Dropping the cached entry makes the next lookup read the file again.
    manager.releaseData ("a.png");
    manager.releaseData ("a.png");     // releasing what is not cached does nothing
    manager.releaseData ("never-asked-for.png");

    const auto* third = manager.getData ("a.png", size);
    ASSERT_NE (third, nullptr);
    // The rewritten file's text now comes through.
    EXPECT_EQ (bytesOf (third, size), "other");
}

TEST_F (ArchiveFolder, AnEmptyOrForeignArchiveYieldsNothing)
{
    // isOpen only tells whether a file could be opened at the path: every case with a file, even
    // an empty one or one with the wrong magic, expects it open.
    struct Case { const char* what; std::function<void()> write; bool expectOpen; };
    const Case cases[] = {
        { "no entries", [this] { ArchiveBuilder().writeTo (archive); }, true },
        { "wrong magic", [this] { auto b = ArchiveBuilder(); b.magic = "RATW"; b.add ("a.png", "x").writeTo (archive); }, true },
        { "shorter than the magic", [this] { archive.replaceWithText ("rat"); }, true },
        { "empty file", [this] { archive.replaceWithText (""); }, true },
        { "no file", [this] { archive.deleteFile(); }, false },
    };

    for (const auto& c : cases)
    {
        // Each case rewrites the same path and then builds a fresh manager, so nothing carries
        // over from the previous case.
        c.write();
        TWAssetManager manager (path());
        EXPECT_EQ (manager.isOpen(), c.expectOpen) << c.what;

        for (const auto* name : { "a.png", "", "fonts/Overpass-regular.ttf" })
        {
            int size = -1;
            EXPECT_EQ (manager.getData (name, size), nullptr) << c.what;
            EXPECT_EQ (size, 0) << c.what;
            // A missing entry also gives an invalid image rather than an error.
            EXPECT_FALSE (loadImage (manager, name).isValid()) << c.what;
        }

        EXPECT_TRUE (manager.getEntryNames().isEmpty()) << c.what;
    }

    // A manager given an empty path is closed and finds nothing.
    TWAssetManager noPath ({});
    int size = -1;
    EXPECT_FALSE (noPath.isOpen());
    EXPECT_EQ (noPath.getData ("a.png", size), nullptr);
}

TEST_F (ArchiveFolder, ADamagedDirectoryNeverReadsOutsideTheFile)
{
    // A sound PNG, so any failure below comes from the damaged directory, not from the image
    // bytes.
    const auto image = pngOf (4, 4, juce::Colours::red);

    struct Case
    {
        const char* what;
        std::function<void (ArchiveBuilder&)> damage;
    };

    // Each case breaks one field of an otherwise sound one-entry archive. A count of 0x3b9aca00
    // (1,000,000,000) needs 72,000,000,000 directory bytes, which wraps in 32-bit arithmetic;
    // offset 0xffffff00 plus size 0x200 wraps to 0x100, which would look inside the file.
    const Case cases[] = {
        { "count one too many for the file", [] (ArchiveBuilder& b) { b.countOverride = (uint32_t) b.entries.size() + 1; } },
        { "count whose directory overflows 32 bits", [] (ArchiveBuilder& b) { b.countOverride = 0x3b9aca00u; } },
        { "largest count", [] (ArchiveBuilder& b) { b.countOverride = 0xffffffffu; } },
        { "offset past the end", [] (ArchiveBuilder& b) { b.entries[0].offsetOverride = 0x7fffff00u; } },
        { "size past the end", [] (ArchiveBuilder& b) { b.entries[0].sizeOverride = (uint32_t) b.entries[0].bytes.getSize() + 1; } },
        { "offset plus size wraps around", [] (ArchiveBuilder& b) { b.entries[0].offsetOverride = 0xffffff00u; b.entries[0].sizeOverride = 0x200u; } },
        { "name without a terminator", [] (ArchiveBuilder& b) { b.entries[0].fillNameWithoutTerminator = true; } },
    };

    for (const auto& c : cases)
    {
        // A fresh builder per case, so each damage is applied to an undamaged archive.
        ArchiveBuilder builder;
        builder.add ("Fond.png", image.getData(), image.getSize());
        c.damage (builder);
        builder.writeTo (archive);

        TWAssetManager manager (path());
        int size = -1;
        EXPECT_EQ (manager.getData ("Fond.png", size), nullptr) << c.what;
        EXPECT_EQ (size, 0) << c.what;
        EXPECT_FALSE (loadImage (manager, "Fond.png").isValid()) << c.what;
        // With the unterminated name the stored field holds 64 'a's; a lookup for 63 'a's must not
        // match it.
        EXPECT_EQ (manager.getData (juce::String::repeatedString ("a", 63), size), nullptr) << c.what;
    }
}

TEST_F (ArchiveFolder, EmptyTinyOrUndecodableEntriesAreNoImage)
{
    // "tiny.png" holds only the first four bytes of a PNG signature, too few to decode.
    ArchiveBuilder().add ("empty.png", "").add ("tiny.png", "\x89PNG").add ("junk.png", "not an image at all").writeTo (archive);
    TWAssetManager manager (path());

    int size = -1;
    // An entry with no bytes is reported with size 0.
    manager.getData ("empty.png", size);
    EXPECT_EQ (size, 0);
    EXPECT_FALSE (loadImage (manager, "empty.png").isValid());
    EXPECT_FALSE (loadImage (manager, "tiny.png").isValid());
    EXPECT_FALSE (loadImage (manager, "junk.png").isValid());
}

TEST_F (ArchiveFolder, ImagesAreDecodedAndTheirBytesReleased)
{
    const auto red = pngOf (6, 3, juce::Colours::red);
    ArchiveBuilder().add ("knob.png", red.getData(), red.getSize()).writeTo (archive);
    TWAssetManager manager (path());

    const auto image = loadImage (manager, "knob.png");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 6);
    EXPECT_EQ (image.getHeight(), 3);
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::red);

    // The bytes were released after decoding: once the entry is damaged in the file, the next
    // load reads the damage instead of decoding cached bytes again.
    auto damaged = ArchiveBuilder().add ("knob.png", red.getData(), red.getSize()).build();
    // For a single entry the data starts at 32 + 72 = 104, so the whole PNG is overwritten with
    // 0x55 while the directory stays valid.
    std::memset (static_cast<char*> (damaged.getData()) + 32 + 72, 0x55, red.getSize());
    overwriteInPlace (archive, damaged);
    // An invalid image proves the bytes were read anew, so loadImage released them after decoding.
    EXPECT_FALSE (loadImage (manager, "knob.png").isValid());
}

TEST_F (ArchiveFolder, EachImageFormatDecodesAndDamagedImagesGiveNothing)
{
    const auto png = pngOf (7, 5, juce::Colour (0xff69a8bc));

    juce::MemoryOutputStream jpegStream;
    {
        juce::Image image (juce::Image::RGB, 9, 4, true);
        image.clear (image.getBounds(), juce::Colour (0xffce7373));
        juce::JPEGImageFormat jpegFormat;
        jpegFormat.setQuality (1.0f);
        ASSERT_TRUE (jpegFormat.writeImageToStream (image, jpegStream));
    }
    const auto jpeg = jpegStream.getMemoryBlock();

    // A 1 × 1 red GIF.
    const unsigned char gif[] = { 'G','I','F','8','9','a', 1,0, 1,0, 0x80, 0, 0, 0xff,0,0, 0,0,0,
                                  0x2c, 0,0, 0,0, 1,0, 1,0, 0, 2, 2, 0x44, 0x01, 0, 0x3b };

    // Copies the first size bytes of a block, giving a truncated file.
    const auto part = [] (const juce::MemoryBlock& block, size_t size) { return juce::MemoryBlock (block.getData(), size); };
    auto corruptedPng = png;
    // The 8-byte signature and the 25-byte header chunk end at byte 33, and the next chunk's
    // length and type take 8 more, giving 41; the final 12 bytes are the end chunk.
    for (size_t i = 41; i < corruptedPng.getSize() - 12; ++i)     // the compressed pixels, not the chunk headers
        corruptedPng[i] = (char) ~corruptedPng[i];
    auto hugePng = png;
    // Byte 16 is the most significant byte of the big-endian width (8 signature + 4 length + 4
    // type), so 0x01 there makes the width at least 16,777,216.
    hugePng[16] = 0x01;     // the width word becomes more than 16 million pixels

    // A width of 0 marks a case that must not decode.
    struct Case { const char* name; juce::MemoryBlock bytes; int width, height; juce::uint32 colour; };
    const Case cases[] = {
        { "png", png, 7, 5, 0xff69a8bc },
        { "jpeg", jpeg, 9, 4, 0xffce7373 },
        { "gif", juce::MemoryBlock (gif, sizeof (gif)), 1, 1, 0xffff0000 },
        { "png cut in half", part (png, png.getSize() / 2), 0, 0, 0 },
        { "png with damaged pixels", corruptedPng, 0, 0, 0 },
        { "png claiming an enormous width", hugePng, 0, 0, 0 },
        { "png signature alone", part (png, 8), 0, 0, 0 },
        { "jpeg cut short", part (jpeg, jpeg.getSize() / 3), 0, 0, 0 },
        { "jpeg start marker alone", part (jpeg, 4), 0, 0, 0 },
        { "gif header and junk", juce::MemoryBlock ("GIF89a\xff\xff\xff\xff\x00\x00\x00junkjunk", 20), 0, 0, 0 },
        { "bitmap file", juce::MemoryBlock ("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 14), 0, 0, 0 },
    };

    // All cases go into one archive, so each lookup also has to pick the right entry among many.
    ArchiveBuilder builder;
    for (const auto& c : cases)
        builder.add (c.name, c.bytes.getData(), c.bytes.getSize());
    builder.writeTo (archive);
    TWAssetManager manager (path());

    for (const auto& c : cases)
    {
        const auto image = loadImage (manager, c.name);
        EXPECT_EQ (image.isValid(), c.width > 0) << c.name;

        // Both conditions are checked, so a failed decode is reported once instead of also reading
        // pixels of an invalid image.
        if (c.width > 0 && image.isValid())
        {
            EXPECT_EQ (image.getWidth(), c.width) << c.name;
            EXPECT_EQ (image.getHeight(), c.height) << c.name;
            // The middle pixel is compared with coloursMatch because JPEG may shift a channel by a
            // few steps.
            EXPECT_TRUE (coloursMatch (image.getPixelAt (c.width / 2, c.height / 2), juce::Colour (c.colour))) << c.name;
        }
    }
}

TEST_F (ArchiveFolder, FontsComeFromTheArchiveAndKeepTheirBytesCached)
{
    // The test relies on the system's Roboto Condensed Light file and fails early when it is not
    // installed.
    const juce::File roboto ("/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Light.ttf");
    ASSERT_TRUE (roboto.existsAsFile()) << "scripts/setup.sh installs fonts-roboto-unhinted";
    juce::MemoryBlock fontBytes;
    roboto.loadFileAsData (fontBytes);

    ArchiveBuilder().add (AssetFonts::robotoCondensedLight, fontBytes.getData(), fontBytes.getSize()).writeTo (archive);
    TWAssetManager manager (path());

    const auto font = loadFont (manager, AssetFonts::robotoCondensedLight);
    EXPECT_EQ (font.getTypefaceName(), "Roboto Condensed");
    EXPECT_GT (font.getStringWidthFloat ("-14.20dB"), 0.0f);

    int size = 0;
    // After loadFont, the entry is still expected to be served with its full size.
    const auto* first = manager.getData (AssetFonts::robotoCondensedLight, size);
    EXPECT_NE (first, nullptr);
    EXPECT_EQ (size, (int) fontBytes.getSize());

    const auto fallback = loadFont (manager, "fonts/missing.ttf");
    // A missing font entry gives a usable default font, not an error.
    EXPECT_EQ (fallback.getTypefaceName(), juce::Font().getTypefaceName());
    EXPECT_GT (fallback.getStringWidthFloat ("Default"), 0.0f);
}

TEST_F (ArchiveFolder, BytesThatAreNoUsableFontGiveTheDefaultFont)
{
    // The first four bytes of a TrueType file followed by nothing a font loader can read.
    const std::string truncatedFont ("\x00\x01\x00\x00\x00\x0c\x00\x80", 8);
    // One entry is plain text, the other a truncated font; both must fall back to the default
    // font.
    ArchiveBuilder().add ("fonts/junk.ttf", "this is not a font").add ("fonts/truncated.ttf", truncatedFont).writeTo (archive);
    TWAssetManager manager (path());

    for (const auto* name : { "fonts/junk.ttf", "fonts/truncated.ttf" })
    {
        const auto font = loadFont (manager, name);
        EXPECT_EQ (font.getTypefaceName(), juce::Font().getTypefaceName()) << name;
        EXPECT_GT (font.getStringWidthFloat ("Default"), 0.0f) << name;
    }
}

// findArchive returns the full path of root/appdata/Assets.twa only when every part of that path
// exists, and an empty string otherwise.
TEST (AssetArchivePath, EveryComponentMustExist)
{
    juce::TemporaryFile rootName;
    const auto root = rootName.getFile();
    ASSERT_TRUE (root.createDirectory());

    EXPECT_EQ (TWAssetManager::findArchive (root.getChildFile ("missing")), juce::String());
    EXPECT_EQ (TWAssetManager::findArchive (root), juce::String());

    ASSERT_TRUE (root.getChildFile ("appdata").createDirectory());
    EXPECT_EQ (TWAssetManager::findArchive (root), juce::String());

    const auto archive = root.getChildFile ("appdata").getChildFile ("Assets.twa");
    // A file holding just the magic is enough for findArchive to return its full path.
    ASSERT_TRUE (archive.replaceWithText ("ratw"));
    EXPECT_EQ (TWAssetManager::findArchive (root), archive.getFullPathName());

    // Deletes the folder tree this test created.
    root.deleteRecursively();
}
