/*
 * Measures EBU R 128 figures with libebur128. analyse feeds a whole buffer into a new analyser
 * state made for the requested modes, and integrated and measure read their figures back from that
 * state. When the state cannot be made or fed, analyse returns null. The readers then report minus
 * infinity for loudness and peaks, and 0 for range, so callers always get numbers rather than
 * errors.
 */
#include "Loudness.h"

#include <ebur128.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Loudness
{
namespace
{
constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

struct StateDeleter
{
    // ebur128_destroy takes the address of the pointer, so the deleter passes the address of its
    // own copy.
    void operator() (ebur128_state* state) const noexcept { ebur128_destroy (&state); }
};

using State = std::unique_ptr<ebur128_state, StateDeleter>;

State analyse (const juce::AudioBuffer<float>& samples, double sampleRate, int mode)
{
    const int channels = samples.getNumChannels();
    // The analyser takes a whole number of hertz, so 44100.4 becomes 44100.
    State state (ebur128_init ((unsigned) channels, (unsigned long) std::lround (sampleRate), mode));

    if (state == nullptr)
        return nullptr;

    constexpr int chunk = 4096;
    // libebur128 reads frames interleaved (left, right, left, ...), while the JUCE buffer keeps
    // one array per channel. Each chunk is therefore copied into this scratch vector first.
    std::vector<float> interleaved ((size_t) (chunk * channels));

    for (int start = 0; start < samples.getNumSamples(); start += chunk)
    {
        const int frames = std::min (chunk, samples.getNumSamples() - start);

        for (int channel = 0; channel < channels; ++channel)
        {
            const float* source = samples.getReadPointer (channel, start);
            for (int n = 0; n < frames; ++n)
                interleaved[(size_t) (n * channels + channel)] = source[n];
        }

        if (ebur128_add_frames_float (state.get(), interleaved.data(), (size_t) frames) != EBUR128_SUCCESS)
            return nullptr;
    }

    return state;
}

double integratedOf (ebur128_state* state)
{
    double loudness = minusInfinity;

    // A NaN from the library is reported as silence too, so callers only ever see a number or
    // minus infinity.
    if (state == nullptr || ebur128_loudness_global (state, &loudness) != EBUR128_SUCCESS || std::isnan (loudness))
        return minusInfinity;

    return loudness;
}
} // namespace

double toDecibels (double level)
{
    return level > 0.0 ? 20.0 * std::log10 (level) : minusInfinity;
}

double integrated (const juce::AudioBuffer<float>& samples, double sampleRate)
{
    return integratedOf (analyse (samples, sampleRate, EBUR128_MODE_I).get());
}

Figures measure (const juce::AudioBuffer<float>& samples, double sampleRate)
{
    Figures figures { minusInfinity, 0.0, minusInfinity, minusInfinity };
    auto state = analyse (samples, sampleRate, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);

    if (state == nullptr)
        return figures;

    figures.integratedLufs = integratedOf (state.get());

    double range = 0.0;
    if (ebur128_loudness_range (state.get(), &range) == EBUR128_SUCCESS && std::isfinite (range))
        figures.rangeLu = range;

    // Both peaks start at 0, so a channel whose peak cannot be read adds nothing. The largest
    // channel wins: peaks of 0.5 and 0.8 give 0.8, about -1.94 dB.
    double truePeak = 0.0, samplePeak = 0.0;

    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
    {
        double value = 0.0;

        if (ebur128_true_peak (state.get(), (unsigned) channel, &value) == EBUR128_SUCCESS)
            truePeak = std::max (truePeak, value);

        if (ebur128_sample_peak (state.get(), (unsigned) channel, &value) == EBUR128_SUCCESS)
            samplePeak = std::max (samplePeak, value);
    }

    figures.truePeakDb = toDecibels (truePeak);
    figures.samplePeakDb = toDecibels (samplePeak);
    return figures;
}
} // namespace Loudness
