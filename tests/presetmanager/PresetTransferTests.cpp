// Import, export, the controller's messages, and two instances in one process keeping their lists
// in step.

#include "PresetManagerFixture.h"

using namespace preset_test;

namespace
{
// Checks how presets move in and out of an instance: import through a scripted file chooser,
// export to a 492-byte file that starts with a four-word header, text messages passed to the
// controller, and several instances in one process that share one user folder. Chosen files are
// queued in instance.files->answers and the chooser's titles are read back from
// instance.files->titles; an empty juce::File plays a cancelled chooser. The byte helpers build
// malformed files. bytes appends one byte per value and then pads with a fill byte. words writes
// 32-bit little-endian words and then pads with 0x22. magic, second and version are the first
// three header words of an exported file.
juce::MemoryBlock bytes (std::initializer_list<int> values, size_t padTo = 0, int fill = 0x11)
{
    juce::MemoryBlock block;

    for (auto value : values)
        block.append (&value, 1);

    while (block.getSize() < padTo)
        block.append (&fill, 1);

    return block;
}

/** Little-endian words followed by filler up to `size` bytes. */
juce::MemoryBlock words (std::initializer_list<juce::uint32> values, size_t size)
{
    juce::MemoryOutputStream stream;

    for (auto value : values)
        stream.writeInt ((int) value);

    while (stream.getDataSize() < size)
        stream.writeByte (0x22);

    return stream.getMemoryBlock();
}

// The export test reads these three words back from an exported file; the import cases reuse them
// to build headers that start correctly but are otherwise broken.
constexpr juce::uint32 magic = 0x5461726e, second = 1450076024, version = 16777216;
} // namespace

TEST_F (PresetManagerTest, ImportRefusesWhatIsNoPresetAndChangesNothing)
{
    struct Case { const char* what; std::function<juce::File()> make; };
    // Each case makes something import must refuse: a cancelled chooser, a missing path, a folder,
    // a file that is empty or too short, one with a foreign start, a header alone, and a size word
    // of 500 on a 492-byte file. The rest are a file cut to 300 bytes, a header followed by a
    // 4-byte body (five words, 20 bytes), a headerless 476-byte blob, and 3 MiB of zeros.
    const Case cases[] = {
        { "cancelled", [] { return juce::File(); } },
        { "missing", [] { return scratchFolder().getChildFile ("missing.valmora"); } },
        { "a folder", [] { auto folder = scratchFolder().getChildFile ("folder.valmora"); folder.createDirectory(); return folder; } },
        { "empty", [] { auto f = scratchFolder().getChildFile ("empty.valmora"); f.create(); return f; } },
        { "short", [] { auto f = scratchFolder().getChildFile ("short.valmora"); f.replaceWithData (bytes ({ 'n', 'r', 'a' }).getData(), 3); return f; } },
        { "foreign", [] { auto f = scratchFolder().getChildFile ("foreign.valmora"); auto d = bytes ({ 0x89, 'P', 'N', 'G' }, 492); f.replaceWithData (d.getData(), d.getSize()); return f; } },
        { "header only", [] { auto f = scratchFolder().getChildFile ("header.valmora"); auto d = words ({ magic, second, version, 16 }, 16); f.replaceWithData (d.getData(), d.getSize()); return f; } },
        { "wrong size word", [] { auto f = scratchFolder().getChildFile ("size.valmora"); auto d = words ({ magic, second, version, 500 }, 492); f.replaceWithData (d.getData(), d.getSize()); return f; } },
        { "truncated", [] { auto f = scratchFolder().getChildFile ("cut.valmora"); auto d = words ({ magic, second, version, 492 }, 300); f.replaceWithData (d.getData(), d.getSize()); return f; } },
        { "a header with a tiny blob", [] { auto f = scratchFolder().getChildFile ("tiny.valmora"); auto d = words ({ magic, second, version, 20, 7 }, 20); f.replaceWithData (d.getData(), d.getSize()); return f; } },
        { "a 476-byte blob without header", [] { auto f = scratchFolder().getChildFile ("raw476.valmora"); auto d = words ({}, 476); f.replaceWithData (d.getData(), d.getSize()); return f; } },
        { "huge", [] { auto f = scratchFolder().getChildFile ("huge.valmora"); juce::MemoryBlock d ((size_t) (3 << 20), true); f.replaceWithData (d.getData(), d.getSize()); return f; } },
    };

    Instance instance;
    instance.openManager();
    // A factory preset plus a changed parameter give a state and a current preset that every
    // refused import must leave exactly as they are.
    instance.choose ("Genre", "Rock");
    setParameter (instance.processor, 0, 0.4f);
    const auto state = instance.state();

    for (const auto& c : cases)
    {
        // Queues this case's file as the chooser's answer for the next click.
        instance.files->answers.push_back (c.make());
        instance.click (instance.view().getTopBar().getImportButton());

        // The chooser is asked to open files of the preset extension, even when the case then
        // fails.
        EXPECT_EQ (instance.files->titles.back(), "open Import Preset *.valmora") << c.what;
        EXPECT_EQ (instance.state(), state) << c.what;
        EXPECT_TRUE (instance.current().valid) << c.what;
        EXPECT_EQ (instance.current().name, "Rock") << c.what;
        EXPECT_EQ (instance.view().getRevealButton().getCurrentPreset().name, "Rock") << c.what;
        // Rock is still the selected first row of the list.
        EXPECT_EQ (instance.view().getPresetList().getSelectedRow(), 0) << c.what;
    }
}

