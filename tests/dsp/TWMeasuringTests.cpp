/*
 * Tests TWMeasuring by feeding it planar float blocks through addBlock and checking its level and
 * loudness getters. The anonymous `feed` helper makes constant or sine audio in 512-frame blocks.
 * The tests cover the dB conversions, the hold-then-fall behaviour of repeated reads, peak reset,
 * separate mono and stereo state, oversized blocks and disabled measuring. The last test checks
 * exact agreement with libebur128 at every 100 ms boundary. The getters change state on each call,
 * so the order and count of reads in a test matter.
 */
#include "TWMeasuring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** Feeds `seconds` of a constant or sine signal in 512-frame blocks. */
void feed (TWMeasuring& meter, int channels, double seconds, float level, double frequency = 0.0, double rate = 48000.0)
{
    std::vector<float> left (512), right (512);
    const float* pointers[2] = { left.data(), right.data() };
    // The count truncates, so slightly less than `seconds` is fed: 2.0 s at 48000 Hz is 187.5
    // blocks, giving 187 blocks or 95744 frames.
    const int blocks = (int) (seconds * rate / 512);

    for (int block = 0; block < blocks; ++block)
    {
        for (int n = 0; n < 512; ++n)
        {
            // Time comes from the absolute frame index, so a sine keeps its phase across block
            // edges.
            const double t = (block * 512 + n) / rate;
            left[(size_t) n] = right[(size_t) n] = frequency > 0.0 ? level * (float) std::sin (2.0 * 3.14159265358979 * frequency * t) : level;
        }

        meter.addBlock (pointers, channels, 512);
    }
}
} // namespace

TEST (TWMeasuring, ConstantHalfDrivesRmsToMinus6dB)
{
    TWMeasuring meter;
    meter.updateSampleRate (48000.0);
    feed (meter, 2, 2.0, 0.5f);
    // A constant 0.5 has an RMS of 0.5, and 20 log10 (0.5) ≈ -6.02 dB.
    EXPECT_NEAR (meter.getRmsDb (0), -6.02, 0.05);
    EXPECT_NEAR (meter.getPeakDb (1), -6.02, 0.01);
    EXPECT_NEAR (meter.getPeak(), 0.5, 1e-6);
}

TEST (TWMeasuring, RmsAndMomentaryHoldForFourReadsThenFall)
{
    TWMeasuring meter;
    meter.updateSampleRate (48000.0);
    feed (meter, 2, 1.0, 0.25f, 1000.0);

    const double rms = meter.getRmsDb (0);
    const double momentary = meter.getMomentaryLoudness();
    EXPECT_GT (momentary, -40.0);

    // These are the second to fourth reads; all must return exactly the first read's values.
    for (int read = 1; read < 4; ++read)
    {
        EXPECT_DOUBLE_EQ (meter.getRmsDb (0), rms) << "hold, read " << read;
        EXPECT_DOUBLE_EQ (meter.getMomentaryLoudness(), momentary) << "hold, read " << read;
    }

    // On the fifth read the RMS falls by a factor of 0.9, which is about -0.915 dB.
    EXPECT_NEAR (meter.getRmsDb (0), rms + 20.0 * std::log10 (0.9), 1e-3) << "then 0.9x per read";
    EXPECT_NEAR (meter.getMomentaryLoudness(), momentary - 1.0, 1e-9) << "then 1 LU per read";

    // 400 further reads at 1 LU each take any plausible starting loudness past the floor.
    for (int read = 0; read < 400; ++read)
        meter.getMomentaryLoudness();
    EXPECT_EQ (meter.getMomentaryLoudness(), -200.0) << "down to -200, not below";
}

