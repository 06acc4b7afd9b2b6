// Checks the artwork the build produced: the installed archive and the preset manager's embedded
// resources must hold every image the window and the manager draw, as decodable PNGs of exactly
// twice their on-screen size, and the typefaces they draw text with.

#include "PresetManagerResources.h"
#include "TWAssetImages.h"
#include "TWAssetManager.h"

#include <gtest/gtest.h>

namespace
{
// Where an image is looked up: archive entries through the asset manager, embedded ones through
// the preset manager's compiled-in resources.
enum class Source
{
    archive,
    embedded
};

// One row of the expected artwork: where to find it, its file name, and the stored pixel size.
struct ExpectedImage
{
    Source source;
    const char* name;
    int width, height;
};

// Twice the size at which each image is drawn. The shadows' sizes are the artwork's own choice
// (centred on their knob, drawn at their pixel size into the double-resolution background).
const ExpectedImage expectedImages[] = {
    { Source::archive, "Fond.png", 2048, 824 },
    { Source::archive, "whiteknob.png", 144, 144 },
    { Source::archive, "whiteknob_shadow.png", 176, 176 },
    { Source::archive, "smallblackknob.png", 144, 144 },
    { Source::archive, "smallblackknob_shadow.png", 176, 176 },
    { Source::archive, "bigblackknob.png", 240, 240 },
    { Source::archive, "bigblackknob_shadow.png", 288, 288 },
    { Source::archive, "starlight.png", 40, 40 },
    { Source::archive, "onoff_off.png", 52, 52 },
    { Source::archive, "onoff_on.png", 52, 52 },
    { Source::archive, "switch_off.png", 100, 80 },
    { Source::archive, "switch_on.png", 100, 80 },
    { Source::archive, "switch3_0.png", 120, 82 },
    { Source::archive, "switch3_1.png", 120, 82 },
    { Source::archive, "switch3_2.png", 120, 82 },
    { Source::archive, "reset_off.png", 60, 60 },
    { Source::archive, "reset_press.png", 60, 60 },
    { Source::archive, "solo_off.png", 80, 60 },
    { Source::archive, "solo_on.png", 80, 60 },
    { Source::archive, "solo_press.png", 80, 60 },
    { Source::archive, "mute_off.png", 32, 32 },
    { Source::archive, "mute_on.png", 32, 32 },
    { Source::archive, "btn_preset_left_def.png", 64, 64 },
    { Source::archive, "btn_preset_left_down.png", 64, 64 },
    { Source::archive, "btn_preset_left_off.png", 64, 64 },
    { Source::archive, "btn_preset_right_def.png", 64, 64 },
    { Source::archive, "btn_preset_right_down.png", 64, 64 },
    { Source::archive, "btn_preset_right_off.png", 64, 64 },
    { Source::archive, "globalpresets.png", 358, 36 },
    { Source::archive, "presets_blue.png", 168, 36 },
    { Source::archive, "presets_orange.png", 178, 36 },
    { Source::archive, "preset_long.png", 208, 36 },
    { Source::archive, "windowzoom.png", 36, 36 },
    { Source::archive, "windowzoom_mdown.png", 36, 36 },
    { Source::archive, "blackoutframe.png", 96, 96 },
    { Source::archive, "halvcirkel.png", 208, 104 },

    { Source::embedded, "frame_top_left.png", 32, 32 },
    { Source::embedded, "frame_top.png", 32, 32 },
    { Source::embedded, "frame_top_right.png", 32, 32 },
    { Source::embedded, "frame_left.png", 32, 32 },
    { Source::embedded, "frame_centre.png", 32, 32 },
    { Source::embedded, "frame_right.png", 32, 32 },
    { Source::embedded, "frame_bottom_left.png", 32, 32 },
    { Source::embedded, "frame_bottom.png", 32, 32 },
    { Source::embedded, "frame_bottom_right.png", 32, 32 },
    { Source::embedded, "title_categories.png", 82, 14 },
    { Source::embedded, "title_presets.png", 60, 14 },
    { Source::embedded, "title_saveas.png", 106, 14 },
    { Source::embedded, "button_saveas.png", 144, 48 },
    { Source::embedded, "button_saveas_down.png", 144, 48 },
    { Source::embedded, "button_save.png", 106, 48 },
    { Source::embedded, "button_save_down.png", 106, 48 },
    { Source::embedded, "button_save_disabled.png", 106, 48 },
    { Source::embedded, "button_import.png", 120, 48 },
    { Source::embedded, "button_import_down.png", 120, 48 },
    { Source::embedded, "button_export.png", 136, 48 },
    { Source::embedded, "button_export_down.png", 136, 48 },
    { Source::embedded, "delete.png", 36, 36 },
    { Source::embedded, "delete_down.png", 36, 36 },
    { Source::embedded, "dialogue_confirm.png", 96, 48 },
    { Source::embedded, "dialogue_confirm_down.png", 96, 48 },
    { Source::embedded, "dialogue_cancel.png", 96, 48 },
    { Source::embedded, "dialogue_cancel_down.png", 96, 48 },
    { Source::embedded, "saveas_save.png", 112, 48 },
    { Source::embedded, "saveas_save_down.png", 112, 48 },
    { Source::embedded, "saveas_save_disabled.png", 112, 48 },
    { Source::embedded, "saveas_replace.png", 112, 48 },
    { Source::embedded, "saveas_replace_down.png", 112, 48 },
};

/** The embedded resource's data name: its file name with every '.' turned into '_'. */
juce::String resourceNameOf (const char* fileName) { return juce::String (fileName).replaceCharacter ('.', '_'); }

// Asks JUCE's PNG reader only whether the bytes start like a PNG, without decoding; the stream is
// told not to copy the data, so the bytes must outlive the call.
bool isPng (const void* data, size_t size)
{
    juce::MemoryInputStream stream (data, size, false);
    return juce::PNGImageFormat().canUnderstand (stream);
}

// Opens the archive the build installed; SetUp stops each test at once when it cannot be opened,
// so a missing build output shows as one clear failure instead of many missing entries.
struct BuiltArchive : ::testing::Test
{
    TWAssetManager manager { VALMORA_ASSET_ARCHIVE };

