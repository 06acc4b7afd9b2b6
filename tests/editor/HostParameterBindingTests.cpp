/*
 * Tests the bridge between the plug-in's controls and its host parameters, built on a real
 * processor, a test window and a tooltip without the full editor. A control reports gestures and
 * changes to HostParameterBinding, which writes the host parameter, moves the shared tooltip, and
 * passes index -1 to the choice callback and some bypass indices to the bypass callback. Host
 * values go the other way only when a control calls updateFromParameter, which refuses while a
 * drag is in progress. The same file checks ControlStyles' value text and its process-wide artwork
 * cache, and ChoiceControlRules' mapping between control positions and module styles.
 */
#include "KnobSliderTestSupport.h"

#include "../assets/ArchiveBuilder.h"

#include "ControlStyles.h"
#include "HostParameterBinding.h"
#include "TailGlowKnob.h"
#include "ValmoraAudioProcessor.h"

using namespace knob_test;

namespace
{
/** Records what the host hears from its parameters: gestures and values, as lines of text. */
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
    // One line per event, in the order the host hears them.
    std::vector<std::string> events;

    void parameterValueChanged (int index, float value) override
    {
        // Values are written with four decimals, so expected lines like "value 0 0.5500" match
        // exactly.
        events.push_back ("value " + std::to_string (index) + " " + juce::String (value, 4).toStdString());
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        events.push_back ((starting ? "begin " : "end ") + std::to_string (index));
    }
};

using Events = std::vector<std::string>;

/** A real processor, a window that hosts the tooltip, and the binding between them. */
struct BindingScene
{
    // Declared first so it is destroyed last; every parameter pointer held by the binding comes
    // from it.
    ValmoraAudioProcessor processor;
    Window window { 1024, 412 };
    TWTooltip tooltip;
    HostRecorder host;
    std::vector<std::pair<TWParameterComponent*, float>> choiceChanges;
    std::vector<int> bypassChanges;
    // Built after the tooltip and both change lists, which its constructor and callbacks use,
    // since members start in declaration order.
    HostParameterBinding binding;
    TWAssetManager noArchive { {} };

    BindingScene()
        : binding (hostParameters (processor), ValueRanges::of (processor), tooltip,
                   [this] (TWParameterComponent& control, float value) { choiceChanges.push_back ({ &control, value }); },
                   [this] (int index) { bypassChanges.push_back (index); })
    {
        // The desktop rules apply unless a test switches this on: only some controls show the
        // tooltip.
        binding.setTouchDevice (false);

        for (auto* parameter : processor.getParameters())
            static_cast<juce::AudioProcessorParameter*> (parameter)->addListener (&host);
    }

    // The host recorder is destroyed before the processor, so it has to leave every parameter's
    // listener list first.
    ~BindingScene()
    {
        for (auto* parameter : processor.getParameters())
            static_cast<juce::AudioProcessorParameter*> (parameter)->removeListener (&host);
    }

    static std::vector<juce::AudioProcessorParameter*> hostParameters (ValmoraAudioProcessor& p)
    {
        // Copies the processor's parameter pointers in order, so binding index i is processor
        // parameter i.
        return { p.getParameters().begin(), p.getParameters().end() };
    }

    juce::AudioProcessorParameter& parameter (int index) { return *binding.getParameter (index); }

    /** The input knob as the editor sets it up, showing the host's value. */
    GlowKnob& inputKnob()
    {
        // Built on first use and kept, so every call returns the same knob.
        if (knob == nullptr)
        {
            knob = std::make_unique<GlowKnob>();
            // Index 0 with no archive, so the knob has no artwork but is bound to the scene's
            // binding.
            ControlStyles::initGlowKnob (*knob, 0, window, false, &binding, noArchive, ValueRanges::of (processor));
            knob->setBounds (129, 50, 72, 88);
            knob->updateFromParameter (false);
        }

        return *knob;
    }

    // Declared last so it is destroyed first, before the binding it points to.
    std::unique_ptr<GlowKnob> knob;
};
} // namespace