TEST_F (PresetManagerTest, ImportAppliesAPresetAndShowsItsFileName)
{
    struct Case { const char* file; bool withHeader; size_t blobSize; const char* shown; };
    // One file wraps a 476-byte blob in the header; the other is a bare 460-byte blob with no
    // header, while the previous test refuses a bare 476-byte one.
    const Case cases[] = {
        { "Club Master.valmora", true, 476, "Club Master" },
        { "Legacy.valmora", false, 460, "Legacy" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        ValmoraAudioProcessor source;
        setParameter (source, 0, 0.123f);
        source.setModuleStyle (4, 2);
        juce::MemoryBlock blob;
        source.saveState (blob, true);
        // The saved state is resized to the case's size, so the file holds exactly that many state
        // bytes.
        blob.setSize (c.blobSize);

        const auto file = scratchFolder().getChildFile (c.file);

        // writePreset from the fixture adds the header; the other branch writes the raw bytes
        // alone.
        if (c.withHeader)
            writePreset (file, blob);
        else
            file.replaceWithData (blob.getData(), blob.getSize());

        Instance instance;
        instance.openManager();
        instance.files->answers.push_back (file);
        instance.click (instance.view().getTopBar().getImportButton());

        EXPECT_NEAR (instance.parameter (0), 0.123f, 1.0e-6f);
        EXPECT_EQ (instance.processor.getModuleStyle (4), 2);
        // An imported preset is not a valid current preset, yet it is named after the file without
        // its extension.
        EXPECT_FALSE (instance.current().valid);
        EXPECT_EQ (instance.current().name, c.shown);
        EXPECT_EQ (instance.view().getRevealButton().getCurrentPreset().name, c.shown);
        EXPECT_EQ (instance.view().getPresetList().getSelectedRow(), -1) << "no list entry is selected";
        // With no valid current preset, Save and the next-preset button are both disabled.
        EXPECT_FALSE (instance.view().getTopBar().getSaveButton().isButtonEnabled());
        EXPECT_FALSE (instance.view().getRevealButton().getNextButton().isButtonEnabled());
    }
}

TEST_F (PresetManagerTest, ExportWritesA492ByteFileThatImportsBackToTheSameState)
{
    Instance instance;
    instance.openManager();
    instance.choose ("Character", "Vocal");
    setParameter (instance.processor, 17, 0.66f);
    instance.processor.setModuleStyle (7, 4);
    const auto exported = instance.state();

    // Without the extension, the file gets it.
    instance.files->answers.push_back (scratchFolder().getChildFile ("Session Master"));
    instance.click (instance.view().getTopBar().getExportButton());
    EXPECT_EQ (instance.files->titles.back(), "save Export Preset *.valmora");

    const auto file = scratchFolder().getChildFile ("Session Master.valmora");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 492);

    const auto contents = fileContents (file);
    // With false, the stream reads the block in place without keeping its own copy.
    juce::MemoryInputStream header (contents, false);
    // readInt reads little-endian, matching how words writes the expected header.
    EXPECT_EQ ((juce::uint32) header.readInt(), magic);
    EXPECT_EQ ((juce::uint32) header.readInt(), second);
    EXPECT_EQ ((juce::uint32) header.readInt(), version);
    // The fourth word holds the size of the whole file.
    EXPECT_EQ (header.readInt(), 492);
    EXPECT_EQ (payloadOf (file), exported);

    // An existing file is replaced whole.
    setParameter (instance.processor, 17, 0.2f);
    const auto exportedAgain = instance.state();
    instance.files->answers.push_back (file);
    instance.click (instance.view().getTopBar().getExportButton());
    EXPECT_EQ (file.getSize(), 492);
    EXPECT_EQ (payloadOf (file), exportedAgain);

    // Choosing another preset changes the state, so the import below has something to restore.
    instance.choose ("Master", "Default");
    ASSERT_NE (instance.state(), exportedAgain);
    instance.files->answers.push_back (file);
    instance.click (instance.view().getTopBar().getImportButton());
    EXPECT_EQ (instance.state(), exportedAgain);
    // Import names the current preset after the file.
    EXPECT_EQ (instance.current().name, "Session Master");

    // A cancelled export writes nothing.
    const auto filesBefore = scratchFolder().getNumberOfChildFiles (juce::File::findFiles);
    instance.click (instance.view().getTopBar().getExportButton());
    EXPECT_EQ (scratchFolder().getNumberOfChildFiles (juce::File::findFiles), filesBefore);
}

