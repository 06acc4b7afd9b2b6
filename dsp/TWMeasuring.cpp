/*
 * Measures the output's per-channel sample peak and running RMS, and EBU R 128 loudness, on the
 * audio thread, and serves them to the editor as relaxed atomics. `addBlock` updates the level
 * state and, when loudness is enabled, feeds `measureLoudness`. That function interleaves the
 * audio into the library in chunks that stop on every 100 ms boundary. At each boundary,
 * `completeBlock` stores that piece's energy in a ring of 30 and `publishLoudness` turns the
 * ring's means into momentary and short-term values. The getters apply the hold-and-fall display
 * behaviour each time they are read.
 */
#include "TWMeasuring.h"

#include <ebur128.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <cmath>
#include <limits>

namespace
{
constexpr double silenceLufs = -200.0;
constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

// Non-finite values, such as the -inf of silence, become the -200 LUFS floor, which the getters
// and the falling momentary read-out both rely on.
double loudnessOrSilence (double lufs) noexcept
{
    return std::isfinite (lufs) ? lufs : silenceLufs;
}

/** LUFS of a mean (channel-weighted) square, as the library computes it; -inf for silence. */
double energyToLoudness (double energy) noexcept
{
    return 10.0 * std::log10 (energy) - 0.691;
}

// Inverse of energyToLoudness; the -inf from a failed or silent piece becomes zero energy, so it
// adds nothing to a window's mean.
double loudnessToEnergy (double lufs) noexcept
{
    return std::isfinite (lufs) ? std::pow (10.0, (lufs + 0.691) / 10.0) : 0.0;
}

double levelToDb (double level) noexcept
{
    const float asFloat = (float) level;
    return asFloat <= 1.0e-5f ? -100.0 : 20.0 * std::log10 (asFloat);
}
} // namespace

TWMeasuring::TWMeasuring()
    : interleaveBuffer (new float[2 * interleaveFrames]())
{
    for (int channel = 0; channel < 2; ++channel)
    {
        peakResetPending[channel].store (false);
        peak[channel].store (0.0);
        rmsShown[channel].store (0.0);
        integratedLufs[channel].store (minusInfinity);
    }

    // One-pole coefficient for the running RMS, halved for the Newton step in addBlock. At the
    // default 44100 Hz and 0.2 s it is about 5.67e-5.
    rmsCoeff = 0.5 * (1.0 - std::exp (-1.0 / (rmsTime * sampleRate)));
    createLoudnessStates();
}

TWMeasuring::~TWMeasuring()
{
    destroyLoudnessStates();
}

void TWMeasuring::createLoudnessStates()
{
    // Short-term loudness is assembled from the library's 100 ms pieces (see measureLoudness), so
    // the library itself needs only the 400 ms history of momentary and gated integrated
    // loudness: a buffer that stays in the processor's cache, where 3 s would not.
    const int mode = EBUR128_MODE_M | EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM;
    // Both layouts are kept ready, so a block's channel count alone picks the state and no
    // allocation happens while switching. A state whose init failed stays null, and
    // measureLoudness skips it.
    stereoMeter.state = ebur128_init (2, (unsigned long) sampleRate, mode);
    monoMeter.state = ebur128_init (1, (unsigned long) sampleRate, mode);
    // The window the library measures for 100 ms: rate * 100 / 1000 frames, as it computes it.
    framesPerBlock = std::max<int64_t> (1, (int64_t) ((unsigned long) sampleRate * 100ul / 1000ul));

    // Recreating the states restarts both piece rings, frame counts and integrated values, so a
    // rate change starts all loudness read-outs from scratch.
    for (auto* loudness : { &stereoMeter, &monoMeter })
    {
        loudness->framesMeasured = 0;
        loudness->framesIntoBlock = 0;
        loudness->nextBlock = 0;
        std::fill (std::begin (loudness->blockEnergy), std::end (loudness->blockEnergy), 0.0);
    }

    integratedLufs[0].store (minusInfinity, std::memory_order_relaxed);
    integratedLufs[1].store (minusInfinity, std::memory_order_relaxed);
}

void TWMeasuring::destroyLoudnessStates() noexcept
{
    if (stereoMeter.state != nullptr)
        ebur128_destroy (&stereoMeter.state);

    if (monoMeter.state != nullptr)
        ebur128_destroy (&monoMeter.state);
}

void TWMeasuring::updateSampleRate (double rate)
{
    sampleRate = rate;
    rmsCoeff = 0.5 * (1.0 - std::exp (-1.0 / (rmsTime * rate)));
    destroyLoudnessStates();
    createLoudnessStates();
}

