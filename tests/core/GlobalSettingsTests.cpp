/*
 * Checks the shared settings store: values set on one TWGlobalSettings reach its file when the
 * store is destroyed or saved. They come back in a fresh store with exact-case keys, and a
 * caller-given default is returned for absent keys. A store made earlier sees another store's
 * saved values only after reload, and the reload keeps its own unsaved ones.
 */
#include "ProcessorFixture.h"

TEST (GlobalSettings, SharedThroughOneCompressedFileInTheUserFolder)
{
    const auto file = TestEnvironment::dataRoot().getChildFile ("user/Tarnwick/Valmora/Valmora.settings");
    // Removing the file first means the reopened store below can only hold what this block wrote.
    file.deleteFile();

    {
        TWGlobalSettings settings;
        EXPECT_EQ (settings.getFile(), file);
        settings.set ("Zoom", "150");
        settings.set ("zoom", "other key: names are case-sensitive");
    } // written when the store goes away

    ASSERT_TRUE (file.existsAsFile());
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    EXPECT_EQ (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()).indexOf ("Zoom"), -1)
        << "stored compressed, not as plain text";

    TWGlobalSettings reopened;
    EXPECT_EQ (reopened.get ("Zoom"), "150");
    EXPECT_EQ (reopened.get ("zoom"), "other key: names are case-sensitive");
    EXPECT_EQ (reopened.get ("Missing", "fallback"), "fallback");
}

TEST (GlobalSettings, AStoreMadeEarlierSeesWhatAnotherSavedOnceItReloads)
{
    TWGlobalSettings first;
    first.set ("Zoom", "100");
    first.save();

    TWGlobalSettings second;
    second.set ("Zoom", "175");
    second.save();

    EXPECT_EQ (first.get ("Zoom"), "100") << "an open store keeps what it read";
    first.reload();
    EXPECT_EQ (first.get ("Zoom"), "175");

    first.set ("Other", "kept");   // pending, not yet written: a reload must not lose it
    first.reload();
    EXPECT_EQ (first.get ("Other"), "kept");
    EXPECT_EQ (first.get ("Zoom"), "175");
}