TEST (HostParameterBinding, ADragReachesTheHostInsideAGesture)
{
    BindingScene scene;
    auto& knob = scene.inputKnob();
    gui_test::MouseDriver mouse (scene.window);
    scene.parameter (0).setValueNotifyingHost (0.5f);
    knob.updateFromParameter (false);
    scene.host.events.clear();

    // Two 10-pixel steps up from 0.5 give two values about 0.05 apart, all inside one begin/end
    // pair.
    mouse.dragFromTo (knob, { 36.0f, 50.0f }, { 36.0f, 30.0f }, 2);

    EXPECT_EQ (scene.host.events, (Events { "begin 0", "value 0 0.5511", "value 0 0.6023", "end 0" }));
    EXPECT_EQ (scene.parameter (0).getValue(), knob.getValue());
}

TEST (HostParameterBinding, DoubleClickOnTheInputKnobGivesTheDefaultAsOneGesture)
{
    BindingScene scene;
    auto& knob = scene.inputKnob();
    gui_test::MouseDriver mouse (scene.window);
    scene.parameter (0).setValueNotifyingHost (0.2f);
    knob.updateFromParameter (false);
    scene.host.events.clear();

    mouse.doubleClick (knob, { 36.0f, 50.0f });

    // The two clicks' own presses, then the reset: begin, the default (0 dB of -80..18), end.
    EXPECT_EQ (scene.host.events, (Events { "begin 0", "end 0", "begin 0", "end 0", "begin 0", "value 0 0.8163", "end 0" }));
    EXPECT_NEAR (scene.parameter (0).getValue(), 80.0f / 98.0f, 1.0e-6f);
    EXPECT_EQ (knob.getValue(), scene.parameter (0).getValue());
}

TEST (HostParameterBinding, WheelChangesTheHostWithoutGestures)
{
    BindingScene scene;
    auto& knob = scene.inputKnob();
    gui_test::MouseDriver mouse (scene.window);
    scene.parameter (0).setValueNotifyingHost (0.5f);
    knob.updateFromParameter (false);
    scene.host.events.clear();

    // Each wheel move of 0.25 steps the value by 0.05: 0.5 to 0.55, then 0.60, with no begin or
    // end around them.
    mouse.wheel (knob, { 36.0f, 50.0f }, 0.25f);
    mouse.wheel (knob, { 36.0f, 50.0f }, 0.25f);

    EXPECT_EQ (scene.host.events, (Events { "value 0 0.5500", "value 0 0.6000" }));
}

TEST (HostParameterBinding, HostChangesWaitUntilTheDragEnds)
{
    BindingScene scene;
    auto& knob = scene.inputKnob();
    gui_test::MouseDriver mouse (scene.window);
    scene.parameter (0).setValueNotifyingHost (0.5f);
    knob.updateFromParameter (false);

    mouse.move (knob, { 36.0f, 50.0f });
    mouse.down (knob, { 36.0f, 50.0f });
    mouse.drag (knob, { 36.0f, 40.0f });
    const auto dragged = knob.getValue();

    // setValue writes without notifying, so the knob learns of it only through
    // updateFromParameter.
    scene.parameter (0).setValue (0.1f); // host automation, as the host's thread would set it
    // While dragging, updateFromParameter returns false and the dragged value stays.
    EXPECT_FALSE (knob.updateFromParameter (false)) << "the editor's timer tick while dragging";
    EXPECT_EQ (knob.getValue(), dragged);

    mouse.up (knob, { 36.0f, 40.0f });
    // Once the mouse is up the held host value is taken and true is returned.
    EXPECT_TRUE (knob.updateFromParameter (false));
    EXPECT_EQ (knob.getValue(), 0.1f);
}