void TWMeasuring::resetLoudnessReadouts() noexcept
{
    shortTermLufs.store (silenceLufs, std::memory_order_relaxed);
    momentaryLufs.store (silenceLufs, std::memory_order_relaxed);
}

void TWMeasuring::addBlock (const float* const* channels, int numChannels, int numSamples) noexcept
{
    // Only the first two channels are measured. The holds are re-armed on every block, so the
    // getters' fall-back only begins once blocks stop arriving.
    numChannels = std::clamp (numChannels, 1, 2);
    channelCount.store (numChannels, std::memory_order_relaxed);
    rmsHold.store (4, std::memory_order_relaxed);
    loudnessHold.store (4, std::memory_order_relaxed);

    if (isLevelEnabled())
    {
        double channelPeak[2] = {};
        double estimate[2] = {};

        for (int channel = 0; channel < numChannels; ++channel)
        {
            // Clearing the pending flag acknowledges a resetPeaks request; the peak it zeroed is
            // loaded next and grows again from zero.
            peakResetPending[channel].store (false, std::memory_order_relaxed);
            channelPeak[channel] = peak[channel].load (std::memory_order_relaxed);
            estimate[channel] = rmsState[channel];
        }

        // Both channels in one pass: each estimate waits on a division by its previous value, and
        // two independent chains side by side take little longer than one.
        for (int n = 0; n < numSamples; ++n)
        {
            for (int channel = 0; channel < numChannels; ++channel)
            {
                const double x = channels[channel][n];
                channelPeak[channel] = std::max (channelPeak[channel], std::fabs (x));

                // Newton-style running square root of the mean square; the estimate is kept away
                // from zero so the division stays finite.
                double e = estimate[channel];

                // Keeps |e| at least 1e-8, so x*x/e cannot divide by zero.
                if (e > -1.0e-8 && e < 1.0e-8)
                    e = e < 0.0 ? -1.0e-8 : 1.0e-8;

                // The step drives e toward the value where e*e equals the smoothed x*x, which is
                // the RMS, without taking a square root per sample. The result is capped at 6.0.
                estimate[channel] = std::min (6.0, e + rmsCoeff * (x * x / e - e));
            }
        }

        for (int channel = 0; channel < numChannels; ++channel)
        {
            rmsState[channel] = estimate[channel];
            peak[channel].store (channelPeak[channel], std::memory_order_relaxed);
            rmsShown[channel].store (estimate[channel], std::memory_order_relaxed);
        }
    }

    if (isLoudnessEnabled())
        measureLoudness (channels, numChannels, numSamples);
}

void TWMeasuring::measureLoudness (const float* const* channels, int numChannels, int numSamples) noexcept
{
    LoudnessState& loudness = numChannels == 1 ? monoMeter : stereoMeter;

    if (loudness.state == nullptr)
        return;

    // Interleave through a fixed buffer in chunks, so a block of any size is measured without
    // allocating; a chunk never crosses a 100 ms boundary, where the read-outs are taken.
    for (int start = 0; start < numSamples;)
    {
        // The chunk is limited by the buffer, by the samples left, and by the frames left before
        // the next 100 ms boundary. For example, at 44100 Hz with 4000 frames already in the
        // piece, a 512-sample block is split into 410 and 102.
        const int frames = (int) std::min<int64_t> ({ (int64_t) interleaveFrames, (int64_t) (numSamples - start),
                                                      framesPerBlock - loudness.framesIntoBlock });

        for (int n = 0; n < frames; ++n)
            for (int channel = 0; channel < numChannels; ++channel)
                interleaveBuffer[(size_t) (n * numChannels + channel)] = channels[channel][start + n];

        ebur128_add_frames_float (loudness.state, interleaveBuffer.get(), (size_t) frames);
        start += frames;
        loudness.framesMeasured += frames;
        loudness.framesIntoBlock += frames;

        // Reading exactly at the boundary is what makes the library's 100 ms window cover one
        // whole piece.
        if (loudness.framesIntoBlock == framesPerBlock)
        {
            loudness.framesIntoBlock = 0;
            completeBlock (loudness);
            publishLoudness (loudness);
        }
    }
}

void TWMeasuring::completeBlock (LoudnessState& loudness) noexcept
{
    // The library's loudness of exactly the last 100 ms, turned back into its mean energy.
    double lufs = minusInfinity;

    // On failure the piece counts as silence rather than keeping a stale value.
    if (ebur128_loudness_window (loudness.state, 100, &lufs) != EBUR128_SUCCESS)
        lufs = minusInfinity;

    loudness.blockEnergy[loudness.nextBlock] = loudnessToEnergy (lufs);
    // After this advance, nextBlock points at the oldest piece, which the next completeBlock
    // overwrites.
    loudness.nextBlock = (loudness.nextBlock + 1) % blocksPerShortTerm;
}

