// The plug-in window, built in-process against a real processor and driven as a user and a host
// would: layout and binding, the timer's refresh, bypass overlays, style lists and choice controls,
// zoom, the missing-archive warning, meters fed by real audio, and the ways hosts open, close and
// automate windows.

#include "EditorTestSupport.h"

#include <thread>

using namespace editor_test;

//==============================================================================
TEST_F (EditorTest, EveryHostParameterHasOneControlAtItsRectangle)
{
    auto& window = openEditor();
    // Counts how many controls claim each index; the closing loop wants exactly one, so both a
    // doubled and an unbound parameter fail.
    std::vector<int> seen (26, 0);

    // Each parameter gets its own value, 1/32 up to 26/32, so a control reading the wrong
    // parameter shows a different number.
    for (int index = 0; index < 26; ++index)
        parameter (index)->setValueNotifyingHost ((float) (index + 1) / 32.0f);

    for (auto* control : window.getParameterControls())
    {
        const auto index = control->getParameterIndex();
        // Asserted rather than expected, because an out-of-range index would index past the end of
        // seen on the next line.
        ASSERT_TRUE (index >= 0 && index < 26) << index;
        ++seen[(size_t) index];
        // The expected rectangle comes from the editor's own static layoutOfParameter, so this
        // checks that the controls agree with it, not fixed numbers.
        EXPECT_EQ (control->getBounds(), ValmoraAudioProcessorEditor::layoutOfParameter (index)) << "parameter " << index;
        EXPECT_TRUE (control->isVisible()) << "parameter " << index;
        ASSERT_NE (control->getDelegate(), nullptr) << "parameter " << index;
        // Reading through the control's delegate has to give the value written above, which proves
        // the control and the host see the same parameter.
        EXPECT_FLOAT_EQ (control->getDelegate()->getParameterValue (index), parameter (index)->getValue())
            << "parameter " << index << " reads its own host parameter";
    }

    for (int index = 0; index < 26; ++index)
        EXPECT_EQ (seen[(size_t) index], 1) << "controls bound to parameter " << index;
}

TEST_F (EditorTest, ControlsWithoutAParameterSitAtTheirRectangles)
{
    auto& window = openEditor();

    struct Placement { juce::Component* component; juce::Rectangle<int> bounds; const char* what; };
    // Rectangles are relative to each control's parent, at the unzoomed window size checked below.
    const Placement placements[] = {
        { &window.getZoom().getButton(), { 1, 1, 18, 18 }, "zoom button" },
        { &window.getHighPassGroup(), { 52, 58, 58, 45 }, "high-pass group" },
        { &window.getInputLed(), { 186, 148, 7, 7 }, "input LED" },
        { &window.getPresetController().getView().getRevealButton(), { 25, 158, 195, 32 }, "preset strip" },
        { &window.getStyleList (1).getOptionButton(), { 255, 165, 84, 18 }, "compressor style opener" },
        { &window.getStyleList (2).getOptionButton(), { 712, 27, 104, 18 }, "multiband style opener" },
        { &window.getStyleList (3).getOptionButton(), { 501, 363, 84, 18 }, "stereo style opener" },
        { &window.getStyleList (4).getOptionButton(), { 681, 363, 84, 18 }, "equaliser style opener" },
        { &window.getStyleList (6).getOptionButton(), { 34, 363, 89, 18 }, "distortion style opener" },
        { &window.getStyleList (7).getOptionButton(), { 142, 363, 89, 18 }, "add compressor style opener" },
        { &window.getMuteButton (0), { 476, 166, 16, 16 }, "low band mute" },
        { &window.getMuteButton (3), { 782, 166, 16, 16 }, "high band mute" },
        { &window.getSoloButton(), { 305, 212, 40, 30 }, "solo" },
        { &window.getMoonMeter(), { 368, 222, 104, 52 }, "moon meter" },
        { &window.getLimiterModeSwitch(), { 896, 220, 60, 41 }, "limiter mode switch" },
        { &window.getLimiterLineMeter(), { 870, 207, 112, 1 }, "limiter line meter" },
        { &window.getResetButton(), { 868, 162, 30, 30 }, "reset button" },
        { &window.getMeteringView(), { 858, 48, 127, 118 }, "metering view" },
    };

    EXPECT_EQ (window.getWidth(), 1024);
    EXPECT_EQ (window.getHeight(), 412);

    for (const auto& placement : placements)
    {
        EXPECT_EQ (placement.component->getBounds(), placement.bounds) << placement.what;
        EXPECT_TRUE (placement.component->isVisible()) << placement.what;
    }

    // The zoom button's rectangle above is therefore in the editor's own coordinates.
    EXPECT_EQ (window.getZoom().getButton().getParentComponent(), &window) << "the zoom button sits on the editor itself";
    EXPECT_TRUE (window.hasLoadedAssets());
}

