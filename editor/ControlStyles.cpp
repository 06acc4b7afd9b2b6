/*
 * Sets up the editor's knobs and sliders. One shared artwork object decodes the knob faces,
 * shadows, glow and value font once from the asset manager. Each init function takes what it needs
 * from that artwork or the assets, applies its colours, sets up a knob's value line, and then
 * binds the control. Binding sets the control's parameter index and delegate and adds it to the
 * parent. releaseSharedArtwork drops the shared artwork, so the next init call builds it again.
 */
#include "ControlStyles.h"

#include "TWAssetImages.h"
#include "TailGlowKnob.h"

namespace
{
/** The artwork shared by every knob and band slider of every editor in the process. Deleted with
    JUCE's other shutdown objects, so no image or font outlives the library that made it. */
class SharedControlArtwork : private juce::DeletedAtShutdown
{
public:
    // Clearing the singleton pointer on destruction means a later getInstance creates a fresh
    // object instead of returning a deleted one.
    ~SharedControlArtwork() override { clearSingletonInstance(); }

    /** The shared artwork, decoded from `assets` unless an earlier archive already delivered it. */
    static SharedControlArtwork& from (TWAssetManager& assets)
    {
        auto& artwork = *getInstance();

        // Loading is retried on every call until it succeeds, so a failed first attempt does not
        // leave empty images for good.
        if (! artwork.loaded)
            artwork.load (assets);

        return artwork;
    }

    juce::Image glow;
    juce::Image faces[2];
    juce::Image shadows[2];
    juce::Font valueFont;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (SharedControlArtwork)

private:
    void load (TWAssetManager& assets)
    {
        glow = loadImage (assets, "starlight.png");
        faces[0] = loadImage (assets, "whiteknob.png");
        faces[1] = loadImage (assets, "smallblackknob.png");
        shadows[0] = loadImage (assets, "whiteknob_shadow.png");
        shadows[1] = loadImage (assets, "smallblackknob_shadow.png");
        valueFont = loadFont (assets, AssetFonts::robotoCondensedLight).withHeight (15.0f);
        // Success requires both an open archive and a valid glow image. Otherwise the next from()
        // call tries again with whatever asset manager it is given.
        loaded = assets.isOpen() && glow.isValid();
    }

    bool loaded = false;
};

JUCE_IMPLEMENT_SINGLETON (SharedControlArtwork)

void bind (TWParameterComponent& control, int parameterIndex, juce::Component& parent, TWParameterDelegate* delegate)
{
    // The index and delegate are set before the control is made visible in its parent.
    control.setParameterIndex (parameterIndex);
    control.setDelegate (delegate);
    parent.addAndMakeVisible (control);
}
} // namespace

namespace ControlStyles
{
void releaseSharedArtwork()
{
    SharedControlArtwork::deleteInstance();
}

void configureValueLine (ValueComponent& valueLine, int parameterIndex, const ValueRanges& ranges)
{
    // Parameters 0 to 2 display their gain descriptor's real value in dB with one decimal.
    // Parameters 18 and 19 display their equaliser macro's real value as a whole percent, so 0.25
    // reads 25%. The descriptor is captured by value, so the mapper does not depend on `ranges`
    // after this returns.
    if (parameterIndex >= 0 && parameterIndex <= 2)
    {
        const auto descriptor = ranges.gains[parameterIndex];
        valueLine.valueMapper = [descriptor] (float value) { return descriptor.toRealValue (value); };
        valueLine.decimals = 1;
        valueLine.suffix = "dB";
        return;
    }

    if (parameterIndex == 18 || parameterIndex == 19)
    {
        const auto descriptor = ranges.equaliserMacros[parameterIndex - 18];
        valueLine.valueMapper = [descriptor] (float value) { return descriptor.toRealValue (value) * 100.0f; };
        valueLine.decimals = 0;
        valueLine.suffix = "%";
        return;
    }

    // All three fields are reset, so a reused component keeps no earlier mapping, decimals or
    // suffix.
    valueLine.valueMapper = nullptr;
    valueLine.decimals = 0;
    valueLine.suffix = "%";
}

void initGlowKnob (GlowKnob& knob, int parameterIndex, juce::Component& parent, bool blackStyle,
                   TWParameterDelegate* delegate, TWAssetManager& assets, const ValueRanges& ranges)
{
    const auto& artwork = SharedControlArtwork::from (assets);
    // Style 1 selects the black face and shadow; style 0 selects the white ones.
    const auto style = blackStyle ? 1 : 0;
    const auto& colours = blackStyle ? blackKnob : whiteKnob;
    // Only tail-glow knobs take the colour set's tail value colour; the rest draw their value in
    // white.
    const auto hasTail = dynamic_cast<TailGlowKnob*> (&knob) != nullptr;

    knob.setKnobImage (artwork.faces[style]);
    knob.setShadowImage (artwork.shadows[style]);
    knob.glowImage = artwork.glow;
    knob.setShowValue (true);
    knob.trackColour = juce::Colour (colours.track);
    knob.valueColour = juce::Colour (hasTail ? colours.tailValue : 0xffffffff);
    knob.font = artwork.valueFont;
    knob.textColour = juce::Colour (colours.valueLine);
    configureValueLine (knob, parameterIndex, ranges);
    bind (knob, parameterIndex, parent, delegate);
}

void initBandSlider (TailGlowSlider& slider, int parameterIndex, juce::Component& parent,
                     TWParameterDelegate* delegate, TWAssetManager& assets)
{
    // Band sliders take only the shared glow, drawn flipped, whereas make-up sliders are left
    // unflipped.
    slider.glowImage = SharedControlArtwork::from (assets).glow;
    slider.setBarColour (juce::Colour (bandBarColour));
    slider.trackColour = juce::Colour (bandTrackColour);
    slider.valueColour = juce::Colour (bandValueColour);
    slider.setFlipped (true);
    bind (slider, parameterIndex, parent, delegate);
}

void initMakeUpSlider (FlipSlider& slider, int parameterIndex, juce::Component& parent, TWParameterDelegate* delegate)
{
    slider.setBarColour (juce::Colour (makeUpBarColour));
    slider.setFlipped (false);
    bind (slider, parameterIndex, parent, delegate);
}

void initOutputKnob (TWImageKnob& knob, int parameterIndex, juce::Component& parent,
                     TWParameterDelegate* delegate, TWAssetManager& assets)
{
    // The output knob decodes its own images on each call instead of using the shared artwork.
    knob.setKnobImage (loadImage (assets, "bigblackknob.png"));
    knob.setShadowImage (loadImage (assets, "bigblackknob_shadow.png"));
    bind (knob, parameterIndex, parent, delegate);
}
} // namespace ControlStyles
