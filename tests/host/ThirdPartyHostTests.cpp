// The LV2 bundle in hosts nobody here wrote: lilv's lv2ls, lv2info and lv2apply (Debian's
// lilv-utils) and lv2file (Debian's lv2file), run as programs on a short fixture file and
// compared with the renderer's output through the VST3.

#include "HostFixture.h"

namespace
{
using namespace HostFixture;

/** The processor's latency at the fixture's rate, as it reports it to every host. */
int latencyAtFixtureRate()
{
    ValmoraAudioProcessor processor;
    prepare (processor, fixtureRate, 512);
    return processor.getLatencySamples();
}

/** The largest difference between `hosted`, which still holds the plug-in's latency (lv2apply and
    lv2file do not compensate it), and `reference`, lined up with its input by the renderer. */
float largestDifference (const juce::AudioBuffer<float>& hosted, const juce::AudioBuffer<float>& reference, int latency)
{
    float difference = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int n = 0; n + latency < reference.getNumSamples(); ++n)
            difference = std::max (difference, std::abs (hosted.getSample (channel, n + latency) - reference.getSample (channel, n)));

    return difference;
}

/** Splits lv2info's listing into the text of each "Port N:" section. */
juce::StringArray portSections (const juce::String& listing)
{
    juce::StringArray sections;

    for (int index = 0;; ++index)
    {
        const auto heading = "Port " + juce::String (index) + ":";

        if (! listing.contains (heading))
            return sections;

        sections.add (listing.fromFirstOccurrenceOf (heading, false, false).upToFirstOccurrenceOf ("Port " + juce::String (index + 1) + ":", false, false));
    }
}
} // namespace

TEST (ThirdPartyHosts, LilvListsThePluginWithStereoAudioPortsAndALatencyPort)
{
    const auto listed = runProgram ({ "lv2ls" });
    ASSERT_TRUE (listed.started) << "lv2ls not found: scripts/setup.sh installs lilv-utils";
    EXPECT_TRUE (juce::StringArray::fromLines (listed.output).contains (VALMORA_LV2_URI)) << listed.output;

    const auto info = runProgram ({ "lv2info", VALMORA_LV2_URI });
    ASSERT_EQ (info.exitCode, 0) << info.output;
    EXPECT_TRUE (info.output.contains ("Name:              Valmora")) << info.output;
    EXPECT_TRUE (info.output.contains ("Author:            Tarnwick"));
    EXPECT_TRUE (info.output.contains ("Has latency:       yes"));
    EXPECT_FALSE (info.output.contains ("Required Features:")) << "a host offering nothing must still be able to run it";

    const auto ports = portSections (info.output);
    ASSERT_EQ (ports.size(), 9) << info.output;

    const struct
    {
        const char* symbol;
        const char* direction;
        const char* type;
    } expectedPorts[] = {
        { "audio_in_1", "InputPort", "AudioPort" }, { "audio_in_2", "InputPort", "AudioPort" },
        { "audio_out_1", "OutputPort", "AudioPort" }, { "audio_out_2", "OutputPort", "AudioPort" },
        { "in", "InputPort", "AtomPort" }, { "out", "OutputPort", "AtomPort" },
        { "latency", "OutputPort", "ControlPort" },
    };

    for (int index = 0; index < (int) std::size (expectedPorts); ++index)
    {
        SCOPED_TRACE (expectedPorts[index].symbol);
        EXPECT_TRUE (ports[index].contains (juce::String ("Symbol:      ") + expectedPorts[index].symbol + "\n")) << ports[index];
        EXPECT_TRUE (ports[index].contains (juce::String ("#") + expectedPorts[index].direction));
        EXPECT_TRUE (ports[index].contains (juce::String ("#") + expectedPorts[index].type));
    }

    EXPECT_TRUE (ports[6].contains ("lv2core#latency")) << "the latency port is designated as such";
    EXPECT_TRUE (ports[6].contains ("reportsLatency"));
}

TEST (ThirdPartyHosts, Lv2applyAndLv2fileRenderWhatTheRendererRendersThroughTheVST3)
{
    ScratchFolder scratch;
    const auto input = writeFixture (scratch / "fixture.wav");
    const int latency = latencyAtFixtureRate();
    ASSERT_GT (latency, 0);

    // The renderer at the plug-in's default settings, as 32-bit float.
    const auto rendered = runProgram ({ VALMORA_RENDERER, (scratch / "fixture.wav").getFullPathName(),
                                        "-o", (scratch / "vst3.wav").getFullPathName(), "--bits", "32", "-q" });
    ASSERT_EQ (rendered.exitCode, 0) << rendered.output;
    const auto reference = readAudio (scratch / "vst3.wav");
    ASSERT_TRUE (reference.has_value());
    ASSERT_EQ (reference->getNumSamples(), input.getNumSamples());
    ASSERT_GT (reference->getMagnitude (0, reference->getNumSamples()), 0.1f);

    const struct
    {
        const char* host;
        juce::StringArray arguments;
    } hosts[] = {
        { "lv2apply", { "lv2apply", "-i", (scratch / "fixture.wav").getFullPathName(), "-o", (scratch / "lv2apply.wav").getFullPathName(), VALMORA_LV2_URI } },
        { "lv2file", { "lv2file", "-i", (scratch / "fixture.wav").getFullPathName(), "-o", (scratch / "lv2file.wav").getFullPathName(), VALMORA_LV2_URI } },
    };

    for (const auto& host : hosts)
    {
        SCOPED_TRACE (host.host);
        const auto result = runProgram (host.arguments, true);
        ASSERT_TRUE (result.started) << host.host << " not found: scripts/setup.sh installs it";
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto output = readAudio (scratch / (juce::String (host.host) + ".wav").toRawUTF8());
        ASSERT_TRUE (output.has_value()) << "no readable output";
        ASSERT_EQ (output->getNumChannels(), 2);
        ASSERT_EQ (output->getNumSamples(), input.getNumSamples());

        EXPECT_LE (largestDifference (*output, *reference, latency), 1.0e-6f);
        // The same output one sample off would differ clearly: the comparison sees alignment.
        EXPECT_GT (largestDifference (*output, *reference, latency + 1), 1.0e-3f);
    }
}