TEST (HostParameterBinding, TooltipShowsAboveTheOutputKnobAndBandSlidersOnly)
{
    // Window rectangles of the controls; both band sliders' offsets put their tooltip at the same
    // place, over the band.
    struct Case
    {
        const char* name;
        int index;
        std::function<std::unique_ptr<TWParameterComponent>()> make;
        juce::Rectangle<int> bounds;
        float value;
        bool shown;
        juce::Rectangle<int> tooltipBounds;
        juce::String text;
    };

    auto knob = [] { return std::make_unique<GlowKnob>(); };
    auto tailKnob = [] { return std::make_unique<TailGlowKnob>(); };
    auto outputKnob = [] { return std::make_unique<TWImageKnob>(); };
    auto bandSlider = [] { return std::make_unique<TailGlowSlider>(); };
    auto makeUpSlider = [] { return std::make_unique<FlipSlider>(); };

    const Case cases[] = {
        { "output knob", 1, outputKnob, { 866, 240, 120, 120 }, 0.0f, true, { 926 - 43, 300 + 9 - 60 - 18, 86, 18 }, "-80.0dB" },
        { "band amount slider 1", 13, bandSlider, { 402, 55, 48, 111 }, 0.5f, true, { 402, 27, 86, 18 }, "50.0%" },
        { "band amount slider 4", 16, bandSlider, { 708, 55, 48, 111 }, 0.25f, true, { 708, 27, 86, 18 }, "25.0%" },
        { "make-up slider 1", 22, makeUpSlider, { 451, 55, 33, 111 }, 0.5f, true, { 402, 27, 86, 18 }, "0.0dB" },
        { "make-up slider 4", 25, makeUpSlider, { 757, 55, 33, 111 }, 1.0f, true, { 708, 27, 86, 18 }, "16.0dB" },
        { "input knob", 0, knob, { 129, 50, 72, 88 }, 0.5f, false, {}, {} },
        { "add gain knob", 2, knob, { 254, 248, 72, 88 }, 0.5f, false, {}, {} },
        { "comp amount knob", 12, tailKnob, { 261, 50, 72, 88 }, 0.5f, false, {}, {} },
        { "bass knob", 18, knob, { 639, 248, 72, 88 }, 0.5f, false, {}, {} },
    };

    for (const auto& c : cases)
    {
        BindingScene scene;
        auto control = c.make();
        control->setBounds (c.bounds);
        control->setParameterIndex (c.index);
        control->setValue (c.value);
        scene.window.addAndMakeVisible (*control);

        // Calling the binding directly, as a control would on a press, without any mouse input.
        scene.binding.gestureBegan (control.get(), c.index);
        EXPECT_EQ (scene.tooltip.isShowRequested(), c.shown) << c.name;

        if (c.shown)
        {
            EXPECT_EQ (scene.tooltip.getParentComponent(), &scene.window) << c.name;
            EXPECT_EQ (scene.tooltip.getBounds(), c.tooltipBounds) << c.name;
            EXPECT_EQ (scene.tooltip.getText(), c.text) << c.name << ": the value from the press on";
        }

        scene.binding.gestureEnded (control.get(), c.index);
        EXPECT_FALSE (scene.tooltip.isShowRequested()) << c.name;
        // A gesture with no change sends only begin and end to the host.
        EXPECT_EQ (scene.host.events, (Events { "begin " + std::to_string (c.index), "end " + std::to_string (c.index) })) << c.name;
        // The tooltip was added to the window, so it is removed before the scene is destroyed.
        scene.window.removeChildComponent (&scene.tooltip);
    }
}

TEST (HostParameterBinding, ChangesWriteTheHostAndUpdateTheTooltipText)
{
    struct Case { const char* name; int index; bool bandSlider; float value; juce::String text; };
    // Make-up spans -16 to 16 dB (0.75 gives -16 + 0.75 x 32 = 8); output spans -80 to 18 dB;
    // values near the middle round without a sign.
    const Case cases[] = {
        { "make-up at the middle", 22, false, 0.5f, "0.0dB" },
        { "make-up at the top", 23, false, 1.0f, "16.0dB" },
        { "make-up at the bottom", 24, false, 0.0f, "-16.0dB" },
        { "make-up a hair below the middle", 25, false, 0.4999f, "0.0dB" },
        { "band amount at the middle", 14, true, 0.5f, "50.0%" },
        { "band amount nearly full", 15, true, 0.9996f, "100.0%" },
        { "output at the bottom", 1, false, 0.0f, "-80.0dB" },
        { "output at the top", 1, false, 1.0f, "18.0dB" },
    };

    for (const auto& c : cases)
    {
        BindingScene scene;
        std::unique_ptr<TWParameterComponent> control;

        if (c.bandSlider)
            control = std::make_unique<TailGlowSlider>();
        else if (c.index == 1)
            control = std::make_unique<TWImageKnob>();
        else
            control = std::make_unique<FlipSlider>();

        control->setParameterIndex (c.index);
        control->setValue (c.value);
        // Preset text that the change has to replace, or leave as is for knobs without a tooltip.
        scene.tooltip.setText ("stale");

        scene.binding.parameterChanged (control.get(), c.index, c.value);

        EXPECT_EQ (scene.tooltip.getText(), c.text) << c.name;
        EXPECT_EQ (scene.parameter (c.index).getValue(), c.value) << c.name;
        // None of these indices reach the bypass callback.
        EXPECT_TRUE (scene.bypassChanges.empty()) << c.name;
    }

    // Other knobs leave the tooltip alone on a desktop.
    BindingScene scene;
    auto& input = scene.inputKnob();
    scene.tooltip.setText ("stale");
    input.setValue (0.3f);
    scene.binding.parameterChanged (&input, 0, 0.3f);
    // On a desktop the input knob writes the host but leaves the tooltip text unchanged.
    EXPECT_EQ (scene.tooltip.getText(), "stale");
    EXPECT_EQ (scene.parameter (0).getValue(), 0.3f);
}

