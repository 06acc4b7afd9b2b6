#pragma once

// What the preset manager's tests share: a data root with the factory library installed, one or
// more plug-in instances (a processor, a window standing in for the editor, the controller with
// its view), file dialogues answered by the test, and user input through the view's components.

#include "../core/ProcessorFixture.h"
#include "GuiTestSupport.h"
#include "PresetManagerController.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace preset_test
{
inline const ::testing::Environment* const dataRoot = ::testing::AddGlobalTestEnvironment (new TestEnvironment());

inline juce::File factoryRoot()   { return TestEnvironment::dataRoot().getChildFile ("common/Tarnwick/Valmora/Factory Presets"); }
inline juce::File userRoot()      { return TestEnvironment::dataRoot().getChildFile ("user/Tarnwick/Valmora/User Presets"); }
inline juce::File scratchFolder() { return TestEnvironment::dataRoot().getChildFile ("scratch"); }

/** Runs every message that is waiting (change broadcasts, text field notices, notices between
    instances), as the host's event loop would between two user actions. */
inline void settle()
{
    for (int round = 0; round < 3; ++round)
    {
        for (int message = 0; message < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++message) {}
        juce::Thread::sleep (2);
    }
}

/** Answers the file dialogues with files the test chose, in order; an empty queue cancels. */
class ScriptedFileChooser : public PresetFileChooser
{
public:
    std::deque<juce::File> answers;
    std::vector<std::string> titles;

    void chooseFileToOpen (const juce::String& title, const juce::String& patterns, Callback callback) override
    {
        answer ("open " + title + " " + patterns, callback);
    }

    void chooseFileToSave (const juce::String& title, const juce::String& patterns, Callback callback) override
    {
        answer ("save " + title + " " + patterns, callback);
    }

private:
    void answer (const juce::String& what, const Callback& callback)
    {
        titles.push_back (what.toStdString());
        juce::File file;

        if (! answers.empty())
        {
            file = answers.front();
            answers.pop_front();
        }

        callback (file);
    }
};

/** One plug-in instance: a processor and, standing in for its editor, a 1024 x 412 window that
    shows the preset strip and hosts the manager, wired as the editor wires them. */
class Instance : public PresetManagerController::PresetDataProvider,
                 private juce::ChangeListener
{
public:
    explicit Instance (juce::Point<int> screenPosition = { 40, 40 })
    {
        host.setSize (1024, 412);
        driver = std::make_unique<gui_test::MouseDriver> (host, screenPosition);
        controller = std::make_unique<PresetManagerController> (processor.getPresetStore(), *this);

        auto chooser = std::make_unique<ScriptedFileChooser>();
        files = chooser.get();
        controller->setFileChooser (std::move (chooser));

        view().setBounds (PresetManagerView::defaultBounds());
        view().getRevealButton().setBounds (25, 158, 195, 32);
        host.addAndMakeVisible (view().getRevealButton());
        processor.addChangeListener (this);
    }

    ~Instance() override
    {
        processor.removeChangeListener (this);
        controller.reset();
        driver.reset();
    }

    //==============================================================================
    std::unique_ptr<juce::MemoryBlock> createPresetData() override
    {
        auto block = std::make_unique<juce::MemoryBlock>();
        processor.saveState (*block, true);
        return block;
    }

    bool applyPresetData (const void* data, size_t size) override
    {
        ++applied;
        return processor.loadState (data, (int) size, true);
    }

    juce::Component& getPresetManagerHost() override { return host; }

    //==============================================================================
    PresetManagerView& view() { return controller->getView(); }
    PresetStore& store() { return processor.getPresetStore(); }
    const PresetItem& current() { return store().getCurrentPreset(); }

    /** The processor's settings as a preset blob. */
    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        processor.saveState (block, true);
        return block;
    }

    /** A host parameter's normalised value. */
    float parameter (int index) { return ValmoraAudioProcessor::normalisedValue (processor.getParameters()[(size_t) index]); }

    void click (juce::Component& target)
    {
        driver->click (target, target.getLocalBounds().toFloat().getCentre());
        settle();
    }

    void clickAt (juce::Component& target, juce::Point<float> point)
    {
        driver->click (target, point);
        settle();
    }

    void openManager()
    {
        click (view().getRevealButton());
        ASSERT_TRUE (view().isManagerOpen());
    }

    /** The row of a list showing this text, or null. */
    static PMList::Item* row (PMList& list, const juce::String& text)
    {
        for (int index = 0; index < list.getNumRows(); ++index)
            if (list.getRow (index)->getText() == text)
                return list.getRow (index);

        return nullptr;
    }

    /** Clicks the category, then the preset, by their shown names. */
    void choose (const juce::String& category, const juce::String& preset)
    {
        auto* categoryRow = row (view().getCategoryList(), category);
        ASSERT_NE (categoryRow, nullptr) << category;

        if (! categoryRow->isSelected())
            click (*categoryRow);

        auto* presetRow = row (view().getPresetList(), preset);
        ASSERT_NE (presetRow, nullptr) << preset;
        scrollToRow (*presetRow);
        click (*presetRow);
        ASSERT_TRUE (current().valid);
        ASSERT_EQ (current().name, preset);
    }

    void scrollToRow (PMList::Item& item)
    {
        auto& scroller = view().getPresetScroller();

        if (! scroller.getViewArea().contains (item.getBounds()))
            scroller.setViewPosition (0, item.getY());
    }

    /** Types text into the focused save-as name field, key by key, as the keyboard would. */
    void type (const juce::String& text)
    {
        auto& field = view().getSaveAsBox().getNameField();

        for (auto character : text)
            field.keyPressed (juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase (character), {}, character));

        settle();
    }

    void pressKey (const juce::KeyPress& key)
    {
        view().getSaveAsBox().getNameField().keyPressed (key);
        settle();
    }

    /** Replaces the name field's text: select all, then type. */
    void retype (const juce::String& text)
    {
        pressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
        pressKey (juce::KeyPress (juce::KeyPress::deleteKey));
        type (text);
    }

    ValmoraAudioProcessor processor;
    juce::Component host;
    std::unique_ptr<gui_test::MouseDriver> driver;
    std::unique_ptr<PresetManagerController> controller;
    ScriptedFileChooser* files = nullptr;
    int applied = 0;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { controller->refreshPresetView(); }
};

