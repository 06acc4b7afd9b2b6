/*
 * Draws the preset manager panel and keeps its two lists, the preset strip and the Save button in
 * step with the preset store, which it reads directly. The constructor makes the view the delegate
 * of every child box, so list clicks, strip arrows, top-bar buttons and dialogue answers all
 * arrive here. Loading always goes through the controller first: the store's current preset is
 * changed only after `loadPreset` succeeds, and then `showCategory` or `showCurrentPreset` refresh
 * what is shown. `selectedCategory` is the shared record of which category the right-hand list
 * holds. `pendingDeletion` carries a file from the delete click to the dialogue's answer.
 */
#include "PresetManagerView.h"

#include "PMResources.h"

#include <utility>

namespace
{
// The nine frame pieces in row order, matching the `pieces` rectangles in `renderStaticArtwork`;
// index 4 is the centre, whose presence decides whether the frame is drawn from images at all.
constexpr const char* frameImageNames[9] = {
    "frame_top_left.png", "frame_top.png", "frame_top_right.png",
    "frame_left.png", "frame_centre.png", "frame_right.png",
    "frame_bottom_left.png", "frame_bottom.png", "frame_bottom_right.png",
};

// Side of each corner piece in view pixels; the edge pieces stretch between the corners.
constexpr int frameSize = 16;
constexpr juce::uint32 listBackgroundColour = 0xff2b2b2b;
constexpr juce::uint32 headerColour = 0xff141414;

/** The width of the category column and the left edge of the preset column, for a view width. */
float categoryWidth (int width) noexcept { return (float) (width - 32) * 0.4f; }
// 32 pixels go to margins and the rest is split 40/60; for the default width of 370 the category
// column is 135.2 and the preset column 202.8.
float presetWidth (int width) noexcept { return (float) (width - 32) * 0.6f; }
} // namespace

//==============================================================================
PresetManagerView::Background::Background (BackgroundPlateDelegate& plateDelegate)
    : delegate (plateDelegate)
{
}

void PresetManagerView::Background::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x99000000));
}

// The view's `platePressed` closes the manager, so a click outside the panel dismisses it.
void PresetManagerView::Background::mouseDown (const juce::MouseEvent&)
{
    delegate.platePressed();
}

//==============================================================================
PresetManagerView::PresetManagerView (PresetStore& presetStore, juce::Component& hostComponent, Delegate& viewDelegate)
    : background (*this),
      store (presetStore),
      host (hostComponent),
      delegate (viewDelegate)
{
    setTitle ("Preset manager");
    setWantsKeyboardFocus (true);

    // Every child reports to this view, so all user actions pass through the handlers below.
    dialogue.setDelegate (this);
    saveAs.setDelegate (this);
    revealButton.setDelegate (this);
    categoryList.setDelegate (this);
    presetList.setDelegate (this);
    topBar.setDelegate (this);

    for (int piece = 0; piece < 9; ++piece)
        frameImages[piece] = PMResources::image (frameImageNames[piece]);

    categoryTitle = PMResources::image ("title_categories.png");
    presetTitle = PMResources::image ("title_presets.png");

    addAndMakeVisible (categoryScroller);
    addAndMakeVisible (presetScroller);

    // `selectedCategory` is still -1 here, so the current preset's category is marked;
    // `showCategory` then records it as selected.
    fillCategoryList();
    showCategory (store.getCurrentPreset().categoryIndex);
    addAndMakeVisible (topBar);
}

PresetManagerView::~PresetManagerView()
{
    // Takes the view and its plate out of the host before they are destroyed.
    closeManager();
}

//==============================================================================
int PresetManagerView::clampedCategory (int categoryIndex) const noexcept
{
    // An empty store gives -1, the "no category" value the fill methods check; otherwise e.g. 5
    // with three categories gives 2 and -4 gives 0.
    const int count = (int) store.getCategories().size();
    return count == 0 ? -1 : juce::jlimit (0, count - 1, categoryIndex);
}