TEST_F (PresetManagerTest, PresetMessages)
{
    Instance instance;
    auto& strip = instance.view().getRevealButton();
    instance.openManager();
    instance.choose ("Genre", "Electronic");

    // Base64 of a preset file is applied; anything else is refused.
    ValmoraAudioProcessor source;
    setParameter (source, 0, 0.321f);
    juce::MemoryBlock blob;
    source.saveState (blob, true);
    const auto file = writePreset (scratchFolder().getChildFile ("message.valmora"), blob);
    const auto before = instance.state();

    // An empty string, text that is not Base64, and valid Base64 far too short to be a preset must
    // all be refused.
    for (const auto* refused : { "", "%%%not base64%%%", "AAAA" })
    {
        instance.controller->handlePresetMessage (refused);
        EXPECT_EQ (instance.state(), before) << refused;
        EXPECT_EQ (strip.getCurrentPreset().name, "Electronic") << refused;
    }

    // The whole 492-byte file, header included, is sent as Base64.
    instance.controller->handlePresetMessage (juce::Base64::toBase64 (fileContents (file).getData(), 492));
    EXPECT_NEAR (instance.parameter (0), 0.321f, 1.0e-6f);
    EXPECT_FALSE (instance.current().valid);
    // A preset from a message is shown under a fixed placeholder name, since there is no file name
    // to use.
    EXPECT_EQ (strip.getCurrentPreset().name, "** Imported **");

    // "p" with no current preset keeps it invalid under its name.
    instance.controller->handlePresetMessage ("p");
    EXPECT_FALSE (instance.current().valid);
    EXPECT_EQ (instance.current().name, "** Imported **");

    // "r" rescans the user presets and shows them.
    writeUserPreset ("Fresh.valmora");
    instance.controller->handlePresetMessage ("r");
    // The view switches to the last category, where the user presets are.
    EXPECT_EQ (instance.view().getSelectedCategory(), (int) instance.store().getCategories().size() - 1);
    EXPECT_NE (Instance::row (instance.view().getPresetList(), "Fresh"), nullptr);
}

