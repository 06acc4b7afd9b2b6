// Reading and writing audio files through libsndfile: round trips, decoders, dither, failures.

#include "RendererTestSupport.h"

namespace
{
// One round-trip case: the container and sample size handed to AudioFile::write, and the extension
// the scratch file gets, so that each case writes a file of its own.
struct RoundTripCase
{
    AudioFile::Container container;
    int bits;
    const char* extension;
};

// WAV and AIFF are tried at 16, 24 and 32 bits, FLAC only at 16 and 24; the failed-write test
// below shows FLAC at 32 bits being refused.
const RoundTripCase roundTrips[] = {
    { AudioFile::Container::wav, 16, "wav" },  { AudioFile::Container::wav, 24, "wav" },  { AudioFile::Container::wav, 32, "wav" },
    { AudioFile::Container::aiff, 16, "aiff" }, { AudioFile::Container::aiff, 24, "aiff" }, { AudioFile::Container::aiff, 32, "aiff" },
    { AudioFile::Container::flac, 16, "flac" }, { AudioFile::Container::flac, 24, "flac" },
};

// Estimates the amplitude of a sine of the given frequency within the samples: over whole periods
// the mean of A·sin² is A/2, so twice the mean product gives back A, while noise unrelated to the
// sine averages towards zero. Example: 48000 samples at 48 kHz hold exactly 1000 periods of 1 kHz.
// The length must be above zero, as the sum is divided by it.
double correlationWithSine (const float* samples, int length, double frequency, double sampleRate)
{
    double sum = 0.0;
    for (int n = 0; n < length; ++n)
        sum += samples[n] * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * n / sampleRate);
    return 2.0 * sum / length;
}
} // namespace

// Each case is quantised to its size, written and read back; because quantising has already put
// the samples on the format's grid, the file must return them bit for bit, so the check asks for a
// difference of exactly zero, not merely a small one.
TEST (AudioFileTest, EveryWritableFormatReadsBackExactlyWhatWasQuantised)
{
    ScratchFolder scratch;

    for (const auto& format : roundTrips)
    {
        SCOPED_TRACE (juce::String (format.extension) + " " + juce::String (format.bits));
        auto samples = testTrack (48000.0, 1.0, 1.2f); // above full scale in places: clipped at integer sizes
        // Quantising first is what makes an exact comparison possible, since clipping and rounding
        // happen here and not in the writer; the last argument is the dither seed, fixed at 7 so
        // every case repeats.
        AudioFile::quantise (samples, format.bits, 7);
        const auto file = scratch.file (juce::String ("round-trip-") + juce::String (format.bits) + "." + format.extension);
        juce::String error;
        ASSERT_TRUE (AudioFile::write (file, samples, 48000.0, { format.container, format.bits }, error)) << error;

        const auto back = readBack (file);
        EXPECT_EQ (back.sampleRate, 48000.0);
        ASSERT_EQ (back.samples.getNumChannels(), 2);
        ASSERT_EQ (back.samples.getNumSamples(), samples.getNumSamples());

        float largestDifference = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < samples.getNumSamples(); ++n)
                largestDifference = std::max (largestDifference, std::abs (back.samples.getSample (channel, n) - samples.getSample (channel, n)));

        EXPECT_EQ (largestDifference, 0.0f) << "the file must hold exactly the quantised samples";
    }
}

