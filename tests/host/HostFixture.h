#pragma once

// Files and programs for the tests that run the built plug-ins in other programs: a short
// fixture file, its rendered results, and those programs run with the built LV2 bundle in view.

#include "../core/ProcessorFixture.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

namespace HostFixture
{
constexpr double fixtureRate = 48000.0;

struct ProgramResult
{
    bool started = false;
    int exitCode = -1;
    juce::String output;
};

/** Runs a program found on PATH, with LV2_PATH naming only the built bundle's folder.
    `builtElsewhere`: a program not of this build, which in a sanitizer build needs the sanitizer
    runtime preloaded to load the plug-in. */
inline ProgramResult runProgram (const juce::StringArray& arguments, bool builtElsewhere = false)
{
    setenv ("LV2_PATH", juce::File (VALMORA_LV2_BUNDLE).getParentDirectory().getFullPathName().toRawUTF8(), 1);

    // Leaks of a program built elsewhere are its own affair: the plug-in's are looked for where
    // this build hosts it.
    const auto sanitizerOptions = juce::SystemStats::getEnvironmentVariable ("ASAN_OPTIONS", {});

   #ifdef VALMORA_PRELOAD_FOR_OTHER_HOSTS
    if (builtElsewhere)
    {
        setenv ("LD_PRELOAD", VALMORA_PRELOAD_FOR_OTHER_HOSTS, 1);
        setenv ("ASAN_OPTIONS", (sanitizerOptions + ":detect_leaks=0").toRawUTF8(), 1);
    }
   #else
    juce::ignoreUnused (builtElsewhere);
   #endif

    ProgramResult result;
    juce::ChildProcess process;
    result.started = process.start (arguments);
    unsetenv ("LD_PRELOAD");
    setenv ("ASAN_OPTIONS", sanitizerOptions.toRawUTF8(), 1);

    if (result.started)
    {
        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (120000);
        result.exitCode = (int) process.getExitCode();
    }

    return result;
}

/** A folder of its own for each test's files. */
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
    juce::File operator/ (const char* name) const { return folder.getChildFile (name); }

    juce::File folder = juce::File::createTempFile ("valmora-hosts");
};

/** Two seconds of stereo programme peaking near full scale: a bass line, a chord and a little
    noise, different on each side, written as 32-bit float WAV. */
inline juce::AudioBuffer<float> writeFixture (const juce::File& file)
{
    juce::AudioBuffer<float> audio (2, (int) fixtureRate * 2);
    juce::Random random (14);

    for (int n = 0; n < audio.getNumSamples(); ++n)
    {
        const double t = n / fixtureRate;
        const float bass = 0.55f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * t);
        const float chord = 0.2f * (float) (std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t)
                                            + std::sin (2.0 * juce::MathConstants<double>::pi * 554.4 * t));
        audio.setSample (0, n, bass + chord + 0.05f * (random.nextFloat() - 0.5f));
        audio.setSample (1, n, bass - 0.7f * chord + 0.05f * (random.nextFloat() - 0.5f));
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), fixtureRate, 2, 32, {}, 0));
    EXPECT_NE (writer, nullptr);

    if (writer != nullptr)
    {
        stream.release();
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    return audio;
}

inline std::optional<juce::AudioBuffer<float>> readAudio (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return std::nullopt;

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}
} // namespace HostFixture
