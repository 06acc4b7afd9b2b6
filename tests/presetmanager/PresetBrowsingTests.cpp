// Browsing: the lists built from the scanned folders, loading by clicking rows, stepping with the
// strip's arrows, and opening and closing the manager.

#include "PresetManagerFixture.h"

using namespace preset_test;

namespace
{
// Shown texts of every row, in list order.
std::vector<juce::String> rowTexts (PMList& list)
{
    std::vector<juce::String> texts;

    for (int index = 0; index < list.getNumRows(); ++index)
        texts.push_back (list.getRow (index)->getText());

    return texts;
}

using Texts = std::vector<juce::String>;
} // namespace

TEST_F (PresetManagerTest, ListsShowTheScannedFoldersWithDeleteOnlyOnRootUserPresets)
{
    writeUserPreset ("Mix.valmora");
    writeUserPreset ("02_Vocals/01_Bright.valmora");
    // An empty sub-folder still appears as a category, named without its numeric prefix.
    userRoot().getChildFile ("01_Empty").createDirectory();

    Instance instance;
    auto& view = instance.view();

    // Factory categories come first, then user sub-folders, with the user root last as "User
    // Presets".
    EXPECT_EQ (rowTexts (view.getCategoryList()), (Texts { "Master", "Genre", "Character", "Empty", "Vocals", "User Presets" }));

    // A new instance starts on Master/Default, and the lists open there.
    EXPECT_EQ (view.getSelectedCategory(), 0);
    // Both lists open on the current preset, which is row 0 of category 0.
    EXPECT_EQ (view.getCategoryList().getSelectedRow(), 0);
    EXPECT_EQ (rowTexts (view.getPresetList()), (Texts { "Default", "Transparent", "Gentle Glue", "Loud" }));
    EXPECT_EQ (view.getPresetList().getSelectedRow(), 0);
    EXPECT_EQ (view.getRevealButton().getCurrentPreset().name, "Default");

    // Only presets directly in the user root may be deleted, not those in sub-folders or factory
    // ones.
    struct Case { const char* category; Texts rows; bool deletable; };
    const Case cases[] = {
        { "Genre", { "Rock", "Electronic", "Hip Hop", "Acoustic", "Jazz" }, false },
        { "Empty", {}, false },
        { "Vocals", { "Bright" }, false },
        { "User Presets", { "Mix" }, true },
    };

    // The rows are clicked through the open manager, so it has to be open first.
    instance.openManager();

    for (const auto& c : cases)
    {
        instance.click (*Instance::row (view.getCategoryList(), c.category));
        EXPECT_EQ (rowTexts (view.getPresetList()), c.rows) << c.category;
        // Browsing another category marks no preset, since the current one is in Master.
        EXPECT_EQ (view.getPresetList().getSelectedRow(), -1) << "the current preset is elsewhere";

        for (int index = 0; index < view.getPresetList().getNumRows(); ++index)
            EXPECT_EQ (view.getPresetList().getRow (index)->hasDeleteButton(), c.deletable) << c.category;
    }
}

TEST_F (PresetManagerTest, ClickingARowLoadsThePresetIntoTheProcessor)
{
    Instance instance;
    // Normalised input value before loading, to see the load change it.
    const float inputBefore = instance.parameter (0);
    instance.openManager();
    instance.choose ("Master", "Loud");

    // "Loud" raises the input by 5 dB and picks the "Medium squeeze" multiband style.
    EXPECT_NE (instance.parameter (0), inputBefore);
    // Module 2 must take the style index the preset file stores.
    EXPECT_EQ (instance.processor.getModuleStyle (2), 2);
    // The processor's state must equal the file's bytes after its 16-byte header.
    EXPECT_EQ (instance.state(), payloadOf (factoryRoot().getChildFile ("01_Master/04_Loud.valmora")));

    // "Loud" is row 3 of Master, category 0.
    EXPECT_EQ (instance.current().categoryIndex, 0);
    EXPECT_EQ (instance.current().itemIndex, 3);
    EXPECT_EQ (instance.view().getRevealButton().getCurrentPreset().name, "Loud");
    EXPECT_EQ (instance.view().getPresetList().getSelectedRow(), 3);

    // A preset from another category; the category list keeps the browsed category marked.
    instance.choose ("Character", "Wide");
    EXPECT_EQ (instance.processor.getModuleStyle (3), 3);
    // Row 2, Character, is the browsed category and stays marked.
    EXPECT_EQ (instance.view().getCategoryList().getSelectedRow(), 2);
}