void TWMeasuring::publishLoudness (LoudnessState& loudness) noexcept
{
    // Equal-length pieces: the energy of a window is the mean of its pieces' energies.
    auto meanOfLatest = [&loudness] (int count)
    {
        double sum = 0.0;

        // Walks backward from the newest piece. With nextBlock 0, back 1 reads slot 29.
        for (int back = 1; back <= count; ++back)
            sum += loudness.blockEnergy[(loudness.nextBlock - back + blocksPerShortTerm) % blocksPerShortTerm];

        return sum / count;
    };

    // Short-term is published only once 3 s have been measured, so the mean never includes the
    // ring's initial zeros. At 48000 Hz that is 144000 frames. Momentary uses the same rule with
    // 0.4 s.
    if (loudness.framesMeasured >= (int64_t) (3.0 * sampleRate))
        shortTermLufs.store (loudnessOrSilence (energyToLoudness (meanOfLatest (blocksPerShortTerm))), std::memory_order_relaxed);

    if (loudness.framesMeasured >= (int64_t) (0.4 * sampleRate))
        momentaryLufs.store (loudnessOrSilence (energyToLoudness (meanOfLatest (blocksPerMomentary))), std::memory_order_relaxed);

    double value = 0.0;

    // Index 0 holds the mono integrated value and index 1 the stereo one; getIntegratedLoudness
    // picks between them by the last block's channel count.
    if (ebur128_loudness_global (loudness.state, &value) == EBUR128_SUCCESS)
        integratedLufs[&loudness == &monoMeter ? 0 : 1].store (value, std::memory_order_relaxed);
}

double TWMeasuring::getShortTermLoudness()
{
    return shortTermLufs.load (std::memory_order_relaxed);
}

double TWMeasuring::getMomentaryLoudness()
{
    // fetch_sub returns the previous count, so after a block's reset to 4, four reads hold the
    // value. Each later read drops it by 1 LU, never below -200.
    if (loudnessHold.fetch_sub (1, std::memory_order_relaxed) < 1)
        momentaryLufs.store (std::max (silenceLufs, momentaryLufs.load (std::memory_order_relaxed) - 1.0), std::memory_order_relaxed);

    return momentaryLufs.load (std::memory_order_relaxed);
}

double TWMeasuring::getIntegratedLoudness()
{
    const bool mono = channelCount.load (std::memory_order_relaxed) == 1;
    return integratedLufs[mono ? 0 : 1].load (std::memory_order_relaxed);
}

double TWMeasuring::getRmsDb (int channel)
{
    // A decayed read scales every channel's shown RMS, not only the requested one. The next block
    // overwrites the shown value with the true estimate, because rmsState is left untouched.
    if (rmsHold.fetch_sub (1, std::memory_order_relaxed) < 1)
        for (auto& shown : rmsShown)
            shown.store (shown.load (std::memory_order_relaxed) * (double) 0.9f, std::memory_order_relaxed);

    return levelToDb (rmsShown[std::clamp (channel, 0, 1)].load (std::memory_order_relaxed));
}

double TWMeasuring::getPeakDb (int channel)
{
    return levelToDb (peak[std::clamp (channel, 0, 1)].load (std::memory_order_relaxed));
}

double TWMeasuring::getPeak()
{
    const double left = peak[0].load (std::memory_order_relaxed);
    // For stereo, this is the linear mean of the two channel peaks, not their maximum.
    return channelCount.load (std::memory_order_relaxed) > 1 ? 0.5 * (left + peak[1].load (std::memory_order_relaxed)) : left;
}

bool TWMeasuring::isPeakResetDone()
{
    // Only channel 0's flag is checked; the flag clears when addBlock next measures levels.
    return ! peakResetPending[0].load (std::memory_order_relaxed);
}

void TWMeasuring::resetPeaks()
{
    const int channels = channelCount.load (std::memory_order_relaxed);

    // Channels that already have a reset pending are skipped, so repeated calls before the next
    // block change nothing.
    for (int channel = 0; channel < channels && channel < 2; ++channel)
    {
        if (! peakResetPending[channel].load (std::memory_order_relaxed))
        {
            peakResetPending[channel].store (true, std::memory_order_relaxed);
            peak[channel].store (0.0, std::memory_order_relaxed);
        }
    }
}
