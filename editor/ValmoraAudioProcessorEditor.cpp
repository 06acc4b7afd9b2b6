/*
 * Builds and runs the plugin's editor window. The constructor loads artwork and fonts from the
 * asset archive and places every control inside one content component. Parameter controls are tied
 * to the host parameters through a binding object, which receives the controls' delegate calls. A
 * timer then polls the processor each tick, pulling parameter values into the controls, meter
 * readings into the knobs, LED, metering view and moon meter, and bypass states into the overlays.
 * Style lists, the high-pass group and the limiter switch write module styles straight to the
 * processor, not to host parameters. Processor change notifications and applied presets re-read
 * those styles, bypasses and band mutes.
 */
#include "ValmoraAudioProcessorEditor.h"

#include "ControlStyles.h"
#include "ModuleStyles.h"
#include "TWAssetImages.h"
#include "ValmoraAudioProcessor.h"

namespace
{
// Host parameter indices the window works with.
enum ParameterIndex
{
    inputGain = 0, outputGain = 1, addGain = 2,
    globalBypass = 3, highPassBypass = 4, compressorBypass = 5, multibandBypass = 6, stereoBypass = 7,
    equaliserBypass = 8, limiterBypass = 9, distortionBypass = 10, addCompressorBypass = 11,
    // Indices 14 to 16 and 23 to 25 have no names of their own: they are the later members of the
    // four-long runs starting at firstBandAmount and firstMakeUpGain.
    compressorAmount = 12, firstBandAmount = 13, stereoWidth = 17, bassAmount = 18, trebleAmount = 19,
    distortionAmount = 20, addCompressorAmount = 21, firstMakeUpGain = 22,
};

// Module indices, as the processor numbers its modules and style lists.
enum ModuleIndex { highPassModule = 0, compressorModule, multibandModule, stereoModule, equaliserModule, limiterModule, distortionModule, addCompressorModule };

constexpr int valueLineHeight = 16;   // the glow knobs grow upwards by their value line
constexpr int readoutHeight = 16;     // the metering view grows upwards by its read-outs

/** The window's rectangle of each host parameter's control, in unzoomed pixels. */
juce::Rectangle<int> parameterLayout (int index)
{
    // The face's top is given, so the rectangle starts one value line higher and is that much
    // taller: inputGain with face top 66 gets y 50 and height 88.
    const auto glowKnobAt = [] (int x, int faceTop) { return juce::Rectangle<int> (x, faceTop - valueLineHeight, 72, 72 + valueLineHeight); };

    // Band sliders sit 102 pixels apart: the third band (index 15) lands at x 606.
    if (index >= firstBandAmount && index < firstBandAmount + 4)
        return { 402 + 102 * (index - firstBandAmount), 55, 48, 111 };

    // Each make-up slider sits just right of its band slider, past the 48-pixel slider and a
    // 1-pixel gap, so band 0's make-up slider starts at x 451.
    if (index >= firstMakeUpGain && index < firstMakeUpGain + 4)
        return { 402 + 102 * (index - firstMakeUpGain) + 48 + 1, 55, 33, 111 };

    switch (index)
    {
        case inputGain:            return glowKnobAt (129, 66);
        case outputGain:           return { 866, 240, 120, 120 };
        case addGain:              return glowKnobAt (254, 264);
        case globalBypass:         return { 18, 10, 40, 40 };
        case highPassBypass:       return { 56, 100, 50, 40 };
        case compressorBypass:     return { 240, 10, 40, 40 };
        case multibandBypass:      return { 366, 10, 40, 40 };
        case stereoBypass:         return { 486, 208, 40, 40 };
        case equaliserBypass:      return { 612, 208, 40, 40 };
        case limiterBypass:        return { 964, 178, 28, 28 };
        case distortionBypass:     return { 38, 335, 28, 28 };
        case addCompressorBypass:  return { 139, 335, 28, 28 };
        case compressorAmount:     return glowKnobAt (261, 66);
        case stereoWidth:          return glowKnobAt (507, 264);
        case bassAmount:           return glowKnobAt (639, 264);
        case trebleAmount:         return glowKnobAt (735, 264);
        case distortionAmount:     return glowKnobAt (46, 264);
        case addCompressorAmount:  return glowKnobAt (150, 264);
        // Indices without a control here, and -1, get an empty rectangle.
        default:                   return {};
    }
}

/** Where each style list's opener sits, and the plate behind it (lists 0 and 5 are never shown:
    the high-pass group and the limiter switch choose those styles). */
struct StyleListLayout
{
    // Rectangle of the button that opens the list; empty for the two lists that are never shown.
    juce::Rectangle<int> opener;
    // Plate image name; nullptr means initStyleLists never adds the opener to the content.
    const char* plate;
};

// Indexed by module index, so the entry order must follow ModuleIndex.
const StyleListLayout styleListLayouts[ValmoraAudioProcessorEditor::numStyleLists] = {
    { {}, nullptr },
    { { 255, 165, 84, 18 }, "presets_blue.png" },
    { { 712, 27, 104, 18 }, "preset_long.png" },
    { { 501, 363, 84, 18 }, "presets_blue.png" },
    { { 681, 363, 84, 18 }, "presets_blue.png" },
    { {}, nullptr },
    { { 34, 363, 89, 18 }, "presets_orange.png" },
    { { 142, 363, 89, 18 }, "presets_orange.png" },
};

/** The overlays' sections and the bypass each shows. */
struct OverlayLayout
{
    juce::Rectangle<int> area;
    // Host parameter whose value of 0.5 or more makes refreshBypassStates show this overlay.
    int parameterIndex;
};

// Same order as the overlays array, which refreshBypassStates and resized walk by index.
const OverlayLayout overlayLayouts[ValmoraAudioProcessorEditor::numOverlays] = {
    { { 24, 18, 198, 174 }, globalBypass },      { { 246, 18, 102, 174 }, compressorBypass },
    { { 372, 18, 456, 174 }, multibandBypass },  { { 492, 216, 102, 174 }, stereoBypass },
    { { 618, 216, 210, 174 }, equaliserBypass },
};

const juce::Rectangle<int> presetStripArea { 25, 158, 195, 32 };
const juce::Rectangle<int> presetManagerArea { 24, 18, 370, 270 };
// Centred in a 1024 x 412 area, which puts the box at x 312, y 106.
const juce::Rectangle<int> missingAssetsWarningArea { (1024 - 400) / 2, (412 - 200) / 2, 400, 200 };

constexpr const char* supportAddress = "support@tarnwick.com";

/** The window's content: every control but the zoom button lives here, and the value tooltip
    stays inside it. */
class ContentComponent : public juce::Component,
                         public TWTooltipParent
{
};

// Returns the parameter's normalised value; a missing parameter reads as 0, which the bypass
// checks treat as not bypassed.
float hostValue (juce::AudioProcessorParameter* parameter)
{
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}
} // namespace