void PresetManagerView::fillCategoryList()
{
    categoryList.clear();
    const auto& categories = store.getCategories();
    const auto& current = store.getCurrentPreset();
    // Before any category is chosen the current preset's category is marked, afterwards the chosen
    // one.
    const int marked = selectedCategory >= 0 ? clampedCategory (selectedCategory) : current.categoryIndex;

    for (int index = 0; index < (int) categories.size(); ++index)
        categoryList.addItem (categories[(size_t) index].displayName, index, false, index == marked);

    categoryScroller.fitListToRows (false);
}

bool PresetManagerView::isDeletable (const PresetItem& item) const
{
    // Only presets directly in "User Presets" may be deleted; its sub-folders and the factory
    // library are left alone.
    return item.isUser && item.file.getParentDirectory() == store.getUserRoot();
}

void PresetManagerView::fillPresetList (int categoryIndex)
{
    presetList.clear();

    // -1 from `clampedCategory` (no categories) leaves the preset list empty.
    if (categoryIndex < 0)
        return;

    const auto& category = store.getCategories()[(size_t) categoryIndex];
    const auto& current = store.getCurrentPreset();

    for (const auto& item : category.items)
    {
        // A row is marked only when the current preset is valid and belongs to the category being
        // filled.
        const bool isCurrent = current.valid && current.categoryIndex == categoryIndex && current.itemIndex == item.itemIndex;
        presetList.addItem (item.name, item.itemIndex, isDeletable (item), isCurrent);
    }
}

void PresetManagerView::showCategory (int categoryIndex)
{
    const int category = clampedCategory (categoryIndex);
    // Compared before `selectedCategory` is updated, so it tells whether the right-hand list now
    // holds a different category.
    const bool changed = category != selectedCategory;

    if (changed)
    {
        categoryList.setSelectedRow (category);
        selectedCategory = category;
        categoryScroller.fitListToRows (false);
    }

    fillPresetList (category);
    showCurrentPreset (store.getCurrentPreset());
    // The preset list is refitted with `changed`, the same flag `refillLists` passes when the
    // category differs after a rescan.
    presetScroller.fitListToRows (changed);
}

void PresetManagerView::refillLists()
{
    fillCategoryList();
    const int previous = selectedCategory;
    // Clamped because a rescan may have removed categories: a selection of 4 with three categories
    // left becomes 2.
    selectedCategory = clampedCategory (selectedCategory >= 0 ? selectedCategory : store.getCurrentPreset().categoryIndex);
    categoryList.setSelectedRow (selectedCategory);
    fillPresetList (selectedCategory);
    showCurrentPreset (store.getCurrentPreset());
    presetScroller.fitListToRows (previous != selectedCategory);
}

void PresetManagerView::showCurrentPreset (const PresetItem& preset)
{
    revealButton.setCurrentPreset (preset);
    // Save is offered only for a valid user preset; `savePressed` checks this again.
    topBar.getSaveButton().setButtonEnabled (preset.valid && preset.isUser);
    markCurrentPresetRow();
}

void PresetManagerView::markCurrentPresetRow()
{
    const auto& current = store.getCurrentPreset();
    // -1 clears the highlight when the current preset lies in another category.
    presetList.setSelectedRow (current.valid && current.categoryIndex == selectedCategory ? current.itemIndex : -1);
}

void PresetManagerView::revealSelectedRows()
{
    auto reveal = [] (PMScrollableList& scroller, PMList& list)
    {
        const int row = list.getSelectedRow();

        if (row < 0)
            return;

        // Pixel span of the row; with a row height of 20, row 5 covers 100 to 120. A row above the
        // view is scrolled to the top edge, one below to the bottom edge, and a visible row leaves
        // the scroll alone.
        const int top = row * PMList::rowHeight, bottom = top + PMList::rowHeight;
        const auto visible = scroller.getViewArea();

        if (top < visible.getY())
            scroller.setViewPosition (0, top);
        else if (bottom > visible.getBottom())
            scroller.setViewPosition (0, bottom - visible.getHeight());
    };

    reveal (categoryScroller, categoryList);
    reveal (presetScroller, presetList);
}

