#pragma once

#include "../core/ProcessorFixture.h"

#include "AudioFile.h"
#include "DemoMix.h"
#include "Loudness.h"

#include <sndfile.h>

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

/** A folder of its own for each test, removed afterwards. */
class ScratchFolder
{
public:
    ScratchFolder() : folder (juce::File::createTempFile ("valmora-render-test"))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    const juce::File& path() const { return folder; }

    /** The names of everything in the folder, sorted (to see that nothing stray was left). */
    juce::StringArray contents() const
    {
        juce::StringArray names;
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (entry.getFileName());
        names.sort (false);
        return names;
    }

private:
    juce::File folder;
};

/** A short piece of music for the tests: the demo mix, scaled, optionally driven into a clipper so
    that it is dense and loud like a finished master. */
inline juce::AudioBuffer<float> testTrack (double sampleRate, double seconds, float gain, bool saturate = false, int channels = 2)
{
    auto mix = makeDemoMix (sampleRate, seconds);
    juce::AudioBuffer<float> track (channels, mix.getNumSamples());

    for (int channel = 0; channel < channels; ++channel)
        for (int n = 0; n < mix.getNumSamples(); ++n)
        {
            const float value = mix.getSample (channel, n) * gain;
            track.setSample (channel, n, saturate ? 0.97f * std::tanh (value) : value);
        }

    return track;
}

inline juce::AudioBuffer<float> silence (int channels, int length)
{
    juce::AudioBuffer<float> buffer (channels, length);
    buffer.clear();
    return buffer;
}

/** Writes a file with libsndfile directly (any format it writes: Ogg Vorbis and MP3 too), so that
    the renderer's reader is tested against files it did not write itself. */
inline void writeWithSndfile (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, int format)
{
    SF_INFO info {};
    info.samplerate = (int) sampleRate;
    info.channels = samples.getNumChannels();
    info.format = format;
    SNDFILE* handle = sf_open (file.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
    ASSERT_NE (handle, nullptr) << sf_strerror (nullptr);

    std::vector<float> interleaved ((size_t) (samples.getNumSamples() * samples.getNumChannels()));
    for (int n = 0; n < samples.getNumSamples(); ++n)
        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
            interleaved[(size_t) (n * samples.getNumChannels() + channel)] = samples.getSample (channel, n);

    EXPECT_EQ (sf_writef_float (handle, interleaved.data(), samples.getNumSamples()), samples.getNumSamples());
    EXPECT_EQ (sf_close (handle), 0);
}

inline AudioFile::Contents readBack (const juce::File& file)
{
    juce::String error;
    auto contents = AudioFile::read (file, error);
    EXPECT_TRUE (contents.has_value()) << error;
    return contents ? std::move (*contents) : AudioFile::Contents {};
}

/** What a run of the renderer program printed and returned. */
struct RunResult
{
    int exitCode = -1;
    juce::String output; ///< standard output and standard error together
};

/** Runs the built valmora-render with arguments, from `workingFolder`. */
inline RunResult runRenderer (const juce::StringArray& arguments, const juce::File& workingFolder)
{
    juce::StringArray command;
    command.add (VALMORA_RENDER_EXECUTABLE);
    command.addArray (arguments);

    // ChildProcess starts the program in the current folder; relative paths are the user's.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    workingFolder.setAsCurrentWorkingDirectory();
    juce::ChildProcess process;
    const bool started = process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    previous.setAsCurrentWorkingDirectory();

    RunResult result;
    if (! started)
        return result;

    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (300000);
    result.exitCode = (int) process.getExitCode();
    return result;
}
