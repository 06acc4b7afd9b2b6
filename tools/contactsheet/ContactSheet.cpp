// Writes one PNG that shows every image of an asset archive at its on-screen size (half its pixel
// size), labelled with its name and pixel size, on the window's background colour, followed by a
// line of text in each font of the archive, then the preset manager's embedded images the same way
// and the manager panel, its save-as box and its confirmation box put together from them, so the
// artwork can be reviewed at a glance.
//
//   valmora-contact-sheet ARCHIVE.twa OUTPUT.png [--scale N]
//
// --scale 2 draws the sheet at twice the size, so every image appears pixel for pixel.

#include "PresetManagerResources.h"
#include "TWAssetImages.h"
#include "TWAssetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
const juce::Colour background (0xff1d2634);
const juce::Colour legend (0xffe3e1a4);
const juce::Colour frame (0x4069a8bc);

// Layout values are in sheet units; the --scale factor is applied only by the transform when
// drawing.
constexpr int margin = 16;
constexpr int gap = 14;
constexpr int labelHeight = 30;
// Room for 1024 units of tiles between the two margins, 1056 in all.
constexpr int sheetWidth = 1024 + 2 * margin;

// One image's place on the sheet; the two label lines are drawn under area, inside labelHeight.
struct Tile
{
    juce::String name;
    juce::Image image;
    juce::Rectangle<int> area;     // on-screen size, at its place on the sheet
};

