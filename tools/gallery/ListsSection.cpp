// Gallery section: the push button, the zoom-style pop-up list, a scrolling list, and the style
// lists' openers and open drop-downs, placed on the window's own background where they sit in it.

#include "Gallery.h"
#include "TWBackground.h"
#include "TWButton.h"
#include "TWList.h"
#include "TWPopupList.h"
#include "TWWindowZoom.h"

namespace
{
/** A piece of the window: the part of "Fond.png" under `windowArea`, with the background elements
    of its children (the openers' plates) rendered into it as the editor renders them. */
struct WindowPiece : juce::Component
{
    TWBackground background;

    WindowPiece (GalleryContext& context, juce::Rectangle<int> windowArea)
    {
        background.setFillColour (juce::Colour (0xff1d2634));
        background.setBaseImage (context.image ("Fond.png").getClippedImage (windowArea * 2));
    }

    void resized() override { background.render (*this, getWidth(), getHeight()); }
    void paint (juce::Graphics& g) override { background.draw (g, getLocalBounds().toFloat()); }
};

/** A mouse event for putting a widget into its hovered or pressed state for the picture. */
juce::MouseEvent pointerEvent (juce::Component& component, juce::Point<float> position = { 4.0f, 4.0f })
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, {}, juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, 0.0f, 0.0f, 0.0f, &component, &component, now, position, now, 1, false };
}

/** A style list of the window with its opener at `opener` (window coordinates) on the piece of
    background around it; open lists cover the piece and show their rows. */
struct StyleList
{
    WindowPiece* piece = nullptr;
    TWPopupList* popup = nullptr;
};

StyleList addStyleList (GalleryPage& page, GalleryContext& context, juce::Rectangle<int> windowArea, juce::Point<int> pagePosition,
                        juce::Rectangle<int> opener, const juce::String& openerImage, const std::vector<juce::String>& names,
                        int selected, bool open)
{
    auto& piece = page.own (std::make_unique<WindowPiece> (context, windowArea), windowArea.withPosition (pagePosition));

    auto& popup = page.own (std::make_unique<TWPopupList>(), piece.getBounds());
    popup.setOptions (names, selected);
    popup.setFont (context.font (AssetFonts::overpassRegular, 14.0f));
    popup.getOptionList().setVerticalOffset (0.0f);

    auto& button = popup.getOptionButton();
    button.setBackdropImage (context.image (openerImage));
    button.setBounds (opener - windowArea.getPosition());
    piece.addAndMakeVisible (button);
    piece.resized();

    popup.setVisible (open);
    popup.resized();
    return { &piece, &popup };
}

