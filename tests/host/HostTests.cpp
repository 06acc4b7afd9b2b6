// What a host sees: the built VST3 and LV2 bundles loaded through JUCE's VST3 and LV2 hosting
// (by the renderer's plug-in loader, as the renderer loads them).

#include "../core/ProcessorFixture.h"

#include "PluginHost.h"
#include "PresetStore.h"
#include "ValmoraState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
/** The VST3 parameter ID a JUCE plug-in derives from its string identifier. */
juce::String vst3IdentifierFor (const juce::String& identifier)
{
    return juce::String ((juce::uint32) identifier.hashCode() & 0x7fffffffu);
}

enum class Format { vst3, lv2 };

// Both bundle paths are build-time macros, so the tests always load the plug-ins this build
// produced, never an installed copy.
const char* bundleOf (Format format) { return format == Format::vst3 ? VALMORA_VST3_BUNDLE : VALMORA_LV2_BUNDLE; }
const char* nameOf (Format format) { return format == Format::vst3 ? "VST3" : "LV2"; }

// An error from either PluginLoader step ends up in `error`. A failed load gives back null after a
// non-fatal EXPECT failure, so each caller still needs its own ASSERT_NE to stop before
// dereferencing.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format format = Format::vst3, double sampleRate = 48000.0, int blockSize = 512)
{
    juce::String error;
    const auto loader = PluginLoader::open (juce::File (bundleOf (format)), error);
    auto instance = loader != nullptr ? loader->createInstance (sampleRate, blockSize, error) : nullptr;
    EXPECT_NE (instance, nullptr) << "cannot load " << bundleOf (format) << ": " << error;
    return instance;
}

// `normalisedDefault` is on the host's 0..1 scale, the value getDefaultValue and getValue report,
// not the plug-in's own units.
struct HostParameterExpectation
{
    const char* identifier;
    const char* name;
    float normalisedDefault;
};

// The order is the VST3 parameter order, so index 3 must stay "Global Bypass". Names are compared
// exactly, so each string has to match the published name character for character, spacing
// included.
const HostParameterExpectation expected[26] = {
    { "0INPUT", "Input Gain", 0.8163265f }, { "1OUTPUT", "Ouput Gain", 0.8163265f }, { "2GAIN", "Add Gain", 0.0f },
    { "3BYPASS", "Global Bypass", 0.0f }, { "4BYPASS", "HP Filter Bypass", 0.0f }, { "5BYPASS", "Comp Bypass", 0.0f },
    { "6BYPASS", "Multiband Bypass", 0.0f }, { "7BYPASS", "Width Bypass", 0.0f }, { "8BYPASS", "EQ Bypass", 0.0f },
    { "9BYPASS", "Limiter Bypass", 0.0f }, { "10BYPASS", "Dist Bypass", 0.0f }, { "11BYPASS", "Add Comp Bypass", 0.0f },
    { "12COMP", "Comp Amount", 0.0f }, { "13LOW", "MB Low Amount", 0.0f }, { "14LOW MID", "MB Low Mid Amount", 0.0f },
    { "15HIGH MID", "MB High Mid Amount", 0.0f }, { "16HIGH", "MB High Amount", 0.0f }, { "17STEREO", "Stereo Width", 0.0f },
    { "18BASS", "Bass Amount", 0.5f }, { "19TREBLE", "Treble Amount", 0.5f }, { "20DIST", "Dist Amount", 0.0f },
    { "21COMP", "Add Comp Amount", 0.0f }, { "MBLowGain", "MB Low Gain", 0.5f }, { "MBLowMidGain", "MB Low  Mid Gain", 0.5f },
    { "MBHighMidGain", "MB High Mid Gain", 0.5f }, { "MBHighGain", "MB High Gain", 0.5f },
};

// One input bus and one output bus, enough to ask about mono, stereo and mixed layouts.
juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet in, juce::AudioChannelSet out)
{
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (in);
    buses.outputBuses.add (out);
    return buses;
}