//==============================================================================
ValmoraAudioProcessorEditor::ValmoraAudioProcessorEditor (ValmoraAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      valueRanges (ValueRanges::of (owner))
{
    // The processor's parameter pointers, in the processor's own order, handed to the binding.
    std::vector<juce::AudioProcessorParameter*> hostParameters;

    for (auto* parameter : processor.getParameters())
        hostParameters.push_back (parameter);

    // The first callback turns changes from choice controls into module styles. The second ignores
    // its index and refreshes the bypass overlays.
    binding = std::make_unique<HostParameterBinding> (
        std::move (hostParameters), valueRanges, tooltip,
        [this] (TWParameterComponent& control, float value) { choiceControlChanged (control, value); },
        [this] (int) { refreshBypassStates(); });

   #if JUCE_MAC || JUCE_WINDOWS
    // On Linux the software renderer keeps up with this window (see the editor benchmark), so the
    // window does not depend on the host's machine having a working GL driver.
    openGLContext = std::make_unique<juce::OpenGLContext>();
    openGLContext->attachTo (*this);
   #endif

    // The archive, below the product's all-users data folder.
    assets = std::make_unique<TWAssetManager> (TWAssetManager::findArchive (processor.getGlobalSettings().folders.commonFolder));

    background.setFillColour (juce::Colour (fallbackColour));
    background.setDelegate (this);
    // Listening lets changeListenerCallback re-read presets, styles, bypasses and mutes after the
    // processor broadcasts a change; the destructor removes the listener again.
    processor.addChangeListener (this);

    content = std::make_unique<ContentComponent>();
    addAndMakeVisible (*content);
    // All five section parents are the same content component, so every section's controls become
    // its direct children, which getParameterControls relies on.
    inputSectionParent = multibandSectionParent = stereoSectionParent = addSectionParent = outputSectionParent = content.get();

    background.setBaseImage (loadImage (*assets, "Fond.png"));

    const auto overpass = loadFont (*assets, AssetFonts::overpassRegular);
    versionFont = overpass.withHeight (12.0f);

    // High-pass frequency: three text buttons choosing the high-pass style.
    highPassGroup.setParameterIndex (-1);
    highPassGroup.setDelegate (this);
    highPassGroup.setVertical (true);
    highPassGroup.setFont (overpass.withHeight (12.0f));
    // Six colour slots for the buttons' states; the last three are fully transparent.
    const juce::uint32 highPassColours[6] = { 0xff013d50, 0xffffffff, 0x66ffffff, 0, 0, 0 };

    for (int index = 0; index < 6; ++index)
        highPassGroup.setButtonColour (index, juce::Colour (highPassColours[index]));

    // Three buttons, so the high-pass style conversions are given a count of 3 through
    // getNumButtons.
    for (auto* label : { "20 Hz", "35 Hz", "70 Hz" })
        highPassGroup.addButton (label);

    inputSectionParent->addAndMakeVisible (highPassGroup);

    highPassSwitch.getImage (0) = loadImage (*assets, "switch_off.png");
    highPassSwitch.getImage (1) = loadImage (*assets, "switch_on.png");
    highPassSwitch.setParameterIndex (highPassBypass);
    highPassSwitch.setDelegate (this);
    inputSectionParent->addAndMakeVisible (highPassSwitch);

    moonMeter.setImage (loadImage (*assets, "halvcirkel.png"));
    resetButton.setImages (loadImage (*assets, "reset_off.png"), loadImage (*assets, "reset_press.png"));
    resetButton.setDrawSize (30.0f, 30.0f);
    resetButton.setShowDownImage (true);
    // Reset only clears the metering view's read-outs; it has no host parameter.
    resetButton.onClick = [this] (juce::Component*) { meteringView.resetReadouts(); };
    outputSectionParent->addAndMakeVisible (resetButton);

    initBypassButton (globalBypassButton, globalBypass, *inputSectionParent);
    ControlStyles::initGlowKnob (inputKnob, inputGain, *inputSectionParent, false, this, *assets, valueRanges);
    inputSectionParent->addAndMakeVisible (inputLed);
    initBypassButton (compressorBypassButton, compressorBypass, *inputSectionParent);
    ControlStyles::initGlowKnob (compressorAmountKnob, compressorAmount, *inputSectionParent, false, this, *assets, valueRanges);
    initBypassButton (multibandBypassButton, multibandBypass, *multibandSectionParent);

    // Each band gets an amount slider on parameter 13 + band, a make-up slider on 22 + band, and a
    // mute button that writes the multiband compressor's band flag directly.
    for (int band = 0; band < numBands; ++band)
    {
        ControlStyles::initBandSlider (bandAmountSliders[(size_t) band], firstBandAmount + band, *multibandSectionParent, this, *assets);
        ControlStyles::initMakeUpSlider (makeUpSliders[(size_t) band], firstMakeUpGain + band, *multibandSectionParent, this);
        initMuteButton (muteButtons[(size_t) band], band);
    }

    initBypassButton (distortionBypassButton, distortionBypass, *addSectionParent);
    ControlStyles::initGlowKnob (distortionAmountKnob, distortionAmount, *addSectionParent, true, this, *assets, valueRanges);
    initBypassButton (addCompressorBypassButton, addCompressorBypass, *addSectionParent);
    ControlStyles::initGlowKnob (addCompressorAmountKnob, addCompressorAmount, *addSectionParent, true, this, *assets, valueRanges);
    ControlStyles::initGlowKnob (addGainKnob, addGain, *addSectionParent, true, this, *assets, valueRanges);

    soloButton.setOffImage (loadImage (*assets, "solo_off.png"));
    soloButton.setOnImage (loadImage (*assets, "solo_on.png"));
    soloButton.setDownImage (loadImage (*assets, "solo_press.png"));
    soloButton.setDelegate (this);
    addSectionParent->addAndMakeVisible (soloButton);

    initBypassButton (stereoBypassButton, stereoBypass, *stereoSectionParent);
    ControlStyles::initGlowKnob (stereoWidthKnob, stereoWidth, *stereoSectionParent, false, this, *assets, valueRanges);
    initBypassButton (equaliserBypassButton, equaliserBypass, *stereoSectionParent);
    ControlStyles::initGlowKnob (bassKnob, bassAmount, *stereoSectionParent, false, this, *assets, valueRanges);
    ControlStyles::initGlowKnob (trebleKnob, trebleAmount, *stereoSectionParent, false, this, *assets, valueRanges);

    ControlStyles::initOutputKnob (outputKnob, outputGain, *outputSectionParent, this, *assets);
    initBypassButton (limiterBypassButton, limiterBypass, *outputSectionParent);

    // One image per switch position, 0 to 2.
    for (int position = 0; position < 3; ++position)
        limiterModeSwitch.getImage (position) = loadImage (*assets, "switch3_" + juce::String (position) + ".png");

    // Like the high-pass group, the limiter switch sets a module style rather than a host
    // parameter.
    limiterModeSwitch.setParameterIndex (-1);
    limiterModeSwitch.setDelegate (this);
    outputSectionParent->addAndMakeVisible (limiterModeSwitch);
    outputSectionParent->addAndMakeVisible (limiterLineMeter);
    addSectionParent->addAndMakeVisible (moonMeter);

    tooltip.setFont (condensedLabelFont (*assets));
    tooltip.setCornerRadius (9.0f);

    // Runs after the content exists, because the list openers are added to it.
    initStyleLists();

    PMRevealButton::Style strip;
    const char* const arrowStates[3] = { "def", "down", "off" };

    // State images in the order default, down, off, for both arrows.
    for (int state = 0; state < 3; ++state)
    {
        strip.previousImages[state] = loadImage (*assets, juce::String ("btn_preset_left_") + arrowStates[state] + ".png");
        strip.nextImages[state] = loadImage (*assets, juce::String ("btn_preset_right_") + arrowStates[state] + ".png");
    }

    strip.arrowDrawnSize = 32.0f;
    strip.font = overpass.withHeight (14.0f);
    // The editor itself supplies preset data through createPresetData and applyPresetData; the
    // strip style sets the arrows and font of the reveal button.
    presetController = std::make_unique<PresetManagerController> (processor.getPresetStore(), static_cast<PresetDataProvider&> (*this), strip);
    inputSectionParent->addAndMakeVisible (presetController->getView().getRevealButton());

    const auto frame = loadImage (*assets, "blackoutframe.png");

    // All overlays share the frame image and each remembers its bypass parameter; none is added to
    // the content until refreshBypassStates finds that bypass on.
    for (int index = 0; index < numOverlays; ++index)
    {
        overlays[(size_t) index].setSourceImage (frame);
        overlays[(size_t) index].setParameterIndex (overlayLayouts[index].parameterIndex);
    }

    // Read-outs start at the reset level before the first timer update.
    meteringView.setAllValues (TWMeteringView::resetLevel);
    meteringView.font = condensedLabelFont (*assets);
    meteringView.setDelegate (this);
    outputSectionParent->addAndMakeVisible (meteringView);

    // Brings every control in line with the processor before the first paint instead of waiting
    // for the first timer tick.
    refreshBypassStates();
    refreshChoiceControls();
    refreshMuteStates();
    refreshParameterControls();

    zoom.init (*this, processor.getGlobalSettings(), *assets);

    // Every pixel is painted, so nothing behind the window needs drawing first.
    setOpaque (true);
    // Starts the polling that drives timerCallback.
    startTimer (timerIntervalMs);
    // setSize comes last because it triggers resized, which uses the content, preset controller,
    // zoom and every control set up above.
    setSize (editorWidth, editorHeight);
}

ValmoraAudioProcessorEditor::~ValmoraAudioProcessorEditor()
{
    // Stopping the timer first keeps timerCallback from running while members are released.
    stopTimer();

    // The controls are members: deleting the content only takes them out of it.
    content = nullptr;
    processor.removeChangeListener (this);
    presetController = nullptr;
    assets = nullptr;

    // Only Mac and Windows builds create a context, so elsewhere the pointer stays null.
    if (openGLContext != nullptr)
        openGLContext->detach();
}

//==============================================================================
void ValmoraAudioProcessorEditor::initBypassButton (TWCheckbox& button, int parameterIndex, juce::Component& parent)
{
    // Every bypass uses the same on/off images. Its value is read through the binding, and the
    // switch shows on from 0.5 up.
    button.getSwitchButton().setOffImage (loadImage (*assets, "onoff_off.png"));
    button.getSwitchButton().setOnImage (loadImage (*assets, "onoff_on.png"));
    button.setValue (getParameterValue (parameterIndex));
    button.getSwitchButton().setOn (button.getValue() >= 0.5f);
    button.setParameterIndex (parameterIndex);
    button.setDelegate (this);
    parent.addAndMakeVisible (button);
}

// The band number is not used; switchButtonChanged tells mute buttons apart by address. They
// always go straight into the content.
void ValmoraAudioProcessorEditor::initMuteButton (TWSwitchButton& button, int)
{
    button.setOffImage (loadImage (*assets, "mute_off.png"));
    button.setOnImage (loadImage (*assets, "mute_on.png"));
    button.setDelegate (this);
    content->addAndMakeVisible (button);
}

juce::String ValmoraAudioProcessorEditor::displayNameForStyle (int moduleIndex, const juce::String& styleName)
{
    // Only this one multiband name is shortened; other modules' names pass through unchanged,
    // except the add-section compressor's.
    if (moduleIndex == multibandModule && styleName.equalsIgnoreCase ("Medium Squeeze"))
        return "Squeeze";

    if (moduleIndex == addCompressorModule)
    {
        // "Fast and gentle" reads "Fast  Gentle": the word goes, the spaces around it stay.
        auto shown = styleName;

        // The search restarts after each removal, so every case-insensitive occurrence of the
        // letters is taken out, wherever they appear.
        for (int found = shown.indexOfIgnoreCase ("and"); found >= 0; found = shown.indexOfIgnoreCase ("and"))
            shown = shown.replaceSection (found, 3, {});

        // replace is case-sensitive, so only the lower-case forms are capitalised.
        return shown.replace ("gentle", "Gentle").replace ("hard", "Hard");
    }

    return styleName;
}

void ValmoraAudioProcessorEditor::initStyleLists()
{
    const auto font = loadFont (*assets, AssetFonts::overpassRegular).withHeight (14.0f);

    // Every module gets a list, including the two never shown, so refreshChoiceControls, showList
    // and listItemSelected can index all of them by module index.
    for (int moduleIndex = 0; moduleIndex < numStyleLists; ++moduleIndex)
    {
        auto& list = styleLists[(size_t) moduleIndex];
        std::vector<juce::String> names;

        for (int style = 0; style < ModuleStyles::numStyles (moduleIndex); ++style)
            names.push_back (displayNameForStyle (moduleIndex, ModuleStyles::styleDisplayName (moduleIndex, style)));

        // Options start with the processor's current style selected.
        list.setOptions (names, processor.getModuleStyle (moduleIndex));
        list.setListId (moduleIndex);
        list.setDelegate (this);
        list.setFont (font);
        list.getOptionList().setVerticalOffset (0.0f);

        const auto& layout = styleListLayouts[moduleIndex];

        // Lists without a plate never get an opener in the content.
        if (layout.plate != nullptr)
        {
            list.getOptionButton().setBackdropImage (loadImage (*assets, layout.plate));
            content->addAndMakeVisible (list.getOptionButton());
        }
    }
}

//==============================================================================
void ValmoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    // With artwork, the pre-rendered background covers the whole window and the controls paint
    // themselves on top.
    if (hasLoadedAssets())
    {
        background.draw (g, getLocalBounds().toFloat());
        return;
    }

    const auto fill = juce::Colour (fallbackColour);
    g.fillAll (fill);

    // A weighted brightness of the fallback colour picks the text colour: 0.5 or more gives black
    // text, anything darker gives white.
    const auto brightness = std::sqrt (0.241f * fill.getFloatRed() * fill.getFloatRed()
                                       + 0.691f * fill.getFloatGreen() * fill.getFloatGreen()
                                       + 0.068f * fill.getFloatBlue() * fill.getFloatBlue());
    g.setColour (brightness >= 0.5f ? juce::Colours::black : juce::Colours::white);
    g.setFont (15.0f);
    // Up to four lines, fitted into the centred warning box.
    g.drawFittedText (getMissingAssetsWarning(), missingAssetsWarningArea, juce::Justification::centredLeft, 4);
}