TEST_F (PresetManagerTest, RowClicksThatAreNoChoiceLoadNothing)
{
    // Ten presets make the list taller than its scroller. Each stores a different input gain, from
    // 0.0 to 0.9.
    for (int i = 0; i < 10; ++i)
        writeUserPreset ("Preset " + juce::String (i) + ".valmora", 0.1f * (float) i);

    Instance instance;
    instance.openManager();
    instance.choose ("User Presets", "Preset 3");

    auto& list = instance.view().getPresetList();
    auto& scroller = instance.view().getPresetScroller();
    ASSERT_GT (list.getHeight(), scroller.getHeight()) << "the list must scroll for this test";

    struct Case { const char* what; const char* row; int scrollBy; };
    const Case cases[] = {
        { "the selected row again", "Preset 3", 0 },
        { "a press, a scroll of two pixels and a release", "Preset 5", 2 },
    };

    for (const auto& c : cases)
    {
        // A value no preset stores, so any load would show. The applied count is taken as a
        // baseline.
        setParameter (instance.processor, 0, 0.77f);
        const auto applied = instance.applied;
        auto* row = Instance::row (list, c.row);
        // Every case starts scrolled to the top so the row's centre is where it is expected.
        scroller.setViewPosition (0, 0);
        const auto centre = row->getLocalBounds().toFloat().getCentre();

        instance.driver->move (*row, centre);
        instance.driver->down (*row, centre);
        // Scrolling between press and release, with the release point moved by the same distance
        // in row coordinates. A 2-pixel scroll is a scroll, not a choice.
        scroller.setViewPosition (0, c.scrollBy);
        instance.driver->up (*row, centre - juce::Point<float> (0.0f, (float) c.scrollBy));
        settle();

        // An unchanged count means applyPresetData was never called.
        EXPECT_EQ (instance.applied, applied) << c.what;
        EXPECT_FLOAT_EQ (instance.parameter (0), 0.77f) << c.what;
        EXPECT_EQ (instance.current().name, "Preset 3") << c.what;
        // "Preset 3" stays current and marked in both cases.
        EXPECT_EQ (list.getSelectedRow(), 3) << c.what;
    }

    // A press that is released after a scroll of one pixel still counts.
    auto* row = Instance::row (list, "Preset 5");
    const auto centre = row->getLocalBounds().toFloat().getCentre();
    scroller.setViewPosition (0, 0);
    instance.driver->move (*row, centre);
    instance.driver->down (*row, centre);
    // A 1-pixel scroll, with the release at the press point, still counts as a click.
    scroller.setViewPosition (0, 1);
    instance.driver->up (*row, centre);
    settle();
    // Loading changed the current preset, unlike the two cases above.
    EXPECT_EQ (instance.current().name, "Preset 5");
}

TEST_F (PresetManagerTest, APresetWhoseFileIsGoneLeavesEverythingAsItWas)
{
    writeUserPreset ("Alpha.valmora");
    writeUserPreset ("Gone.valmora");

    Instance instance;
    instance.openManager();
    instance.choose ("User Presets", "Alpha");
    const auto before = instance.state();

    // The file goes after the list was built, so its row is still there to click.
    ASSERT_TRUE (userRoot().getChildFile ("Gone.valmora").deleteFile());
    instance.click (*Instance::row (instance.view().getPresetList(), "Gone"));

    // A failed load must leave settings, current preset, strip and marked row as they were.
    EXPECT_EQ (instance.state(), before);
    EXPECT_EQ (instance.current().name, "Alpha");
    EXPECT_EQ (instance.view().getRevealButton().getCurrentPreset().name, "Alpha");
    EXPECT_EQ (instance.view().getPresetList().getSelectedRow(), 0) << "the row of the current preset stays marked";
}

