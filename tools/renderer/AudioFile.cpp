/*
 * Reads and writes audio through libsndfile for the renderer. Reading goes through openForReading,
 * which rejects missing, folder, unreadable, non-audio, non-mono/stereo or rate-less files. read
 * then decodes in chunks into per-channel vectors and copies them into one JUCE buffer. Writing
 * expects samples already passed through quantise, which snaps them to the integer grid (dithering
 * at 16 bit), so writeSamples can turn them back into exact integers. write checks format and
 * target, encodes into a hidden temporary file beside the target, and replaces the target only
 * after a clean close.
 */
#include "AudioFile.h"

#include <sndfile.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace AudioFile
{
namespace
{
// Frames per libsndfile read or write call; the interleaved buffers hold chunkFrames × channels
// samples.
constexpr sf_count_t chunkFrames = 4096;

struct SndfileCloser
{
    // Lets an early return in read or write close the file. write releases the handle itself when
    // it needs sf_close's result.
    void operator() (SNDFILE* file) const noexcept { sf_close (file); }
};

using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

juce::String formatInfoName (int format)
{
    SF_FORMAT_INFO info {};
    info.format = format;

    // An unknown format or a null name gives an empty string, which describeFormat treats as no
    // name.
    if (sf_command (nullptr, SFC_GET_FORMAT_INFO, &info, sizeof (info)) != 0 || info.name == nullptr)
        return {};

    return juce::String (info.name);
}

juce::String describeFormat (int format)
{
    // The combined format is split into container and sample encoding, each looked up on its own.
    auto major = formatInfoName (format & SF_FORMAT_TYPEMASK);
    const auto sub = formatInfoName (format & SF_FORMAT_SUBMASK);

    // "WAV (Microsoft)" reads better as "WAV"; the sample format carries the rest.
    major = major.upToFirstOccurrenceOf (" (", false, false);
    // With no encoding name only the container is shown; otherwise the two are joined by a comma.
    return sub.isEmpty() ? major : major + ", " + sub;
}

/** Opens a file for reading and checks what the renderer needs of it. */
SndfileHandle openForReading (const juce::File& file, SF_INFO& info, juce::String& error)
{
    if (! file.exists())
    {
        error = "no such file: " + file.getFullPathName();
        return nullptr;
    }

    if (file.isDirectory())
    {
        error = "is a folder, not an audio file: " + file.getFullPathName();
        return nullptr;
    }

    // Trying a plain JUCE stream first tells a permission problem apart from a format problem,
    // which sf_open would report with the same generic failure.
    if (! juce::FileInputStream (file).openedOk())
    {
        error = "cannot open " + file.getFullPathName() + " (no permission to read it?)";
        return nullptr;
    }

    info = {};
    SndfileHandle handle (sf_open (file.getFullPathName().toRawUTF8(), SFM_READ, &info));

    if (handle == nullptr)
    {
        // There is no handle yet, so sf_strerror (nullptr) reports the error of this failed open.
        error = "cannot read " + file.getFullPathName() + " as audio: " + sf_strerror (nullptr)
              + " (readable formats: WAV, AIFF, FLAC, Ogg Vorbis, MP3)";
        return nullptr;
    }

    // Only 1 or 2 channels pass; a 6-channel file is refused here, before any decoding.
    if (info.channels < 1 || info.channels > 2)
    {
        error = file.getFullPathName() + " has " + juce::String (info.channels)
              + " channels; the plug-in processes mono or stereo audio";
        return nullptr;
    }

    if (info.samplerate <= 0)
    {
        error = file.getFullPathName() + " has no valid sample rate";
        return nullptr;
    }

    return handle;
}

int subtypeFor (int bits)
{
    switch (bits)
    {
        case 16: return SF_FORMAT_PCM_16;
        case 24: return SF_FORMAT_PCM_24;
        // 32 bits means float, not 32-bit integer. Any other count gives 0, which checkWritable
        // reports as an unsupported bit depth.
        case 32: return SF_FORMAT_FLOAT;
        default: return 0;
    }
}

int majorFor (Container container)
{
    switch (container)
    {
        case Container::wav: return SF_FORMAT_WAV;
        case Container::aiff: return SF_FORMAT_AIFF;
        case Container::flac: return SF_FORMAT_FLAC;
    }

    return 0;
}

/** Writes the samples to an open file; integer formats get the exact integers `quantise` chose. */
bool writeSamples (SNDFILE* file, const juce::AudioBuffer<float>& samples, int bits)
{
    const int channels = samples.getNumChannels();
    const int length = samples.getNumSamples();
    std::vector<float> floats;
    std::vector<int> integers;
    // Example: bits 24 gives scale 2^23 = 8388608 and shift 8; bits 16 gives scale 32768 and shift
    // 16.
    const double scale = bits == 32 ? 1.0 : std::ldexp (1.0, bits - 1);
    const int shift = 32 - bits;

    for (int start = 0; start < length; start += (int) chunkFrames)
    {
        // The last chunk may be shorter: 10000 frames are written as 4096, 4096 and 1808.
        const int frames = std::min ((int) chunkFrames, length - start);
        const size_t count = (size_t) frames * (size_t) channels;
        sf_count_t written;

        if (bits == 32)
        {
            floats.resize (count);
            // Interleaves the planar buffer: frame n of channel c lands at n × channels + c.
            for (int n = 0; n < frames; ++n)
                for (int channel = 0; channel < channels; ++channel)
                    floats[(size_t) (n * channels + channel)] = samples.getSample (channel, start + n);
            written = sf_writef_float (file, floats.data(), frames);
        }
        else
        {
            // libsndfile takes integers as 32-bit full scale and keeps their top `bits` bits.
            integers.resize (count);
            for (int n = 0; n < frames; ++n)
                for (int channel = 0; channel < channels; ++channel)
                {
                    // quantise left each sample at k / scale, so multiplying by scale and rounding
                    // recovers k exactly; 0.5 at 16 bits gives 16384.
                    const auto value = (int32_t) std::lrint (samples.getSample (channel, start + n) * scale);
                    // The shift is done unsigned so negative values shift without signed overflow;
                    // -1 at 16 bits becomes 0xFFFF0000, which is -65536 at 32-bit full scale.
                    integers[(size_t) (n * channels + channel)] = (int) ((uint32_t) value << shift);
                }
            written = sf_writef_int (file, integers.data(), frames);
        }

        // A short count ends the write; write then reports the handle's sf_strerror.
        if (written != frames)
            return false;
    }

    return true;
}
} // namespace

std::optional<juce::String> checkReadable (const juce::File& file)
{
    SF_INFO info;
    juce::String error;

    // The returned handle is dropped at once, closing the file; only the checks matter here.
    if (openForReading (file, info, error) == nullptr)
        return error;

    return std::nullopt;
}

std::optional<Contents> read (const juce::File& file, juce::String& error)
{
    SF_INFO info;
    auto handle = openForReading (file, info, error);

    if (handle == nullptr)
        return std::nullopt;

    // Compressed formats may not know their exact length up front (an MP3 without a length
    // header), so the file is read until the decoder has no more frames.
    const int channels = info.channels;
    std::vector<float> interleaved ((size_t) (chunkFrames * channels));
    std::vector<std::vector<float>> planar ((size_t) channels);

    // Reserves only when the header gives a positive length that fits an int. Otherwise the
    // vectors grow chunk by chunk.
    if (info.frames > 0 && info.frames < std::numeric_limits<int>::max())
        for (auto& channel : planar)
            channel.reserve ((size_t) info.frames);

    for (;;)
    {
        const sf_count_t frames = sf_readf_float (handle.get(), interleaved.data(), chunkFrames);

        if (frames <= 0)
            break;

        // AudioBuffer sizes are int, so each chunk is checked before it is appended and the total
        // never reaches INT_MAX.
        if ((sf_count_t) planar[0].size() + frames >= std::numeric_limits<int>::max())
        {
            error = file.getFullPathName() + " is too long to render in one piece";
            return std::nullopt;
        }

        for (int channel = 0; channel < channels; ++channel)
            for (sf_count_t n = 0; n < frames; ++n)
                planar[(size_t) channel].push_back (interleaved[(size_t) (n * channels + channel)]);
    }

    // A loop that stopped on zero frames may have hit a decode error rather than the end; sf_error
    // tells the two apart.
    if (sf_error (handle.get()) != SF_ERR_NO_ERROR)
    {
        error = "error while decoding " + file.getFullPathName() + ": " + sf_strerror (handle.get());
        return std::nullopt;
    }

    // Reading zero frames from a file that opened is reported as empty rather than returned as a
    // zero-length buffer.
    if (planar[0].empty())
    {
        error = file.getFullPathName() + " holds no audio";
        return std::nullopt;
    }

    Contents contents;
    contents.sampleRate = info.samplerate;
    contents.formatName = describeFormat (info.format);
    contents.samples.setSize (channels, (int) planar[0].size());

    for (int channel = 0; channel < channels; ++channel)
        contents.samples.copyFrom (channel, 0, planar[(size_t) channel].data(), (int) planar[(size_t) channel].size());

    return contents;
}

std::optional<Container> containerForName (const juce::String& extensionOrName)
{
    // Leading dots go and case is folded, so ".AIF" becomes "aif" and maps to aiff.
    const auto name = extensionOrName.trimCharactersAtStart (".").toLowerCase();

    if (name == "wav" || name == "wave")
        return Container::wav;

    if (name == "aif" || name == "aiff")
        return Container::aiff;

    if (name == "flac")
        return Container::flac;

    return std::nullopt;
}

juce::String extensionOf (Container container)
{
    switch (container)
    {
        case Container::wav: return "wav";
        case Container::aiff: return "aiff";
        case Container::flac: return "flac";
    }

    return {};
}

juce::String nameOf (Container container)
{
    return extensionOf (container).toUpperCase();
}

std::optional<juce::String> checkWritable (const OutputFormat& format)
{
    if (subtypeFor (format.bits) == 0)
        return juce::String ("--bits takes 16, 24 (integer) or 32 (float), not ") + juce::String (format.bits);

    // This pair is refused here with its own message, before libsndfile is asked.
    if (format.container == Container::flac && format.bits == 32)
        return juce::String ("FLAC holds integer samples only: write FLAC at 16 or 24 bits, or 32-bit float as WAV or AIFF");

    // A fixed 44.1 kHz stereo probe asks only whether this libsndfile build supports the container
    // and encoding pair. The render's real rate and channel count play no part in it.
    SF_INFO info {};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = majorFor (format.container) | subtypeFor (format.bits);

    if (sf_format_check (&info) == 0)
        return "this build of libsndfile cannot write " + nameOf (format.container) + " at " + juce::String (format.bits) + " bits";

    return std::nullopt;
}

QuantisationResult quantise (juce::AudioBuffer<float>& samples, int bits, uint32_t seed)
{
    QuantisationResult result;

    // Float output is left untouched: dithered stays false and clippedSamples stays 0.
    if (bits >= 32)
        return result;

    result.dithered = bits <= 16;
    const double scale = std::ldexp (1.0, bits - 1);
    // The integer range, e.g. -32768 to 32767 at 16 bits.
    const double largest = scale - 1.0, smallest = -scale;
    juce::Random random ((juce::int64) seed);

    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
    {
        float* data = samples.getWritePointer (channel);

        for (int n = 0; n < samples.getNumSamples(); ++n)
        {
            // NaN or infinity becomes silence rather than an undefined integer.
            double value = std::isfinite (data[n]) ? data[n] * scale : 0.0;

            // The difference of two uniform values has a triangular density over ±1 LSB: the
            // error it leaves is independent of the signal, so quiet fades decay into steady noise
            // instead of distortion.
            if (result.dithered)
                value += (double) random.nextFloat() - (double) random.nextFloat();

            double rounded = std::nearbyint (value);

            // Example: 1.0 at 16 bits is 32768, above 32767, so it is clamped and counted; -1.0
            // gives -32768, which fits.
            if (rounded > largest || rounded < smallest)
            {
                ++result.clippedSamples;
                rounded = std::clamp (rounded, smallest, largest);
            }

            // Stores k / scale, which writeSamples multiplies back to the integer k.
            data[n] = (float) (rounded / scale);
        }
    }

    return result;
}

std::optional<juce::String> checkCanWrite (const juce::File& target)
{
    const auto folder = target.getParentDirectory();

    if (target.isDirectory())
        return "the output " + target.getFullPathName() + " is a folder";

    if (! folder.isDirectory())
        return "cannot write " + target.getFullPathName() + ": the folder " + folder.getFullPathName() + " does not exist";

    if (! folder.hasWriteAccess())
        return "cannot write " + target.getFullPathName() + ": no permission to write in " + folder.getFullPathName();

    if (target.existsAsFile() && ! target.hasWriteAccess())
        return "cannot replace " + target.getFullPathName() + ": the file is read-only";

    return std::nullopt;
}

bool write (const juce::File& target, const juce::AudioBuffer<float>& samples, double sampleRate,
            const OutputFormat& format, juce::String& error)
{
    // Both checks run before anything is created, so a refused request leaves no temporary file
    // behind.
    if (const auto problem = checkWritable (format))
    {
        error = *problem;
        return false;
    }

    if (const auto problem = checkCanWrite (target))
    {
        error = *problem;
        return false;
    }

    // The hidden temporary lies beside the target. On an early return, TemporaryFile's destructor
    // deletes it.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    SF_INFO info {};
    // libsndfile takes an integer rate; 44100.4 is written as 44100.
    info.samplerate = (int) std::lround (sampleRate);
    info.channels = samples.getNumChannels();
    info.format = majorFor (format.container) | subtypeFor (format.bits);

    {
        // The inner scope closes the handle before the rename below.
        SndfileHandle handle (sf_open (temporary.getFile().getFullPathName().toRawUTF8(), SFM_WRITE, &info));

        if (handle == nullptr)
        {
            error = "cannot write " + target.getFullPathName() + ": " + sf_strerror (nullptr);
            return false;
        }

        if (! writeSamples (handle.get(), samples, format.bits))
        {
            error = "cannot write " + target.getFullPathName() + ": " + sf_strerror (handle.get());
            return false;
        }

        // Closing flushes the encoder (FLAC) and the header; a failure there is a failed write.
        if (sf_close (handle.release()) != 0)
        {
            error = "cannot finish writing " + target.getFullPathName();
            return false;
        }
    }

    // The target is replaced only now, after every sample and the header are on disk.
    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot move the finished file to " + target.getFullPathName();
        return false;
    }

    return true;
}
} // namespace AudioFile