juce::String ValmoraAudioProcessorEditor::getMissingAssetsWarning() const
{
    // The manager's path is empty when a folder on the way to the archive is missing; the
    // expected place is what the user needs to know then.
    auto path = assets != nullptr ? assets->getPath() : juce::String();

    // The message then names the appdata/Assets.twa file under the common folder as the expected
    // place.
    if (path.isEmpty())
        path = processor.getGlobalSettings().folders.commonFolder.getChildFile ("appdata/Assets.twa").getFullPathName();

    return "Warning! Could not load files from \"" + path + "\". Please check your paths. Support available at "
         + supportAddress + ".";
}

void ValmoraAudioProcessorEditor::resized()
{
    // Content fills the editor; the zoom button and its list are placed on the editor itself.
    content->setBounds (getLocalBounds());
    zoom.getButton().setBounds (1, 1, 18, 18);
    zoom.getList().setBounds (1, 23, 80, TWWindowZoom::numSizes * 20);

    // Every direct content child with a host parameter index takes its rectangle from
    // parameterLayout; the components below have index -1 or no parameter and are placed by hand.
    for (auto* control : getParameterControls())
        control->setBounds (parameterLayout (control->getParameterIndex()));

    highPassGroup.setBounds (highPassGroup.getGroupSize().withPosition (52, 58));
    inputLed.setBounds (186, 148, 7, 7);
    presetController->getView().getRevealButton().setBounds (presetStripArea);
    presetController->getView().setBounds (presetManagerArea);

    for (int band = 0; band < numBands; ++band)
        muteButtons[(size_t) band].setBounds (476 + 102 * band, 166, 16, 16);

    soloButton.setBounds (305, 212, 40, 30);
    moonMeter.setBounds (368, 222, 104, 52);
    limiterModeSwitch.setBounds (896, 220, 60, 41);
    limiterLineMeter.setBounds (870, 207, 112, 1);
    resetButton.setBounds (868, 162, 30, 30);
    // Raised and lengthened by the read-out height so the meters' own area still begins at y 64.
    meteringView.setBounds (858, 64 - readoutHeight, 127, 102 + readoutHeight);

    for (int index = 0; index < numOverlays; ++index)
        overlays[(size_t) index].setBounds (overlayLayouts[index].area);

    for (int index = 0; index < numStyleLists; ++index)
    {
        styleLists[(size_t) index].getOptionButton().setBounds (styleListLayouts[index].opener);
        // An open list spans the whole editor; showList sets these same bounds again before adding
        // it.
        styleLists[(size_t) index].setBounds (getLocalBounds());
    }

    // Rendered after every child has its final bounds, from the content's children, at the
    // editor's current size.
    background.render (*content, getWidth(), getHeight());
}

