#pragma once

#include "PresetChangeObserver.h"
#include "PresetFileChooser.h"
#include "PresetManagerView.h"
#include "PresetStore.h"

#include <memory>

/** Connects the processor's preset store, the preset manager view it owns and the editor, which
    makes and applies preset data: loads, imports, exports and deletes presets, and keeps the view
    in step with the store and with the other instances in the process. Message thread only. */
class PresetManagerController : private PresetManagerView::Delegate,
                                private PresetChangeObserver::Delegate
{
public:
    /** What the editor provides. */
    class PresetDataProvider
    {
    public:
        virtual ~PresetDataProvider() = default;

        /** The current settings as a preset blob (the processor's `saveState` as a preset). */
        virtual std::unique_ptr<juce::MemoryBlock> createPresetData() = 0;

        /** Applies a preset blob (the processor's `loadState` as a preset) and re-reads the
            controls; false when the processor refused it and nothing changed. */
        virtual bool applyPresetData (const void* data, size_t size) = 0;

        /** A listed preset was applied: the hashes of its category's and its own name. */
        virtual void presetLoaded (int categoryNameHash, int presetNameHash) { juce::ignoreUnused (categoryNameHash, presetNameHash); }

        /** The component the manager opens over (the editor). */
        virtual juce::Component& getPresetManagerHost() = 0;
    };

    /** Files larger than this are no presets; they are refused before being read. */
    static constexpr juce::int64 largestImportSize = 1 << 20;

    PresetManagerController (PresetStore&, PresetDataProvider&, const PMRevealButton::Style& = {});
    ~PresetManagerController() override;

    PresetManagerView& getView() noexcept { return view; }

    /** Replaces the file dialogues (tests answer them with files of their choosing). */
    void setFileChooser (std::unique_ptr<PresetFileChooser>);

    /** Shows the category of the store's current preset; the editor calls it whenever the
        processor broadcasts a change (a preset or host state was loaded). */
    void refreshPresetView();

    /** "p": rescan every folder and keep the current preset; "r": rescan the "User Presets"
        folder; anything else: a Base64 preset to apply. */
    void handlePresetMessage (const juce::String& text);

private:
    // PresetManagerView::Delegate
    bool loadPreset (int categoryIndex, int itemIndex) override;
    std::unique_ptr<juce::MemoryBlock> createPresetData() override;
    void importPreset() override;
    void exportPreset() override;
    void deletePreset (int categoryIndex, int itemIndex) override;
    void presetFilesChanged() override;

    // PresetChangeObserver::Delegate
    void presetMessageReceived (const juce::String& text) override;

    bool applyPresetFileData (const juce::MemoryBlock& fileData);
    void importFile (const juce::File&);
    void exportTo (juce::File, const juce::MemoryBlock& fileData);
    void rescan();

    PresetStore& store;
    PresetDataProvider& dataProvider;
    std::unique_ptr<PresetFileChooser> fileChooser;
    PresetManagerView view;
    PresetChangeObserver observer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerController)
};
