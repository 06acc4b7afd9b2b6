// Writes one PNG that shows every image of an asset archive at its on-screen size (half its pixel
// size), labelled with its name and pixel size, on the window's background colour, followed by a
// line of text in each font of the archive, so the artwork can be reviewed at a glance.
//
//   valmora-contact-sheet ARCHIVE.twa OUTPUT.png [--scale N]
//
// --scale 2 draws the sheet at twice the size, so every image appears pixel for pixel.

#include "TWAssetImages.h"
#include "TWAssetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
const juce::Colour background (0xff1d2634);
const juce::Colour legend (0xffe3e1a4);
const juce::Colour frame (0x4069a8bc);

constexpr int margin = 16;
constexpr int gap = 14;
constexpr int labelHeight = 30;
constexpr int sheetWidth = 1024 + 2 * margin;

struct Tile
{
    juce::String name;
    juce::Image image;
    juce::Rectangle<int> area;     // on-screen size, at its place on the sheet
};

int fail (const juce::String& message)
{
    std::cerr << "valmora-contact-sheet: " << message << "\n";
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc < 3)
        return fail ("usage: valmora-contact-sheet ARCHIVE.twa OUTPUT.png [--scale N]");

    const juce::File archiveFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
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

    for (const auto& name : names)
    {
        if (name.endsWithIgnoreCase (".ttf") || name.endsWithIgnoreCase (".otf"))
        {
            fonts.add (name);
            continue;
        }

        Tile tile { name, loadImage (manager, name), {} };
        const auto width = tile.image.isValid() ? (tile.image.getWidth() + 1) / 2 : 60;
        const auto height = tile.image.isValid() ? (tile.image.getHeight() + 1) / 2 : 20;
        const auto cellWidth = juce::jmax (width, (int) std::ceil (labelFont.getStringWidthFloat (name)) + 4);

        if (x + cellWidth > sheetWidth - margin || name == "Fond.png")
        {
            x = margin;
            y += rowHeight;
            rowHeight = 0;
        }

        tile.area = { x, y, width, height };
        tiles.push_back (tile);
        x += cellWidth + gap;
        rowHeight = juce::jmax (rowHeight, height + labelHeight + gap);

        if (name == "Fond.png")
            x = sheetWidth;     // nothing beside the window background
    }

    y += rowHeight;
    const int fontLines = fonts.size();
    const int sheetHeight = y + fontLines * 34 + margin;

    juce::Image sheet (juce::Image::ARGB, sheetWidth * scale, sheetHeight * scale, true);
    juce::Graphics g (sheet);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    g.fillAll (background);

    for (const auto& tile : tiles)
    {
        g.setColour (frame);
        g.drawRect (tile.area.expanded (1), 1);

        if (tile.image.isValid())
        {
            g.setOpacity (1.0f);
            g.drawImage (tile.image, tile.area.toFloat(), juce::RectanglePlacement::stretchToFit);
        }

        const auto size = tile.image.isValid() ? juce::String (tile.image.getWidth()) + " x " + juce::String (tile.image.getHeight()) + " px"
                                               : juce::String ("not a decodable image");
        g.setColour (tile.image.isValid() ? legend : juce::Colours::red);
        g.setFont (labelFont);
        g.drawText (tile.name, tile.area.getX(), tile.area.getBottom() + 3, 400, 13, juce::Justification::topLeft, false);
        g.setColour (legend.withAlpha (0.6f));
        g.drawText (size, tile.area.getX(), tile.area.getBottom() + 16, 400, 13, juce::Justification::topLeft, false);
    }

    for (int i = 0; i < fontLines; ++i)
    {
        const auto font = loadFont (manager, fonts[i]).withHeight (18.0f);
        g.setColour (legend);
        g.setFont (labelFont);
        g.drawText (fonts[i] + "  (" + font.getTypefaceName() + " " + font.getTypefaceStyle() + ")", margin, y + i * 34, 500, 13, juce::Justification::topLeft, false);
        g.setFont (font);
        g.drawText ("MULTIBAND  Default  Tighten bass  -14.20dB  0123456789  v2.0.2", margin, y + i * 34 + 13, 1000, 20, juce::Justification::topLeft, false);
    }

    output.getParentDirectory().createDirectory();
    output.deleteFile();
    juce::FileOutputStream out (output);

    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet, out))
        return fail ("cannot write " + output.getFullPathName());

    std::cout << "contact sheet: " << output.getFullPathName() << " (" << tiles.size() << " images, " << fontLines << " fonts)\n";
    return 0;
}