TEST (TWMeasuring, PeakResetThenSilenceReadsMinus100)
{
    TWMeasuring meter;
    // No updateSampleRate call here. 0.1 s at 44100 Hz gives 8 blocks, and 0.8 reads about -1.94
    // dB.
    feed (meter, 2, 0.1, 0.8f, 0.0, 44100.0);
    EXPECT_GT (meter.getPeakDb (0), -3.0);

    meter.resetPeaks();
    // The reset is only requested here; the next block processed completes it.
    EXPECT_FALSE (meter.isPeakResetDone());
    feed (meter, 2, 0.1, 0.0f, 0.0, 44100.0);
    EXPECT_TRUE (meter.isPeakResetDone());
    // Silence reads the -100 dB floor, not minus infinity.
    EXPECT_EQ (meter.getPeakDb (0), -100.0);
    EXPECT_EQ (meter.getPeakDb (1), -100.0);
}

TEST (TWMeasuring, LoudnessOfAKnownToneAndSeparateMonoState)
{
    TWMeasuring meter;
    meter.updateSampleRate (48000.0);
    // Integrated loudness is infinite until there is enough audio to measure.
    EXPECT_TRUE (std::isinf (meter.getIntegratedLoudness())) << "nothing measured yet";

    // A stereo 1 kHz sine reads its peak level in LUFS (the EBU R 128 reference: -23 dBFS reads
    // -23 LUFS), so 0.1 (-20 dBFS) reads -20 LUFS.
    feed (meter, 2, 5.0, 0.1f, 1000.0);
    EXPECT_NEAR (meter.getShortTermLoudness(), -20.0, 0.2);
    EXPECT_NEAR (meter.getMomentaryLoudness(), -20.0, 0.2);
    EXPECT_NEAR (meter.getIntegratedLoudness(), -20.0, 0.2);

    // Mono blocks use the mono state, which has measured nothing yet.
    feed (meter, 1, 0.05, 0.1f, 1000.0);
    EXPECT_TRUE (std::isinf (meter.getIntegratedLoudness()));
    feed (meter, 1, 5.0, 0.1f, 1000.0);
    // -20 LUFS minus about 3.01 dB for half the energy gives -23 LUFS.
    EXPECT_NEAR (meter.getIntegratedLoudness(), -23.0, 0.2) << "one channel carries half the energy";
}

TEST (TWMeasuring, BlocksLargerThanTheInterleaveBufferAndDisabledMeasuring)
{
    TWMeasuring meter;
    meter.updateSampleRate (48000.0);
    // 192000 frames (4 s) are handed to addBlock in a single call.
    std::vector<float> samples (48000 * 4, 0.1f);
    for (size_t n = 0; n < samples.size(); ++n)
        samples[n] = 0.1f * (float) std::sin (2.0 * 3.14159265358979 * 1000.0 * (double) n / 48000.0);
    const float* pointers[2] = { samples.data(), samples.data() };
    meter.addBlock (pointers, 2, (int) samples.size());
    EXPECT_NEAR (meter.getShortTermLoudness(), -20.0, 0.2);

    TWMeasuring disabled;
    disabled.setLevelEnabled (false);
    disabled.setLoudnessEnabled (false);
    // With both measurements off, the read-outs stay at their floors: -100 dB peak and -200
    // loudness.
    disabled.addBlock (pointers, 2, 48000);
    EXPECT_EQ (disabled.getPeakDb (0), -100.0);
    EXPECT_EQ (disabled.getShortTermLoudness(), -200.0);
}