// Each block wraps the caller's channel pointers at an offset, so the plug-in processes `audio` in
// place. The last block takes what remains: 48000 samples at 512 give 93 full blocks (47616
// samples) and one of 384. The empty MIDI buffer is reused for every block.
void renderThrough (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int count = std::min (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, count);
        plugin.processBlock (block, midi);
    }
}
} // namespace

TEST (HostView, LoadsWithTwentySixParametersInOrder)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr) << "cannot load " << VALMORA_VST3_BUNDLE;

    EXPECT_EQ (plugin->getName(), "Valmora");
    EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Tarnwick");
    EXPECT_EQ (plugin->getPluginDescription().version, "2.0.2");
    EXPECT_FALSE (plugin->acceptsMidi());

    const auto& parameters = plugin->getParameters();
    // Exactly 26, so the loop below can index `expected` and `parameters` side by side.
    ASSERT_EQ (parameters.size(), 26);
    // Pointer equality: the host's bypass must be the plug-in's own fourth parameter, not an extra
    // one.
    EXPECT_EQ (plugin->getBypassParameter(), parameters[3]) << "the host's bypass is \"Global Bypass\"";

    for (int index = 0; index < 26; ++index)
    {
        SCOPED_TRACE (expected[index].identifier);
        // getParameterID is only on the hosted parameter type, hence the cast. A null result stops
        // this iteration through ASSERT_NE.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[index]);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), vst3IdentifierFor (expected[index].identifier));
        EXPECT_EQ (parameters[index]->getName (100), juce::String (expected[index].name));
        // Checking the current value as well as the default shows that a freshly loaded instance
        // starts at its defaults.
        EXPECT_NEAR (parameters[index]->getDefaultValue(), expected[index].normalisedDefault, 1e-6);
        EXPECT_NEAR (parameters[index]->getValue(), expected[index].normalisedDefault, 1e-6);
        EXPECT_TRUE (parameters[index]->isAutomatable());
    }
}

TEST (HostView, LV2PublishesTheSameParametersByNameWithTheirRangesAndDefaults)
{
    auto plugin = loadPlugin (Format::lv2);
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Valmora");
    EXPECT_EQ (plugin->getPluginDescription().fileOrIdentifier, VALMORA_LV2_URI);
    EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Tarnwick");

    // JUCE's LV2 hosting lists the parameters in its own order, and adds the host's bypass (the
    // plug-in's "enabled" port), which is not one of the plug-in's parameters.
    const auto& parameters = plugin->getParameters();
    // The 26 plug-in parameters plus the host's bypass.
    ASSERT_EQ (parameters.size(), 27);
    EXPECT_NE (plugin->getBypassParameter(), nullptr);

    for (const auto& expectation : expected)
    {
        SCOPED_TRACE (expectation.identifier);
        // Matching is by display name because the LV2 order differs. Exactly one match is
        // required, so a duplicated or renamed name fails here.
        juce::Array<juce::AudioProcessorParameter*> named;

        for (auto* parameter : parameters)
            if (parameter->getName (100) == expectation.name)
                named.add (parameter);

        ASSERT_EQ (named.size(), 1);
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (named[0]);
        ASSERT_NE (hosted, nullptr);
        // Only the ending is checked: the plug-in's URI, a colon and the identifier as
        // ValmoraAudioProcessor::lv2ParameterIdentifier converts it.
        EXPECT_TRUE (hosted->getParameterID().endsWith (juce::String (VALMORA_LV2_URI) + ":" + ValmoraAudioProcessor::lv2ParameterIdentifier (expectation.identifier)))
            << hosted->getParameterID();
        // None of the 26 may be the bypass the LV2 hosting adds.
        EXPECT_NE (named[0], plugin->getBypassParameter());
        EXPECT_NEAR (named[0]->getDefaultValue(), expectation.normalisedDefault, 1e-6);
        EXPECT_NEAR (named[0]->getValue(), expectation.normalisedDefault, 1e-6);
        // The host shows the published range's value: the same 0..1 the VST3 shows.
        EXPECT_NEAR (named[0]->getText (0.25f, 20).getFloatValue(), 0.25f, 1e-4);
        EXPECT_TRUE (named[0]->isAutomatable());
    }
}