/** Each test starts from the factory library and an empty user folder. */
class PresetManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clear();
        ASSERT_TRUE (juce::File (VALMORA_FACTORY_PRESETS_DIR).copyDirectoryTo (factoryRoot()));
        ASSERT_TRUE (scratchFolder().createDirectory());
    }

    void TearDown() override
    {
        settle();
        clear();
    }

    static void clear()
    {
        for (const auto* folder : { "user", "common", "scratch" })
            TestEnvironment::dataRoot().getChildFile (folder).deleteRecursively();
    }

    /** A preset file: the header and the given blob. */
    static juce::File writePreset (const juce::File& file, const juce::MemoryBlock& blob)
    {
        file.getParentDirectory().createDirectory();
        juce::MemoryOutputStream stream;
        stream.write ("nraT", 4);
        stream.writeInt (1450076024);
        stream.writeInt (16777216);
        stream.writeInt ((int) blob.getSize() + 16);
        stream.write (blob.getData(), blob.getSize());
        file.replaceWithData (stream.getData(), stream.getDataSize());
        return file;
    }

    /** A preset file holding the settings of a fresh instance with one host parameter changed. */
    static juce::File writeUserPreset (const juce::String& relativePath, float inputGain = 0.3f)
    {
        ValmoraAudioProcessor processor;
        setParameter (processor, 0, inputGain);
        juce::MemoryBlock blob;
        processor.saveState (blob, true);
        return writePreset (userRoot().getChildFile (relativePath), blob);
    }

    static juce::MemoryBlock fileContents (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    /** The payload of a preset file (its header removed). */
    static juce::MemoryBlock payloadOf (const juce::File& file)
    {
        const auto data = fileContents (file);
        return data.getSize() > 16 ? juce::MemoryBlock (static_cast<const char*> (data.getData()) + 16, data.getSize() - 16) : juce::MemoryBlock();
    }
};
} // namespace preset_test