void ValmoraAudioProcessorEditor::paintBackground (juce::Graphics& g, float, float)
{
    // The plate is loaded on each call and drawn at half size from (33, 165); a missing image is
    // skipped.
    const auto plate = loadImage (*assets, "globalpresets.png");

    if (plate.isValid())
        g.drawImageTransformed (plate, juce::AffineTransform::scale (0.5f).translated (33.0f, 165.0f));

    g.setFont (versionFont);
    g.setColour (juce::Colour (0xffe3e1a4));
    // Version text is centred in a fixed 144 x 20 box.
    g.drawText ("v" + juce::String (VALMORA_VERSION_STRING), juce::Rectangle<int> (348, 331, 144, 20), juce::Justification::centred, true);
}

juce::Array<TWParameterComponent*> ValmoraAudioProcessorEditor::getParameterControls()
{
    juce::Array<TWParameterComponent*> controls;

    // Only direct children of the content are collected, unlike refreshParameterControls, which
    // also walks into children that are not parameter controls.
    for (auto* child : content->getChildren())
        if (auto* control = dynamic_cast<TWParameterComponent*> (child))
            if (control->getParameterIndex() >= 0)
                controls.add (control);

    return controls;
}

juce::Rectangle<int> ValmoraAudioProcessorEditor::layoutOfParameter (int parameterIndex)
{
    return parameterLayout (parameterIndex);
}