TEST (HostView, LatencyLayoutsAndAudio)
{
    const struct
    {
        Format format;
        bool monoSupported; // JUCE's LV2 wrapper publishes the default layout only: stereo
    } cases[] = { { Format::vst3, true }, { Format::lv2, false } };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (nameOf (testCase.format));
        auto plugin = loadPlugin (testCase.format);
        ASSERT_NE (plugin, nullptr);

        EXPECT_TRUE (plugin->checkBusesLayoutSupported (layoutOf (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo())));
        // Mono in and out is accepted by the VST3 and refused by the LV2, as the case table
        // records.
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())), testCase.monoSupported);
        // Mono in with stereo out is refused by both formats.
        EXPECT_FALSE (plugin->checkBusesLayoutSupported (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));

        // The layout is set before prepareToPlay so the plug-in prepares for stereo.
        ASSERT_TRUE (plugin->setBusesLayout (layoutOf (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo())));
        plugin->setRateAndBufferSizeDetails (48000.0, 512);
        plugin->prepareToPlay (48000.0, 512);
        pumpMessages (100); // the VST3 announces its new latency through the host's event loop
        // 480 + 480 + 144 = 1104 samples at 48 kHz, the same in both formats.
        EXPECT_EQ (plugin->getLatencySamples(), 480 + 480 + 144);

        // One second of stereo sine. The magnitude is read over the second half, samples 24000 to
        // 47999, well past the 1104-sample latency, so the delayed signal is what gets measured.
        auto audio = sine (2, 48000, 440.0, 48000.0, 0.25f);
        renderThrough (*plugin, audio, 512);
        EXPECT_GT (audio.getMagnitude (0, 24000, 24000), 0.1f) << "audio passes through the plug-in";
        // The LV2 reports through its latency port on every block.
        EXPECT_EQ (plugin->getLatencySamples(), 480 + 480 + 144);
        plugin->releaseResources();
    }
}

TEST (HostView, MonoLayoutProcesses)
{
    auto plugin = loadPlugin (Format::vst3, 44100.0, 256);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    plugin->setRateAndBufferSizeDetails (44100.0, 256);
    plugin->prepareToPlay (44100.0, 256);
    pumpMessages (100);
    // At 44.1 kHz with 256-sample blocks the total is 441 + 441 + 133 = 1015 samples, different
    // from the 48 kHz figure, so the latency depends on the rate.
    EXPECT_EQ (plugin->getLatencySamples(), 441 + 441 + 133);

    auto audio = sine (1, 44100, 440.0, 44100.0, 0.25f);
    renderThrough (*plugin, audio, 256);
    // The second half of one second at 44.1 kHz, again well after the 1015-sample latency.
    EXPECT_GT (audio.getMagnitude (0, 22050, 22050), 0.1f);
}