//==============================================================================
void PresetManagerView::openManager()
{
    // The plate is added and raised first, so raising the view afterwards puts the panel above the
    // dimmed plate.
    background.setBounds (host.getLocalBounds());
    host.addAndMakeVisible (background);
    background.toFront (false);
    host.addAndMakeVisible (this);
    toFront (false);
    revealSelectedRows();

    // Focus is taken only when on screen; it lets Escape reach `keyPressed`.
    if (isShowing())
        grabKeyboardFocus();
}

void PresetManagerView::closeManager()
{
    // The save-as data and the pending file are dropped first, so an answer arriving after closing
    // finds nothing to save or delete.
    saveAs.releaseData();
    pendingDeletion = juce::File();
    removeChildComponent (&saveAs);
    removeChildComponent (&dialogue);
    host.removeChildComponent (this);
    host.removeChildComponent (&background);
}

bool PresetManagerView::keyPressed (const juce::KeyPress& key)
{
    // Escape is swallowed only while the manager is open; otherwise the key passes on.
    if (key.isKeyCode (juce::KeyPress::escapeKey) && isManagerOpen())
    {
        closeManager();
        return true;
    }

    return false;
}

void PresetManagerView::showOnTop (juce::Component& box)
{
    // One box at a time: the other one is dropped with whatever it was holding.
    if (&box == &saveAs)
    {
        removeChildComponent (&dialogue);
        pendingDeletion = juce::File();
    }
    else
    {
        removeChildComponent (&saveAs);
        saveAs.releaseData();
    }

    addAndMakeVisible (box);
    box.toFront (false);

    // Focus goes to the box so it can take typing or keys at once.
    if (box.isShowing())
        box.grabKeyboardFocus();
}

//==============================================================================
void PresetManagerView::openRequested()   { openManager(); }
void PresetManagerView::platePressed()    { closeManager(); }

// With category sizes [2, 0, 3] and the current preset at (0, 1), the result is (2, 0): the end of
// category 0 is reached and the empty category 1 is passed over.
std::optional<PresetManagerView::Position> PresetManagerView::nextPosition() const
{
    const auto& current = store.getCurrentPreset();
    const auto& categories = store.getCategories();
    const int category = current.categoryIndex;

    if (! current.valid || category < 0 || category >= (int) categories.size())
        return std::nullopt;

    if (current.itemIndex + 1 < (int) categories[(size_t) category].items.size())
        return Position { category, current.itemIndex + 1 };

    // Categories without presets (an empty user folder, say) are passed over.
    for (int later = category + 1; later < (int) categories.size(); ++later)
        if (! categories[(size_t) later].items.empty())
            return Position { later, 0 };

    return std::nullopt;
}

std::optional<PresetManagerView::Position> PresetManagerView::previousPosition() const
{
    const auto& current = store.getCurrentPreset();
    const auto& categories = store.getCategories();
    const int category = current.categoryIndex;

    if (! current.valid || category < 0 || category >= (int) categories.size())
        return std::nullopt;

    const int count = (int) categories[(size_t) category].items.size();

    // `jmin` keeps the step inside the list when a rescan shortened it: item 5 in a category of
    // three gives 2.
    if (current.itemIndex > 0 && count > 0)
        return Position { category, juce::jmin (current.itemIndex - 1, count - 1) };

    // From the first item the step goes to the last item of the nearest earlier non-empty
    // category: (2, 0) with sizes [2, 0, 3] gives (0, 1).
    for (int earlier = category - 1; earlier >= 0; --earlier)
        if (! categories[(size_t) earlier].items.empty())
            return Position { earlier, (int) categories[(size_t) earlier].items.size() - 1 };

    return std::nullopt;
}

