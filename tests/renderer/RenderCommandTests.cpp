// valmora-render as a user runs it: real files in, real files out, through the built VST3.

#include "RendererTestSupport.h"

#include "ModuleStyles.h"
#include "StyleNames.h"

namespace
{
constexpr double trackSeconds = 6.0;

/** The written file's loudness, measured here from what a reader gets back. */
double loudnessOf (const juce::File& file)
{
    // Measured from the file as read back, so the figure includes what quantising and the format
    // did to the samples.
    const auto contents = readBack (file);
    return Loudness::integrated (contents.samples, contents.sampleRate);
}

juce::var readJson (const juce::File& file)
{
    const auto parsed = juce::JSON::parse (file.loadFileAsString());
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void;
    // a failed parse is recorded and the test carries on.
    EXPECT_TRUE (parsed.isObject()) << file.loadFileAsString();
    return parsed;
}

juce::var trackEntry (const juce::var& report, int index)
{
    return report["tracks"][index];
}

/** The same input rendered in this process by the processor itself, lined up as the renderer
    lines it up (its latency removed, silence fed after the end). */
juce::AudioBuffer<float> renderInProcess (ValmoraAudioProcessor& processor, const juce::AudioBuffer<float>& input, double sampleRate)
{
    // The processor is prepared with 512-sample blocks and the input's channel count, and its
    // latency is read after preparing. The input is padded by that many samples and rendered, and
    // the aligned copy starts that far in: with a latency of 64, output sample n comes from
    // position n + 64.
    const int channels = input.getNumChannels();
    prepare (processor, sampleRate, 512, channels);
    const int latency = processor.getLatencySamples();
    juce::AudioBuffer<float> audio (channels, input.getNumSamples() + latency);
    // Clearing makes the padding after the input silent, and that silence pushes the delayed end
    // of the input out.
    audio.clear();
    for (int channel = 0; channel < channels; ++channel)
        audio.copyFrom (channel, 0, input, channel, 0, input.getNumSamples());

    render (processor, audio, 512);

    juce::AudioBuffer<float> aligned (channels, input.getNumSamples());
    for (int channel = 0; channel < channels; ++channel)
        aligned.copyFrom (channel, 0, audio, channel, latency, input.getNumSamples());
    return aligned;
}

// Compares only where both buffers overlap, so a mismatched shape is reported by the two
// expectations above yet still yields a number.
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    EXPECT_EQ (a.getNumChannels(), b.getNumChannels());
    EXPECT_EQ (a.getNumSamples(), b.getNumSamples());
    float largest = 0.0f;
    for (int channel = 0; channel < std::min (a.getNumChannels(), b.getNumChannels()); ++channel)
        for (int n = 0; n < std::min (a.getNumSamples(), b.getNumSamples()); ++n)
            largest = std::max (largest, std::abs (a.getSample (channel, n) - b.getSample (channel, n)));
    return largest;
}
} // namespace

