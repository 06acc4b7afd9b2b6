// Roots the processors' data folders in a temporary folder for the whole program, so no test
// reads or writes a real user's presets or settings, and installs there what an installation has:
// the asset archive and the factory presets the build made.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace
{
class EditorTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        root = juce::File::createTempFile ("valmora-editor-tests");
        const auto common = root.getChildFile ("common/Tarnwick/Valmora");
        common.getChildFile ("appdata").createDirectory();
        juce::File (VALMORA_ASSET_ARCHIVE).copyFileTo (common.getChildFile ("appdata/Assets.twa"));
        juce::File (VALMORA_FACTORY_PRESETS_DIR).copyDirectoryTo (common.getChildFile ("Factory Presets"));
        setenv ("VALMORA_DATA_ROOT", root.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override { root.deleteRecursively(); }

private:
    juce::File root;
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment (new EditorTestEnvironment);
} // namespace
