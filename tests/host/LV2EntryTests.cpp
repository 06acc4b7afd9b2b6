// The built LV2 binary driven directly, as the simplest hosts drive it: no features at all, or a
// URI map and a block length without the promise to keep to it, event ports left unconnected,
// and one block far longer than the plug-in was told to expect.

#include "../core/ProcessorFixture.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <lv2/atom/atom.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace
{
// Both the in-process reference and the instantiated plug-in run at this rate. The single run()
// call covers all 10000 frames, about 19.5 times the 512-frame blocks used for the reference and
// the 512 announced as the host's block length.
constexpr double sampleRate = 48000.0;
constexpr int length = 10000;

/** The host side of a URI map. */
struct HostUridMap
{
    // Looks the URI up by a linear scan and returns its position plus one, so URIDs start at 1 and
    // 0 is never handed out. The first new URI gets 1 and a second gets 2. Asking for the first
    // again returns 1 without adding it twice.
    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& uris = static_cast<HostUridMap*> (handle)->uris;

        for (size_t index = 0; index < uris.size(); ++index)
            if (uris[index] == uri)
                return (LV2_URID) index + 1;

        uris.emplace_back (uri);
        return (LV2_URID) uris.size();
    }

    std::vector<std::string> uris;
    // The feature's handle is this object's address, so the map must stay where it was built for
    // as long as the plug-in may call it.
    LV2_URID_Map feature { this, map };
};

/** The plug-in's binary, opened as a host opens it. */
struct LoadedBinary
{
    // RTLD_NOW resolves every symbol at open time, so an unresolved symbol makes handle null here
    // rather than failing later in run(). The test then reports dlerror().
    LoadedBinary() : handle (dlopen (VALMORA_LV2_BUNDLE "/libValmora.so", RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedBinary() { if (handle != nullptr) dlclose (handle); }

    const LV2_Descriptor* descriptor() const
    {
        using Entry = const LV2_Descriptor* (*) (uint32_t);
        // Yields null when the library did not open or does not export the entry point. Otherwise
        // index 0 asks the binary for its first plug-in.
        auto entry = handle != nullptr ? reinterpret_cast<Entry> (dlsym (handle, "lv2_descriptor")) : nullptr;
        return entry != nullptr ? entry (0) : nullptr;
    }

    void* handle;
};

// Two channels of sines, with the left channel mixing two frequencies. Peaks stay within 0.95 and
// 0.6, so the output is clearly above the 0.1 magnitude checked later.
juce::AudioBuffer<float> programme()
{
    juce::AudioBuffer<float> audio (2, length);

    for (int n = 0; n < length; ++n)
    {
        audio.setSample (0, n, 0.8f * (float) std::sin (n * 0.013) + 0.15f * (float) std::sin (n * 0.31));
        audio.setSample (1, n, 0.6f * (float) std::sin (n * 0.021));
    }

    return audio;
}

/** The processor itself, in host-sized blocks: what the plug-in must give whatever host runs it. */
juce::AudioBuffer<float> processedInProcess (const juce::AudioBuffer<float>& input)
{
    ValmoraAudioProcessor processor;
    prepare (processor, sampleRate, 512);
    auto audio = input;
    render (processor, audio, 512);
    return audio;
}
} // namespace

TEST (LV2Entry, HostsOfferingLittleOrNothingGetTheProcessorsOutputFromOneLongBlock)
{
    LoadedBinary binary;
    ASSERT_NE (binary.handle, nullptr) << dlerror();
    const auto* descriptor = binary.descriptor();
    ASSERT_NE (descriptor, nullptr);
    EXPECT_STREQ (descriptor->URI, VALMORA_LV2_URI);

    const auto input = programme();
    const auto expected = processedInProcess (input);

    HostUridMap map;
    int32_t hostBlockLength = 512;
    // Offers maxBlockLength as a 32-bit Int atom pointing at 512, ended by an all-zero entry. No
    // feature promises the bound will be kept, so the 10000-frame run exceeds it.
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, map.feature.map (&map, LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
          map.feature.map (&map, LV2_ATOM__Int), &hostBlockLength },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, &map.feature };
    // LV2_Feature carries a non-const data pointer, hence the const_cast.
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };

    // Each feature list ends with the null terminator LV2 requires. The first case consists of
    // nothing but that terminator.
    const struct
    {
        const char* host;
        std::vector<const LV2_Feature*> features;
    } cases[] = {
        { "no features (lv2apply)", { nullptr } },
        { "a URI map and a block length, no bound promised (lv2file)", { &mapFeature, &optionsFeature, nullptr } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.host);
        auto* instance = descriptor->instantiate (descriptor, sampleRate, VALMORA_LV2_BUNDLE "/", testCase.features.data());
        ASSERT_NE (instance, nullptr);

        auto audio = input;
        juce::AudioBuffer<float> output (2, length);
        // Starts at -1 so a latency the plug-in never wrote cannot pass the check below.
        float latency = -1.0f;
        // Audio goes to ports 0 to 3 and latency to port 6. Ports 4 and 5 are never connected.
        descriptor->connect_port (instance, 0, audio.getWritePointer (0));
        descriptor->connect_port (instance, 1, audio.getWritePointer (1));
        descriptor->connect_port (instance, 2, output.getWritePointer (0));
        descriptor->connect_port (instance, 3, output.getWritePointer (1));
        descriptor->connect_port (instance, 6, &latency);

        descriptor->activate (instance);
        // One call for the whole programme, far longer than any block length the plug-in was
        // given.
        descriptor->run (instance, (uint32_t) length);
        descriptor->deactivate (instance);
        descriptor->cleanup (instance);

        // Read after cleanup from the float the plug-in wrote; the sum is 1104 samples.
        EXPECT_EQ ((int) latency, 480 + 480 + 144);
        float difference = 0.0f;

        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < length; ++n)
                difference = std::max (difference, std::abs (output.getSample (channel, n) - expected.getSample (channel, n)));

        // Exact equality: one long block must give bit-for-bit the samples of 512-sample blocks.
        EXPECT_EQ (difference, 0.0f);
        // Guards against both renders being silent and so trivially equal.
        EXPECT_GT (output.getMagnitude (0, length), 0.1f);
    }
}