TEST_F (EditorTest, AHostChangeReachesItsControlOnTheNextTick)
{
    auto& window = openEditor();
    // Pairs of parameter index and new normalised value, in no particular order.
    const std::pair<int, float> changes[] = { { 0, 0.25f }, { 1, 0.6f }, { 12, 0.7f }, { 15, 0.4f }, { 19, 0.9f }, { 24, 0.1f }, { 7, 1.0f } };

    for (const auto& [index, value] : changes)
    {
        auto* control = controlFor (window, index);
        ASSERT_NE (control, nullptr) << index;
        parameter (index)->setValueNotifyingHost (value);
        // This check only means something when the value differs from what the control already
        // shows; it fails if a host write reaches the control before refreshFromProcessor.
        EXPECT_NE (control->getValue(), value) << "parameter " << index << " moved before the tick";
        // refreshFromProcessor is the editor's tick that copies host values into the controls.
        window.refreshFromProcessor();
        EXPECT_FLOAT_EQ (control->getValue(), value) << "parameter " << index;
    }
}

TEST_F (EditorTest, ADragOnAKnobReachesTheHostParameterWithItsGesture)
{
    auto& window = openEditor();
    // Records only parameter 12's begin, value and end events.
    HostRecorder host (*parameter (12));
    gui_test::MouseDriver mouse (window);
    auto& knob = window.getCompressorAmountKnob();

    // Dragging 40 pixels upward in knob coordinates, which has to raise the value.
    mouse.dragFromTo (knob, { 36.0f, 60.0f }, { 36.0f, 20.0f });

    // At least a begin, one value and an end; a drag may send many values in between.
    ASSERT_GE (host.events.size(), 3u);
    EXPECT_EQ (host.events.front(), "begin");
    EXPECT_EQ (host.events.back(), "end");
    EXPECT_GT (parameter (12)->getValue(), 0.1f) << "dragging up turns the amount up";
    EXPECT_FLOAT_EQ (knob.getValue(), parameter (12)->getValue());
}

TEST_F (EditorTest, ClickingABypassButtonBypassesTheSectionAndDarkensIt)
{
    auto& window = openEditor();
    gui_test::MouseDriver mouse (window);
    HostRecorder host (*parameter (6));

    // A single click on the bypass button of parameter 6.
    mouse.click (window.getBypassButton (6), { 20.0f, 20.0f });

    // A toggle writes 1.0 inside a gesture of its own, with nothing else sent.
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin", "value 1.00", "end" }));
    // No refreshFromProcessor runs here, so the click path itself attaches the overlay.
    EXPECT_EQ (window.getOverlay (2).getParentComponent(), &window.getContent()) << "the multiband overlay shows at once";
}