TEST (HostView, StateSavedInOneFormatRestoresExactlyInEitherAndRendersIdentically)
{
    // A factory preset, loaded as a host restores a project, then host parameters set on top.
    PresetStore store ("valmora", "group.tarnwick.valmora2", ValmoraAudioProcessor::legacyPresetBlobSize,
                       "Valmora", "Factory Presets", "User Presets");
    juce::MemoryBlock presetFile;
    // A fixed factory preset, so the starting state is the same for every format pair.
    ASSERT_TRUE (juce::File (VALMORA_FACTORY_PRESETS_DIR).getChildFile ("02_Genre/02_Electronic.valmora").loadFileAsData (presetFile));
    const auto payload = store.unpackPresetData (presetFile.getData(), presetFile.getSize());
    ASSERT_TRUE (payload.has_value());
    // The preset payload is turned into a host-state blob before any instance exists. Every pair
    // below restores the same blob.
    const auto presetState = ValmoraState::hostStateFromPreset (*payload);
    ASSERT_TRUE (presetState.has_value());

    // Parameters are looked up by display name, so the same list works for both formats' parameter
    // orders.
    const std::pair<const char*, float> settings[] = { { "Add Gain", 0.85f }, { "Comp Amount", 0.6f }, { "MB Low Amount", 0.4f },
                                                       { "MB High Amount", 0.7f }, { "Stereo Width", 0.5f }, { "Bass Amount", 0.8f },
                                                       { "Treble Amount", 0.3f }, { "Dist Amount", 0.5f }, { "MB High Mid Gain", 0.7f } };

    // Each instance is prepared and fed identical input: 110 Hz on both channels, with the right
    // side halved and mixed with another sine so the two channels differ.
    auto renderFresh = [] (juce::AudioPluginInstance& plugin)
    {
        plugin.setRateAndBufferSizeDetails (48000.0, 512);
        plugin.prepareToPlay (48000.0, 512);
        auto audio = sine (2, 48000, 110.0, 48000.0, 0.7f);
        for (int n = 0; n < audio.getNumSamples(); ++n)
            audio.setSample (1, n, audio.getSample (1, n) * 0.5f + 0.2f * (float) std::sin (n * 0.37));
        renderThrough (plugin, audio, 512);
        return audio;
    };

    // Every pairing of save format and restore format, including each format with itself.
    const std::pair<Format, Format> cases[] = { { Format::vst3, Format::vst3 }, { Format::vst3, Format::lv2 },
                                                { Format::lv2, Format::vst3 }, { Format::lv2, Format::lv2 } };

    for (const auto& [from, to] : cases)
    {
        SCOPED_TRACE (juce::String (nameOf (from)) + " to " + nameOf (to));
        auto first = loadPlugin (from);
        ASSERT_NE (first, nullptr);
        ASSERT_TRUE (PluginLoader::setPluginState (*first, *presetState));

        for (const auto& [name, value] : settings)
        {
            auto* parameter = PluginLoader::findParameter (*first, name);
            ASSERT_NE (parameter, nullptr) << name;
            // Set through the host interface on top of the restored preset, so the saved state has
            // to carry host edits too.
            parameter->setValueNotifyingHost (value);
        }

        // JUCE's VST3 wrapper appends a few bytes of its own to the plug-in's 500.
        const auto state = PluginLoader::getPluginState (*first);
        ASSERT_TRUE (state.has_value());
        ASSERT_GE (state->getSize(), (size_t) ValmoraAudioProcessor::hostBlobSize);
        // Only the first hostBlobSize bytes are kept, which drops the bytes a wrapper may append.
        // A blob saved by one format can then be fed to either.
        const juce::MemoryBlock blob (state->getData(), ValmoraAudioProcessor::hostBlobSize);

        auto second = loadPlugin (to);
        ASSERT_NE (second, nullptr);
        ASSERT_TRUE (PluginLoader::setPluginState (*second, blob));
        const auto restored = PluginLoader::getPluginState (*second);
        ASSERT_TRUE (restored.has_value());
        ASSERT_GE (restored->getSize(), (size_t) ValmoraAudioProcessor::hostBlobSize);
        // The restoring instance must save back exactly the bytes it restored.
        EXPECT_TRUE (juce::MemoryBlock (restored->getData(), ValmoraAudioProcessor::hostBlobSize) == blob)
            << "the other format saves back the very bytes it restored";

        // Exact float equality: the values must survive the round trip without rounding.
        for (const auto& [name, value] : settings)
            EXPECT_EQ (PluginLoader::findParameter (*second, name)->getValue(), value) << name;

        // Both instances render after the restore, in the same fresh way, so any difference comes
        // from state alone.
        const auto a = renderFresh (*first);
        const auto b = renderFresh (*second);
        float difference = 0.0f;

        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < a.getNumSamples(); ++n)
                difference = std::max (difference, std::abs (a.getSample (channel, n) - b.getSample (channel, n)));

        // Zero, not a tolerance: the two renders must be sample-for-sample identical.
        EXPECT_EQ (difference, 0.0f);
    }
}
