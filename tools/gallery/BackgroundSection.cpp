// Gallery section: the background renderer with elements, captions and a layer.

#include "Gallery.h"
#include "TWBackground.h"

namespace
{
// An element is both a component, so it can be placed and parented, and a background element that
// carries a backdrop and a caption.
struct Element : juce::Component, TWBackgroundElement {};

// Hands itself and its size to the renderer on every resize, and paints the renderer's result over
// its full bounds.
struct RenderedPanel : juce::Component
{
    TWBackground background;
    // Owning pointers keep the child elements alive for as long as the panel.
    std::vector<std::unique_ptr<Element>> elements;
    void resized() override { background.render (*this, getWidth(), getHeight()); }
    void paint (juce::Graphics& g) override { background.draw (g, getLocalBounds().toFloat()); }
};

GallerySection::Registration section { "Background renderer: backdrops and captions", 10, [] (GalleryContext& context)
{
    auto page = std::make_unique<GalleryPage>();
    auto& panel = page->own (std::make_unique<RenderedPanel>(), { 0, 0, 400, 130 });
    panel.background.setFillColour (juce::Colour (0xff1d2634));

    const juce::String knobs[] = { "whiteknob", "smallblackknob", "bigblackknob" };
    const auto captionFont = context.font (AssetFonts::overpassRegular, 24.0f);

    for (int i = 0; i < 3; ++i)
    {
        auto element = std::make_unique<Element>();
        // Three 72 x 72 elements 130 apart, at x 20, 150 and 280.
        element->setBounds (20 + 130 * i, 10, 72, 72);
        element->setBackdropImage (context.image (knobs[i] + "_shadow.png"));
        TWCaptionStyle style;
        style.position = 2;
        style.colours[0] = 0xffe3e1a4;
        // The caption is the upper-cased knob name, drawn with offset (0, 8) in the 24-unit
        // caption font.
        element->setCaption (knobs[i].toUpperCase(), style, { 0.0f, 8.0f }, captionFont, 24.0f);
        panel.addAndMakeVisible (*element);
        panel.elements.push_back (std::move (element));
    }

    // Called directly because the panel's bounds were set before the elements were added, so this
    // render is the first one that includes them.
    panel.resized();
    page->setSize (400, 130);
    return page;
} };
} // namespace
