// Saving: Save over the current user preset, Save As with its name rules, and deleting after the
// confirmation.

#include "PresetManagerFixture.h"

using namespace preset_test;

namespace
{
// Drives a plugin instance's preset manager through its user interface to check saving: Save over
// the current user preset, Save As with its name checks, buttons and keys, and deletion behind a
// confirmation dialogue. Each test builds an Instance from the fixture, opens the manager, picks a
// preset with choose, and acts through click, type, retype and pressKey. It then checks the files
// under userRoot, the store's current preset and the view's selection. The helpers count the files
// directly inside a folder, build a second PresetStore that scans the folders again from disk, and
// look up an item by category display name and item name.
int filesIn (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFiles, "*");
}

/** A fresh scan of the folders, as a new instance would see them. */
std::unique_ptr<PresetStore> scanAgain()
{
    // This store is separate from every Instance, so an item found in it shows that a save reached
    // disk and not only an instance's own lists.
    return std::make_unique<PresetStore> ("valmora", "group.tarnwick.valmora2", 460, "Valmora", "Factory Presets", "User Presets");
}

// Returns the first item whose category display name and item name both match exactly, letter case
// included, or nullptr when none does.
const PresetItem* listed (const PresetStore& store, const juce::String& category, const juce::String& name)
{
    for (const auto& c : store.getCategories())
        if (c.displayName == category)
            for (const auto& item : c.items)
                if (item.name == name)
                    return &item;

    return nullptr;
}
} // namespace