TEST_F (EditorTest, EachSectionsOverlayShowsExactlyWhileItIsBypassed)
{
    auto& window = openEditor();
    // Each bypass parameter, the overlay it drives and that overlay's rectangle in the content.
    const struct { int parameterIndex; int overlay; juce::Rectangle<int> area; } sections[] = {
        { 3, 0, { 24, 18, 198, 174 } }, { 5, 1, { 246, 18, 102, 174 } }, { 6, 2, { 372, 18, 456, 174 } },
        { 7, 3, { 492, 216, 102, 174 } }, { 8, 4, { 618, 216, 210, 174 } },
    };

    for (const auto& section : sections)
    {
        auto& overlay = window.getOverlay (section.overlay);
        EXPECT_EQ (overlay.getBounds(), section.area);
        // A hidden overlay is detached from any parent, not merely made invisible.
        EXPECT_EQ (overlay.getParentComponent(), nullptr) << "parameter " << section.parameterIndex;

        parameter (section.parameterIndex)->setValueNotifyingHost (1.0f);
        window.refreshFromProcessor();
        EXPECT_EQ (overlay.getParentComponent(), &window.getContent()) << "parameter " << section.parameterIndex;
        EXPECT_TRUE (overlay.isVisible());

        // Each section is cleared again before the next, so only one bypass is on at a time.
        parameter (section.parameterIndex)->setValueNotifyingHost (0.0f);
        window.refreshFromProcessor();
        EXPECT_EQ (overlay.getParentComponent(), nullptr) << "parameter " << section.parameterIndex;
    }
}

TEST_F (EditorTest, GlobalBypassDisablesTheLedMetersAndMoonMeter)
{
    auto& window = openEditor();
    // Parameter 3 is the global bypass.
    parameter (3)->setValueNotifyingHost (1.0f);
    window.refreshFromProcessor();

    EXPECT_FALSE (window.getInputLed().isEnabled());
    EXPECT_FALSE (window.getMoonMeter().isEnabled());

    // Every child of the metering view has to be disabled, whatever bar meters it holds.
    for (auto* child : window.getMeteringView().getChildren())
        EXPECT_FALSE (child->isEnabled()) << "each bar meter of the metering view";

    parameter (3)->setValueNotifyingHost (0.0f);
    window.refreshFromProcessor();
    EXPECT_TRUE (window.getInputLed().isEnabled());
    EXPECT_TRUE (window.getMoonMeter().isEnabled());
}

TEST_F (EditorTest, BypassingTheParallelModulesDisablesTheirAmountKnobs)
{
    auto& window = openEditor();
    parameter (10)->setValueNotifyingHost (1.0f);
    window.refreshFromProcessor();
    EXPECT_FALSE (window.getDistortionAmountKnob().isEnabled());
    EXPECT_TRUE (window.getAddCompressorAmountKnob().isEnabled());

    // Bypass moves from parameter 10 to 11 in one refresh, so each knob has to follow its own
    // parameter and not the other's.
    parameter (11)->setValueNotifyingHost (1.0f);
    parameter (10)->setValueNotifyingHost (0.0f);
    window.refreshFromProcessor();
    EXPECT_TRUE (window.getDistortionAmountKnob().isEnabled());
    EXPECT_FALSE (window.getAddCompressorAmountKnob().isEnabled());
}

//==============================================================================
TEST_F (EditorTest, StyleListsShowTheModulesStylesUnderTheirShownNames)
{
    auto& window = openEditor();
    // One list of shown names per module, in the style order the processor uses; spacing and case
    // are part of the check.
    const std::vector<juce::String> expected[8] = {
        { "20 Hz", "35 Hz", "70 Hz" },
        { "Default", "Gentle", "Hard" },
        { "Default", "Tighten bass", "Squeeze", "Heavy squeeze", "Extreme", "Vocal enhancer" },
        { "Default", "Center bass", "Widen top", "Widen all" },
        { "Default", "Acoustic", "Ambient" },
        { "DEFAULT", "FAST", "SLOW" },
        { "Default", "Bass", "Low Mids", "High Mids", "Sparkle", "Extreme" },
        { "Default", "Fast  Gentle", "Fast  Hard", "Slow  Gentle", "Slow  Hard" },
    };

    for (int list = 0; list < 8; ++list)
        EXPECT_EQ (window.getStyleList (list).getOptionNames(), expected[list]) << "list " << list;

    // displayNameForStyle turns a style name into its shown name; a name already shown as is, like
    // "Widen all", passes through unchanged.
    EXPECT_EQ (ValmoraAudioProcessorEditor::displayNameForStyle (2, "MEDIUM SQUEEZE"), "Squeeze");
    EXPECT_EQ (ValmoraAudioProcessorEditor::displayNameForStyle (7, "Slow AND hard"), "Slow  Hard");
    EXPECT_EQ (ValmoraAudioProcessorEditor::displayNameForStyle (3, "Widen all"), "Widen all");
}