// The read-outs are assembled from the library's 100 ms pieces; at every 100 ms boundary they must
// be the numbers the library's own momentary, short-term and integrated read-outs give for the
// same audio, whatever block sizes the host uses and whether the programme changes level.
TEST (TWMeasuring, ReadoutsEqualTheLibrarysOwnAtEveryBoundary)
{
    struct Case
    {
        double rate;
        int blockSize;
        int channels;
    };

    // Most block sizes do not divide the 100 ms piece (333 into 4800, 4096 into 9600); 64 divides
    // 4800 exactly, so boundaries fall on block edges.
    for (const Case c : { Case { 48000.0, 333, 2 }, Case { 44100.0, 512, 2 }, Case { 96000.0, 4096, 1 }, Case { 48000.0, 64, 1 } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, blocks of " << c.blockSize << ", " << c.channels << " channels");
        TWMeasuring meter;
        meter.updateSampleRate (c.rate);

        ebur128_state* library = ebur128_init ((unsigned) c.channels, (unsigned long) c.rate, EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM);
        ASSERT_NE (library, nullptr);

        // For example, 4800 frames at 48000 Hz and 4410 at 44100 Hz.
        const int framesPerPiece = (int) (c.rate / 10);
        const int length = (int) (6.3 * c.rate);
        std::vector<float> left ((size_t) length), right ((size_t) length), interleaved;
        uint32_t noise = 7;

        // Tone and noise with a 4 dB step every 0.7 s, so successive windows differ.
        for (int n = 0; n < length; ++n)
        {
            // A linear congruential generator, so the noise is the same on every run.
            noise = noise * 1664525u + 1013904223u;
            const double t = n / c.rate;
            // The level alternates every 0.7 s between 0.2 and 0.126, a step of about 4 dB.
            const float level = ((int) (t / 0.7) % 2) == 0 ? 0.2f : 0.126f;
            // `noise >> 9` is a 23-bit value; dividing by 2^23 and subtracting 1 maps it into [-1,
            // 1).
            left[(size_t) n] = level * (float) std::sin (2.0 * 3.14159265358979 * 220.0 * t) + 0.02f * ((float) (noise >> 9) / 8388608.0f - 1.0f);
            // The right channel is derived from the left with an added 3 kHz term, so the two
            // channels differ.
            right[(size_t) n] = 0.7f * left[(size_t) n] - 0.01f * (float) std::cos (2.0 * 3.14159265358979 * 3000.0 * t);
        }

        int checked = 0;
        int libraryFed = 0;

        // A trailing partial block is never fed, to either meter.
        for (int start = 0; start + c.blockSize <= length; start += c.blockSize)
        {
            const float* pointers[2] = { left.data() + start, right.data() + start };
            meter.addBlock (pointers, c.channels, c.blockSize);

            // Feed the library the same audio up to the last boundary this block crossed.
            const int end = start + c.blockSize;
            // At 48000 Hz with blocks of 333, a block ending at frame 4995 gives a last boundary
            // of 4800.
            const int lastBoundary = end / framesPerPiece * framesPerPiece;

            // This block crossed no new boundary, so there is nothing new to compare.
            if (lastBoundary <= libraryFed)
                continue;

            interleaved.clear();

            for (int n = libraryFed; n < lastBoundary; ++n)
                for (int channel = 0; channel < c.channels; ++channel)
                    interleaved.push_back (channel == 0 ? left[(size_t) n] : right[(size_t) n]);

            ebur128_add_frames_float (library, interleaved.data(), (size_t) (lastBoundary - libraryFed));
            libraryFed = lastBoundary;
            const double seconds = lastBoundary / c.rate;
            double expected = 0.0;

            // Short-term uses a 3 s window, so it is only compared once that much audio has been
            // fed.
            if (seconds >= 3.0)
            {
                ASSERT_EQ (ebur128_loudness_shortterm (library, &expected), EBUR128_SUCCESS);
                EXPECT_NEAR (meter.getShortTermLoudness(), expected, 1e-9) << "at " << seconds << " s";
                ++checked;
            }

            // Momentary uses a 400 ms window.
            if (seconds >= 0.4)
            {
                ASSERT_EQ (ebur128_loudness_momentary (library, &expected), EBUR128_SUCCESS);
                EXPECT_NEAR (meter.getMomentaryLoudness(), expected, 1e-9) << "at " << seconds << " s";
                ASSERT_EQ (ebur128_loudness_global (library, &expected), EBUR128_SUCCESS);
                EXPECT_NEAR (meter.getIntegratedLoudness(), expected, 1e-9) << "at " << seconds << " s";
            }
        }

        // Boundaries from 3.0 s to 6.3 s give over 30 short-term checks.
        EXPECT_GT (checked, 20);
        ebur128_destroy (&library);
    }
}