// Looks up the resource with dots turned into underscores, so "delete.png" is asked for as
// "delete_png"; a missing resource gives an invalid image, which the drawing code then skips or
// marks.
juce::Image embeddedImage (const juce::String& fileName)
{
    int size = 0;
    const auto* data = PresetManagerResources::getNamedResource (fileName.replaceCharacter ('.', '_').toRawUTF8(), size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}

// Falls back to the default font at the requested height when the named resource is absent.
juce::Font embeddedFont (const char* resourceName, float height)
{
    int size = 0;
    const auto* data = PresetManagerResources::getNamedResource (resourceName, size);
    return data != nullptr ? juce::Font (juce::Typeface::createSystemTypefaceFor (data, (size_t) size)).withHeight (height)
                           : juce::Font (height);
}

/** Draws an image at half its pixel size, scaled into `area` (or at its top-left when the area is a point). */
void drawHalf (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    // Invalid images draw nothing, so a missing resource leaves a gap rather than stopping the
    // sheet.
    if (! image.isValid())
        return;

    // A zero-size area is sized from the image: a 200 x 60 image placed at (19, 60) covers 100 x
    // 30.
    if (area.isEmpty())
        area = area.withSize ((float) image.getWidth() / 2.0f, (float) image.getHeight() / 2.0f);

    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}

/** The preset manager panel as its view paints it (370 x 270): frame, header band, titles, list
    backgrounds, the top bar's buttons and a few rows. `scene` 1 adds the save-as box, 2 the
    delete confirmation. */
void paintPresetManager (juce::Graphics& g, juce::Point<float> origin, int scene)
{
    constexpr float w = 370.0f, h = 270.0f, corner = 16.0f;
    // The saved state undoes the translation on return, so the caller's transform is intact for
    // the next scene.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (origin));

    const char* pieces[3][3] = { { "frame_top_left.png", "frame_top.png", "frame_top_right.png" },
                                 { "frame_left.png", "frame_centre.png", "frame_right.png" },
                                 { "frame_bottom_left.png", "frame_bottom.png", "frame_bottom_right.png" } };
    // Cut lines for the nine frame pieces: corners are 16 x 16, edges and centre stretch between
    // 16 and 354 across and between 16 and 254 down.
    const float xs[] = { 0.0f, corner, w - corner, w }, ys[] = { 0.0f, corner, h - corner, h };

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            drawHalf (g, embeddedImage (pieces[row][column]), { xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row] });

    // The category list takes 40% of the inner width, (370 - 32) * 0.4 = 135.2; the preset list
    // gets the other 60% less 24, which is 178.8.
    const auto listWidth = (w - 32.0f) * 0.4f;
    g.setColour (juce::Colour (0xff141414));
    g.fillRoundedRectangle (12.0f, 12.0f, w - 24.0f, 40.0f, 2.0f);
    drawHalf (g, embeddedImage ("title_categories.png"), { 19.0f, 60.0f, 0.0f, 0.0f });
    drawHalf (g, embeddedImage ("title_presets.png"), { listWidth + 36.0f, 60.0f, 0.0f, 0.0f });
    g.setColour (juce::Colour (0xff2b2b2b));
    g.fillRoundedRectangle (19.0f, 70.0f, listWidth + 10.0f, h - 91.0f, 2.0f);
    g.fillRoundedRectangle (listWidth + 36.0f, 70.0f, (w - 32.0f) * 0.6f - 24.0f, h - 91.0f, 2.0f);

    // Top bar at (23, 20): Save, Save As 8 pixels to its right, Export at the right, Import left of it.
    const auto barRight = 23.0f + w - 45.0f;
    // barRight is 23 + 370 - 45 = 348, which puts Export at x 280 and Import at x 212.
    drawHalf (g, embeddedImage ("button_save_disabled.png"), { 23.0f, 20.0f, 53.0f, 24.0f });
    drawHalf (g, embeddedImage ("button_saveas.png"), { 84.0f, 20.0f, 72.0f, 24.0f });
    drawHalf (g, embeddedImage ("button_export_down.png"), { barRight - 68.0f, 20.0f, 68.0f, 24.0f });
    drawHalf (g, embeddedImage ("button_import.png"), { barRight - 136.0f, 20.0f, 60.0f, 24.0f });

    const auto rowFont = embeddedFont ("overpass_semibold_ttf", 13.0f);
    g.setFont (rowFont);
    const char* categories[] = { "Master", "Genre", "User" };
    const char* presets[] = { "Default", "Loud and clear", "Warm tape", "My mix bus" };

    // Only the third category and, below, the fourth preset get the lighter row fill.
    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<float> row (19.0f, 71.0f + 24.0f * (float) i, listWidth, 24.0f);
        if (i == 2)
        {
            g.setColour (juce::Colour (0xff555555));
            g.fillRect (row);
        }
        g.setColour (juce::Colours::white);
        g.drawText (categories[i], row.withTrimmedLeft (5.0f), juce::Justification::centredLeft, true);
    }

    for (int i = 0; i < 4; ++i)
    {
        const juce::Rectangle<float> row (listWidth + 36.0f, 71.0f + 24.0f * (float) i, (w - 32.0f) * 0.6f - 34.0f, 24.0f);
        if (i == 3)
        {
            g.setColour (juce::Colour (0xff555555));
            g.fillRect (row);
        }
        g.setColour (juce::Colours::white);
        g.drawText (presets[i], row.withTrimmedLeft (5.0f), juce::Justification::centredLeft, true);
        // Each preset row carries an 18 x 18 delete icon 1 pixel inside its right edge; the second
        // row shows the pressed variant.
        drawHalf (g, embeddedImage (i == 1 ? "delete_down.png" : "delete.png"), { row.getRight() - 19.0f, row.getY() + 3.0f, 18.0f, 18.0f });
    }

    // Scene 0 is the bare panel; the other scenes dim it and add a box centred in the veil.
    if (scene == 0)
        return;

    const juce::Rectangle<float> veil (13.0f, 13.0f, w - 26.0f, h - 26.0f);
    g.setColour (juce::Colour (0xaa000000));
    g.fillRect (veil);
    // The veil spans 13..357 across and 13..257 down, so its centre is (185, 135).
    const auto cx = veil.getX() + veil.getWidth() / 2.0f, cy = veil.getY() + veil.getHeight() / 2.0f;

    if (scene == 1)
    {
        g.setColour (juce::Colour (0xff333333));
        g.fillRoundedRectangle (cx - 107.0f, cy - 28.0f, 214.0f, 78.0f, 4.0f);
        g.setColour (juce::Colour (0xffeeeeee));
        g.fillRoundedRectangle (cx - 100.0f, cy - 9.6f, 200.0f, 24.0f, 4.0f);
        drawHalf (g, embeddedImage ("title_saveas.png"), { cx - 100.0f, cy - 20.6f, 0.0f, 0.0f });
        g.setColour (juce::Colour (0xff3d3d3d));
        g.setFont (embeddedFont ("overpass_regular_ttf", 18.0f));
        g.drawText ("My mix bus", juce::Rectangle<float> (cx - 96.0f, cy - 9.6f, 190.0f, 24.0f), juce::Justification::centredLeft, true);
        drawHalf (g, embeddedImage ("saveas_replace.png"), { cx + 44.0f, cy + 19.4f, 56.0f, 24.0f });
        drawHalf (g, embeddedImage ("dialogue_cancel.png"), { cx - 12.0f, cy + 19.4f, 48.0f, 24.0f });
        return;
    }

    // Any scene other than 0 and 1 gets the confirmation box, 250 x 120 centred on the veil, so it
    // starts at (60, 75).
    const auto a = cx - 125.0f, c = cy - 60.0f;
    g.setColour (juce::Colour (0xff333333));
    g.fillRoundedRectangle (a, c, 250.0f, 120.0f, 4.0f);
    g.setColour (juce::Colours::white);
    g.setFont (embeddedFont ("overpass_regular_ttf", 22.0f));
    g.drawText ("Delete preset?", juce::Rectangle<float> (a + 5.0f, c + 10.0f, 240.0f, 20.0f), juce::Justification::centred, true);
    g.setFont (embeddedFont ("overpass_regular_ttf", 16.0f));
    g.drawText ("My mix bus", juce::Rectangle<float> (a + 5.0f, c + 45.0f, 240.0f, 15.0f), juce::Justification::centred, true);
    drawHalf (g, embeddedImage ("dialogue_confirm.png"), { a + 192.0f, c + 86.0f, 48.0f, 24.0f });
    drawHalf (g, embeddedImage ("dialogue_cancel_down.png"), { a + 124.0f, c + 86.0f, 48.0f, 24.0f });
}

