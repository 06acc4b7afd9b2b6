// Gallery section: the knobs, the band sliders and the value tooltip in their states, each on the
// piece of the window background it sits on in the window, with its shadow rendered into the
// panel's background as the editor does.

#include "Gallery.h"

#include "ControlStyles.h"
#include "FourBandEQ.h"
#include "HostParameters.h"
#include "TWTooltip.h"
#include "TailGlowKnob.h"

namespace
{
/** A panel that renders its own background: pieces of the window's background image behind each
    control, and the shadows of the knobs among its children. It hosts tooltips, as the editor's
    content does. */
struct KnobsPanel : juce::Component, TWBackground::Delegate, TWTooltipParent
{
    struct Backdrop
    {
        juce::Rectangle<int> area;       // in the panel
        juce::Rectangle<int> windowArea; // the same size, in the window's background
    };

    TWBackground background;
    juce::Image windowBackground;
    std::vector<Backdrop> backdrops;
    std::vector<std::unique_ptr<juce::Component>> controls;

    KnobsPanel() { background.setDelegate (this); background.setFillColour (juce::Colour (0xff10151d)); }

    void paintBackground (juce::Graphics& g, float, float) override
    {
        // The window's background image holds twice the pixels of the window.
        for (const auto& backdrop : backdrops)
        {
            const auto& to = backdrop.area;
            const auto from = backdrop.windowArea * 2;
            g.drawImage (windowBackground, to.getX(), to.getY(), to.getWidth(), to.getHeight(),
                         from.getX(), from.getY(), from.getWidth(), from.getHeight());
        }
    }

    void resized() override { background.render (*this, getWidth(), getHeight()); }
    void paint (juce::Graphics& g) override { background.draw (g, getLocalBounds().toFloat()); }