// Each case selects a start preset, closes the manager, then presses one arrow on the strip.
TEST_F (PresetManagerTest, ArrowsStepAcrossCategoriesAndPassOverEmptyOnes)
{
    // Categories: Master (4), Genre (5), Character (5), then the user folders.
    struct Case
    {
        const char* what;
        std::vector<const char*> userFiles;
        std::vector<const char*> userFolders;
        const char* fromCategory; const char* fromPreset;
        bool next;
        const char* toCategory; const char* toPreset; // null: the arrow is disabled
    };

    // A null target means the arrow is disabled. "Sparkle" is the last Character preset, and an
    // empty user sub-folder must be skipped in both directions.
    const Case cases[] = {
        { "next within a category", {}, {}, "Master", "Default", true, "Master", "Transparent" },
        { "next from the last of a category", {}, {}, "Master", "Loud", true, "Genre", "Rock" },
        { "previous from the first of a category", {}, {}, "Genre", "Rock", false, "Master", "Loud" },
        { "previous at the very first preset", {}, {}, "Master", "Default", false, nullptr, nullptr },
        { "next at the last preset, with an empty user folder", {}, {}, "Character", "Sparkle", true, nullptr, nullptr },
        { "next over an empty sub-folder to the user presets", { "Zed.valmora" }, { "01_Empty" }, "Character", "Sparkle", true, "User Presets", "Zed" },
        { "previous over an empty sub-folder", { "Zed.valmora" }, { "01_Empty" }, "User Presets", "Zed", false, "Character", "Sparkle" },
        { "next at the very last user preset", { "Zed.valmora" }, {}, "User Presets", "Zed", true, nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // SetUp ran once for the whole test, so each case clears the data root, reinstalls the
        // factory library and writes its own user files.
        clear();
        ASSERT_TRUE (juce::File (VALMORA_FACTORY_PRESETS_DIR).copyDirectoryTo (factoryRoot()));

        for (const auto* file : c.userFiles)
            writeUserPreset (file);

        for (const auto* folder : c.userFolders)
            userRoot().getChildFile (folder).createDirectory();

        Instance instance;
        instance.openManager();
        instance.choose (c.fromCategory, c.fromPreset);
        // A click on the dimmed plate closes the manager, so the arrow is pressed from the strip
        // alone.
        instance.click (instance.view().getBackgroundPlate());
        ASSERT_FALSE (instance.view().isManagerOpen());

        auto& strip = instance.view().getRevealButton();
        auto& arrow = c.next ? strip.getNextButton() : strip.getPreviousButton();

        // A disabled arrow must also ignore a click: nothing is applied and the current preset
        // stays.
        if (c.toPreset == nullptr)
        {
            EXPECT_FALSE (arrow.isButtonEnabled());
            const auto applied = instance.applied;
            instance.click (arrow);
            EXPECT_EQ (instance.applied, applied);
            EXPECT_EQ (instance.current().name, c.fromPreset);
            continue;
        }

        ASSERT_TRUE (arrow.isButtonEnabled());
        instance.click (arrow);

        const auto& categories = instance.store().getCategories();
        EXPECT_EQ (categories[(size_t) instance.current().categoryIndex].displayName, c.toCategory);
        EXPECT_EQ (instance.current().name, c.toPreset);
        EXPECT_EQ (strip.getCurrentPreset().name, c.toPreset);

        // The preset list follows into the new category, with the preset marked.
        EXPECT_EQ (instance.view().getSelectedCategory(), instance.current().categoryIndex);
        // The view follows into the new category and marks the new preset's row.
        EXPECT_EQ (instance.view().getPresetList().getSelectedRow(), instance.current().itemIndex);
        // The loaded state is the payload of the new current file.
        EXPECT_EQ (instance.state(), payloadOf (instance.current().file));
    }
}

TEST_F (PresetManagerTest, ArrowsAreDisabledWithoutACurrentPreset)
{
    // Without the factory library, the start-up preset "Default" cannot be found.
    factoryRoot().deleteRecursively();
    writeUserPreset ("Alpha.valmora");

    Instance instance;
    auto& strip = instance.view().getRevealButton();
    // The start-up preset is missing: it is named, but not current.
    EXPECT_FALSE (instance.current().valid);
    EXPECT_EQ (strip.getCurrentPreset().name, "Default");
    EXPECT_FALSE (strip.getNextButton().isButtonEnabled());
    EXPECT_FALSE (strip.getPreviousButton().isButtonEnabled());
    // Saving is disabled as well, having no current preset to save over.
    EXPECT_FALSE (instance.view().getTopBar().getSaveButton().isButtonEnabled());
}

TEST_F (PresetManagerTest, TheManagerOpensFromTheStripAndClosesFromOutside)
{
    Instance instance;
    auto& view = instance.view();

    struct Case { const char* what; std::function<void()> close; };
    // Points outside the frame: (700, 350) on the host lies beyond the view, x 5 is the frame's
    // outer edge, and the last case sits 6 pixels above the bottom.
    const Case cases[] = {
        { "a press on the dimmed area", [&] { instance.clickAt (instance.host, { 700.0f, 350.0f }); } },
        { "a press on the frame's outer edge", [&] { instance.clickAt (view, { 5.0f, 100.0f }); } },
        { "a press on the bottom edge", [&] { instance.clickAt (view, { 200.0f, (float) view.getHeight() - 6.0f }); } },
        { "Escape", [&] { view.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
    };

    for (const auto& c : cases)
    {
        // Each case reopens the manager, which puts both the view and the full-size dimming plate
        // into the host window.
        instance.openManager();
        EXPECT_EQ (view.getParentComponent(), &instance.host);
        EXPECT_EQ (view.getBackgroundPlate().getParentComponent(), &instance.host);
        EXPECT_EQ (view.getBackgroundPlate().getBounds(), instance.host.getLocalBounds());

        // Inside the frame, a press on the header does not close it.
        instance.clickAt (view, { 200.0f, 15.0f });
        EXPECT_TRUE (view.isManagerOpen()) << c.what;

        c.close();
        EXPECT_FALSE (view.isManagerOpen()) << c.what;
        // Closing removes the plate from the host, whichever way it was closed.
        EXPECT_EQ (view.getBackgroundPlate().getParentComponent(), nullptr) << c.what;
    }
}