// Any index not listed, including highPassBypass, gives the global bypass button.
TWCheckbox& ValmoraAudioProcessorEditor::getBypassButton (int parameterIndex)
{
    switch (parameterIndex)
    {
        case compressorBypass:     return compressorBypassButton;
        case multibandBypass:      return multibandBypassButton;
        case stereoBypass:         return stereoBypassButton;
        case equaliserBypass:      return equaliserBypassButton;
        case limiterBypass:        return limiterBypassButton;
        case distortionBypass:     return distortionBypassButton;
        case addCompressorBypass:  return addCompressorBypassButton;
        default:                   return globalBypassButton;
    }
}

//==============================================================================
void ValmoraAudioProcessorEditor::timerCallback()
{
    // Parameter controls are refreshed first, then the knobs' impacts are updated.
    refreshParameterControls();
    refreshImpacts();
    // One LED update per tick, which also moves its three-step ramp on by one step.
    inputLed.feed (processor.getAndResetInputPeak());
    meteringView.update (processor.getMeter(), processor.getTotalNumOutputChannels());
    // The metering view is updated before its moon value is read, so the needle follows this
    // tick's level.
    moonMeter.updateNeedle (meteringView.getMoonValue());
    // Bypasses are polled every tick, so a bypass changed by the host shows or hides its overlay
    // within one timer interval.
    refreshBypassStates();
}