    template <typename ControlType>
    ControlType& add (std::unique_ptr<ControlType> control)
    {
        auto& added = *control;
        controls.push_back (std::move (control));
        return added;
    }
};

/** The gain and equaliser ranges, as the processor describes them. */
ValueRanges processorRanges()
{
    ValueRanges ranges;

    for (int index = 0; index < 3; ++index)
        ranges.gains[index] = HostParameters::processorDescriptors[index];

    FourBandEQ equaliser;

    for (int macro = 0; macro < 2; ++macro)
        ranges.equaliserMacros[macro] = equaliser.getMacroDescriptor (macro);

    return ranges;
}

GallerySection::Registration section { "Knobs, band sliders and the value tooltip", 40, [] (GalleryContext& context)
{
    auto page = std::make_unique<GalleryPage>();
    auto& panel = page->own (std::make_unique<KnobsPanel>(), { 0, 0, 100, 100 });
    const auto fond = context.image ("Fond.png"); // the window's background, at twice its size
    const auto ranges = processorRanges();
    constexpr int margin = 10, labelHeight = 30, column = 104;

    // Puts the piece of window background around a window rectangle (with `extraTop` more above
    // it) behind the same rectangle placed at (x, y) of the panel, and a label below.
    auto backdrop = [&] (juce::Rectangle<int> windowBounds, int x, int y, const juce::String& text, int extraTop = 0)
    {
        const auto around = [&] (juce::Rectangle<int> r) { return r.withTrimmedTop (-extraTop).expanded (margin); };
        const auto bounds = windowBounds.withPosition (x, y);
        panel.backdrops.push_back ({ around (bounds), around (windowBounds) });
        page->label (text, { bounds.getX() - margin, bounds.getBottom() + margin + 2, bounds.getWidth() + 2 * margin, labelHeight });
        return bounds;
    };

    auto place = [&] (juce::Component& control, juce::Rectangle<int> windowBounds, int x, int y, const juce::String& text, int extraTop = 0)
    {
        control.setBounds (backdrop (windowBounds, x, y, text, extraTop));
    };

    panel.windowBackground = fond;

    struct KnobState { const char* name; int index; float value; float impact; bool enabled; bool tail; };
    // Each knob on its own place of the window, with the captions around it.
    auto knobWindowBounds = [] (int index)
    {
        switch (index)
        {
            case 0:  return juce::Rectangle<int> (129, 50, 72, 88);
            case 2:  return juce::Rectangle<int> (254, 248, 72, 88);
            case 12: return juce::Rectangle<int> (261, 50, 72, 88);
            case 17: return juce::Rectangle<int> (507, 248, 72, 88);
            case 18: return juce::Rectangle<int> (639, 248, 72, 88);
            case 19: return juce::Rectangle<int> (735, 248, 72, 88);
            case 20: return juce::Rectangle<int> (46, 248, 72, 88);
            default: return juce::Rectangle<int> (150, 248, 72, 88);
        }
    };

    auto knobRow = [&] (const std::vector<KnobState>& states, bool black, int y)
    {
        int x = margin;

        for (const auto& state : states)
        {
            auto& knob = state.tail ? panel.add<GlowKnob> (std::make_unique<TailGlowKnob>()) : panel.add (std::make_unique<GlowKnob>());
            ControlStyles::initGlowKnob (knob, state.index, panel, black, nullptr, context.assets, ranges);
            knob.setValue (state.value);
            knob.setEnabled (state.enabled);

            if (auto* tailKnob = dynamic_cast<TailGlowKnob*> (&knob))
                tailKnob->impact = state.impact;

            place (knob, knobWindowBounds (state.index), x, y, state.name);
            x += column;
        }
    };

    constexpr int knobRowHeight = 88 + 2 * margin + labelHeight + 8;

    // White knobs on the blue-grey panels.
    knobRow ({ { "input 0", 0, 0.0f, 0.0f, true, false },
               { "input 0.5", 0, 0.5f, 0.0f, true, false },
               { "input default", 0, 80.0f / 98.0f, 0.0f, true, false },
               { "input 1", 0, 1.0f, 0.0f, true, false },
               { "comp 0.3, tail 0.7", 12, 0.3f, 0.7f, true, true },
               { "comp 0.75, tail 0.4", 12, 0.75f, 0.4f, true, true },
               { "comp 0.5, tail 1 (none)", 12, 0.5f, 1.0f, true, true },
               { "bass 0.25", 18, 0.25f, 0.0f, true, false },
               { "treble 1", 19, 1.0f, 0.0f, true, false },
               { "width disabled", 17, 0.6f, 0.0f, false, false } },
             false, margin);

    // Small black knobs on the warm parallel panel.
    knobRow ({ { "dist 0", 20, 0.0f, 0.0f, true, false },
               { "dist 0.5", 20, 0.5f, 0.0f, true, false },
               { "dist 1", 20, 1.0f, 0.0f, true, false },
               { "add comp 0.8, tail 0.5", 21, 0.8f, 0.5f, true, true },
               { "add comp 0.2, tail 0.9", 21, 0.2f, 0.9f, true, true },
               { "add gain 0.5", 2, 0.5f, 0.0f, true, false },
               { "add gain 1", 2, 1.0f, 0.0f, true, false },
               { "dist disabled", 20, 0.6f, 0.0f, false, false },
               { "add comp disabled", 21, 0.4f, 0.6f, false, true } },
             true, margin + knobRowHeight);

    // The output knob with its face at 0, 0.5 and 1, and the fallback face without an image; the
    // tooltip it shows while dragged.
    const int outputY = margin + 2 * knobRowHeight + 20;
    const juce::Rectangle<int> outputWindowBounds (866, 240, 120, 120);
    int x = margin;
    TWImageKnob* tooltipKnob = nullptr;

    for (const auto value : { 0.0f, 0.5f, 1.0f })
    {
        auto& knob = panel.add (std::make_unique<TWImageKnob>());
        ControlStyles::initOutputKnob (knob, 1, panel, nullptr, context.assets);
        knob.setValue (value);
        place (knob, outputWindowBounds, x, outputY, "output " + juce::String (value, 1), 20);
        tooltipKnob = &knob;
        x += 120 + 2 * margin + 12;
    }

    auto& fallback = panel.add (std::make_unique<TWImageKnob>());
    panel.addAndMakeVisible (fallback);
    fallback.setValue (0.5f);
    place (fallback, outputWindowBounds, x, outputY, "output without image", 20);
    x += 120 + 2 * margin + 24;

    // Band amount and make-up sliders side by side as in the window (low band), in four states.
    const juce::Rectangle<int> amountWindowBounds (402, 55, 48, 111), makeUpWindowBounds (451, 55, 33, 111);
    struct BandState { const char* name; float amount; float makeUp; float impact; bool muted; };
    const BandState bands[] = {
        { "0.35 / 0.5", 0.35f, 0.5f, 0.0f, false },
        { "0.8, tail 0.6 / 0.75", 0.8f, 0.75f, 0.6f, false },
        { "muted 0.6 / 0.3", 0.6f, 0.3f, 0.5f, true },
        { "1, tail 1 / 0", 1.0f, 0.0f, 1.0f, false },
    };
    TailGlowSlider* tooltipSlider = nullptr;

    for (const auto& band : bands)
    {
        auto& amount = panel.add (std::make_unique<TailGlowSlider>());
        auto& makeUp = panel.add (std::make_unique<FlipSlider>());
        ControlStyles::initBandSlider (amount, 13, panel, nullptr, context.assets);
        ControlStyles::initMakeUpSlider (makeUp, 22, panel, nullptr);
        amount.setValue (band.amount);
        amount.impact = band.impact;
        amount.setMuted (band.muted);
        makeUp.setValue (band.makeUp);
        makeUp.setMuted (band.muted);

        // Both sliders on one piece of background: the band's, with its captions above.
        const auto pairWindowBounds = amountWindowBounds.getUnion (makeUpWindowBounds);
        const auto pairBounds = backdrop (pairWindowBounds, x, outputY + 12, band.name, 4);
        amount.setBounds (amountWindowBounds.withPosition (pairBounds.getPosition()));
        makeUp.setBounds (makeUpWindowBounds.withPosition (amount.getRight() + 1, pairBounds.getY()));

        if (tooltipSlider == nullptr)
            tooltipSlider = &amount;

        x += pairWindowBounds.getWidth() + 2 * margin + 12;
    }

    panel.setSize (x, outputY + 120 + 20 + margin + labelHeight + 8);

    // Two value tooltips, faded in, as the editor shows them while a control is dragged.
    auto showTooltip = [&] (juce::Component& target, float gap, juce::Point<float> offset, const juce::String& text)
    {
        auto& tooltip = panel.add (std::make_unique<TWTooltip>());
        tooltip.setFont (context.font (AssetFonts::robotoCondensedLight, 15.0f));
        tooltip.setCornerRadius (9.0f);
        tooltip.showAt (&target, 86, 18, TWTooltip::above, gap, offset, juce::Justification::centred);
        tooltip.setText (text);

        while (tooltip.getLevel() < TWTooltip::maximumLevel)
            tooltip.timerCallback();
    };

    showTooltip (*tooltipKnob, -9.0f, {}, "18.0dB");
    showTooltip (*tooltipSlider, 0.0f, { 19.0f, -10.0f }, "35.0%");

    panel.resized();
    page->setSize (panel.getWidth(), panel.getHeight());
    return page;
} };
} // namespace