TEST (HostParameterBinding, TouchDevicesShowEveryKnobInItsOwnUnit)
{
    BindingScene scene;
    const auto ranges = ValueRanges::of (scene.processor);

    struct Case { int index; float value; juce::String text; };
    // Output at 0.5 gives -80 + 0.5 x 98 = -31 dB; index 18 at 0.25 gives -100 + 0.25 x 200 =
    // -50%.
    const Case cases[] = {
        { 0, 0.0f, "-80.0dB" },
        { 0, 80.0f / 98.0f, "0.0dB" }, // the default: no "-0.0dB"
        { 2, 1.0f, "12.0dB" },
        { 2, 0.0f, "-80.0dB" },
        { 12, 0.5f, "50.0%" },
        { 17, 0.25f, "25.0%" },
        { 20, 1.0f, "100.0%" },
        { 21, 0.0f, "0.0%" },
        { 18, 0.25f, "-50.0%" },
        { 19, 1.0f, "100.0%" },
        { 1, 0.5f, "-31.0dB" },
        { 22, 0.75f, "8.0dB" },
    };

    for (const auto& c : cases)
    {
        GlowKnob knob;
        knob.setParameterIndex (c.index);
        knob.setValue (c.value);
        // valueText is static; the last argument chooses the touch text, with one decimal even for
        // percentages.
        EXPECT_EQ (HostParameterBinding::valueText (knob, ranges, true), c.text) << "index " << c.index;
    }

    // On a touch device pressing any knob shows the tooltip, with its text for indices up to 11.
    scene.binding.setTouchDevice (true);
    auto& input = scene.inputKnob();
    input.setValue (0.0f);
    scene.binding.gestureBegan (&input, 0);
    EXPECT_TRUE (scene.tooltip.isShowRequested());
    EXPECT_EQ (scene.tooltip.getText(), "-80.0dB");
    scene.binding.gestureEnded (&input, 0);
}

TEST (HostParameterBinding, UnboundAndUnknownIndicesAreSafelyIgnored)
{
    BindingScene scene;
    FlipSlider control;

    // Indices below -1 or past the 26 parameters: nothing reaches the host, the choice callback or
    // the tooltip, and reads give 0.
    for (const int index : { -5, 26, 1000 })
    {
        scene.binding.gestureBegan (&control, index);
        scene.binding.parameterChanged (&control, index, 0.7f);
        scene.binding.gestureEnded (&control, index);
        EXPECT_EQ (scene.binding.getParameterValue (index), 0.0f) << index;
        EXPECT_EQ (scene.binding.getParameterDefault (index), 0.0f) << index;
    }

    EXPECT_TRUE (scene.host.events.empty());
    EXPECT_TRUE (scene.choiceChanges.empty());
    EXPECT_FALSE (scene.tooltip.isShowRequested());

    // Index -1: the editor's own choice controls get the value; the host hears nothing.
    scene.binding.gestureBegan (&control, -1);
    scene.binding.parameterChanged (&control, -1, 0.5f);
    scene.binding.gestureEnded (&control, -1);
    EXPECT_TRUE (scene.host.events.empty());
    ASSERT_EQ (scene.choiceChanges.size(), 1u);
    EXPECT_EQ (scene.choiceChanges[0].first, &control);
    EXPECT_EQ (scene.choiceChanges[0].second, 0.5f);
    EXPECT_EQ (scene.binding.getParameterValue (-1), 0.0f);
    EXPECT_EQ (scene.binding.getParameterDefault (-1), 0.0f);
}