TEST_F (PresetManagerTest, OtherInstancesFollowSavesAndDeletions)
{
    writeUserPreset ("Alpha.valmora");
    // Two instances in one process sharing the same user folder.
    Instance first ({ 20, 20 }), second ({ 20, 480 });

    // The second instance works on a factory preset and browses the user presets.
    second.openManager();
    second.choose ("Genre", "Hip Hop");
    // Clicking the category row only browses the user presets; Hip Hop stays the current preset.
    second.click (*Instance::row (second.view().getCategoryList(), "User Presets"));
    setParameter (second.processor, 0, 0.55f);
    const auto secondState = second.state();

    // Run after every step: whatever the first instance does, the second's current preset, state
    // and category selection must not change.
    auto expectSecondKeepsItsPreset = [&]
    {
        EXPECT_TRUE (second.current().valid);
        EXPECT_EQ (second.current().name, "Hip Hop");
        EXPECT_EQ (second.view().getRevealButton().getCurrentPreset().name, "Hip Hop");
        EXPECT_EQ (second.state(), secondState) << "nothing is loaded into the other instance";
        EXPECT_EQ (second.view().getCategoryList().getSelectedRow(), second.view().getSelectedCategory());
    };

    // Each step acts on the first instance and lists, in order, the rows the second instance
    // should then show.
    struct Step { const char* what; std::function<void()> act; std::vector<const char*> rows; };
    const Step steps[] = {
        { "save as", [&]
          {
              first.openManager();
              first.click (first.view().getTopBar().getSaveAsButton());
              first.retype ("Shared");
              first.click (first.view().getSaveAsBox().getSaveButton());
          },
          { "Alpha", "Shared" } },
        { "save", [&]
          {
              setParameter (first.processor, 0, 0.1f);
              // Save rewrites Shared, which became the first instance's current preset through
              // Save As, so the rows do not change.
              first.click (first.view().getTopBar().getSaveButton());
          },
          { "Alpha", "Shared" } },
        { "export into the user folder", [&]
          {
              // An export that lands in the user folder must also appear in the other instance's
              // list.
              first.files->answers.push_back (userRoot().getChildFile ("Exported.valmora"));
              first.click (first.view().getTopBar().getExportButton());
          },
          { "Alpha", "Exported", "Shared" } },
        { "delete", [&]
          {
              first.click (*Instance::row (first.view().getPresetList(), "Alpha")->getDeleteButton());
              first.click (first.view().getDialogue().getConfirmButton());
          },
          { "Exported", "Shared" } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.act();
        // settle runs before the second instance's rows are read.
        settle();

        std::vector<juce::String> rows;

        for (int index = 0; index < second.view().getPresetList().getNumRows(); ++index)
            rows.push_back (second.view().getPresetList().getRow (index)->getText());

        EXPECT_EQ (rows, std::vector<juce::String> (step.rows.begin(), step.rows.end()));
        EXPECT_EQ (second.view().getSelectedCategory(), (int) second.store().getCategories().size() - 1) << "still browsing the user presets";
        expectSecondKeepsItsPreset();

        // The first instance's own lists show the same.
        std::vector<juce::String> firstRows;
        // The first instance's last category holds its user presets.
        const auto& root = first.store().getCategories().back();

        for (const auto& item : root.items)
            firstRows.push_back (item.name);

        EXPECT_EQ (firstRows, rows);
    }

    // The last write to Shared came from the first instance's Save, so it holds the first
    // instance's final state, not the second's.
    EXPECT_EQ (payloadOf (userRoot().getChildFile ("Shared.valmora")), first.state()) << "Save wrote the first instance's settings";
}

TEST_F (PresetManagerTest, AnotherInstanceDeletingItsCurrentPresetLeavesItNamedButNotCurrent)
{
    writeUserPreset ("Alpha.valmora");
    writeUserPreset ("Beta.valmora");
    Instance first ({ 20, 20 }), second ({ 20, 480 });

    second.openManager();
    second.choose ("User Presets", "Beta");
    first.openManager();
    first.choose ("User Presets", "Beta");
    first.click (*Instance::row (first.view().getPresetList(), "Beta")->getDeleteButton());
    first.click (first.view().getDialogue().getConfirmButton());
    settle();

    // The second instance had Beta current. After the first deletes it, the second keeps the name
    // without a valid preset, so Save is disabled and no row is selected.
    EXPECT_FALSE (second.current().valid);
    EXPECT_EQ (second.current().name, "Beta");
    EXPECT_EQ (second.view().getRevealButton().getCurrentPreset().name, "Beta");
    EXPECT_FALSE (second.view().getTopBar().getSaveButton().isButtonEnabled());
    EXPECT_EQ (second.view().getPresetList().getSelectedRow(), -1);
}

TEST_F (PresetManagerTest, AnOpenDeleteQuestionSurvivesAnotherInstancesChanges)
{
    writeUserPreset ("Alpha.valmora");
    writeUserPreset ("Beta.valmora");
    writeUserPreset ("Gamma.valmora");
    Instance first ({ 20, 20 }), second ({ 20, 480 });

    // The second instance asks about Gamma (row 2) ...
    second.openManager();
    second.click (*Instance::row (second.view().getCategoryList(), "User Presets"));
    second.click (*Instance::row (second.view().getPresetList(), "Gamma")->getDeleteButton());

    // ... while the first deletes Alpha, which moves Gamma up a row.
    first.openManager();
    first.click (*Instance::row (first.view().getCategoryList(), "User Presets"));
    first.click (*Instance::row (first.view().getPresetList(), "Alpha")->getDeleteButton());
    first.click (first.view().getDialogue().getConfirmButton());
    settle();

    // The question was about Gamma, which now sits at row 1 while row 2 is empty; confirming must
    // still delete Gamma by name.
    second.click (second.view().getDialogue().getConfirmButton());

    EXPECT_FALSE (userRoot().getChildFile ("Gamma.valmora").exists()) << "the preset the user was asked about";
    // Beta, now at row 0, survives, so the deletion did not follow a stale row index.
    EXPECT_TRUE (userRoot().getChildFile ("Beta.valmora").existsAsFile());
}

TEST_F (PresetManagerTest, AWindowOpenedLaterShowsWhatOthersSaved)
{
    // A processor that is never given an Instance's window, created before the other instance
    // saves.
    ValmoraAudioProcessor withoutWindow;
    Instance first;
    first.openManager();
    first.click (first.view().getTopBar().getSaveAsButton());
    first.retype ("While Closed");
    first.click (first.view().getSaveAsBox().getSaveButton());
    settle();

    // An instance whose editor was closed had no view to tell; its store learns when one opens.
    struct LateEditor : PresetManagerController::PresetDataProvider
    {
        juce::Component host;
        // A provider with nothing to give: it returns no preset data, refuses every apply and only
        // supplies a host component for the view.
        std::unique_ptr<juce::MemoryBlock> createPresetData() override { return nullptr; }
        bool applyPresetData (const void*, size_t) override { return false; }
        juce::Component& getPresetManagerHost() override { return host; }
    } editor;

    // Building a controller for this store is what opens a view; the store's lists are checked
    // right after.
    PresetManagerController controller (withoutWindow.getPresetStore(), editor);
    EXPECT_NE (Instance::row (controller.getView().getCategoryList(), "User Presets"), nullptr);
    const auto& root = withoutWindow.getPresetStore().getCategories().back();
    ASSERT_EQ (root.items.size(), 1u);
    EXPECT_EQ (root.items[0].name, "While Closed");
    EXPECT_EQ (withoutWindow.getPresetStore().getCurrentPreset().name, "Default") << "its own preset stays current";
}