TEST_F (EditorTest, ChoosingAStyleInAListSetsTheModulesStyleAndClosesTheList)
{
    auto& window = openEditor();
    gui_test::MouseDriver mouse (window);
    auto& list = window.getStyleList (2);

    // A click on the opener adds the list to the content.
    mouse.click (list.getOptionButton(), { 20.0f, 9.0f });
    ASSERT_EQ (list.getParentComponent(), &window.getContent()) << "the opener shows the list";
    // The open list covers the whole window, so any click outside its rows also lands on it.
    EXPECT_EQ (list.getBounds(), window.getLocalBounds());

    // rowNamed finds a row by its text; the assert stops before a null row is clicked.
    auto* squeeze = rowNamed (list, "Squeeze");
    ASSERT_NE (squeeze, nullptr);
    mouse.click (*squeeze, squeeze->getLocalBounds().getCentre().toFloat());

    // "Squeeze" is the third name of list 2, so the processor's style for module 2 becomes 2.
    EXPECT_EQ (processor->getModuleStyle (2), 2);
    EXPECT_EQ (list.getParentComponent(), nullptr);
    EXPECT_EQ (list.getOptionButton().getText(), "Squeeze");
}

TEST_F (EditorTest, APresetLoadMovesTheListsAndChoiceControls)
{
    auto& window = openEditor();

    ValmoraAudioProcessor source;
    // One style per module, each within that module's list; style 5 of module 2 is its last name.
    const int styles[8] = { 2, 2, 5, 3, 1, 2, 4, 3 };

    for (int module = 0; module < 8; ++module)
        source.setModuleStyle (module, styles[module]);

    juce::MemoryBlock preset;
    source.saveState (preset, true);
    ASSERT_TRUE (processor->loadState (preset.getData(), (int) preset.getSize(), true));
    // There is no refreshFromProcessor call, so the lists and choice controls have to move through
    // the processor's change broadcast alone.
    pumpMessages (100);   // the processor's change broadcast

    // Modules 0 and 5 have no opener; their styles show through the high-pass group and limiter
    // switch checked below.
    for (int module : { 1, 2, 3, 4, 6, 7 })
        EXPECT_EQ (window.getStyleList (module).getSelectedIndex(), styles[module]) << "list " << module;

    // Style 2 of a three-button group maps to 2 / (3 - 1) = 1.0.
    EXPECT_FLOAT_EQ (window.getHighPassGroup().getValue(), 1.0f) << "style 2 of 3";
    EXPECT_FLOAT_EQ (window.getLimiterModeSwitch().getValue(), 1.0f) << "limiter style 2 is the right position";
}

