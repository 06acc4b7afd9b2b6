#pragma once

#include "BackgroundPlateDelegate.h"
#include "PMList.h"
#include "PMModalDialogue.h"
#include "PMPanel.h"
#include "PMRevealButton.h"
#include "PMSaveAs.h"
#include "PMScrollableList.h"
#include "PresetStore.h"

#include <memory>
#include <optional>

/** The preset manager: a panel that opens over the host component (the editor) with the preset
    categories on the left and the presets of the chosen category on the right, a top bar with
    Save, Save As, Import and Export, and the confirmation and save-as boxes; plus the preset strip
    (`PMRevealButton`) that the host shows at all times.

    The view reads the preset store directly and asks its delegate (the controller) to load,
    import, export and delete. Message thread only. */
class PresetManagerView : public juce::Component,
                          private PMRevealButton::Delegate,
                          private BackgroundPlateDelegate,
                          private PMList::Delegate,
                          private PMPanel::Delegate,
                          private PMSaveAs::Delegate,
                          private PMModalDialogue::Delegate
{
public:
    /** What the view asks of its controller. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** Applies a listed preset; true when it was applied. */
        virtual bool loadPreset (int categoryIndex, int itemIndex) = 0;

        /** The current settings as a preset blob, or null. */
        virtual std::unique_ptr<juce::MemoryBlock> createPresetData() = 0;

        /** Runs the import dialogue and applies the chosen file. */
        virtual void importPreset() = 0;

        /** Runs the export dialogue and writes the current settings to the chosen file. */
        virtual void exportPreset() = 0;

        /** Deletes a preset of the "User Presets" folder. */
        virtual void deletePreset (int categoryIndex, int itemIndex) = 0;

        /** The view wrote a preset file (Save, Save As). */
        virtual void presetFilesChanged() = 0;
    };

    /** The dimmed plate over the whole host behind the open manager; a press on it closes it. */
    class Background : public juce::Component
    {
    public:
        explicit Background (BackgroundPlateDelegate&);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        BackgroundPlateDelegate& delegate;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Background)
    };

    static constexpr int categoryListIndex = 0, presetListIndex = 1;
    static constexpr int deleteDialogueId = 1;

    /** Where the editor puts the manager, in unzoomed editor pixels. */
    static juce::Rectangle<int> defaultBounds() noexcept { return { 24, 18, 370, 270 }; }

    PresetManagerView (PresetStore&, juce::Component& host, Delegate&);
    ~PresetManagerView() override;

    /** Shows a category's presets (and marks it in the category list). */
    void showCategory (int categoryIndex);

    /** Shows a preset in the strip and refreshes the arrows, the Save button and the marked row. */
    void showCurrentPreset (const PresetItem&);

    /** Rebuilds both lists from the store after a rescan, keeping the chosen category and the
        preset list's scroll position. */
    void refillLists();

    /** Opens the manager over the host. */
    void openManager();

    /** Closes it; a pending save or deletion is dropped. */
    void closeManager();

    bool isManagerOpen() const noexcept { return getParentComponent() != nullptr; }
    int getSelectedCategory() const noexcept { return selectedCategory; }

    PMRevealButton& getRevealButton() noexcept { return revealButton; }
    Background& getBackgroundPlate() noexcept { return background; }
    PMPanel& getTopBar() noexcept { return topBar; }
    PMList& getCategoryList() noexcept { return categoryList; }
    PMList& getPresetList() noexcept { return presetList; }
    PMScrollableList& getCategoryScroller() noexcept { return categoryScroller; }
    PMScrollableList& getPresetScroller() noexcept { return presetScroller; }
    PMSaveAs& getSaveAsBox() noexcept { return saveAs; }
    PMModalDialogue& getDialogue() noexcept { return dialogue; }

    void paint (juce::Graphics&) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    struct Position
    {
        int category, item;
    };

    // PMRevealButton::Delegate
    void openRequested() override;
    void nextRequested() override;
    void previousRequested() override;
    bool canGoNext() override;
    bool canGoPrevious() override;

    // BackgroundPlateDelegate
    void platePressed() override;

    // PMList::Delegate
    void itemClicked (int listIndex, int rowIndex) override;
    void deleteClicked (int listIndex, int rowIndex) override;

    // PMPanel::Delegate
    void saveAsPressed() override;
    void savePressed() override;
    void importPressed() override;
    void exportPressed() override;

    // PMSaveAs::Delegate
    bool presetNameExists (int categoryIndex, const juce::String& name) override;
    void saveAsCancelled() override;
    bool saveAsRequested (int categoryIndex, const juce::String& name, const juce::MemoryBlock& data) override;

    // PMModalDialogue::Delegate
    void dialogueClosed (int dialogueId, bool confirmed, int categoryIndex, int itemIndex) override;

    int clampedCategory (int categoryIndex) const noexcept;
    void fillCategoryList();
    void fillPresetList (int categoryIndex);
    void markCurrentPresetRow();
    void revealSelectedRows();
    bool isDeletable (const PresetItem&) const;
    std::optional<Position> nextPosition() const;
    std::optional<Position> previousPosition() const;
    std::optional<Position> findFile (const juce::File&) const;
    void stepTo (std::optional<Position>);
    void showError();
    void showOnTop (juce::Component& box);
    void renderStaticArtwork();

    PMModalDialogue dialogue;
    PMSaveAs saveAs;
    PMRevealButton revealButton;
    Background background;
    PMList categoryList { categoryListIndex }, presetList { presetListIndex };
    PMScrollableList categoryScroller { categoryList }, presetScroller { presetList };
    PMPanel topBar;
    int selectedCategory = -1;

    juce::Image frameImages[9], categoryTitle, presetTitle;
    juce::Image staticArtwork;
    juce::File pendingDeletion;

    PresetStore& store;
    juce::Component& host;
    Delegate& delegate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerView)
};
