#pragma once

#include "FlipSlider.h"
#include "GlowKnob.h"
#include "HostParameterBinding.h"
#include "PresetManagerController.h"
#include "SilverSwitch3.h"
#include "TWAssetManager.h"
#include "TWBackground.h"
#include "TWButton.h"
#include "TWCheckbox.h"
#include "TWImageKnob.h"
#include "TWMeteringView.h"
#include "TWPopupList.h"
#include "TWRadioButtons.h"
#include "TWSwitchButton.h"
#include "TWTooltip.h"
#include "TWWindowZoom.h"
#include "TailGlowKnob.h"
#include "TailGlowSlider.h"
#include "VMBypassOverlayComponent.h"
#include "VMLineMeter.h"
#include "VMMeterLed.h"
#include "VMMoonMeter.h"
#include "ValueRanges.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <array>
#include <memory>

class ValmoraAudioProcessor;

/** The plug-in's window: a fixed 1024 x 412 image-based layout (before zoom).

    It owns every control, places each at its fixed rectangle, binds the controls to the host
    parameters through a `HostParameterBinding`, polls the processor every 16 ms for parameter
    changes and levels, draws a background pre-rendered once per size, and offers a zoom of 75 % to
    200 % that later windows start at. The section overlays darken bypassed modules; the style lists
    choose each module's style; the preset strip and manager browse whole-plug-in presets.

    Message thread only: values the audio thread produces are read as relaxed atomics on the timer.
*/
class ValmoraAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    private juce::Timer,
                                    private TWBackground::Delegate,
                                    private TWParameterDelegate,
                                    private TWSwitchButton::Delegate,
                                    private TWPopupList::Delegate,
                                    private PresetManagerController::PresetDataProvider,
                                    private juce::ChangeListener,
                                    private TWMeteringDelegate
{
public:
    static constexpr int editorWidth = 1024;
    static constexpr int editorHeight = 412;
    static constexpr int timerIntervalMs = 16;
    static constexpr juce::uint32 fallbackColour = 0xff1d2634;
    static constexpr int numBands = 4;
    static constexpr int numStyleLists = 8;
    static constexpr int numOverlays = 5;

    explicit ValmoraAudioProcessorEditor (ValmoraAudioProcessor&);
    ~ValmoraAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Whether the asset archive was found and read; without it the window shows a warning. */
    bool hasLoadedAssets() const noexcept { return assets != nullptr && assets->isOpen(); }

    /** The text shown when the asset archive could not be read. */
    juce::String getMissingAssetsWarning() const;

    //==============================================================================
    // For tests and tools that look into the window as a user would see it.
    juce::Component& getContent() noexcept { return *content; }
    TWWindowZoom& getZoom() noexcept { return zoom; }
    TWCheckbox& getBypassButton (int parameterIndex);
    TWRadioButtons& getHighPassGroup() noexcept { return highPassGroup; }
    SilverSwitch& getHighPassSwitch() noexcept { return highPassSwitch; }
    SilverSwitch3& getLimiterModeSwitch() noexcept { return limiterModeSwitch; }
    TWSwitchButton& getMuteButton (int band) noexcept { return muteButtons[(size_t) band]; }
    TWSwitchButton& getSoloButton() noexcept { return soloButton; }
    TailGlowSlider& getBandAmountSlider (int band) noexcept { return bandAmountSliders[(size_t) band]; }
    FlipSlider& getMakeUpSlider (int band) noexcept { return makeUpSliders[(size_t) band]; }
    TWImageKnob& getOutputKnob() noexcept { return outputKnob; }
    GlowKnob& getInputKnob() noexcept { return inputKnob; }
    TailGlowKnob& getCompressorAmountKnob() noexcept { return compressorAmountKnob; }
    TailGlowKnob& getAddCompressorAmountKnob() noexcept { return addCompressorAmountKnob; }
    GlowKnob& getDistortionAmountKnob() noexcept { return distortionAmountKnob; }
    VMMeterLed& getInputLed() noexcept { return inputLed; }
    VMMoonMeter& getMoonMeter() noexcept { return moonMeter; }
    VMLineMeter& getLimiterLineMeter() noexcept { return limiterLineMeter; }
    TWMeteringView& getMeteringView() noexcept { return meteringView; }
    TWButton& getResetButton() noexcept { return resetButton; }
    TWPopupList& getStyleList (int moduleIndex) noexcept { return styleLists[(size_t) moduleIndex]; }
    VMBypassOverlayComponent& getOverlay (int index) noexcept { return overlays[(size_t) index]; }
    PresetManagerController& getPresetController() noexcept { return *presetController; }
    TWTooltip& getTooltip() noexcept { return tooltip; }
    const TWBackground& getBackground() const noexcept { return background; }

    /** Every control bound to a host parameter, with its index (for checks of the binding). */
    juce::Array<TWParameterComponent*> getParameterControls();

    /** One tick of the 16 ms refresh (what the timer runs). */
    void refreshFromProcessor() { timerCallback(); }

    /** The names a style list shows for a module's styles ("Squeeze", the add compressor's names
        without "and"). */
    static juce::String displayNameForStyle (int moduleIndex, const juce::String& styleName);

    /** The window's rectangle of a host parameter's control, in unzoomed pixels (empty for none). */
    static juce::Rectangle<int> layoutOfParameter (int parameterIndex);

private:
    //==============================================================================
    void timerCallback() override;
    void paintBackground (juce::Graphics&, float width, float height) override;

    // TWParameterDelegate: forwarded to the binding.
    void parameterChanged (TWParameterComponent*, int parameterIndex, float value) override;
    void mouseEnteredControl (TWParameterComponent*, int) override {}
    void mouseExitedControl (TWParameterComponent*, int) override {}
    void gestureBegan (TWParameterComponent*, int parameterIndex) override;
    void gestureEnded (TWParameterComponent*, int parameterIndex) override;
    float getParameterDefault (int parameterIndex) override;
    float getParameterValue (int parameterIndex) override;

    void switchButtonChanged (TWSwitchButton*, bool isOn) override;
    void switchButtonMouseEnter (TWSwitchButton*) override {}
    void switchButtonMouseExit (TWSwitchButton*) override {}

    void listItemSelected (int listId, int index) override;
    void showList (int listId) override;

    std::unique_ptr<juce::MemoryBlock> createPresetData() override;
    bool applyPresetData (const void* data, size_t size) override;
    juce::Component& getPresetManagerHost() override { return *this; }

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void meteringViewEntered (TWMeteringView*) override {}
    void meteringViewHovered (TWMeteringView*) override {}
    void meteringViewExited (TWMeteringView*) override {}

    //==============================================================================
    void initBypassButton (TWCheckbox&, int parameterIndex, juce::Component& parent);
    void initMuteButton (TWSwitchButton&, int band);
    void initStyleLists();
    void choiceControlChanged (TWParameterComponent&, float value);

    void refreshParameterControls();
    void refreshParameterControls (juce::Component&);
    void refreshImpacts();
    void refreshChoiceControls();
    void refreshBypassStates();
    void refreshMuteStates();

    //==============================================================================
    TWWindowZoom zoom;
    TWCheckbox globalBypassButton;
    TWRadioButtons highPassGroup;
    SilverSwitch highPassSwitch;
    GlowKnob inputKnob;
    TWCheckbox compressorBypassButton;
    TailGlowKnob compressorAmountKnob;
    TWCheckbox multibandBypassButton;
    std::array<TailGlowSlider, numBands> bandAmountSliders;
    std::array<FlipSlider, numBands> makeUpSliders;
    std::array<TWSwitchButton, numBands> muteButtons;
    TWCheckbox distortionBypassButton;
    GlowKnob distortionAmountKnob;
    TWCheckbox addCompressorBypassButton;
    TailGlowKnob addCompressorAmountKnob;
    GlowKnob addGainKnob;
    TWSwitchButton soloButton;
    TWCheckbox stereoBypassButton;
    GlowKnob stereoWidthKnob;
    TWCheckbox equaliserBypassButton;
    GlowKnob bassKnob, trebleKnob;
    TWImageKnob outputKnob;
    TWCheckbox limiterBypassButton;
    SilverSwitch3 limiterModeSwitch;
    VMLineMeter limiterLineMeter;
    VMMoonMeter moonMeter;
    VMMeterLed inputLed;
    TWMeteringView meteringView;
    TWButton resetButton;

    std::unique_ptr<juce::Component> content;
    juce::Component* inputSectionParent = nullptr;
    juce::Component* multibandSectionParent = nullptr;
    juce::Component* stereoSectionParent = nullptr;
    juce::Component* addSectionParent = nullptr;
    juce::Component* outputSectionParent = nullptr;

    ValmoraAudioProcessor& processor;
    std::unique_ptr<TWAssetManager> assets;
    std::unique_ptr<PresetManagerController> presetController;
    TWBackground background;
    TWTooltip tooltip;
    std::array<TWPopupList, numStyleLists> styleLists;
    std::array<VMBypassOverlayComponent, numOverlays> overlays;
    std::unique_ptr<juce::OpenGLContext> openGLContext;

    ValueRanges valueRanges;
    juce::Font versionFont;
    std::unique_ptr<HostParameterBinding> binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValmoraAudioProcessorEditor)
};