TEST_F (EditorTest, TheHighPassGroupAndTheLimiterSwitchChooseStyles)
{
    auto& window = openEditor();
    gui_test::MouseDriver mouse (window);
    auto& group = window.getHighPassGroup();

    // Child button i chooses style i; the order makes every click change the style.
    const std::pair<int, int> buttonToStyle[] = { { 2, 2 }, { 0, 0 }, { 1, 1 } };

    for (const auto& [button, style] : buttonToStyle)
    {
        auto* radio = group.getChildComponent (button);
        mouse.click (*radio, { 10.0f, 6.0f });
        EXPECT_EQ (processor->getModuleStyle (0), style) << "button " << button;
    }

    auto& limiter = window.getLimiterModeSwitch();
    // The switch is 60 pixels wide: x = 10 is the left third (mode 1), 50 the right (mode 2), 30
    // the middle (mode 0).
    const std::pair<float, int> thirdToStyle[] = { { 10.0f, 1 }, { 50.0f, 2 }, { 30.0f, 0 } };

    for (const auto& [x, style] : thirdToStyle)
    {
        mouse.click (limiter, { x, 20.0f });
        EXPECT_EQ (processor->getModuleStyle (5), style) << "click at x = " << x;
    }

    processor->setModuleStyle (0, 1);
    processor->setModuleStyle (5, 1);
    window.refreshFromProcessor();
    pumpMessages (20);
    // With style 1 of 3 the group sits at 1 / (3 - 1) = 0.5.
    EXPECT_NEAR (ChoiceControlRules::valueForHighPassStyle (1, 3), 0.5f, 1.0e-6f);
    EXPECT_FLOAT_EQ (ChoiceControlRules::valueForLimiterStyle (1), 0.0f) << "mode 1 puts the switch left";
    EXPECT_FLOAT_EQ (ChoiceControlRules::valueForLimiterStyle (0), 0.5f);
}

TEST_F (EditorTest, MuteAndSoloButtonsSwitchTheProcessorAndFollowIt)
{
    auto& window = openEditor();
    gui_test::MouseDriver mouse (window);

    mouse.click (window.getMuteButton (1), { 8.0f, 8.0f });
    // bandEnabled holds 0 for a muted band, read atomically.
    EXPECT_EQ (processor->getMultibandCompressor().bandEnabled[1].load(), 0.0f);
    // Muting band 1 marks both its amount slider and its make-up slider; band 0's slider stays
    // unmuted.
    EXPECT_TRUE (window.getBandAmountSlider (1).isMuted());
    EXPECT_TRUE (window.getMakeUpSlider (1).isMuted());
    EXPECT_FALSE (window.getBandAmountSlider (0).isMuted());

    mouse.click (window.getSoloButton(), { 20.0f, 15.0f });
    EXPECT_TRUE (processor->getAddSolo());

    // A preset turns them back; the window follows.
    ValmoraAudioProcessor source;
    juce::MemoryBlock preset;
    source.saveState (preset, true);
    ASSERT_TRUE (processor->loadState (preset.getData(), (int) preset.getSize(), true));
    pumpMessages (100);
    // Compared with the processor rather than fixed values, so the check holds whatever the
    // defaults are.
    EXPECT_EQ (window.getMuteButton (1).isOn(), processor->getMultibandCompressor().bandEnabled[1].load() < 0.5f);
    EXPECT_EQ (window.getSoloButton().isOn(), processor->getAddSolo());
}

//==============================================================================
TEST_F (EditorTest, StoredZoomIsAppliedOnlyWithinItsRange)
{
    // Stored text, the factor expected after opening, and the zoom list row expected to be
    // selected; out-of-range and unparseable text both give 1.0.
    const struct { const char* stored; float factor; int row; } cases[] = {
        { "110", 1.1f, 1 }, { "10", 1.0f, 1 }, { "500", 1.0f, 1 }, { "75", 0.75f, 0 }, { "200", 2.0f, 5 }, { "wide", 1.0f, 1 },
    };

    for (const auto& zoomCase : cases)
    {
        // The stored setting is written before the window opens, because the factor is read when
        // the editor is built.
        storeZoom (zoomCase.stored);
        auto& window = openEditor();
        EXPECT_FLOAT_EQ (window.getZoom().getCurrentFactor(), zoomCase.factor) << zoomCase.stored;
        EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), zoomCase.factor) << zoomCase.stored;
        // The in-range 1.1 expects row 1, the same row as the fallback 1.0.
        EXPECT_TRUE (window.getZoom().getList().getItem (zoomCase.row)->isSelected()) << zoomCase.stored;
        closeEditor();
        // The scale factor is process-wide, so each case and later tests start again from 1.0.
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    }
}

