#pragma once

#include "StereoDelayLine.h"
#include "VectorMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

/** The lookahead soft-knee gain computer shared by the compressor and the limiter.

    The detector sees the signal as it arrives while the audio leaves through a delay line as long
    as the whole lookahead window, so the gain has already moved when a transient reaches the
    output. The envelope smooths the square of the gain reduction in dB (attack when the reduction
    grows, release when it shrinks); the reduction is its square root.

    Everything that needs a transcendental function of a setting (coefficients, the linear knee
    start, the makeup gain) is recomputed by the setters, so a frame costs at most one log10 and one
    exponential; quiet frames below the knee skip the log10.
*/
class CompressorCore
{
public:
    /** Release times the automatic release switches between: the short one while the net gain
        stays above `automaticReleaseSwitchDb`, the long one (twenty times longer) below it. */
    static constexpr float automaticReleaseShort = 0.013654984f;
    static constexpr float automaticReleaseLong = 0.2730997f;
    static constexpr float automaticReleaseSwitchDb = -40.0f;

    /** Allocates the lookahead buffer; `windowSeconds` is the whole lookahead window. Prepared for
        44100 Hz. */
    explicit CompressorCore (float windowSeconds);

    /** Stores the rate, recomputes the window, the delay and every time constant. */
    void setSampleRate (int32_t rate) noexcept;

    /** Sets the window length and recomputes the delay for the current rate. */
    void setWindowTime (float seconds) noexcept;

    void setThresholdDb (float decibels) noexcept;
    void setKneeDb (float decibels) noexcept;
    void setMakeupDb (float decibels) noexcept;
    void setRatio (float newRatio) noexcept;
    void setAttackTime (float seconds) noexcept;
    void setReleaseTime (float seconds) noexcept;

    /** Stores the Lookahead setting. The audio is always delayed by the whole window (that is the
        reported latency); the lookahead in samples is kept for the state only. */
    void setLookaheadTime (float seconds) noexcept;

    float getThresholdDb() const noexcept { return thresholdDb; }
    float getKneeDb() const noexcept { return kneeDb; }
    float getMakeupDb() const noexcept { return makeupDb; }
    float getRatio() const noexcept { return ratio; }
    float getAttackTime() const noexcept { return attackTime; }
    float getReleaseTime() const noexcept { return releaseTime; }
    float getLookaheadTime() const noexcept { return lookaheadTime; }
    int32_t getLookaheadSamples() const noexcept { return lookaheadSamples; }
    int32_t getMaxLookaheadSamples() const noexcept { return maxLookaheadSamples; }

    /** The envelope (squared reduction) below which the automatic release takes its short time
        with this makeup: exactly the envelopes e with makeupDb - sqrt(e) > automaticReleaseSwitchDb
        in float arithmetic, so the frame loop can choose without a square root. */
    static float shortReleaseEnvelopeLimit (float makeupDb) noexcept;

    /** Frames by which the audio leaving `process` is late. */
    int32_t getDelayLength() const noexcept { return delay.getDelay(); }

    /** Zeroes the lookahead buffer (the envelope keeps its value). */
    void clearDelay() noexcept { delay.clear(); }

    /** One pole smoothing coefficient 1 - exp (-1 / (time * rate)); a time of 0 (or less, which only
        a corrupted setting can give) means no smoothing. */
    static float timeToCoefficient (float seconds, int32_t rate) noexcept;

    struct Output
    {
        float left, right, meter;
    };

    /** Runs one frame: `level` is the detector input (>= 0), (left, right) the audio. Returns the
        delayed audio with the gain applied and the meter value 1 - 10^(-reduction/20). */
    Output process (float level, bool automaticRelease, float left, float right) noexcept
    {
        float meter = processRun (&level, automaticRelease, &left, &right, 1);
        return { left, right, meter };
    }

    /** Runs `numFrames` frames, exactly as that many calls of `process` in order: `levels` are the
        detector inputs, `left` and `right` (two different arrays) the audio, which is replaced by
        the delayed audio with the gain applied. Returns the largest meter value of the run.

        Only the envelope is a recursion from frame to frame; the level in dB before it and the
        gain after it are computed for four frames at once. */
    float processRun (const float* levels, bool automaticRelease, float* left, float* right, int32_t numFrames) noexcept;

    float getEnvelope() const noexcept { return envelope; }

private:
    static constexpr float decibelsPerNeper = vector_math::decibelsPerNeper;

    void updateWindow() noexcept;
    void updateKnee() noexcept;

    StereoDelayLine delay;

    int32_t sampleRate = 44100;
    int32_t maxLookaheadSamples = 0;
    int32_t lookaheadSamples = 0;
    float maxLookaheadTime = 0.01f;
    float lookaheadTime = 0.01f;

    float makeupDb = 0.0f;
    float ratio = 2.0f;
    float thresholdDb = 0.0f;
    float kneeDb = 2.0f;
    float attackTime = 0.005f;
    float releaseTime = 0.01f;
    float attackCoeff = 1.0f;
    float releaseCoeff = 1.0f;
    float envelope = 0.0f;

    // Derived from the settings above by the setters.
    float slope = -0.5f;            // 1 / ratio - 1
    float kneeScale = 0.0f;         // slope / (2 * knee), 0 for a hard knee
    float kneeStartLevel = 0.0f;    // linear level where the knee begins; below it no reduction
    float makeupGain = 1.0f;
    float shortReleaseLimit = 0.0f; // shortReleaseEnvelopeLimit (makeupDb)
    float automaticShortCoeff = 1.0f;
    float automaticLongCoeff = 1.0f;
};