TEST_F (PresetManagerTest, SaveRewritesTheCurrentUserPresetsOwnFile)
{
    // Three layouts. A plain file at the user root. A file name with a dot, which the list shows
    // without it (My.Mix as MyMix). A file in a numbered subfolder, which appears as its own
    // category with the numeric prefixes dropped (02_Vocals/01_Bright as Bright under Vocals).
    struct Case { const char* file; const char* category; const char* shown; };
    const Case cases[] = {
        { "Mix.valmora", "User Presets", "Mix" },
        { "My.Mix.valmora", "User Presets", "MyMix" },
        { "02_Vocals/01_Bright.valmora", "Vocals", "Bright" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        // Each case starts from an empty user folder, so the file count checked after saving sees
        // only this case's file.
        userRoot().deleteRecursively();
        const auto file = writeUserPreset (c.file);

        Instance instance;
        instance.openManager();
        instance.choose (c.category, c.shown);
        // If Save were disabled here, the click below would do nothing and the later checks would
        // fail for the wrong reason.
        ASSERT_TRUE (instance.view().getTopBar().getSaveButton().isButtonEnabled());

        // A changed parameter and module style make the state differ from the file's payload, so
        // the equality after the click proves the file was rewritten.
        setParameter (instance.processor, 0, 0.9f);
        instance.processor.setModuleStyle (6, 4);
        const auto expected = instance.state();
        ASSERT_NE (payloadOf (file), expected);

        instance.click (instance.view().getTopBar().getSaveButton());

        // Save writes a 492-byte file, the same size that Save As and Export produce in the other
        // tests.
        EXPECT_EQ (file.getSize(), 492);
        EXPECT_EQ (payloadOf (file), expected);
        // filesIn does not recurse. The subfolder case leaves no file at the root, so 0 is
        // expected; the other cases expect 1, the rewritten file, and no second one beside it.
        EXPECT_EQ (filesIn (userRoot()), juce::String (c.file).contains ("/") ? 0 : 1) << "no second file";
        // The current preset still points at the same file, so a later Save writes there again.
        EXPECT_EQ (instance.current().file, file);
    }
}

TEST_F (PresetManagerTest, SaveIsOfferedOnlyForUserPresets)
{
    Instance instance;
    auto& save = instance.view().getTopBar().getSaveButton();
    instance.openManager();
    instance.choose ("Genre", "Rock");
    // A factory preset leaves Save disabled.
    EXPECT_FALSE (save.isButtonEnabled());

    const auto before = fileContents (instance.current().file);
    setParameter (instance.processor, 0, 0.9f);
    // Clicking the disabled button must neither rewrite the factory file nor create anything under
    // the user folder.
    instance.click (save);

    EXPECT_EQ (fileContents (instance.current().file), before);
    // The user folder may not exist at all, so this passes when it is missing or empty.
    EXPECT_FALSE (userRoot().exists() && filesIn (userRoot()) > 0);
}

TEST_F (PresetManagerTest, SaveAsWritesANewUserPresetThatANewScanLists)
{
    Instance instance;
    auto& view = instance.view();
    auto& box = view.getSaveAsBox();
    instance.openManager();
    instance.choose ("Genre", "Jazz");
    setParameter (instance.processor, 0, 0.65f);
    const auto expected = instance.state();

    instance.click (view.getTopBar().getSaveAsButton());
    // Save As attaches the box to the view; a null parent means the box is closed.
    ASSERT_EQ (box.getParentComponent(), &view);
    EXPECT_EQ (box.getNameField().getText(), "Jazz") << "the box starts from the current name";

    // Typing replaces the selected name.
    instance.type ("Late Night");
    EXPECT_EQ (box.getNameField().getText(), "Late Night");
    ASSERT_TRUE (box.getSaveButton().isVisible());
    ASSERT_TRUE (box.getSaveButton().isButtonEnabled());
    instance.click (box.getSaveButton());

    // Save As writes at the user root, naming the file after the typed text plus the .valmora
    // extension.
    const auto file = userRoot().getChildFile ("Late Night.valmora");
    EXPECT_EQ (file.getSize(), 492);
    EXPECT_EQ (payloadOf (file), expected);
    // Closing after a save also clears what the box held, as holdsData shows.
    EXPECT_EQ (box.getParentComponent(), nullptr) << "the box closes once saved";
    EXPECT_FALSE (box.holdsData());

    // A store that scans again from disk must list the new preset, so any instance would see it,
    // not only this one.
    const auto rescanned = scanAgain();
    EXPECT_NE (listed (*rescanned, "User Presets", "Late Night"), nullptr);

    // The new preset is current and shown in the user presets.
    EXPECT_EQ (instance.current().name, "Late Night");
    EXPECT_TRUE (instance.current().valid);
    EXPECT_EQ (view.getRevealButton().getCurrentPreset().name, "Late Night");
    // The user presets are expected as the last category, so the selected row is the category
    // count minus one.
    EXPECT_EQ (view.getCategoryList().getSelectedRow(), (int) instance.store().getCategories().size() - 1);
    EXPECT_EQ (Instance::row (view.getPresetList(), "Late Night")->isSelected(), true);
    // The new current preset is a user preset, so Save becomes enabled.
    EXPECT_TRUE (view.getTopBar().getSaveButton().isButtonEnabled());
}

TEST_F (PresetManagerTest, SaveAsKeys)
{
    struct Case { const char* what; const char* name; juce::KeyPress key; bool saved; };
    // The third case types a single character, which the name rules leave with Save disabled, so
    // Return must not save it.
    const Case cases[] = {
        { "Return saves a new name", "Keyed", juce::KeyPress (juce::KeyPress::returnKey), true },
        { "Escape cancels", "Escaped", juce::KeyPress (juce::KeyPress::escapeKey), false },
        { "Return does nothing while Save is disabled", "K", juce::KeyPress (juce::KeyPress::returnKey), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        userRoot().deleteRecursively();
        Instance instance;
        auto& box = instance.view().getSaveAsBox();
        instance.openManager();
        instance.click (instance.view().getTopBar().getSaveAsButton());
        instance.retype (c.name);
        instance.pressKey (c.key);

        const auto file = userRoot().getChildFile (juce::String (c.name) + ".valmora");
        EXPECT_EQ (file.existsAsFile(), c.saved);
        // The box is expected to close on Escape or after a save, and to stay open when Return
        // meets a disabled Save.
        const bool closed = c.key.isKeyCode (juce::KeyPress::escapeKey) || c.saved;
        EXPECT_EQ (box.getParentComponent() == nullptr, closed);
        // Neither key closes the manager itself.
        EXPECT_TRUE (instance.view().isManagerOpen());
    }
}

// The mend: the preset folder refuses some names. Such a name is treated like one that is too
// short (Save shown, disabled; Return does nothing), and a write the store still refuses keeps the
// box open with its data.
TEST_F (PresetManagerTest, SaveAsNameRules)
{
    // A listed preset, so typing its name must offer Replace in place of Save.
    writeUserPreset ("Mix.valmora");

    // Not a valid preset, so not listed, but a save under its name would replace it.
    userRoot().getChildFile ("Broken.valmora").replaceWithText ("not a preset");

    // What the box should offer for a name: a disabled Save, an enabled Save, or Replace in place
    // of Save.
    enum Offer { disabledSave, save, replace };
    struct Case { const char* what; juce::String name; Offer offer; };
    // The cases expect spaces around a name to be ignored ("   a   " counts as one character, "
    // Mix " matches Mix) and names under two characters to be refused. Matching against existing
    // files is expected to be case sensitive ("mix" offers Save). A single dot is accepted, but
    // two in a row are not.
    const Case cases[] = {
        { "empty", "", disabledSave },
        { "one character", "a", disabledSave },
        { "one character among spaces", "   a   ", disabledSave },
        { "only spaces", "      ", disabledSave },
        { "two characters", "ab", save },
        { "a path up", "../evil", disabledSave },
        { "two dots inside", "a..b", disabledSave },
        { "a slash", "a/b", disabledSave },
        { "a backslash", "a\\b", disabledSave },
        { "a leading tilde", "~home", disabledSave },
        { "a tab (pasted)", "tab\tname", disabledSave },
        { "a delete character (pasted)", juce::String ("del") + juce::String::charToString (0x7f), disabledSave },
        { "an existing name", "Mix", replace },
        { "an existing name with spaces around", "  Mix ", replace },
        { "another letter case", "mix", save },
        { "a file that is not listed", "Broken", replace },
        { "a dot inside", "v1.2", save },
    };

    Instance instance;
    auto& box = instance.view().getSaveAsBox();
    instance.openManager();
    instance.click (instance.view().getTopBar().getSaveAsButton());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The box stays open across all cases, so the field is cleared before each one.
        instance.retype ({});

        // Characters the keyboard cannot type arrive by pasting.
        if (c.name.containsAnyOf (juce::String ("\t") + juce::String::charToString (0x7f)))
        {
            box.getNameField().insertTextAtCaret (c.name);
            // Pasting goes around type, so settle is called here before the buttons are checked.
            settle();
        }
        else
        {
            instance.type (c.name);
        }

        // Save and Replace are never shown together, and Save reports enabled for every offer
        // except disabledSave.
        EXPECT_EQ (box.getSaveButton().isVisible(), c.offer != replace);
        EXPECT_EQ (box.getReplaceButton().isVisible(), c.offer == replace);
        EXPECT_EQ (box.getSaveButton().isButtonEnabled(), c.offer != disabledSave);

        if (c.offer == disabledSave)
        {
            // Counts every file and folder below the user root recursively, so a write into a
            // subfolder made from a slash in the name would also show.
            const auto before = userRoot().findChildFiles (juce::File::findFilesAndDirectories, true).size();
            instance.click (box.getSaveButton());
            // Both the button and Return are tried, so neither path may go around the disabled
            // state.
            instance.pressKey (juce::KeyPress (juce::KeyPress::returnKey));

            EXPECT_EQ (box.getParentComponent(), &instance.view()) << "the box stays open";
            EXPECT_TRUE (box.holdsData());
            EXPECT_EQ (userRoot().findChildFiles (juce::File::findFilesAndDirectories, true).size(), before);
            // Also checks one specific path under the data root where the "../evil" name could
            // have landed.
            EXPECT_FALSE (TestEnvironment::dataRoot().getChildFile ("user/Tarnwick/Valmora/evil.valmora").exists());
        }
    }

    // A name with dots is written and becomes current, though the list shows it without them.
    instance.retype ("v1.2");
    instance.click (box.getSaveButton());
    EXPECT_TRUE (userRoot().getChildFile ("v1.2.valmora").existsAsFile());
    EXPECT_EQ (box.getParentComponent(), nullptr);
    // The file name keeps the dot while the shown name drops it, like My.Mix shown as MyMix.
    EXPECT_EQ (instance.current().name, "v12");
    EXPECT_EQ (instance.current().file, userRoot().getChildFile ("v1.2.valmora"));
}

TEST_F (PresetManagerTest, SaveAsStaysOpenWhenTheWriteFails)
{
    // A folder where the preset file would go: the store can neither delete nor write it.
    const auto blocker = userRoot().getChildFile ("Blocked.valmora");
    // Creating a file inside it makes Blocked.valmora a folder, so the name matches an existing
    // entry and Replace is offered.
    ASSERT_TRUE (blocker.getChildFile ("inside").create().wasOk());

    Instance instance;
    auto& box = instance.view().getSaveAsBox();
    instance.openManager();
    instance.click (instance.view().getTopBar().getSaveAsButton());
    instance.retype ("Blocked");
    ASSERT_TRUE (box.getReplaceButton().isVisible());

    // Copied before the attempt, so the checks below can show that the current preset did not
    // move.
    const auto currentBefore = instance.current();
    instance.click (box.getReplaceButton());

    EXPECT_EQ (box.getParentComponent(), &instance.view()) << "nothing was saved, so the box stays open";
    EXPECT_TRUE (box.holdsData());
    EXPECT_TRUE (blocker.isDirectory());
    EXPECT_EQ (instance.current().file, currentBefore.file);

    // Another name then saves the data it kept.
    instance.retype ("Unblocked");
    instance.click (box.getSaveButton());
    EXPECT_EQ (userRoot().getChildFile ("Unblocked.valmora").getSize(), 492);
    // A successful save closes the box.
    EXPECT_EQ (box.getParentComponent(), nullptr);
}

TEST_F (PresetManagerTest, ClosingTheManagerDropsAnOpenSaveAs)
{
    Instance instance;
    auto& box = instance.view().getSaveAsBox();
    instance.openManager();
    instance.click (instance.view().getTopBar().getSaveAsButton());
    instance.retype ("Never");
    // The click on the host at (700, 350) is expected to close the manager, and with it the box
    // and its unsaved name.
    instance.clickAt (instance.host, { 700.0f, 350.0f });

    EXPECT_FALSE (instance.view().isManagerOpen());
    EXPECT_EQ (box.getParentComponent(), nullptr);
    EXPECT_FALSE (box.holdsData());
    EXPECT_FALSE (userRoot().getChildFile ("Never.valmora").exists());
}

TEST_F (PresetManagerTest, DeleteAsksFirst)
{
    writeUserPreset ("Alpha.valmora");
    writeUserPreset ("Beta.valmora");
    writeUserPreset ("Gamma.valmora");

    Instance instance;
    auto& view = instance.view();
    auto& dialogue = view.getDialogue();
    instance.openManager();
    // Gamma is made current before Beta is deleted, so its row can be followed when the list
    // shrinks.
    instance.choose ("User Presets", "Gamma");

    auto* beta = Instance::row (view.getPresetList(), "Beta");
    // ASSERT stops the test before the dereference below if the row has no delete button.
    ASSERT_NE (beta->getDeleteButton(), nullptr);
    instance.click (*beta->getDeleteButton());

    ASSERT_EQ (dialogue.getParentComponent(), &view);
    EXPECT_EQ (dialogue.getTitleText(), "Delete preset?");
    // The dialogue's message is the preset's name.
    EXPECT_EQ (dialogue.getMessageText(), "Beta");
    EXPECT_TRUE (userRoot().getChildFile ("Beta.valmora").existsAsFile()) << "nothing is deleted before the answer";

    // Cancel, and Escape, leave the preset and the lists alone.
    instance.click (dialogue.getCancelButton());
    EXPECT_EQ (dialogue.getParentComponent(), nullptr);
    instance.click (*Instance::row (view.getPresetList(), "Beta")->getDeleteButton());
    // Escape is sent straight to the dialogue's keyPressed, not through the instance's key helper.
    dialogue.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (dialogue.getParentComponent(), nullptr);
    EXPECT_TRUE (userRoot().getChildFile ("Beta.valmora").existsAsFile());
    EXPECT_EQ (view.getPresetList().getNumRows(), 3);

    instance.click (*Instance::row (view.getPresetList(), "Beta")->getDeleteButton());
    instance.click (dialogue.getConfirmButton());

    EXPECT_FALSE (userRoot().getChildFile ("Beta.valmora").exists());
    EXPECT_TRUE (userRoot().getChildFile ("Alpha.valmora").existsAsFile());
    EXPECT_TRUE (userRoot().getChildFile ("Gamma.valmora").existsAsFile());
    // ASSERT makes the row lookups below run on a list of the expected length.
    ASSERT_EQ (view.getPresetList().getNumRows(), 2);
    EXPECT_EQ (Instance::row (view.getPresetList(), "Beta"), nullptr);

    // The current preset moved up a row and is still the one marked.
    EXPECT_EQ (instance.current().name, "Gamma");
    // Sorted as Alpha, Beta, Gamma, Gamma was at index 2; with Beta gone it sits at index 1, and
    // both the current preset's itemIndex and the list selection must follow it.
    EXPECT_EQ (instance.current().itemIndex, 1);
    EXPECT_EQ (view.getPresetList().getSelectedRow(), 1);
}

TEST_F (PresetManagerTest, DeletingTheCurrentPresetLeavesNoPresetCurrent)
{
    writeUserPreset ("Alpha.valmora");
    writeUserPreset ("Beta.valmora");

    Instance instance;
    auto& view = instance.view();
    instance.openManager();
    instance.choose ("User Presets", "Alpha");
    instance.click (*Instance::row (view.getPresetList(), "Alpha")->getDeleteButton());
    instance.click (view.getDialogue().getConfirmButton());

    // Deleting the current preset keeps its name but marks it not valid.
    EXPECT_FALSE (instance.current().valid);
    EXPECT_EQ (instance.current().name, "Alpha");
    EXPECT_EQ (view.getPresetList().getSelectedRow(), -1) << "Beta took Alpha's row but is not current";
    EXPECT_FALSE (view.getTopBar().getSaveButton().isButtonEnabled()) << "Save would write the deleted preset back";

    // Clicking the disabled Save must not write Alpha's file back.
    instance.click (view.getTopBar().getSaveButton());
    EXPECT_FALSE (userRoot().getChildFile ("Alpha.valmora").exists());
}