TEST_F (EditorTest, ChoosingAZoomScalesNowAndOpensLaterWindowsAtIt)
{
    auto& window = openEditor();
    gui_test::MouseDriver mouse (window);

    mouse.click (window.getZoom().getButton(), { 9.0f, 9.0f });
    auto& list = window.getZoom().getList();
    ASSERT_TRUE (list.isOpen());

    // Row 3 of the zoom list is 150%.
    auto* item = list.getItem (3);
    ASSERT_EQ (item->getText(), "150%");
    mouse.click (*item, { 20.0f, 10.0f });

    EXPECT_FALSE (list.isOpen());
    EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);
    // The setting holds the percentage as text, not the factor.
    EXPECT_EQ (TWGlobalSettings().get ("Zoom"), "150") << "saved at once, for every instance";

    // Another instance, made before the choice, opens its window at the new size.
    juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    ValmoraAudioProcessor other;
    std::unique_ptr<juce::AudioProcessorEditor> otherWindow (other.createEditorIfNeeded());
    auto* otherEditor = dynamic_cast<ValmoraAudioProcessorEditor*> (otherWindow.get());
    ASSERT_NE (otherEditor, nullptr);
    EXPECT_FLOAT_EQ (otherEditor->getZoom().getCurrentFactor(), 1.5f);
    EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);
    // The processor is told before the unique_ptr deletes its editor.
    other.editorBeingDeleted (otherWindow.get());
}

