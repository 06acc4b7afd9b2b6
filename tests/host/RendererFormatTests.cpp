// The renderer hosting the LV2 bundle (JUCE's LV2 hosting) and the VST3 bundle: the same preset,
// styles and settings give the same samples through either.

#include "HostFixture.h"

namespace
{
using namespace HostFixture;

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float difference = 0.0f;

    for (int channel = 0; channel < std::min (a.getNumChannels(), b.getNumChannels()); ++channel)
        for (int n = 0; n < std::min (a.getNumSamples(), b.getNumSamples()); ++n)
            difference = std::max (difference, std::abs (a.getSample (channel, n) - b.getSample (channel, n)));

    return difference;
}
} // namespace

TEST (RendererFormats, PresetStylesAndSettingsRenderTheSameThroughTheVST3AndTheLV2)
{
    ScratchFolder scratch;
    writeFixture (scratch / "fixture.wav");
    const auto preset = juce::File (VALMORA_FACTORY_PRESETS_DIR).getChildFile ("02_Genre/01_Rock.valmora");
    ASSERT_TRUE (preset.existsAsFile());

    auto render = [&] (const char* plugin, const char* output, bool withSettings)
    {
        juce::StringArray arguments { VALMORA_RENDERER, (scratch / "fixture.wav").getFullPathName(), "-o",
                                      (scratch / output).getFullPathName(), "--bits", "32", "-q", "--plugin", plugin };

        // A parameter by its name and one by its identifier, which the two formats publish differently.
        if (withSettings)
            arguments.addArray ({ "--preset", preset.getFullPathName(), "--style", "multiband=1",
                                  "--set", "Add Gain=0.9", "--set", "12COMP=0.7", "--set", "MB High Gain=0.7" });

        const auto result = runProgram (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        auto audio = readAudio (scratch / output);
        EXPECT_TRUE (audio.has_value()) << output;
        return audio.value_or (juce::AudioBuffer<float>());
    };

    const auto vst3 = render (VALMORA_VST3_BUNDLE, "vst3.wav", true);
    const auto lv2 = render (VALMORA_LV2_BUNDLE, "lv2.wav", true);
    const auto lv2Defaults = render (VALMORA_LV2_BUNDLE, "lv2-defaults.wav", false);

    ASSERT_EQ (vst3.getNumSamples(), (int) fixtureRate * 2);
    ASSERT_EQ (lv2.getNumSamples(), vst3.getNumSamples());
    EXPECT_EQ (largestDifference (vst3, lv2), 0.0f);
    EXPECT_GT (largestDifference (lv2, lv2Defaults), 0.01f) << "the settings must reach the LV2";
}

TEST (RendererFormats, RefusesAnLV2BundleItCannotHostFaithfully)
{
    ScratchFolder scratch;
    writeFixture (scratch / "fixture.wav");

    // A bundle with no plug-in in it; and a second copy of the plug-in's URI installed in the
    // user's LV2 folder, which any LV2 host would load in place of the bundle named.
    (scratch / "Empty.lv2").createDirectory();
    const auto home = scratch / "home";
    home.getChildFile (".lv2/Valmora-old.lv2").createDirectory();
    home.getChildFile (".lv2/Valmora-old.lv2/manifest.ttl").replaceWithText ("<" VALMORA_LV2_URI ">\n\ta lv2:Plugin ;\n");

    const struct
    {
        juce::File bundle;
        juce::File homeFolder;
        const char* message;
    } cases[] = {
        { scratch / "Empty.lv2", juce::File::getSpecialLocation (juce::File::userHomeDirectory), "no LV2 plug-in declared" },
        { juce::File (VALMORA_LV2_BUNDLE), home, "is also installed in" },
    };

    const auto realHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.message);
        setenv ("HOME", testCase.homeFolder.getFullPathName().toRawUTF8(), 1);
        const auto result = runProgram ({ VALMORA_RENDERER, (scratch / "fixture.wav").getFullPathName(), "-o",
                                          (scratch / "out.wav").getFullPathName(), "--plugin", testCase.bundle.getFullPathName() });
        setenv ("HOME", realHome.toRawUTF8(), 1);

        EXPECT_NE (result.exitCode, 0);
        EXPECT_TRUE (result.output.contains (testCase.message)) << result.output;
        EXPECT_FALSE ((scratch / "out.wav").exists());
    }
}
