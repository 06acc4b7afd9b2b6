#pragma once

#include "PMSimpleButton.h"
#include "PMTextInput.h"

#include <memory>

/** The box in which the user names a new preset, over a dark veil that catches every click.

    It holds the preset data from opening until the save succeeds. As the name changes it offers
    Save for a new name, Replace for the name of an existing preset, and a disabled Save for a name
    the preset folder cannot take (shorter than two characters once trimmed, or refused by
    `PresetStore::isSafePresetName`). Return acts as Save when Save is offered and enabled; Escape
    cancels. When the save fails the box stays open with the name and the data. */
class PMSaveAs : public juce::Component,
                 private PMSimpleButton::Delegate,
                 private juce::TextEditor::Listener
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** Whether a preset of this name exists in the category (saving would replace it). */
        virtual bool presetNameExists (int category, const juce::String& name) = 0;

        /** The box was cancelled; it is no longer shown. */
        virtual void saveAsCancelled() = 0;

        /** Stores the data under the name in the category; false when nothing was written. */
        virtual bool saveAsRequested (int category, const juce::String& name, const juce::MemoryBlock& data) = 0;
    };

    PMSaveAs();
    ~PMSaveAs() override;

    /** Prepares the box for one save: the data to store, the category it goes to and the name to
        start from. The box is shown by adding it to a parent. */
    void prepare (std::unique_ptr<juce::MemoryBlock> data, int targetCategory, const juce::String& initialName);

    /** Drops the data of a save that will not happen. */
    void releaseData() noexcept { presetData.reset(); }
    bool holdsData() const noexcept { return presetData != nullptr; }

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }

    /** The name as it will be saved: the field's text without surrounding white space. */
    juce::String getChosenName() const;

    /** Whether the name could be saved at all (long enough and acceptable to the preset folder). */
    static bool isAcceptableName (const juce::String& trimmedName);

    PMTextInput& getNameField() noexcept { return nameField; }
    PMSimpleButton& getSaveButton() noexcept { return saveButton; }
    PMSimpleButton& getReplaceButton() noexcept { return replaceButton; }
    PMSimpleButton& getCancelButton() noexcept { return cancelButton; }

    /** Re-evaluates the name and shows Save, disabled Save or Replace accordingly. */
    void updateButtons();

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

private:
    void buttonClicked (PMSimpleButton*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    void save();
    void cancel();
    bool removeFromParent();

    juce::Image titleImage;
    PMTextInput nameField;
    PMSimpleButton cancelButton { "Cancel" }, saveButton { "Save" }, replaceButton { "Replace" };
    std::unique_ptr<juce::MemoryBlock> presetData;
    Delegate* delegate = nullptr;
    int targetCategory = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMSaveAs)
};