//==============================================================================
TEST_F (EditorTest, WithoutTheArchiveTheWindowWarnsAndStillWorks)
{
    // The archive is moved aside and put back at the end; only non-fatal checks run in between, so
    // the move back is always reached.
    const auto archive = installedArchive();
    const auto moved = archive.getSiblingFile ("Assets.away");
    ASSERT_TRUE (archive.moveFileTo (moved));

    {
        auto& window = openEditor();
        EXPECT_FALSE (window.hasLoadedAssets());
        EXPECT_EQ (window.getWidth(), 1024);
        EXPECT_EQ (window.getHeight(), 412);
        // The warning names the archive file and starts with the fixed text checked here.
        EXPECT_TRUE (window.getMissingAssetsWarning().startsWith ("Warning! Could not load files from \""));
        EXPECT_TRUE (window.getMissingAssetsWarning().contains ("Assets.twa"));
        EXPECT_TRUE (window.getMissingAssetsWarning().contains ("Please check your paths. Support available at "));

        // White text on the fallback colour, inside the 400 x 200 box in the middle.
        juce::Image image (juce::Image::ARGB, 1024, 412, true);
        {
            juce::Graphics g (image);
            // Painting straight into an image needs no window on screen.
            window.paint (g);
        }

        EXPECT_EQ (image.getPixelAt (5, 5).getARGB(), 0xff1d2634u);
        int whitePixels = 0, whiteOutsideTheBox = 0;
        // The 400 x 200 box centred in the window: (1024 - 400) / 2 = 312 and (412 - 200) / 2 =
        // 106.
        const juce::Rectangle<int> box (312, 106, 400, 200);

        // A brightness above 0.8 counts as white text; any such pixel outside the box fails.
        for (int y = 0; y < 412; ++y)
            for (int x = 0; x < 1024; ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                    (box.contains (x, y) ? whitePixels : whiteOutsideTheBox) += 1;

        EXPECT_GT (whitePixels, 200);
        EXPECT_EQ (whiteOutsideTheBox, 0);

        // The compressor amount knob still follows the host with no artwork loaded.
        parameter (12)->setValueNotifyingHost (0.5f);
        window.refreshFromProcessor();
        EXPECT_FLOAT_EQ (window.getCompressorAmountKnob().getValue(), 0.5f) << "controls still follow the host";
        closeEditor();
    }

    ASSERT_TRUE (moved.moveFileTo (archive));
}

//==============================================================================
TEST_F (EditorTest, MetersMoveWithRealAudio)
{
    auto& window = openEditor();
    // Two inputs, two outputs, 48 kHz, 512-sample blocks, set before prepareToPlay.
    processor->setPlayConfigDetails (2, 2, 48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    double phase = 0.0;

    // 60 ticks of two 512-sample blocks each: 61440 samples, 1.28 seconds at 48 kHz.
    for (int tick = 0; tick < 60; ++tick)
    {
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            // A 220 Hz sine at amplitude 0.9, about -0.9 dBFS, written to both channels, so the
            // peak hold easily passes -10 dB.
            for (int n = 0; n < 512; ++n, phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 48000.0)
                block.setSample (0, n, (float) (0.9 * std::sin (phase))), block.setSample (1, n, (float) (0.9 * std::sin (phase)));

            processor->processBlock (block, midi);
        }

        // The meters are read once per two blocks, as a timer tick would.
        window.refreshFromProcessor();
    }

    EXPECT_GT (window.getInputLed().getTargetValue(), 0.3f) << "the input LED lights";
    EXPECT_GT (window.getMeteringView().getChannelLevel (0), -20.0) << "the left bar rises";
    EXPECT_GT (window.getMeteringView().getPeakHold (0), -10.0);
    EXPECT_GT (window.getMoonMeter().getNeedle(), 0.5f) << "the needle swings up";
    // The right channel carries the same signal, so its readout cannot stay at silence.
    EXPECT_NE (window.getMeteringView().getRightReadout(), "-inf dB");
}

//==============================================================================
TEST_F (EditorTest, OpeningAndClosingFiftyTimesLeavesNothingBehind)
{
    // Each round builds, refreshes and destroys a whole editor.
    for (int round = 0; round < 50; ++round)
    {
        auto& window = openEditor();
        window.refreshFromProcessor();
        closeEditor();
    }

    // After the last close the processor has no editor left.
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
}

TEST_F (EditorTest, TwoInstancesEachWithItsWindow)
{
    auto& first = openEditor();
    ValmoraAudioProcessor other;
    // The second editor is built and owned directly, outside the fixture.
    std::unique_ptr<juce::AudioProcessorEditor> otherWindow (other.createEditorIfNeeded());
    auto& second = dynamic_cast<ValmoraAudioProcessorEditor&> (*otherWindow);

    parameter (17)->setValueNotifyingHost (0.8f);
    first.refreshFromProcessor();
    second.refreshFromProcessor();
    EXPECT_FLOAT_EQ (controlFor (first, 17)->getValue(), 0.8f);
    // Only the first processor's parameter 17 moved; the second window must show its own
    // processor's value.
    EXPECT_FLOAT_EQ (controlFor (second, 17)->getValue(), ValmoraAudioProcessor::normalisedValue (other.getParameters()[17])) << "each window follows its own processor";
    EXPECT_NE (controlFor (second, 17)->getValue(), 0.8f);

    // The processor is told first, then the editor is deleted, and the first window still has to
    // refresh.
    other.editorBeingDeleted (otherWindow.get());
    otherWindow = nullptr;
    first.refreshFromProcessor();
}

TEST_F (EditorTest, ClosingTheWindowWhileSomethingIsOpenOverIt)
{
    // Each entry opens one thing over the window: a style list, the zoom menu, the preset manager,
    // or the manager with its save-as box.
    const std::function<void (ValmoraAudioProcessorEditor&, gui_test::MouseDriver&)> openers[] = {
        [] (auto& window, auto& mouse) { mouse.click (window.getStyleList (6).getOptionButton(), { 20.0f, 9.0f }); },
        [] (auto& window, auto& mouse) { mouse.click (window.getZoom().getButton(), { 9.0f, 9.0f }); },
        [] (auto& window, auto& mouse) { mouse.click (window.getPresetController().getView().getRevealButton(), { 97.0f, 16.0f }); },
        [] (auto& window, auto& mouse)
        {
            mouse.click (window.getPresetController().getView().getRevealButton(), { 97.0f, 16.0f });
            clickSaveAs (window, mouse);
        },
    };

    for (const auto& open : openers)
    {
        auto& window = openEditor();
        {
            // The mouse driver's scope ends before closeEditor, so it never outlives the window it
            // drives.
            gui_test::MouseDriver mouse (window);
            open (window, mouse);
            window.refreshFromProcessor();
        }
        closeEditor();
    }

    // Every check here is that nothing crashed; SUCCEED only records the pass.
    SUCCEED() << "closing with a list, the zoom menu, the manager or its save-as box open left nothing dangling";
}

TEST_F (EditorTest, ZoomingWhileThePresetManagerIsOpen)
{
    auto& window = openEditor();
    gui_test::MouseDriver mouse (window);
    auto& view = window.getPresetController().getView();

    mouse.click (view.getRevealButton(), { 97.0f, 16.0f });
    ASSERT_TRUE (view.isManagerOpen());

    // Zoom factors changed while the manager stays open; its rectangle, in unscaled coordinates,
    // must not move.
    for (float factor : { 1.5f, 2.0f, 0.75f, 1.0f })
    {
        juce::Desktop::getInstance().setGlobalScaleFactor (factor);
        window.refreshFromProcessor();
        EXPECT_TRUE (view.isManagerOpen());
        EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (24, 18, 370, 270));
    }
}