bool PresetManagerView::canGoNext()       { return nextPosition().has_value(); }
bool PresetManagerView::canGoPrevious()   { return previousPosition().has_value(); }

void PresetManagerView::nextRequested()
{
    // With no valid current preset there is nowhere to step from, so the strip shows an error
    // instead.
    if (! store.getCurrentPreset().valid)
        showError();
    else
        stepTo (nextPosition());
}

void PresetManagerView::previousRequested()
{
    if (! store.getCurrentPreset().valid)
        showError();
    else
        stepTo (previousPosition());
}

void PresetManagerView::stepTo (std::optional<Position> target)
{
    // The preset is selected only once it has been applied: a file that has gone since the last
    // scan leaves the strip, the lists and the sound as they were.
    if (! target || ! delegate.loadPreset (target->category, target->item))
        return;

    // Only after the delegate applied the preset does the store's selection move.
    store.selectPreset (target->category, target->item);

    if (target->category != selectedCategory)
        showCategory (target->category);
    else
        showCurrentPreset (store.getCurrentPreset());

    revealSelectedRows();
}

void PresetManagerView::showError()
{
    // Shows the first category and puts the word "error" in the strip in place of a preset name.
    showCategory (0);
    PresetItem error;
    error.name = "error";
    revealButton.setCurrentPreset (error);
}

//==============================================================================
void PresetManagerView::itemClicked (int listIndex, int rowIndex)
{
    // A category click only changes which presets are listed; nothing is loaded.
    if (listIndex == categoryListIndex)
    {
        showCategory (rowIndex);
        return;
    }

    const int category = selectedCategory;

    // A failed load leaves the store untouched and `markCurrentPresetRow` moves the highlight back
    // off the clicked row to the preset still in effect.
    if (category >= 0 && delegate.loadPreset (category, rowIndex))
    {
        store.selectPreset (category, rowIndex);
        showCurrentPreset (store.getCurrentPreset());
    }
    else
    {
        markCurrentPresetRow();
    }
}

void PresetManagerView::deleteClicked (int listIndex, int rowIndex)
{
    // Only the preset list carries delete buttons, and a category must be shown.
    if (listIndex != presetListIndex || selectedCategory < 0)
        return;

    const auto& items = store.getCategories()[(size_t) selectedCategory].items;

    // Rows outside the list or not deletable are ignored, as the lists may be stale.
    if (rowIndex < 0 || rowIndex >= (int) items.size() || ! isDeletable (items[(size_t) rowIndex]))
        return;

    const auto& item = items[(size_t) rowIndex];

    // The file, not the row, is what the user is asked about: the lists may be rebuilt (another
    // instance saving or deleting) while the question is open.
    pendingDeletion = item.file;
    dialogue.setQuestion (deleteDialogueId, "Delete preset?", item.name, selectedCategory, rowIndex);
    showOnTop (dialogue);
}

std::optional<PresetManagerView::Position> PresetManagerView::findFile (const juce::File& file) const
{
    const auto& categories = store.getCategories();

    for (int category = 0; category < (int) categories.size(); ++category)
        for (const auto& item : categories[(size_t) category].items)
            if (item.file == file)
                return Position { category, item.itemIndex };

    return std::nullopt;
}

void PresetManagerView::dialogueClosed (int dialogueId, bool confirmed, int, int)
{
    // `exchange` clears the pending file whatever the answer, so it can be acted on at most once.
    const auto file = std::exchange (pendingDeletion, juce::File());

    if (dialogueId != deleteDialogueId || ! confirmed || file == juce::File())
        return;

    // The file is looked up afresh, so indices match the current lists; a file no longer listed is
    // not deleted.
    if (const auto position = findFile (file))
        delegate.deletePreset (position->category, position->item);
}