void ValmoraAudioProcessorEditor::refreshParameterControls()
{
    refreshParameterControls (*content);
}

void ValmoraAudioProcessorEditor::refreshParameterControls (juce::Component& parent)
{
    // Recurses into any child that is not a parameter control, so controls nested inside other
    // components are refreshed as well.
    for (auto* child : parent.getChildren())
    {
        if (auto* control = dynamic_cast<TWParameterComponent*> (child))
        {
            if (control->getParameterIndex() != -1)
                control->updateFromParameter (false);
        }
        else
        {
            refreshParameterControls (*child);
        }
    }
}

void ValmoraAudioProcessorEditor::refreshImpacts()
{
    const auto& modules = processor.getModules();
    // Reads a module's meter value by module and band index.
    const auto meterValue = [&] (int module, int band) { return modules[(size_t) module]->getAndResetMeterValue (band); };

    compressorAmountKnob.updateImpact (meterValue (compressorModule, 0));
    // The limiter line meter takes the limiter module's band-0 value; the multiband sliders get
    // one value per band.
    limiterLineMeter.updateImpact (meterValue (limiterModule, 0));

    for (int band = 0; band < numBands; ++band)
        bandAmountSliders[(size_t) band].updateImpact (meterValue (multibandModule, band));

    addCompressorAmountKnob.updateImpact (meterValue (addCompressorModule, 0));
}

