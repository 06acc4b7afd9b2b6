#pragma once

// What the window's tests share: a fixture with a real processor and its editor, a recorder of
// what the host hears from a parameter, and ways to reach the window's parts.

#include "GuiTestSupport.h"
#include "TWPresetListButton.h"
#include "ValmoraAudioProcessor.h"
#include "ValmoraAudioProcessorEditor.h"

#include <functional>
#include <memory>

namespace juce
{
// JUCE's own single step of the message loop (what runDispatchLoop repeats).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace editor_test
{
/** Runs the message loop for a while, as a host's event loop would between calls. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Records the gestures and values a host parameter reports, as the host hears them. */
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
    explicit HostRecorder (juce::AudioProcessorParameter& parameterToWatch) : watched (parameterToWatch) { watched.addListener (this); }
    ~HostRecorder() override { watched.removeListener (this); }

    void parameterValueChanged (int, float value) override { events.push_back ("value " + juce::String (value, 2).toStdString()); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& watched;
    std::vector<std::string> events;
};

/** A processor with the window opened on it the way a host opens it (`createEditorIfNeeded`),
    the stored zoom back at 100 % and the desktop at its normal scale around every test. */
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        storeZoom ("100");
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        processor = std::make_unique<ValmoraAudioProcessor>();
    }

    void TearDown() override
    {
        closeEditor();
        processor = nullptr;
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        storeZoom ("100");
    }

    ValmoraAudioProcessorEditor& openEditor()
    {
        closeEditor();
        editor.reset (processor->createEditorIfNeeded());
        auto* window = dynamic_cast<ValmoraAudioProcessorEditor*> (editor.get());
        jassert (window != nullptr);
        return *window;
    }

    void closeEditor()
    {
        if (editor != nullptr)
        {
            processor->editorBeingDeleted (editor.get());
            editor = nullptr;
        }
    }

    juce::AudioProcessorParameter* parameter (int index) { return processor->getParameters()[(size_t) index]; }

    static void storeZoom (const juce::String& percent)
    {
        TWGlobalSettings settings;
        settings.set ("Zoom", percent);
        settings.save();
    }

    static juce::File installedArchive()
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("VALMORA_DATA_ROOT", {}))
            .getChildFile ("common/Tarnwick/Valmora/appdata/Assets.twa");
    }

    /** The control bound to a host parameter, or null. */
    static TWParameterComponent* controlFor (ValmoraAudioProcessorEditor& window, int index)
    {
        for (auto* control : window.getParameterControls())
            if (control->getParameterIndex() == index)
                return control;

        return nullptr;
    }

    /** An open style list's row showing `name`, or null. */
    static juce::Component* rowNamed (TWPopupList& list, const juce::String& name)
    {
        for (auto* child : list.getOptionList().getChildren())
            if (auto* row = dynamic_cast<TWPresetListButton*> (child))
                if (row->getText() == name)
                    return row;

        return nullptr;
    }

    /** Clicks Save As in the open preset manager's top bar. */
    static void clickSaveAs (ValmoraAudioProcessorEditor& window, gui_test::MouseDriver& mouse)
    {
        auto& button = window.getPresetController().getView().getTopBar().getSaveAsButton();
        mouse.click (button, button.getLocalBounds().getCentre().toFloat());
    }

    std::unique_ptr<ValmoraAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace editor_test
