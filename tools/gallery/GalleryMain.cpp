// Writes the widget gallery: every registered section, one under the other, each under its title.
//
//   valmora-widget-gallery ARCHIVE.twa OUTPUT.png [--scale N]

#include "Gallery.h"

#include <algorithm>
#include <iostream>

// Renders every registered gallery section into one PNG: it opens the archive named by the first
// argument, builds each section in ascending order, stacks the built components down a sheet
// component with a title strip above each, then paints the titles and the sheet into an image
// enlarged by the optional scale and writes it out. It returns 1 on too few arguments, an archive
// that will not open, or output that cannot be written.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc < 3)
    {
        std::cerr << "usage: valmora-widget-gallery ARCHIVE.twa OUTPUT.png [--scale N]\n";
        return 1;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto archive = cwd.getChildFile (argv[1]);
    const auto output = cwd.getChildFile (argv[2]);
    // The scale is read only when the third argument is exactly "--scale" and a value follows; it
    // is clamped to 1–4, so an unparsable value, which reads as 0, becomes 1.
    const auto scale = (argc >= 5 && juce::String (argv[3]) == "--scale") ? juce::jlimit (1.0f, 4.0f, (float) juce::String (argv[4]).getDoubleValue()) : 1.0f;

    TWAssetManager assets (archive.getFullPathName());

    if (! assets.isOpen())
    {
        std::cerr << "valmora-widget-gallery: cannot open " << archive.getFullPathName() << "\n";
        return 1;
    }

    GalleryContext context { assets };
    // The registry is copied before sorting, so the static list keeps its order; std::sort is not
    // stable, so sections sharing an order value come out in no fixed order.
    auto sections = GallerySection::all();
    std::sort (sections.begin(), sections.end(), [] (const auto& a, const auto& b) { return a.order < b.order; });

    constexpr int margin = 16, titleHeight = 26;
    juce::Component sheet;
    std::vector<std::unique_ptr<juce::Component>> pages;
    std::vector<std::pair<juce::String, int>> titles;
    int y = margin, width = 0;

    for (auto& section : sections)
    {
        auto page = section.build (context);
        titles.push_back ({ section.title, y });
        page->setTopLeftPosition (margin, y + titleHeight);
        sheet.addAndMakeVisible (*page);
        // For a first page 100 pixels tall: title at y 16, page from 42 to 142, next section's y
        // 158.
        y = page->getBottom() + margin;
        width = std::max (width, page->getRight() + margin);
        pages.push_back (std::move (page));
    }

    sheet.setSize (std::max (width, 400), y);
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) sheet.getWidth() * scale), juce::roundToInt ((float) sheet.getHeight() * scale), true);

    {
        juce::Graphics g (image);
        // The image is already sized by the scale, so this transform makes everything drawn in
        // sheet coordinates fill it.
        g.addTransform (juce::AffineTransform::scale (scale));
        g.fillAll (juce::Colour (0xff10151d));
        g.setColour (juce::Colour (0xffe3e1a4));
        g.setFont (loadFont (assets, AssetFonts::overpassRegular).withHeight (17.0f));

        for (const auto& [title, top] : titles)
            g.drawText (title, margin, top, 900, titleHeight - 4, juce::Justification::bottomLeft, false);

        sheet.paintEntireComponent (g, true);
    }

    output.getParentDirectory().createDirectory();
    // The old file is removed because a JUCE FileOutputStream on an existing file writes from its
    // end.
    output.deleteFile();
    juce::FileOutputStream out (output);

    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
    {
        std::cerr << "valmora-widget-gallery: cannot write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "widget gallery: " << output.getFullPathName() << " (" << sections.size() << " sections)\n";
    return 0;
}
