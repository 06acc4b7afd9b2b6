#pragma once

// The widget gallery: every widget class in each of its states, drawn with the real archive
// artwork into one PNG. Each source file of this folder registers one section:
//
//     static GallerySection::Registration buttons { "Buttons and switches", 20, [] (GalleryContext& context)
//     {
//         auto section = std::make_unique<GalleryPage>();
//         ... add widgets (owned by the page, see GalleryPage::own), set the page's size ...
//         return section;
//     } };

#include "TWAssetImages.h"
#include "TWAssetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** What a section has to build with: the real archive and a few drawing helpers. */
struct GalleryContext
{
    TWAssetManager& assets;

    juce::Image image (const juce::String& name) { return loadImage (assets, name); }
    juce::Font font (const juce::String& name, float height) { return loadFont (assets, name).withHeight (height); }
};

/** A section's component: owns what is added to it and draws small state labels. */
class GalleryPage : public juce::Component
{
public:
    /** Adds a component as a visible child at `bounds` and keeps it alive with the page. */
    template <typename ComponentType>
    ComponentType& own (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds)
    {
        auto& added = *component;
        added.setBounds (bounds);
        addAndMakeVisible (added);
        owned.push_back (std::move (component));
        return added;
    }

    /** A label drawn under (or wherever) a widget to name its state. */
    void label (const juce::String& text, juce::Rectangle<int> area) { labels.push_back ({ text, area }); }

    /** Paint done before the children, for a backdrop like the window's panels. */
    std::function<void (juce::Graphics&)> paintBehind;

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1d2634));

        if (paintBehind)
            paintBehind (g);
    }

    void paintOverChildren (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xffe3e1a4));
        g.setFont (11.0f);

        for (const auto& [text, area] : labels)
            g.drawFittedText (text, area, juce::Justification::centredTop, 2);
    }

private:
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> labels;
};

struct GallerySection
{
    juce::String title;
    int order;
    std::function<std::unique_ptr<juce::Component> (GalleryContext&)> build;

    static std::vector<GallerySection>& all()
    {
        static std::vector<GallerySection> sections;
        return sections;
    }

    struct Registration
    {
        Registration (juce::String title, int order, std::function<std::unique_ptr<juce::Component> (GalleryContext&)> build)
        {
            all().push_back ({ std::move (title), order, std::move (build) });
        }
    };
};