//==============================================================================
void PresetManagerView::savePressed()
{
    const auto current = store.getCurrentPreset();

    // The preset's own file is rewritten, wherever in the user folders it lies and whatever its
    // shown name: saving through the name would write a different file for a preset in a
    // sub-folder or one whose file name holds a dot.
    if (! current.valid || ! current.isUser || ! current.file.isAChildOf (store.getUserRoot()))
        return;

    // A null blob means the settings could not be captured, and nothing is written.
    const auto data = delegate.createPresetData();

    if (data == nullptr)
        return;

    // The raw settings are wrapped in the store's preset file format before writing.
    const auto fileData = store.createPresetFileData (data->getData(), data->getSize());

    // The delegate hears of the change only when the file was actually written.
    if (current.file.replaceWithData (fileData.getData(), fileData.getSize()))
        delegate.presetFilesChanged();
}

void PresetManagerView::saveAsPressed()
{
    // Without a blob the save-as box is not opened.
    auto data = delegate.createPresetData();

    if (data == nullptr)
        return;

    // New presets always go into the "User Presets" folder, the last category.
    saveAs.prepare (std::move (data), (int) store.getCategories().size() - 1, store.getCurrentPreset().name);
    // Opening the save-as box drops any open delete question.
    showOnTop (saveAs);
}

void PresetManagerView::importPressed()   { delegate.importPreset(); }
void PresetManagerView::exportPressed()   { delegate.exportPreset(); }

bool PresetManagerView::presetNameExists (int categoryIndex, const juce::String& name)
{
    const auto& categories = store.getCategories();

    // Names shown in the target category count as taken.
    if (categoryIndex >= 0 && categoryIndex < (int) categories.size())
        for (const auto& item : categories[(size_t) categoryIndex].items)
            if (item.name == name)
                return true;

    // A file the list does not show (damaged, or differing only in letter case on a file system
    // that ignores case) would still be replaced by the save.
    return PresetStore::isSafePresetName (name) && store.getUserRoot().getChildFile (name + "." + store.fileExtension).exists();
}

void PresetManagerView::saveAsCancelled() {}

bool PresetManagerView::saveAsRequested (int categoryIndex, const juce::String& name, const juce::MemoryBlock& data)
{
    // A refused save returns false and leaves the selection and lists unchanged.
    if (! store.savePreset (data, name, categoryIndex))
        return false;

    // The new file becomes the current preset even when its shown name differs from the typed
    // one (the dots of "Mix v1.2" are not shown).
    const auto written = store.getUserRoot().getChildFile (name + "." + store.fileExtension);

    // Found by file after the store lists it; if not found, the current preset stays as it was.
    if (const auto position = findFile (written))
        store.selectPreset (position->category, position->item);

    showCategory (categoryIndex);
    revealSelectedRows();
    delegate.presetFilesChanged();
    return true;
}

//==============================================================================
void PresetManagerView::resized()
{
    // At width 370 the category scroller is 143 wide, and the preset scroller starts at x 171 and
    // is 176 wide.
    const int width = getWidth(), height = getHeight();

    background.setBounds (host.getLocalBounds());
    topBar.setBounds (23, 20, width - 45, 24);
    categoryScroller.setBounds (19, 71, (int) (categoryWidth (width) + 8.0f), height - 91);
    presetScroller.setBounds ((int) (categoryWidth (width) + 36.0f), 71, (int) (presetWidth (width) - 26.0f), height - 91);

    // Both boxes cover the panel inset by 13 pixels; at 370 × 270 that is (13, 13, 344, 244).
    const auto boxes = juce::Rectangle<float> (13.0f, 13.0f, (float) width - 26.0f, (float) height - 26.0f).toNearestInt();
    dialogue.setBounds (boxes);
    saveAs.setBounds (boxes);

    // The artwork depends on the size, so it is redrawn on every resize.
    renderStaticArtwork();
}