TEST (HostParameterBinding, BypassChangesAreReported)
{
    BindingScene scene;
    FlipSlider control;

    for (const int index : { 3, 6, 11, 12, 2 })
        scene.binding.parameterChanged (&control, index, 1.0f);

    EXPECT_EQ (scene.bypassChanges, (std::vector<int> { 3, 6, 11 }));
    // The host parameter holds the new value as soon as the call returns.
    EXPECT_EQ (scene.parameter (6).getValue(), 1.0f) << "written before the editor refreshes";
}

//==============================================================================
TEST (ControlStyles, ValueLinesByParameter)
{
    BindingScene scene;
    const auto ranges = ValueRanges::of (scene.processor);

    struct Case { int index; float value; juce::String text; };
    // The knob's own value text has no decimal for percentages, unlike the touch text; -0.01 dB
    // and 0.499 both round to a zero without a sign.
    const Case cases[] = {
        { 0, 0.0f, "-80.0dB" },
        { 0, 1.0f, "18.0dB" },
        { 0, 80.0f / 98.0f, "0.0dB" },     // the default, a hair below 0 in float
        { 0, 79.99f / 98.0f, "0.0dB" },    // -0.01 dB rounds to zero without a sign
        { 0, 79.9f / 98.0f, "-0.1dB" },
        { 2, 1.0f, "12.0dB" },
        { 2, 0.0f, "-80.0dB" },
        { 18, 0.25f, "-50%" },
        { 18, 0.5f, "0%" },
        { 18, 0.499f, "0%" },              // no "-0%"
        { 19, 0.0f, "-100%" },
        { 19, 1.0f, "100%" },
        { 12, 0.5f, "50%" },
        { 17, 0.333f, "33%" },
        { 20, 1.0f, "100%" },
        { 21, 0.0f, "0%" },
    };

    for (const auto& c : cases)
    {
        GlowKnob knob;
        // The fourth argument is set for indices 2, 20 and 21 exactly as the editor's knobs are
        // built.
        ControlStyles::initGlowKnob (knob, c.index, scene.window, c.index == 20 || c.index == 21 || c.index == 2,
                                     &scene.binding, scene.noArchive, ranges);
        EXPECT_EQ (knob.valueText (c.value), c.text) << "index " << c.index << " at " << c.value;
        EXPECT_TRUE (knob.getShowValue());
        EXPECT_EQ (knob.getParameterIndex(), c.index);
        EXPECT_EQ (knob.getParentComponent(), &scene.window);
    }
}