// For each case an input is written in the given format and rendered with a report; the output
// must keep the input's rate, channel count and decoded length, peak above 0.01, and match bits,
// dither and the rate warning in both the report and the console text.
TEST (RenderCommandTest, ReadsEachInputFormatAndWritesEachOutputFormatAtTheInputsRate)
{
    ScratchFolder scratch;

    struct Case
    {
        const char* input;
        int inputFormat;
        double sampleRate;
        int channels;
        juce::StringArray outputArguments;
        const char* expectedOutput;
        int expectedBits;
        bool warnsOfRate = false;
    };

    // Without --bits the output has 24 bits; without -o the name is the input's stem plus
    // "-valmora", with the input's extension or that of --format. Dither appears only at 16 bits,
    // and the 22050 Hz input is the one case expected to warn.
    const Case cases[] = {
        { "stereo48.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000.0, 2, { "-o", "flac-in.wav" }, "flac-in.wav", 24 },
        { "mono.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100.0, 1, { "-o", "mp3-in.flac", "--bits", "16" }, "mp3-in.flac", 16 },
        { "stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100.0, 2, { "-o", "ogg-in.aiff", "--bits", "32" }, "ogg-in.aiff", 32 },
        { "hires.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 96000.0, 2, {}, "hires-valmora.aiff", 24 },
        { "plain.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100.0, 2, { "--format", "flac", "--bits", "16" }, "plain-valmora.flac", 16 },
        // The plug-in runs its modules at 44.1 kHz at least: such a file passes through at its
        // own rate, with a warning that the filters sit off their frequencies.
        { "low.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050.0, 1, { "-o", "low-out.wav" }, "low-out.wav", 24, true },
    };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.input);
        const auto input = scratch.file (entry.input);
        writeWithSndfile (input, testTrack (entry.sampleRate, 2.0, 0.5f, false, entry.channels), entry.sampleRate, entry.inputFormat);
        // The decoded length, not the generated one, is the reference, since MP3 frames may pad
        // the end.
        const auto decoded = readBack (input);

        juce::StringArray arguments { entry.input, "-q", "--report", "report.json" };
        arguments.addArray (entry.outputArguments);
        // Relative names in the arguments, such as report.json, are read back from the scratch
        // folder, which the run is given as its folder.
        const auto run = runRenderer (arguments, scratch.path());
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto output = readBack (scratch.file (entry.expectedOutput));
        EXPECT_EQ (output.sampleRate, entry.sampleRate);
        EXPECT_EQ (output.samples.getNumChannels(), entry.channels);
        EXPECT_EQ (output.samples.getNumSamples(), decoded.samples.getNumSamples()) << "the output is lined up with the input, no longer";
        EXPECT_GT (output.samples.getMagnitude (0, output.samples.getNumSamples()), 0.01f);

        const auto track = trackEntry (readJson (scratch.file ("report.json")), 0);
        EXPECT_EQ ((int) track["bits"], entry.expectedBits);
        EXPECT_EQ (track["dither"].toString(), entry.expectedBits == 16 ? "TPDF" : "");
        EXPECT_EQ (run.output.contains ("TPDF dither"), entry.expectedBits == 16) << run.output;
        EXPECT_EQ ((double) track["sampleRate"], entry.sampleRate);
        EXPECT_EQ (run.output.contains ("runs its modules at 44100 Hz"), entry.warnsOfRate) << run.output;
    }
}

TEST (RenderCommandTest, LoudnessTargetIsMetOnTheDemoMixAQuietTrackAndALoudTrack)
{
    ScratchFolder scratch;
    writeWithSndfile (scratch.file ("quiet.wav"), testTrack (44100.0, trackSeconds, 0.05f), 44100.0, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    writeWithSndfile (scratch.file ("loud.flac"), testTrack (44100.0, trackSeconds, 6.0f, true), 44100.0, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);

    struct Case { juce::StringArray inputArguments; const char* output; double target; bool gainUp; };
    // The first case names no input file and writes demo.wav from the demo mix the test is named
    // for; the last also changes bits and ceiling and aims at −16. The expected sign of the gain
    // follows the input level: up for the demo and the 0.05 track, down for the track written at
    // 6.0.
    const Case cases[] = {
        { {}, "demo.wav", -14.0, true },
        { { "quiet.wav" }, "quiet-mastered.wav", -14.0, true },
        { { "loud.flac" }, "loud-mastered.flac", -14.0, false },
        { { "quiet.wav", "--bits", "16", "--ceiling-db", "-1" }, "quiet-16.wav", -16.0, true },
    };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.output);
        auto arguments = entry.inputArguments;
        arguments.addArray ({ "-o", entry.output, "--target-lufs", juce::String (entry.target), "--report", "target.json", "-q" });
        const auto run = runRenderer (arguments, scratch.path());
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const double measured = loudnessOf (scratch.file (entry.output));
        // Within 0.1 LU of the target on the file as read back, so quantising and dither are
        // inside the check.
        EXPECT_NEAR (measured, entry.target, 0.1);
        // In the XML output (--gtest_output=xml:FILE), for anyone checking the accuracy by hand.
        RecordProperty (std::string (entry.output) + " LUFS", juce::String (measured, 3).toStdString());

        // The report gives the figures of the file as written.
        const auto track = trackEntry (readJson (scratch.file ("target.json")), 0);
        EXPECT_NEAR ((double) track["loudnessLufs"], measured, 0.002);
        EXPECT_TRUE ((bool) track["targetReached"]);
        EXPECT_GE ((int) track["passes"], 2);
        EXPECT_LE ((int) track["passes"], 8);
        EXPECT_EQ ((double) track["gainDb"] > 0.0, entry.gainUp) << (double) track["gainDb"];
        // True peak may sit at most 0.001 dB under the sample peak, as measuring between samples
        // can only add to the peak.
        EXPECT_GE ((double) track["truePeakDbtp"], (double) track["outputPeakDbfs"] - 0.001);
        EXPECT_GT ((double) track["loudnessRangeLu"], 0.0);
        EXPECT_GT ((int) track["latencySamples"], 0);
        EXPECT_GT ((double) track["realTimeFactor"], 0.0);
        EXPECT_TRUE (run.output.contains ("input gain:")) << run.output;
    }
}

// Three tracks at levels 0.3, 0.1 and 0.03 share one album gain, taken from the report's settings;
// only the loudest must land on −14 LUFS, and each other track must stay more than 5 LU below the
// one before it.
TEST (RenderCommandTest, AlbumRunGivesEveryTrackOneGainSoThatTheLoudestMeetsTheTarget)
{
    ScratchFolder scratch;
    const float levels[] = { 0.3f, 0.1f, 0.03f };
    juce::StringArray arguments;

    for (int index = 0; index < 3; ++index)
    {
        const auto name = "track" + juce::String (index + 1) + ".wav";
        writeWithSndfile (scratch.file (name), testTrack (44100.0, trackSeconds, levels[index]), 44100.0, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
        arguments.add (name);
    }

    // The trailing slash makes -o a folder, in which each output keeps its input's name, as the
    // paths read below show.
    arguments.addArray ({ "--album", "--target-lufs", "-14", "-o", "mastered/", "--report", "album.json", "-q" });
    const auto run = runRenderer (arguments, scratch.path());
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto report = readJson (scratch.file ("album.json"));
    const double albumGain = report["settings"]["albumGainDb"];
    double loudness[3];

    for (int index = 0; index < 3; ++index)
    {
        const auto output = scratch.file ("mastered/track" + juce::String (index + 1) + ".wav");
        ASSERT_TRUE (output.existsAsFile());
        loudness[index] = loudnessOf (output);
        EXPECT_EQ ((double) trackEntry (report, index)["gainDb"], albumGain) << "one gain for all tracks";
    }

    EXPECT_NEAR (loudness[0], -14.0, 0.1) << "the loudest track meets the target";
    // The quieter tracks stay quieter, by about what they were quieter going in (the chain's
    // compression narrows the gaps a little).
    EXPECT_LT (loudness[1], loudness[0] - 5.0);
    // Going in, the gaps are 20·log10(3) ≈ 9.5 dB and 20·log10(0.1/0.03) ≈ 10.5 dB, so a 5 LU
    // threshold leaves room for the narrowing.
    EXPECT_LT (loudness[2], loudness[1] - 5.0);
    EXPECT_GT (albumGain, 0.0);
    EXPECT_TRUE (run.output.contains ("album gain")) << run.output;
}

// Each case renders through the command line, then applies the same settings to a fresh processor
// in this process; the two must agree to 1e-4, and a default processor must differ by more than
// 0.01, so an option that is ignored cannot pass.
TEST (RenderCommandTest, StylesCeilingAndParametersReachThePluginAsTheProcessorWouldApplyThem)
{
    ScratchFolder scratch;
    const auto input = testTrack (44100.0, 3.0, 0.8f);
    writeWithSndfile (scratch.file ("in.wav"), input, 44100.0, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

    struct Case
    {
        juce::StringArray arguments;
        std::vector<std::pair<int, int>> styles; // module, style
        std::optional<float> ceilingDb;
        std::vector<std::pair<int, float>> parameters; // host index, value
    };

    const Case cases[] = {
        { { "--style", "multiband=Tighten bass", "--set", "MB Low Amount=0.8" }, { { 2, 1 } }, std::nullopt, { { 13, 0.8f } } },
        { { "--style", "limiter=FAST", "--style", "hp=70 Hz", "--ceiling-db", "-3" }, { { 5, 1 }, { 0, 2 } }, -3.0f, {} },
        { { "--style", "eq=Ambient", "--set", "Bass Amount=0.9", "--set", "12COMP=0.7" }, { { 4, 2 } }, std::nullopt, { { 18, 0.9f }, { 12, 0.7f } } },
    };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.arguments.joinIntoString (" "));
        auto arguments = entry.arguments;
        // 32-bit output is float: no dither and no clipping, so the file can match the in-process
        // render this closely.
        arguments.addArray ({ "in.wav", "-o", "out.wav", "--bits", "32", "-q" });
        const auto run = runRenderer (arguments, scratch.path());
        ASSERT_EQ (run.exitCode, 0) << run.output;
        const auto rendered = readBack (scratch.file ("out.wav")).samples;

        ValmoraAudioProcessor processor;
        for (const auto& [module, style] : entry.styles)
            processor.setModuleStyle (module, style);
        if (entry.ceilingDb)
        {
            auto* limiter = processor.getModules()[5];
            const auto range = limiter->getParameterDescriptor (1);
            // The ceiling in dB becomes a position within parameter 1's range, from 0 to 1: for a
            // range from −12 to 0 dB, −3 dB would give (−3 + 12) / 12 = 0.75.
            limiter->setParameter (1, (*entry.ceilingDb - range.minimum) / (range.maximum - range.minimum));
        }
        for (const auto& [index, value] : entry.parameters)
            setParameter (processor, index, value);

        const auto expected = renderInProcess (processor, input, 44100.0);
        EXPECT_LT (largestDifference (rendered, expected), 1.0e-4f);

        ValmoraAudioProcessor untouched;
        EXPECT_GT (largestDifference (rendered, renderInProcess (untouched, input, 44100.0)), 0.01f) << "the settings must change the sound";

        if (entry.ceilingDb)
            EXPECT_LE (Loudness::toDecibels (rendered.getMagnitude (0, rendered.getNumSamples())), *entry.ceilingDb + 0.01);
    }
}

// A −6 dB ceiling holds the peaks down, so −1 LUFS cannot be met; the run must exit with 3, say
// so, and still write its closest result, whose report must agree with the file.
TEST (RenderCommandTest, ATargetOutOfReachIsReportedAndTheClosestResultWritten)
{
    ScratchFolder scratch;
    writeWithSndfile (scratch.file ("in.wav"), testTrack (44100.0, 4.0, 0.5f), 44100.0, SF_FORMAT_WAV | SF_FORMAT_PCM_16);

    const auto run = runRenderer ({ "in.wav", "-o", "out.wav", "--target-lufs", "-1", "--ceiling-db", "-6", "--report", "r.json", "-q" },
                                  scratch.path());
    EXPECT_EQ (run.exitCode, 3) << run.output;
    EXPECT_TRUE (run.output.contains ("TARGET NOT REACHED")) << run.output;

    const auto track = trackEntry (readJson (scratch.file ("r.json")), 0);
    EXPECT_FALSE ((bool) track["targetReached"]);
    const double loudness = loudnessOf (scratch.file ("out.wav"));
    EXPECT_LT (loudness, -6.0) << "a -6 dB ceiling cannot give -1 LUFS";
    EXPECT_NEAR ((double) track["loudnessLufs"], loudness, 0.002);
    EXPECT_LE ((double) track["outputPeakDbfs"], -6.0 + 0.01);
}

TEST (RenderCommandTest, UserMistakesFailClearlyWithoutWritingAnything)
{
    ScratchFolder scratch;
    writeWithSndfile (scratch.file ("track.wav"), testTrack (44100.0, 1.0, 0.5f), 44100.0, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    writeWithSndfile (scratch.file ("other.wav"), testTrack (44100.0, 1.0, 0.2f), 44100.0, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    scratch.file ("notes.wav").replaceWithText ("not audio");
    scratch.file ("previous.wav").replaceWithText ("an earlier master");
    const auto before = scratch.contents();

    struct Case { juce::StringArray arguments; int exitCode; const char* message; };
    // Missing or unreadable files and folders end with exit code 1, mistakes in the arguments with
    // 2; the case with a second, missing input shows that every input is checked before anything
    // is written, as out/ must not appear.
    const Case cases[] = {
        { { "missing.wav", "-o", "out.wav" }, 1, "no such file" },
        { { "notes.wav", "-o", "out.wav" }, 1, "readable formats" },
        { { "track.wav", "-o", "no-such-folder/out.wav" }, 1, "does not exist" },
        { { "track.wav", "-o", "out.mp3" }, 2, "writes .wav, .aif, .aiff and .flac" },
        { { "track.wav", "-o", "previous.wav", "--set", "Loudness=0.5" }, 2, "no parameter named \"Loudness\"" },
        { { "track.wav", "-o", "previous.wav", "--set", "Comp Amount=2" }, 2, "from 0 to 1" },
        { { "track.wav", "-o", "previous.wav", "--style", "multiband=Loud" }, 2, "\"Tighten bass\"" },
        { { "track.wav", "-o", "previous.wav", "--style", "reverb=Hall" }, 2, "\"multiband\"" },
        { { "track.wav", "-o", "previous.wav", "--preset", "Nowhere/Nothing" }, 2, "preset not found" },
        { { "track.wav", "-o", "track.wav" }, 2, "would replace its input" },
        { { "track.wav", "other.wav", "-o", "previous.wav" }, 2, "need a folder" },
        { { "track.wav", "missing.wav", "-o", "out/" }, 1, "no such file" },
        { { "track.wav", "-o", "previous.wav", "--report", "no-such-folder/r.json" }, 1, "does not exist" },
        { { "track.wav", "-o", "previous.flac", "--bits", "32" }, 2, "FLAC holds integer samples" },
    };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.arguments.joinIntoString (" "));
        const auto run = runRenderer (entry.arguments, scratch.path());
        EXPECT_EQ (run.exitCode, entry.exitCode) << run.output;
        EXPECT_TRUE (run.output.contains (entry.message)) << run.output;
        // The listing taken before the runs must still match, so no case created an output, a
        // report or a folder.
        EXPECT_EQ (scratch.contents(), before) << "nothing is written, nothing replaced, no folder made";
        EXPECT_EQ (scratch.file ("previous.wav").loadFileAsString(), "an earlier master");
    }
}

TEST (RenderCommandTest, ListShowsParametersAndEveryModulesStyles)
{
    ScratchFolder scratch;
    // --list combined with --style shows which style is in effect after that option, and the run
    // writes nothing.
    const auto run = runRenderer ({ "--list", "--style", "limiter=SLOW" }, scratch.path());
    ASSERT_EQ (run.exitCode, 0) << run.output;

    EXPECT_TRUE (run.output.contains ("Comp Amount"));
    EXPECT_TRUE (run.output.contains ("MB High Gain"));

    // Every style of every module must appear in quotes, so a style added to ModuleStyles but
    // missing from the listing fails here.
    for (int module = 0; module < ModuleStyles::numModules; ++module)
        for (int style = 0; style < ModuleStyles::numStyles (module); ++style)
            EXPECT_TRUE (run.output.contains ("\"" + StyleNames::styleName (module, style) + "\"")) << module << "/" << style;

    EXPECT_TRUE (run.output.contains ("\"SLOW\"*")) << "the chosen style is the one in effect";
    EXPECT_TRUE (run.output.contains ("\"35 Hz\"*")) << "a new instance's high-pass style";
    EXPECT_TRUE (scratch.contents().isEmpty());
}