TEST_F (EditorTest, HostsAutomatingAndReconfiguringFromOtherThreadsWhileTheWindowRefreshes)
{
    auto& window = openEditor();
    processor->setPlayConfigDetails (2, 2, 44100.0, 512);
    processor->prepareToPlay (44100.0, 512);
    // Shared by all three threads; clearing it stops both workers.
    std::atomic<bool> running { true };

    // A host's automation thread.
    std::thread automation ([&]
    {
        // A fixed seed gives the same value sequence on every run.
        juce::Random random (7);

        while (running.load())
            for (int index = 0; index < 26; ++index)
                parameter (index)->setValueNotifyingHost (random.nextFloat());
    });

    // A host's audio thread, changing rate and block size between runs as validators do.
    std::thread audio ([&]
    {
        // Rates and block sizes, including an odd block size of 7, visited in turn.
        const std::pair<double, int> configurations[] = { { 44100.0, 512 }, { 96000.0, 64 }, { 48000.0, 1024 }, { 192000.0, 7 } };
        juce::MidiBuffer midi;
        juce::Random random (11);

        for (int round = 0; running.load(); ++round)
        {
            const auto [rate, size] = configurations[(size_t) round % 4];
            processor->prepareToPlay (rate, size);
            // A new buffer per configuration, sized to that block.
            juce::AudioBuffer<float> block (2, size);

            // Checking the flag here as well lets the audio thread stop within one block.
            for (int repeat = 0; repeat < 20 && running.load(); ++repeat)
            {
                for (int channel = 0; channel < 2; ++channel)
                    for (int n = 0; n < size; ++n)
                        block.setSample (channel, n, random.nextFloat() * 2.0f - 1.0f);

                processor->processBlock (block, midi);
            }
        }
    });

    // The message thread refreshes and pumps messages for 1.5 seconds while both workers run.
    const auto end = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < end)
    {
        window.refreshFromProcessor();
        pumpMessages (16);
    }

    // Both threads are joined before the last refresh, so no write can land after it.
    running = false;
    automation.join();
    audio.join();

    window.refreshFromProcessor();
    // Parameter 20 is read only after the joins, so the control must match the host's final value.
    EXPECT_FLOAT_EQ (controlFor (window, 20)->getValue(), parameter (20)->getValue()) << "the window settles on the host's last values";
}