int fail (const juce::String& message)
{
    std::cerr << "valmora-contact-sheet: " << message << "\n";
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    // Sets up JUCE's GUI support for the whole run; it has to stay alive while images and fonts
    // are created and drawn.
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc < 3)
        return fail ("usage: valmora-contact-sheet ARCHIVE.twa OUTPUT.png [--scale N]");

    // Relative paths resolve against the working directory; absolute ones are kept as given.
    const juce::File archiveFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    // --scale is read only as the third and fourth arguments; the factor is clamped to 1..4, so a
    // non-number, read as 0, gives 1.
    const int scale = (argc >= 5 && juce::String (argv[3]) == "--scale") ? juce::jlimit (1, 4, juce::String (argv[4]).getIntValue()) : 1;

    TWAssetManager manager (archiveFile.getFullPathName());

    if (! manager.isOpen())
        return fail ("cannot open " + archiveFile.getFullPathName());

    const auto names = manager.getEntryNames();
    const auto labelFont = loadFont (manager, AssetFonts::overpassRegular).withHeight (12.0f);

    // Flow the images in rows, the window background alone on the first.
    std::vector<Tile> tiles;
    juce::StringArray fonts;
    int x = margin, y = margin, rowHeight = 0;

    // Font entries are set aside for the text lines; every other entry becomes a tile, decodable
    // or not.
    for (const auto& name : names)
    {
        if (name.endsWithIgnoreCase (".ttf") || name.endsWithIgnoreCase (".otf"))
        {
            fonts.add (name);
            continue;
        }

        Tile tile { name, loadImage (manager, name), {} };
        // Half size rounded up, so a 75-pixel image takes 38; an entry that does not decode gets a
        // 60 x 20 placeholder.
        const auto width = tile.image.isValid() ? (tile.image.getWidth() + 1) / 2 : 60;
        const auto height = tile.image.isValid() ? (tile.image.getHeight() + 1) / 2 : 20;
        // The cell is at least as wide as its name label plus 4, so a long name does not run into
        // the next cell.
        const auto cellWidth = juce::jmax (width, (int) std::ceil (labelFont.getStringWidthFloat (name)) + 4);

        // Wraps when the cell would pass the right margin, and always starts a new row for
        // "Fond.png".
        if (x + cellWidth > sheetWidth - margin || name == "Fond.png")
        {
            x = margin;
            y += rowHeight;
            rowHeight = 0;
        }

        tile.area = { x, y, width, height };
        tiles.push_back (tile);
        x += cellWidth + gap;
        // The row height covers the image, the two label lines and the gap beneath.
        rowHeight = juce::jmax (rowHeight, height + labelHeight + gap);

        // Pushing x to the far edge makes the next tile wrap onto a fresh row.
        if (name == "Fond.png")
            x = sheetWidth;     // nothing beside the window background
    }

    // Closes the last row of tiles before the font lines.
    y += rowHeight;
    const int fontLines = fonts.size();
    const int fontsTop = y;
    // Each font takes 34 units: a 13-unit label line and a 20-unit sample line, plus one spare.
    y += fontLines * 34 + gap;

    // The preset manager's embedded images, flowed the same way, then its panel put together.
    const int embeddedTop = y;
    // Leaves room for the section title drawn at embeddedTop.
    y += 20;
    x = margin;
    rowHeight = 0;

    // Same flow as the archive tiles, over only the embedded resources whose names end in .png,
    // without the forced break.
    for (int i = 0; i < PresetManagerResources::namedResourceListSize; ++i)
    {
        const juce::String fileName (PresetManagerResources::originalFilenames[i]);

        if (! fileName.endsWithIgnoreCase (".png"))
            continue;

        Tile tile { fileName, embeddedImage (fileName), {} };
        const auto width = tile.image.isValid() ? (tile.image.getWidth() + 1) / 2 : 60;
        const auto height = tile.image.isValid() ? (tile.image.getHeight() + 1) / 2 : 20;
        const auto cellWidth = juce::jmax (width, (int) std::ceil (labelFont.getStringWidthFloat (fileName)) + 4);

        if (x + cellWidth > sheetWidth - margin)
        {
            x = margin;
            y += rowHeight;
            rowHeight = 0;
        }

        tile.area = { x, y, width, height };
        tiles.push_back (tile);
        x += cellWidth + gap;
        rowHeight = juce::jmax (rowHeight, height + labelHeight + gap);
    }

    y += rowHeight;
    const int scenesTop = y;
    const int sceneGap = 24;
    // The three scenes sit in two columns over two rows, each row 270 high plus the gap.
    y += 2 * (270 + sceneGap);
    const int sheetHeight = y + margin;

    // The pixel buffer is scale times larger; the transform below lets every layout value stay in
    // sheet units.
    juce::Image sheet (juce::Image::ARGB, sheetWidth * scale, sheetHeight * scale, true);
    juce::Graphics g (sheet);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    g.fillAll (background);

    for (const auto& tile : tiles)
    {
        g.setColour (frame);
        // A 1-unit frame just outside the area, so the image's own edges stay visible against the
        // background.
        g.drawRect (tile.area.expanded (1), 1);

        if (tile.image.isValid())
        {
            g.setOpacity (1.0f);
            g.drawImage (tile.image, tile.area.toFloat(), juce::RectanglePlacement::stretchToFit);
        }

        // The size shown is the stored pixel size, twice the drawn one; an undecodable entry gets
        // red text instead.
        const auto size = tile.image.isValid() ? juce::String (tile.image.getWidth()) + " x " + juce::String (tile.image.getHeight()) + " px"
                                               : juce::String ("not a decodable image");
        g.setColour (tile.image.isValid() ? legend : juce::Colours::red);
        g.setFont (labelFont);
        g.drawText (tile.name, tile.area.getX(), tile.area.getBottom() + 3, 400, 13, juce::Justification::topLeft, false);
        g.setColour (legend.withAlpha (0.6f));
        g.drawText (size, tile.area.getX(), tile.area.getBottom() + 16, 400, 13, juce::Justification::topLeft, false);
    }

    // Each archive font is labelled with its typeface name and style, then shown at 18 units on a
    // sample line.
    for (int i = 0; i < fontLines; ++i)
    {
        const auto font = loadFont (manager, fonts[i]).withHeight (18.0f);
        g.setColour (legend);
        g.setFont (labelFont);
        g.drawText (fonts[i] + "  (" + font.getTypefaceName() + " " + font.getTypefaceStyle() + ")", margin, fontsTop + i * 34, 500, 13, juce::Justification::topLeft, false);
        g.setFont (font);
        g.drawText ("MULTIBAND  Default  Tighten bass  -14.20dB  0123456789  v2.0.2", margin, fontsTop + i * 34 + 13, 1000, 20, juce::Justification::topLeft, false);
    }

    g.setColour (legend);
    g.setFont (labelFont.withHeight (14.0f));
    g.drawText ("Preset manager (embedded in the plug-in)", margin, embeddedTop, 600, 16, juce::Justification::topLeft, false);

    // The manager opens over the dimmed editor.
    for (int scene = 0; scene < 3; ++scene)
    {
        // Scene 0 sits at (16, scenesTop), scene 1 is 394 to its right, and scene 2 sits under
        // scene 0, 294 further down.
        const juce::Point<float> origin ((float) (margin + (scene % 2) * (370 + sceneGap)), (float) (scenesTop + (scene / 2) * (270 + sceneGap)));
        g.setColour (juce::Colour (0x99000000));
        // The dim backing reaches 8 units past each side of the 370 x 270 panel.
        g.fillRect (juce::Rectangle<float> (origin.x - 8.0f, origin.y - 8.0f, 386.0f, 286.0f));
        paintPresetManager (g, origin, scene);
    }

    output.getParentDirectory().createDirectory();
    // Deleted first because a JUCE FileOutputStream opened on an existing file writes at its end
    // instead of replacing it.
    output.deleteFile();
    juce::FileOutputStream out (output);

    // A failed open and a failed PNG encode report the same error.
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet, out))
        return fail ("cannot write " + output.getFullPathName());

    std::cout << "contact sheet: " << output.getFullPathName() << " (" << tiles.size() << " images, " << fontLines << " archive fonts)\n";
    return 0;
}