void ValmoraAudioProcessorEditor::refreshChoiceControls()
{
    for (int index = 0; index < numStyleLists; ++index)
        styleLists[(size_t) index].setSelectedIndex (processor.getModuleStyle (index));

    // The module's style number becomes the group's value using the button count, paired with
    // highPassStyleForValue in choiceControlChanged.
    highPassGroup.setValue (ChoiceControlRules::valueForHighPassStyle (processor.getModuleStyle (highPassModule), highPassGroup.getNumButtons()));
    limiterModeSwitch.setValue (ChoiceControlRules::valueForLimiterStyle (processor.getModuleStyle (limiterModule)));
}

void ValmoraAudioProcessorEditor::refreshBypassStates()
{
    const auto& parameters = processor.getParameters();

    for (auto& overlay : overlays)
    {
        // A bypass counts as on from a normalised 0.5 up.
        const auto bypassed = hostValue (parameters[(size_t) overlay.getParameterIndex()]) >= 0.5f;

        if (! bypassed)
        {
            // A section that is not bypassed loses its overlay, so nothing covers its controls.
            if (auto* parent = overlay.getParentComponent())
                parent->removeChildComponent (&overlay);
        }
        else if (overlay.getParentComponent() == nullptr)
        {
            // Over the section's controls, but under an open style list.
            content->addAndMakeVisible (overlay);

            // Re-fronting each open list keeps it above the newly added overlay; closed lists have
            // no parent and are skipped.
            for (auto& list : styleLists)
                if (list.getParentComponent() == content.get())
                    list.toFront (false);
        }

        // The global bypass also disables the input LED, the meters and the moon meter; a disabled
        // LED draws nothing and the needle falls towards 0.
        if (overlay.getParameterIndex() == globalBypass)
        {
            inputLed.setEnabled (! bypassed);
            meteringView.setMetersEnabled (! bypassed);
            moonMeter.setEnabled (! bypassed);
        }
    }

    // Repaints only when the state changes, since this runs every timer tick.
    const auto setEnabledIfChanged = [] (juce::Component& control, bool enabled)
    {
        if (control.isEnabled() != enabled)
        {
            control.setEnabled (enabled);
            control.repaint();
        }
    };

    // These two knobs are disabled while their own bypass is on, instead of being covered by an
    // overlay.
    setEnabledIfChanged (distortionAmountKnob, hostValue (parameters[distortionBypass]) < 0.5f);
    setEnabledIfChanged (addCompressorAmountKnob, hostValue (parameters[addCompressorBypass]) < 0.5f);
}

void ValmoraAudioProcessorEditor::refreshMuteStates()
{
    auto& multiband = processor.getMultibandCompressor();

    for (int band = 0; band < numBands; ++band)
    {
        // A band counts as muted when its enabled flag is below 0.5, the same flag
        // switchButtonChanged writes.
        const auto muted = multiband.bandEnabled[band].load (std::memory_order_relaxed) < 0.5f;
        muteButtons[(size_t) band].setOn (muted);
        bandAmountSliders[(size_t) band].setMuted (muted);
        makeUpSliders[(size_t) band].setMuted (muted);
        bandAmountSliders[(size_t) band].repaint();
        makeUpSliders[(size_t) band].repaint();
    }

    soloButton.setOn (processor.getAddSolo());
}