// The files here are written by libsndfile directly, as another program would write them;
// containerForName gives AudioFile no container for .mp3 or .ogg, so AudioFile::write could not
// produce the Ogg Vorbis and MP3 cases.
TEST (AudioFileTest, ReadsCompressedFormatsThatOtherProgramsWrite)
{
    ScratchFolder scratch;
    const auto original = testTrack (44100.0, 3.0, 0.5f, false, 1);

    struct Case { const char* name; int format; double toleratedLengthChange; };
    const Case cases[] = {
        { "mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.0 },
        { "mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.0 },
        { "mono.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0.05 }, // MP3 frames pad the end
    };

    for (const auto& format : cases)
    {
        SCOPED_TRACE (format.name);
        const auto file = scratch.file (format.name);
        writeWithSndfile (file, original, 44100.0, format.format);

        const auto back = readBack (file);
        EXPECT_EQ (back.sampleRate, 44100.0);
        EXPECT_EQ (back.samples.getNumChannels(), 1);
        // The tolerance is the given fraction of the original length plus half a sample: with 0.0
        // no change is allowed, as lengths are whole numbers; for the MP3, 0.05 of 3 s at 44.1 kHz
        // (132300 samples) allows up to 6615 samples.
        EXPECT_NEAR (back.samples.getNumSamples(), original.getNumSamples(), format.toleratedLengthChange * original.getNumSamples() + 0.5);
        // Lossy codecs change the waveform, not the level.
        EXPECT_NEAR (Loudness::integrated (back.samples, 44100.0), Loudness::integrated (original, 44100.0), 0.5);
        EXPECT_TRUE (back.formatName.isNotEmpty());
    }
}

// Each bad input must be refused by both checkReadable and read with a message holding the same
// phrase: a missing file, text under a .wav name, a folder named like a .wav, and a valid WAV with
// six channels.
TEST (AudioFileTest, UnreadableInputsAreNamedClearly)
{
    ScratchFolder scratch;
    scratch.file ("notes.wav").replaceWithText ("this is not audio");
    scratch.file ("folder.wav").createDirectory();
    writeWithSndfile (scratch.file ("surround.wav"), silence (6, 4410), 44100.0, SF_FORMAT_WAV | SF_FORMAT_PCM_16);

    struct Case { const char* name; const char* expected; };
    const Case cases[] = {
        { "missing.flac", "no such file" },
        { "notes.wav", "readable formats" },
        { "folder.wav", "is a folder" },
        { "surround.wav", "6 channels" },
    };

    for (const auto& input : cases)
    {
        SCOPED_TRACE (input.name);
        const auto problem = AudioFile::checkReadable (scratch.file (input.name));
        ASSERT_TRUE (problem.has_value());
        EXPECT_TRUE (problem->contains (input.expected)) << *problem;

        juce::String error;
        EXPECT_FALSE (AudioFile::read (scratch.file (input.name), error).has_value());
        EXPECT_TRUE (error.contains (input.expected)) << error;
    }
}

TEST (AudioFileTest, SixteenBitDitherKeepsASignalBelowOneStepThatRoundingWouldLose)
{
    // A 1 kHz sine of 0.4 steps at 16 bit: rounding alone turns it into silence; TPDF dither
    // keeps it, buried in noise, so its correlation with the sine survives.
    constexpr double rate = 48000.0;
    constexpr int length = 48000;
    // A 16-bit step is 1/32768 of full scale, so the peak is 0.4 step; every sample lies under
    // half a step, and rounding alone would give zero everywhere.
    const float amplitude = 0.4f / 32768.0f;
    juce::AudioBuffer<float> quiet (1, length);
    for (int n = 0; n < length; ++n)
        quiet.setSample (0, n, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * n / rate));

    auto dithered = quiet;
    const auto result = AudioFile::quantise (dithered, 16, 1);
    EXPECT_TRUE (result.dithered);
    EXPECT_EQ (result.clippedSamples, 0);
    EXPECT_NEAR (correlationWithSine (dithered.getReadPointer (0), length, 1000.0, rate), amplitude, 0.1 * amplitude);

    // Dither noise has the TPDF power of one quarter step squared after rounding, no more.
    double noisePower = 0.0;
    for (int n = 0; n < length; ++n)
        noisePower += juce::square ((dithered.getSample (0, n) - quiet.getSample (0, n)) * 32768.0);
    EXPECT_NEAR (noisePower / length, 0.25, 0.05);

    for (int n = 0; n < length; ++n)
        ASSERT_EQ (dithered.getSample (0, n) * 32768.0f, std::round (dithered.getSample (0, n) * 32768.0f));

    auto rounded = quiet;
    // At 24 bits quantise rounds without dither; the amplitude is 0.4 × 256 = 102.4 steps of
    // 1/8388608, and the sine hits its exact peak at n = 12, so the rounded peak must be 102
    // steps.
    EXPECT_FALSE (AudioFile::quantise (rounded, 24, 1).dithered);
    EXPECT_EQ (rounded.getMagnitude (0, length) * 8388608.0f, std::round (amplitude * 8388608.0f));

    // The same seed gives the same noise, so renders repeat exactly.
    auto again = quiet;
    AudioFile::quantise (again, 16, 1);
    for (int n = 0; n < length; ++n)
        ASSERT_EQ (again.getSample (0, n), dithered.getSample (0, n));
}

TEST (AudioFileTest, IntegerFormatsClipAtFullScaleAndCountIt)
{
    juce::AudioBuffer<float> loud (2, 4);
    const float values[4] = { 1.5f, -1.5f, 0.5f, -1.0f };
    for (int channel = 0; channel < 2; ++channel)
        for (int n = 0; n < 4; ++n)
            loud.setSample (channel, n, values[n]);

    auto integer = loud;
    // Two values in each of the two channels lie outside the integer range, giving 4; 0.5 and −1.0
    // fit.
    EXPECT_EQ (AudioFile::quantise (integer, 24, 1).clippedSamples, 4);
    // 24-bit integers run from −8388608 to 8388607, so 1.5 clips to one step under 1.0, while −1.5
    // clips to exactly −1.0.
    EXPECT_EQ (integer.getSample (0, 0), 8388607.0f / 8388608.0f);
    EXPECT_EQ (integer.getSample (0, 1), -1.0f);
    EXPECT_EQ (integer.getSample (0, 3), -1.0f) << "-1 is a valid integer sample, not a clip";

    auto floating = loud;
    EXPECT_EQ (AudioFile::quantise (floating, 32, 1).clippedSamples, 0);
    EXPECT_EQ (floating.getSample (0, 0), 1.5f) << "float files keep overs";
}

TEST (AudioFileTest, AFailedWriteLeavesNeitherAPartialFileNorAChangedOldOne)
{
    ScratchFolder scratch;
    const auto samples = testTrack (44100.0, 0.5, 0.5f);
    juce::String error;

    // FLAC has no float samples: refused before anything is written.
    const auto existing = scratch.file ("master.flac");
    existing.replaceWithText ("the previous master");
    EXPECT_FALSE (AudioFile::write (existing, samples, 44100.0, { AudioFile::Container::flac, 32 }, error));
    EXPECT_TRUE (error.contains ("FLAC")) << error;
    EXPECT_EQ (existing.loadFileAsString(), "the previous master");

    // A folder that does not exist, and a "folder" that is a file.
    EXPECT_FALSE (AudioFile::write (scratch.file ("missing/out.wav"), samples, 44100.0, {}, error));
    EXPECT_TRUE (error.contains ("does not exist")) << error;
    EXPECT_FALSE (AudioFile::write (existing.getChildFile ("out.wav"), samples, 44100.0, {}, error));

    // A file the format cannot hold (FLAC stops at eight channels): libsndfile refuses it once the
    // temporary file exists, which must then go.
    EXPECT_FALSE (AudioFile::write (scratch.file ("nine.flac"), silence (9, 100), 44100.0, { AudioFile::Container::flac, 24 }, error));
    // Only the old file may be listed: neither nine.flac, nor its temporary file, nor anything
    // from the earlier refusals.
    EXPECT_EQ (scratch.contents(), juce::StringArray ("master.flac")) << "nothing but the old file may remain";

    EXPECT_TRUE (AudioFile::write (existing, samples, 44100.0, { AudioFile::Container::flac, 24 }, error)) << error;
    EXPECT_EQ (readBack (existing).samples.getNumSamples(), samples.getNumSamples());
    EXPECT_EQ (scratch.contents(), juce::StringArray ("master.flac"));
}

// Names match with or without a leading dot, and upper-case "WAV" is accepted; "aif" and "aiff"
// both give AIFF, and MP3, Ogg or an empty name give no container.
TEST (AudioFileTest, ContainerNamesAndExtensions)
{
    struct Case { const char* name; std::optional<AudioFile::Container> expected; };
    const Case cases[] = {
        { ".wav", AudioFile::Container::wav }, { "WAV", AudioFile::Container::wav }, { "aif", AudioFile::Container::aiff },
        { ".aiff", AudioFile::Container::aiff }, { "flac", AudioFile::Container::flac }, { ".mp3", std::nullopt },
        { "ogg", std::nullopt }, { "", std::nullopt },
    };

    for (const auto& entry : cases)
        EXPECT_EQ (AudioFile::containerForName (entry.name), entry.expected) << entry.name;
}
