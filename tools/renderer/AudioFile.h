#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

/** Audio files through libsndfile: WAV, AIFF, FLAC, Ogg Vorbis and MP3 in; WAV, AIFF and FLAC out
    at 16 or 24 bit integer or 32-bit float. */
namespace AudioFile
{
/** A decoded file: mono or stereo samples at the file's own rate. */
struct Contents
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    juce::String formatName; ///< as libsndfile names it, e.g. "FLAC 16 bit"
};

/** Checks that `file` exists and opens as mono or stereo audio, without decoding it. On failure
    returns a message for the user ("no such file", "not an audio format this tool reads" …). */
std::optional<juce::String> checkReadable (const juce::File& file);

/** Reads the whole file; null with `error` set when it cannot be read. */
std::optional<Contents> read (const juce::File& file, juce::String& error);

enum class Container
{
    wav,
    aiff,
    flac
};

/** What to write: a container and a sample format (16 or 24 = integer, 32 = float). */
struct OutputFormat
{
    Container container = Container::wav;
    int bits = 24;
};

/** The container written for a file extension or a --format name ("wav", ".aif", "FLAC" …). */
std::optional<Container> containerForName (const juce::String& extensionOrName);

/** The usual file extension of a container, without the dot. */
juce::String extensionOf (Container container);

/** The container's name as shown to the user ("WAV", "AIFF", "FLAC"). */
juce::String nameOf (Container container);

/** An error message when the combination cannot be written (FLAC holds no floats), else none. */
std::optional<juce::String> checkWritable (const OutputFormat& format);

/** How rendering at a word length changed the samples. */
struct QuantisationResult
{
    bool dithered = false;
    int64_t clippedSamples = 0; ///< samples beyond full scale, clipped (integer formats only)
};

/** Brings the samples to the values the output format stores, in place, so that what is measured
    afterwards is exactly what a reader of the written file gets back. 16 bit: TPDF dither of
    ±1 LSB, then rounding; 24 bit: rounding; both clip at full scale. 32-bit float: unchanged.
    The dither noise comes from `seed`, so a render is repeatable. */
QuantisationResult quantise (juce::AudioBuffer<float>& samples, int bits, uint32_t seed);

/** Writes quantised samples. The file is written under a temporary name beside `target` and only
    renamed to `target` once complete, so a failure never leaves a partial file under the final
    name. Returns false with `error` set on failure. */
bool write (const juce::File& target, const juce::AudioBuffer<float>& samples, double sampleRate,
            const OutputFormat& format, juce::String& error);

/** Checks, before any work is done, that `target` can be created or replaced (an existing, writable
    folder, and not a folder itself); returns a message when it cannot. */
std::optional<juce::String> checkCanWrite (const juce::File& target);
} // namespace AudioFile