//==============================================================================
void ValmoraAudioProcessorEditor::parameterChanged (TWParameterComponent* control, int parameterIndex, float value)
{
    // All the parameter delegate calls pass straight through to the binding.
    binding->parameterChanged (control, parameterIndex, value);
}

void ValmoraAudioProcessorEditor::gestureBegan (TWParameterComponent* control, int parameterIndex)
{
    binding->gestureBegan (control, parameterIndex);
}

void ValmoraAudioProcessorEditor::gestureEnded (TWParameterComponent* control, int parameterIndex)
{
    binding->gestureEnded (control, parameterIndex);
}

float ValmoraAudioProcessorEditor::getParameterDefault (int parameterIndex)
{
    return binding->getParameterDefault (parameterIndex);
}

float ValmoraAudioProcessorEditor::getParameterValue (int parameterIndex)
{
    return binding->getParameterValue (parameterIndex);
}

void ValmoraAudioProcessorEditor::choiceControlChanged (TWParameterComponent& control, float value)
{
    // Only the high-pass group and the limiter switch are handled; any other control passed here
    // changes nothing.
    if (&control == &highPassGroup)
        processor.setModuleStyle (highPassModule, ChoiceControlRules::highPassStyleForValue (value, highPassGroup.getNumButtons()));
    else if (&control == &limiterModeSwitch)
        processor.setModuleStyle (limiterModule, ChoiceControlRules::limiterStyleForValue (value));
}

void ValmoraAudioProcessorEditor::switchButtonChanged (TWSwitchButton* button, bool isOn)
{
    for (int band = 0; band < numBands; ++band)
    {
        if (button == &muteButtons[(size_t) band])
        {
            // Mute on stores 0 and mute off stores 1; the sliders follow at once rather than
            // waiting for refreshMuteStates.
            processor.getMultibandCompressor().bandEnabled[band].store (isOn ? 0.0f : 1.0f, std::memory_order_relaxed);
            bandAmountSliders[(size_t) band].setMuted (isOn);
            makeUpSliders[(size_t) band].setMuted (isOn);
            bandAmountSliders[(size_t) band].repaint();
            makeUpSliders[(size_t) band].repaint();
            // A mute button is never the solo button, so the search stops here.
            return;
        }
    }

    if (button == &soloButton)
        processor.setAddSolo (isOn);
}

void ValmoraAudioProcessorEditor::showList (int listId)
{
    // Ids outside the list array are ignored.
    if (listId < 0 || listId >= numStyleLists)
        return;

    auto& list = styleLists[(size_t) listId];
    // Adding the list last puts it above any overlays already in the content.
    list.setBounds (getLocalBounds());
    content->addAndMakeVisible (list);
}

void ValmoraAudioProcessorEditor::listItemSelected (int listId, int index)
{
    if (listId < 0 || listId >= numStyleLists)
        return;

    // The chosen index becomes the module's style; the list then closes by leaving its parent.
    processor.setModuleStyle (listId, index);

    auto& list = styleLists[(size_t) listId];

    if (auto* parent = list.getParentComponent())
        parent->removeChildComponent (&list);
}

//==============================================================================
std::unique_ptr<juce::MemoryBlock> ValmoraAudioProcessorEditor::createPresetData()
{
    auto data = std::make_unique<juce::MemoryBlock>();
    // saveState gets the same true flag that loadState gets in applyPresetData.
    processor.saveState (*data, true);
    return data;
}

bool ValmoraAudioProcessorEditor::applyPresetData (const void* data, size_t size)
{
    // Sizes beyond int's range are rejected before the cast. A rejected size or a failed load
    // returns false and leaves the controls as they were.
    if (size > (size_t) std::numeric_limits<int>::max() || ! processor.loadState (data, (int) size, true))
        return false;

    // Parameter controls are left to the next timer tick; styles, bypasses and mutes are re-read
    // now.
    refreshChoiceControls();
    refreshBypassStates();
    refreshMuteStates();
    return true;
}

void ValmoraAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Any processor change notification refreshes the preset view first, then re-reads the same
    // state applyPresetData does.
    presetController->refreshPresetView();
    refreshChoiceControls();
    refreshBypassStates();
    refreshMuteStates();
}