// At width 370 only x from 11 to 358 counts as inside the panel.
bool PresetManagerView::hitTest (int x, int y)
{
    // The frame's outer edge belongs to the plate behind, so a press there closes the manager.
    return x > 10 && x < getWidth() - 11 && y > 10 && y < getHeight() - 11;
}

void PresetManagerView::renderStaticArtwork()
{
    const int width = getWidth(), height = getHeight();

    // A zero size gets no artwork, and `paint` then draws nothing.
    if (width <= 0 || height <= 0)
    {
        staticArtwork = {};
        return;
    }

    // Drawn once per size at twice the on-screen pixels, so it stays sharp up to 200 % zoom.
    staticArtwork = juce::Image (juce::Image::ARGB, width * 2, height * 2, true);
    juce::Graphics g (staticArtwork);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const float w = (float) width, h = (float) height, edge = (float) frameSize;
    // Corners are fixed squares and edges stretch; at 370 × 270 the top edge piece is (16, 0, 338,
    // 16).
    const juce::Rectangle<float> pieces[9] = {
        { 0.0f, 0.0f, edge, edge },            { edge, 0.0f, w - 2 * edge, edge },            { w - edge, 0.0f, edge, edge },
        { 0.0f, edge, edge, h - 2 * edge },    { edge, edge, w - 2 * edge, h - 2 * edge },    { w - edge, edge, edge, h - 2 * edge },
        { 0.0f, h - edge, edge, edge },        { edge, h - edge, w - 2 * edge, edge },        { w - edge, h - edge, edge, edge },
    };

    // Without the centre image the frame is drawn as a plain rounded rectangle instead.
    if (frameImages[4].isValid())
    {
        for (int piece = 0; piece < 9; ++piece)
            if (frameImages[piece].isValid())
                g.drawImage (frameImages[piece], pieces[piece]);
    }
    else
    {
        g.setColour (juce::Colour (0xff202020));
        g.fillRoundedRectangle (juce::Rectangle<float> (w, h).reduced (4.0f), 6.0f);
        g.setColour (juce::Colour (0xff4e4e4e));
        g.drawRoundedRectangle (juce::Rectangle<float> (w, h).reduced (4.5f), 6.0f, 1.0f);
    }

    g.setColour (juce::Colour (headerColour));
    // The dark header strip behind the top bar.
    g.fillRoundedRectangle (12.0f, 12.0f, w - 24.0f, 40.0f, 2.0f);

    // The same x as the preset scroller in `resized`, so title and list background line up with
    // it.
    const float presetX = categoryWidth (width) + 36.0f;

    // A missing title image is replaced by the fallback word in grey text.
    auto drawTitle = [&g] (const juce::Image& image, const char* fallback, float x, float y, float titleWidth)
    {
        if (image.isValid())
        {
            g.drawImage (image, { x, y, titleWidth, 7.0f });
            return;
        }

        g.setColour (juce::Colour (0xffaaaaaa));
        g.setFont (PMResources::semiboldFont (9.0f));
        g.drawText (fallback, juce::Rectangle<float> (x, y - 2.0f, 100.0f, 10.0f), juce::Justification::centredLeft);
    };

    drawTitle (categoryTitle, "CATEGORY", 19.0f, 60.0f, 41.0f);
    drawTitle (presetTitle, "PRESET", presetX, 60.0f, 30.0f);

    // The list backgrounds start one pixel above the scrollers (70 against 71).
    g.setColour (juce::Colour (listBackgroundColour));
    g.fillRoundedRectangle (19.0f, 70.0f, categoryWidth (width) + 10.0f, h - 91.0f, 2.0f);
    g.fillRoundedRectangle (presetX, 70.0f, presetWidth (width) - 24.0f, h - 91.0f, 2.0f);
}

void PresetManagerView::paint (juce::Graphics& g)
{
    // The double-size image is drawn into the local bounds, scaling it down to the screen.
    if (staticArtwork.isValid())
        g.drawImage (staticArtwork, getLocalBounds().toFloat());
}