    void SetUp() override { ASSERT_TRUE (manager.isOpen()) << "no archive at " << VALMORA_ASSET_ARCHIVE; }
};
} // namespace

TEST_F (BuiltArchive, HoldsEveryImageAsAPngOfTwiceItsDrawnSize)
{
    for (const auto& expected : expectedImages)
    {
        // Labels every failure inside this iteration with the image's name.
        SCOPED_TRACE (expected.name);
        juce::MemoryBlock bytes;

        if (expected.source == Source::archive)
        {
            int size = 0;
            const auto* data = manager.getData (expected.name, size);
            ASSERT_NE (data, nullptr) << expected.name << " is missing from the archive";
            // The bytes are copied before releaseData, because releasing drops the manager's
            // cached copy that the pointer refers to.
            bytes.append (data, (size_t) size);
            manager.releaseData (expected.name);
        }
        else
        {
            int size = 0;
            // Embedded resources are looked up by their mangled name: "delete.png" is found as
            // "delete_png".
            const auto* data = PresetManagerResources::getNamedResource (resourceNameOf (expected.name).toRawUTF8(), size);
            ASSERT_NE (data, nullptr) << expected.name << " is not embedded";
            bytes.append (data, (size_t) size);
        }

        // Checked apart from decoding, since loadFrom would also accept a JPEG or GIF under a .png
        // name.
        EXPECT_TRUE (isPng (bytes.getData(), bytes.getSize())) << expected.name << " is no PNG";
        const auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        ASSERT_TRUE (image.isValid()) << expected.name << " does not decode";
        // Each expected size is twice the drawn size: whiteknob.png is drawn at 72 × 72 and must
        // be stored at 144 × 144.
        EXPECT_EQ (image.getWidth(), expected.width) << expected.name;
        EXPECT_EQ (image.getHeight(), expected.height) << expected.name;
    }
}

TEST_F (BuiltArchive, StoresNothingButTheListedImagesAndTheTwoFonts)
{
    // The archive is expected to hold exactly these two fonts plus every archive-sourced image,
    // and nothing else.
    juce::StringArray expectedNames { AssetFonts::overpassRegular, AssetFonts::robotoCondensedLight };

    for (const auto& expected : expectedImages)
        if (expected.source == Source::archive)
            expectedNames.add (expected.name);

    auto names = manager.getEntryNames();
    // Both lists are sorted case-sensitively, so order in the archive does not matter while names
    // differing only in case still differ; joining them shows the whole difference in one failure.
    names.sort (false);
    expectedNames.sort (false);
    EXPECT_EQ (names.joinIntoString (", "), expectedNames.joinIntoString (", "));
}

// A missing or unreadable entry gives the default font, so it is the family name, not merely a
// usable font, that proves the archive's bytes were loaded.
TEST_F (BuiltArchive, BothInterfaceFontsLoadAsTheirTypefaces)
{
    struct ExpectedFont
    {
        const char* entry;
        const char* family;
    };

    for (const auto& expected : { ExpectedFont { AssetFonts::overpassRegular, "Overpass" },
                                  ExpectedFont { AssetFonts::robotoCondensedLight, "Roboto Condensed" } })
    {
        const auto font = loadFont (manager, expected.entry);
        EXPECT_EQ (font.getTypefaceName(), expected.family) << expected.entry;
        // A positive width shows the typeface has glyphs that can be measured, not just a name.
        EXPECT_GT (font.getStringWidthFloat ("MULTIBAND -14.20dB"), 0.0f) << expected.entry;
    }
}

// The two embedded faces share the family "Overpass" and are told apart only by their style.
TEST (EmbeddedPresetManagerFonts, BothOverpassFacesLoadAsTypefaces)
{
    struct ExpectedFace
    {
        const char* resource;
        const char* style;
    };

    for (const auto& expected : { ExpectedFace { "overpass_regular_ttf", "Regular" }, ExpectedFace { "overpass_semibold_ttf", "SemiBold" } })
    {
        int size = 0;
        const auto* data = PresetManagerResources::getNamedResource (expected.resource, size);
        ASSERT_NE (data, nullptr) << expected.resource;

        // Builds a typeface straight from the resource's bytes; a null result means the bytes
        // could not be loaded as a font.
        const auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr) << expected.resource;
        EXPECT_EQ (typeface->getName(), "Overpass") << expected.resource;
        EXPECT_EQ (typeface->getStyle(), expected.style) << expected.resource;
        // A Font is built at height 13 from the typeface and made to measure a real string,
        // proving the face can lay out text.
        EXPECT_GT (juce::Font (typeface).withHeight (13.0f).getStringWidthFloat ("Tighten bass"), 0.0f) << expected.resource;
    }
}