TEST (ControlStyles, SharedArtworkIsDecodedOnceAndAMissingArchiveIsNotRemembered)
{
    // Other tests (the window's) may have loaded the process-wide artwork already.
    ControlStyles::releaseSharedArtwork();

    juce::Image star (juce::Image::ARGB, 8, 8, true);
    star.clear (star.getBounds(), juce::Colours::red);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (star, png);

    const auto folder = juce::File::createTempFile ("valmora-control-styles");
    folder.createDirectory();
    const auto archive = folder.getChildFile ("Assets.twa");
    // Both entries hold the same 8 x 8 red PNG; the archive has no black knob face.
    ArchiveBuilder().add ("starlight.png", png.getData(), png.getDataSize()).add ("whiteknob.png", png.getData(), png.getDataSize()).writeTo (archive);

    BindingScene scene;
    const auto ranges = ValueRanges::of (scene.processor);
    TailGlowKnob first, second;
    TailGlowSlider slider;

    ControlStyles::initGlowKnob (first, 12, scene.window, false, &scene.binding, scene.noArchive, ranges);
    // With no archive no artwork loads, and the failed load does not stop the later load below.
    EXPECT_FALSE (first.glowImage.isValid()) << "no archive, no artwork";

    {
        // The asset manager lives only in this scope; the images already taken stay valid after it
        // goes.
        TWAssetManager assets (archive.getFullPathName());
        ControlStyles::initGlowKnob (second, 21, scene.window, true, &scene.binding, assets, ranges);
        ControlStyles::initBandSlider (slider, 13, scene.window, &scene.binding, assets);
    }

    ASSERT_TRUE (second.glowImage.isValid()) << "a later editor with an archive loads it";
    // Equal pixel data shows both controls share one decoded image.
    EXPECT_EQ (second.glowImage.getPixelData(), slider.glowImage.getPixelData()) << "one decoded star for all controls";
    EXPECT_FALSE (second.getKnobImage().isValid()) << "the black face is not in this archive";

    TailGlowKnob third;
    ControlStyles::initGlowKnob (third, 17, scene.window, false, &scene.binding, scene.noArchive, ranges);
    // The third knob has no archive but still gets the cached star and white face.
    EXPECT_EQ (third.glowImage.getPixelData(), second.glowImage.getPixelData()) << "kept for later editors";
    EXPECT_TRUE (third.getKnobImage().isValid()) << "the white face from the first archive";

    EXPECT_TRUE (slider.isFlipped());
    EXPECT_EQ (slider.getParameterIndex(), 13);

    folder.deleteRecursively();
}

//==============================================================================
TEST (ChoiceControlRules, HighPassGroupAndLimiterSwitch)
{
    struct StyleCase { float value; int style; };

    // Values are rounded to the nearest of three buttons: 0.24 gives 0 and 0.26 gives 1; values
    // beyond 0 or 1 clamp, and NaN gives 0.
    for (const auto& c : { StyleCase { 0.0f, 0 }, { 0.24f, 0 }, { 0.26f, 1 }, { 0.5f, 1 }, { 0.76f, 2 }, { 1.0f, 2 },
                           { -3.0f, 0 }, { 7.0f, 2 }, { std::nanf (""), 0 } })
        EXPECT_EQ (ChoiceControlRules::highPassStyleForValue (c.value, 3), c.style) << c.value;

    EXPECT_EQ (ChoiceControlRules::highPassStyleForValue (1.0f, 1), 0) << "one button: one style";

    struct ValueCase { int style; int buttons; float value; };

    // A style maps to style / (buttons - 1), clamped to 0 through 1: 3 of 5 gives 0.75; one button
    // always gives 0.
    for (const auto& c : { ValueCase { 0, 3, 0.0f }, { 1, 3, 0.5f }, { 2, 3, 1.0f }, { 5, 3, 1.0f }, { -1, 3, 0.0f }, { 1, 1, 0.0f }, { 3, 5, 0.75f } })
        EXPECT_EQ (ChoiceControlRules::valueForHighPassStyle (c.style, c.buttons), c.value) << c.style << " of " << c.buttons;

    // The switch's left position is limiter mode 1, the middle mode 0, the right mode 2.
    for (const auto& c : { StyleCase { 0.0f, 1 }, { 0.2f, 1 }, { 0.3f, 0 }, { 0.5f, 0 }, { 0.8f, 2 }, { 1.0f, 2 },
                           { -1.0f, 1 }, { 2.0f, 2 }, { std::nanf (""), 0 } })
        EXPECT_EQ (ChoiceControlRules::limiterStyleForValue (c.value), c.style) << c.value;

    // Any style other than 1 or 2 gives the middle, 0.5.
    for (const auto& c : { StyleCase { 0.5f, 0 }, { 0.0f, 1 }, { 1.0f, 2 }, { 0.5f, 9 }, { 0.5f, -1 } })
        EXPECT_EQ (ChoiceControlRules::valueForLimiterStyle (c.style), c.value) << c.style;

    // For each of the three styles, style to value and back returns the same style.
    for (int style = 0; style < 3; ++style)
    {
        EXPECT_EQ (ChoiceControlRules::limiterStyleForValue (ChoiceControlRules::valueForLimiterStyle (style)), style);
        EXPECT_EQ (ChoiceControlRules::highPassStyleForValue (ChoiceControlRules::valueForHighPassStyle (style, 3), 3), style);
    }
}