GallerySection::Registration section { "Push button, lists and drop-down style lists", 50, [] (GalleryContext& context)
{
    auto page = std::make_unique<GalleryPage>();
    const auto listFont = context.font (AssetFonts::overpassRegular, 15.5f);

    // Push buttons: the zoom and reset buttons in their states, and the placeholder drawn when the
    // images are missing.
    {
        struct Sample { const char* label; const char* normal; const char* down; float size; bool showDownImage, pressed; };
        const Sample samples[] = {
            { "zoom", "windowzoom.png", "windowzoom_mdown.png", 18.0f, true, false },
            { "zoom, down", "windowzoom.png", "windowzoom_mdown.png", 18.0f, true, true },
            { "reset", "reset_off.png", "reset_press.png", 30.0f, true, false },
            { "reset, down", "reset_off.png", "reset_press.png", 30.0f, true, true },
            { "down, no down image", "reset_off.png", nullptr, 30.0f, false, true },
            { "placeholder", nullptr, nullptr, 0.0f, false, false },
            { "placeholder, down", nullptr, nullptr, 0.0f, false, true },
        };

        int x = 0;

        for (const auto& sample : samples)
        {
            const bool placeholder = sample.normal == nullptr;
            const auto width = placeholder ? 70 : juce::roundToInt (sample.size);
            const auto height = placeholder ? 22 : juce::roundToInt (sample.size);
            auto& button = page->own (std::make_unique<TWButton>(), { x + (100 - width) / 2, 4 + (30 - height) / 2, width, height });

            if (! placeholder)
            {
                button.setImages (context.image (sample.normal), sample.down != nullptr ? context.image (sample.down) : juce::Image());
                button.setDrawSize (sample.size, sample.size);
                button.setShowDownImage (sample.showDownImage);
            }

            if (sample.pressed)
                button.mouseDown (pointerEvent (button));

            page->label (sample.label, { x, 38, 100, 16 });
            x += 108;
        }
    }

    // The zoom list open under its button at the window's top-left corner, "100%" current and
    // "150%" held down.
    {
        auto& corner = page->own (std::make_unique<WindowPiece> (context, juce::Rectangle<int> (0, 0, 110, 160)), { 0, 70, 110, 160 });
        auto& zoomButton = page->own (std::make_unique<TWButton>(), { 1, 1, 18, 18 });
        zoomButton.setImages (context.image ("windowzoom.png"), context.image ("windowzoom_mdown.png"));
        zoomButton.setDrawSize (18.0f, 18.0f);
        zoomButton.setShowDownImage (true);
        corner.addAndMakeVisible (zoomButton);
        corner.resized();

        auto& list = page->own (std::make_unique<TWList>(), { 1, 23, 80, 120 });
        for (const auto* label : { "75%", "100%", "125%", "150%", "175%", "200%" })
            list.addItem (label);

        TWWindowZoom::styleList (list, listFont);
        list.setHost (&corner);
        zoomButton.setDelegate (&list);
        list.selectItem (1);
        list.show();
        list.getItem (3)->mouseDown (pointerEvent (*list.getItem (3)));

        page->label ("selected", { 114, 70 + 23 + 22, 60, 16 });
        page->label ("pressed", { 114, 70 + 23 + 62, 60, 16 });
    }

    // A scrolling list: twelve rows in a 100-pixel list, scrolled part of the way down.
    {
        auto& host = page->own (std::make_unique<GalleryPage>(), { 280, 70, 200, 160 });
        auto& list = page->own (std::make_unique<TWList>(), { 10, 10, 140, 100 });
        const juce::String names[] = { "Default", "Tighten bass", "Squeeze", "Heavy squeeze", "Extreme", "Vocal enhancer",
                                       "Bass", "Low Mids", "High Mids", "Sparkle", "Gentle", "Hard" };

        for (const auto& name : names)
            list.addItem (name);

        TWWindowZoom::styleList (list, listFont);
        list.setEdgeInset (4.0f);
        list.setRowGap (2.0f);

        for (int i = 0; i < list.getNumItems(); ++i)
        {
            list.getItem (i)->setCornerSize (3.0f);
            list.getItem (i)->setTextAlignment (TWListItem::alignLeft);
            list.getItem (i)->setTextInset (8.0f);
        }

        list.setScrollable (true);
        list.setHost (&host);
        list.selectItem (4);
        list.show();
        list.getScroller().setViewPosition (0, 40);
        page->label ("scrolled, \"Extreme\" selected", { 280, 190, 160, 16 });
    }

    // The openers of the style lists on the window's background, each showing its current style.
    const std::vector<juce::String> compressor { "Default", "Gentle", "Hard" };
    const std::vector<juce::String> multiband { "Default", "Tighten bass", "Squeeze", "Heavy squeeze", "Extreme", "Vocal enhancer" };
    const std::vector<juce::String> distortion { "Default", "Bass", "Low Mids", "High Mids", "Sparkle", "Extreme" };

    addStyleList (*page, context, { 240, 150, 120, 44 }, { 0, 250 }, { 255, 165, 84, 18 }, "presets_blue.png", compressor, 1, false);
    addStyleList (*page, context, { 20, 350, 120, 44 }, { 130, 250 }, { 34, 363, 89, 18 }, "presets_orange.png", distortion, 4, false);
    addStyleList (*page, context, { 700, 14, 130, 44 }, { 260, 250 }, { 712, 27, 104, 18 }, "preset_long.png", multiband, 5, false);
    page->label ("\"presets_blue.png\"", { 0, 296, 120, 16 });
    page->label ("\"presets_orange.png\"", { 130, 296, 120, 16 });
    page->label ("\"preset_long.png\"", { 260, 296, 130, 16 });

    // Open: the multiband list near the window's top opens downwards over its opener; the
    // pre-compressor's opens upwards. Rows normal, hovered, selected and held down.
    {
        const auto multibandList = addStyleList (*page, context, { 600, 0, 260, 190 }, { 0, 330 }, { 712, 27, 104, 18 }, "preset_long.png", multiband, 0, true);
        auto& rows = multibandList.popup->getOptionList();
        rows.getRow (2)->mouseEnter (pointerEvent (*rows.getRow (2)));
        rows.getRow (4)->mouseDown (pointerEvent (*rows.getRow (4)));

        const auto rowTop = [&] (int index) { return multibandList.popup->getY() + rows.getY() + rows.getRow (index)->getY(); };
        page->label ("selected", { 262, rowTop (0) + 1, 64, 16 });
        page->label ("normal", { 262, rowTop (1) + 1, 64, 16 });
        page->label ("hovered", { 262, rowTop (2) + 1, 64, 16 });
        page->label ("down", { 262, rowTop (4) + 1, 64, 16 });

        addStyleList (*page, context, { 230, 70, 130, 130 }, { 330, 390 }, { 255, 165, 84, 18 }, "presets_blue.png", compressor, 0, true);
        page->label ("opens upwards", { 330, 374, 130, 16 });
    }

    page->setSize (780, 530);
    return page;
} };
} // namespace
