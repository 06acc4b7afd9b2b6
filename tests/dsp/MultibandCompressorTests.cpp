/*
 * Tests MultibandCompressor, four compressed bands split by three crossovers, by feeding it one
 * frame at a time through processFrame. Each result is compared with an independent model: a
 * second instance's compensation path, a separately designed CrossoverChain, or the soft-knee law
 * from the test support. Cases cover parameter layout, the all-pass band sum, settled band gain,
 * meters, mutes, gain ramps, bypass, mono frames and the default style. Several tests rely on the
 * 441-frame latency and the band-major parameter index.
 */
#include "CrossoverChain.h"
#include "DynamicsTestSupport.h"
#include "MultibandCompressor.h"
#include "ModuleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

using namespace dynamics_testing;

namespace
{
// The module's delay at 44.1 kHz, the rate the crossover reference is designed for: 441 frames, 10
// ms. The mute test lines its reference up by it, and the bypass test expects getLatencySamples to
// report it.
constexpr size_t latency44k = 441;

int32_t bandIndex (int32_t band, int32_t offset)
{
    // Per-band parameters are laid out band after band; the descriptor test expects them to fill
    // indices 0 to 31, with the three crossovers at 32 to 34.
    return band * MultibandCompressor::parametersPerBand + offset;
}

/** The crossover frequency the module actually holds for parameter `index`. */
float heldFrequency (const MultibandCompressor& m, int32_t index)
{
    // Reads the frequency back through the stored normalised value, so a filter designed from it
    // uses the value after that round trip, not the nominal default.
    return m.getParameterDescriptor (index).toRealValue (m.getParameter (index));
}
} // namespace

TEST (MultibandDescriptors, NamesRangesMacrosAndStateSize)
{
    MultibandCompressor m;
    // 35 is four bands of eight parameters plus three crossovers.
    ASSERT_EQ (m.getNumParameters(), 35);

    const char* baseNames[] = { "Threshold", "Attack", "Release", "Ratio", "Knee", "Makeup", "Autorelease", "Lookahead" };
    const char* units[] = { "dB", "s", "s", "", "dB", "dB", "%", "s" };
    const float minima[] = { -48.0f, 0.001f, 0.001f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    const float maxima[] = { 18.0f, 0.2f, 0.5f, 16.0f, 18.0f, 24.0f, 1.0f, 0.02f };
    const float defaults[] = { 0.0f, 0.05f, 0.15f, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f };

    for (int32_t band = 0; band < 4; ++band)
    {
        for (int32_t k = 0; k < 8; ++k)
        {
            const ParameterDescriptor d = m.getParameterDescriptor (bandIndex (band, k));
            EXPECT_EQ (d.index, bandIndex (band, k));
            EXPECT_EQ (std::string (d.name), "B" + std::to_string (band + 1) + " " + baseNames[k]);
            EXPECT_STREQ (d.unit, units[k]);
            EXPECT_STREQ (d.description, "");
            EXPECT_EQ (d.minimum, minima[k]);
            EXPECT_EQ (d.maximum, maxima[k]);
            EXPECT_EQ (d.defaultValue, defaults[k]);
        }
    }

    const float crossoverDefaults[] = { 180.0f, 1000.0f, 6000.0f };
    for (int32_t i = 0; i < 3; ++i)
    {
        const ParameterDescriptor d = m.getParameterDescriptor (32 + i);
        EXPECT_EQ (std::string (d.name), "Crossover " + std::to_string (i + 1));
        EXPECT_STREQ (d.unit, "Hz");
        EXPECT_EQ (d.minimum, 20.0f);
        EXPECT_EQ (d.maximum, 10000.0f);
        EXPECT_EQ (d.defaultValue, crossoverDefaults[i]);
    }

    // The editor keeps the name pointers: they must outlive the copy they came in.
    EXPECT_EQ (m.getParameterDescriptor (20).name, m.getParameterDescriptor (20).name);

    size_t bytes = 0;
    m.getParameterValues (&bytes);
    // 140 bytes matches 35 four-byte values; only the size written through the pointer is checked
    // here.
    EXPECT_EQ (bytes, 140u);

    expectMacroTable (m, { { "LOW", "Low band compression amount.", "MB Low Amount" },
                           { "LOW MID", "Low mid band compression amount.", "MB Low Mid Amount" },
                           { "HIGH MID", "High mid band compression amount.", "MB High Mid Amount" },
                           { "HIGH", "High band compression amount.", "MB High Amount" } });

    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (m.getMacroValue (i), 0.0f);
        EXPECT_EQ (m.bandEnabled[i].load(), 1.0f);
    }
}

namespace
{
struct AllPassCase
{
    const char* label;
    float crossover1, crossover2, crossover3;
    int32_t channels;
};

class MultibandAllPass : public ::testing::TestWithParam<AllPassCase> {};
} // namespace

// With every amount at 0 and no band gain, material below full scale comes out exactly as the
// compensation path of a second instance makes it: the four bands sum to the all-pass.
TEST_P (MultibandAllPass, OutputEqualsTheCompensationPathOfATwin)
{
    const AllPassCase& c = GetParam();
    MultibandCompressor module, twin;

    // Both instances get the same crossovers, so they split at the same frequencies and any
    // difference comes from the band processing.
    for (MultibandCompressor* m : { &module, &twin })
    {
        setReal (*m, MultibandCompressor::crossover1Index, c.crossover1);
        setReal (*m, MultibandCompressor::crossover2Index, c.crossover2);
        setReal (*m, MultibandCompressor::crossover3Index, c.crossover3);
    }

    const StereoSignal input = noise (20000, 0.5f, 17);
    double energy = 0.0;

    for (size_t n = 0; n < input.size(); ++n)
    {
        float a[2] = { input.left[n], input.right[n] };
        float b[2] = { input.left[n], input.right[n] };
        module.processFrame (a, c.channels);
        twin.processCompensation (b, c.channels, true);

        ASSERT_NEAR (a[0], b[0], 1.0e-6f) << n;
        ASSERT_NEAR (a[1], b[1], 1.0e-6f) << n;
        // Only the left channel is summed; more than 100 over 20000 frames means a mean square
        // above 0.005.
        energy += (double) a[0] * a[0];
    }

    // Not silence: the identity above is between two real signals.
    EXPECT_GT (energy, 100.0);
}

INSTANTIATE_TEST_SUITE_P (Crossovers, MultibandAllPass,
                          ::testing::Values (AllPassCase { "defaults", 180.0f, 1000.0f, 6000.0f, 2 },
                                             AllPassCase { "vocalenhancer", 109.5f, 2287.0f, 5776.0f, 2 },
                                             AllPassCase { "crossover1AboveCrossover2", 3000.0f, 1000.0f, 6000.0f, 2 },
                                             AllPassCase { "mono", 180.0f, 1000.0f, 6000.0f, 1 }),
                          [] (const auto& info) { return std::string (info.param.label); });

namespace
{
struct BandCurveCase
{
    const char* label;
    int32_t band;  // 0 fed with DC, 3 fed with an alternating (Nyquist) signal
    float threshold, knee, ratio, makeup, amount, inputDb;
};

class MultibandBandCurve : public ::testing::TestWithParam<BandCurveCase> {};
} // namespace

// DC lands entirely in the lowest band and the Nyquist frequency entirely in the highest, so a
// constant level there tests that band's gain law in isolation. The other bands are set to
// compress hard, so a lane mix-up would show.
TEST_P (MultibandBandCurve, SettledBandGainFollowsTheSoftKneeLaw)
{
    const BandCurveCase& k = GetParam();
    MultibandCompressor m;

    // The tested band gets the case's settings; the others get the lowest threshold and knee, the
    // highest ratio and 24 dB makeup, so output drawn from the wrong band would land far from the
    // expected gain.
    for (int32_t band = 0; band < 4; ++band)
    {
        const bool tested = band == k.band;
        setReal (m, bandIndex (band, MultibandCompressor::thresholdOffset), tested ? k.threshold : -48.0f);
        setReal (m, bandIndex (band, MultibandCompressor::kneeOffset), tested ? k.knee : 0.0f);
        setReal (m, bandIndex (band, MultibandCompressor::ratioOffset), tested ? k.ratio : 16.0f);
        setReal (m, bandIndex (band, MultibandCompressor::makeupOffset), tested ? k.makeup : 24.0f);
        // A 1 ms attack on every band lets the level settle well within the 44100 frames fed
        // below.
        setReal (m, bandIndex (band, MultibandCompressor::attackOffset), 0.001f);
        m.setMacroValue (band, tested ? k.amount : 1.0f);
    }

    const float x = (float) std::pow (10.0, k.inputDb / 20.0);
    float last[2] = {};

    for (int n = 0; n < 44100; ++n)
    {
        // Band 3 gets a sign flip every other frame, the Nyquist frequency; band 0 gets a
        // constant, DC.
        const float sign = (k.band == 3 && (n % 2) == 1) ? -1.0f : 1.0f;
        last[0] = last[1] = sign * x;
        m.processFrame (last, 2);
    }

    const double expected = softKneeGainDb (k.threshold, k.knee, k.ratio, k.makeup, k.amount, k.inputDb);
    // The last frame's magnitude over x is the settled gain, compared in dB with the law.
    EXPECT_NEAR (20.0 * std::log10 (std::fabs (last[0]) / x), expected, 0.01) << k.label;
    EXPECT_NEAR (20.0 * std::log10 (std::fabs (last[1]) / x), expected, 0.01) << k.label;
}

// lowDefaultsTwoPointZero uses the descriptor defaults (threshold 0, knee 2, ratio 2, makeup 0)
// with amount 0 and input 2.0, the same point the constant-two test below checks by its output.
INSTANTIATE_TEST_SUITE_P (Cases, MultibandBandCurve,
                          ::testing::Values (BandCurveCase { "lowDefaultsTwoPointZero", 0, 0.0f, 2.0f, 2.0f, 0.0f, 0.0f, 6.0206f },
                                             BandCurveCase { "lowAboveKnee", 0, -20.0f, 6.0f, 4.0f, 3.0f, 1.0f, -6.0f },
                                             BandCurveCase { "lowInKnee", 0, -20.0f, 6.0f, 4.0f, 3.0f, 1.0f, -19.0f },
                                             BandCurveCase { "lowBelowKnee", 0, -20.0f, 6.0f, 4.0f, 3.0f, 1.0f, -30.0f },
                                             BandCurveCase { "lowHalfAmount", 0, -40.0f, 10.0f, 8.0f, 12.0f, 0.5f, -12.0f },
                                             BandCurveCase { "highAboveKnee", 3, -30.0f, 4.0f, 3.0f, 6.0f, 1.0f, -10.0f },
                                             BandCurveCase { "highInKnee", 3, -30.0f, 4.0f, 3.0f, 6.0f, 1.0f, -31.0f }),
                          [] (const auto& info) { return std::string (info.param.label); });

TEST (MultibandProcessing, ConstantTwoSettlesAtThreeDecibelsOfReductionInTheLowBand)
{
    MultibandCompressor m;
    // A constant 2.0 is DC and lands wholly in the low band, whose defaults are threshold 0 dB and
    // ratio 2: 6.02 dB over threshold comes out 3.01 dB over, so 2.0 becomes 2·10^(−3.01/20),
    // about √2.
    const StereoSignal output = process (m, constant (44100, 2.0f));

    EXPECT_NEAR (output.left.back(), std::sqrt (2.0f), 1.0e-3f);
    EXPECT_NEAR (output.right.back(), std::sqrt (2.0f), 1.0e-3f);
    // The meter reports reduction as 1 minus the linear gain, 1 − 0.7071 = 0.2929; the second read
    // returns 0 because the first cleared it and no frame ran in between.
    EXPECT_NEAR (m.getAndResetMeterValue (0), 1.0 - std::pow (10.0, -3.0103 / 20.0), 1.0e-3);
    EXPECT_EQ (m.getAndResetMeterValue (0), 0.0f);
}

// A muted band is missing from the output; the others arrive as the crossover made them.
TEST (MultibandBands, MutedBandIsMissingFromTheOutput)
{
    MultibandCompressor m;
    // One chain per channel, designed from the frequencies the module holds at 44.1 kHz, gives the
    // split each band should carry.
    CrossoverChain reference[2];
    for (auto& chain : reference)
        chain.design (heldFrequency (m, 32), heldFrequency (m, 33), heldFrequency (m, 34), 44100.0f);

    const StereoSignal input = noise (6000, 0.5f, 23);
    std::deque<FloatVector4> delayed[2];
    const int mutedBand = 1;
    m.bandEnabled[mutedBand].store (0.0f);

    for (size_t n = 0; n < input.size(); ++n)
    {
        float frame[2] = { input.left[n], input.right[n] };
        m.processFrame (frame, 2);

        delayed[0].push_back (reference[0].split (input.left[n]));
        delayed[1].push_back (reference[1].split (input.right[n]));

        // The reference split waits in the deques until 442 entries are held, so the module output
        // at frame n is compared with the split of frame n − 441.
        if (delayed[0].size() <= latency44k)
            continue;

        for (int channel = 0; channel < 2; ++channel)
        {
            const FloatVector4 bands = delayed[channel].front();
            delayed[channel].pop_front();
            float expected = 0.0f;
            for (int band = 0; band < 4; ++band)
                expected += band == mutedBand ? 0.0f : bands.get (band);

            ASSERT_NEAR (frame[channel], expected, 1.0e-6f) << n;
        }
    }
}

// The muted band's compressor keeps running, so unmuting brings the band back already compressed.
TEST (MultibandBands, UnmutedBandReturnsWithItsCurrentReduction)
{
    MultibandCompressor m;
    // All of the DC input is in band 0, so muting it leaves close to silence.
    m.bandEnabled[0].store (0.0f);
    const StereoSignal muted = process (m, constant (44100, 2.0f));
    EXPECT_NEAR (muted.left.back(), 0.0f, 1.0e-3f);

    m.bandEnabled[0].store (1.0f);
    float frame[2] = { 2.0f, 2.0f };
    // A single frame after unmuting already comes out at √2: the band's reduction had settled
    // while it was muted.
    m.processFrame (frame, 2);
    EXPECT_NEAR (frame[0], std::sqrt (2.0f), 1.0e-3f);
}

TEST (MultibandBands, BandGainRampsLinearlyInDecibels)
{
    MultibandCompressor m;
    process (m, constant (44100, 0.5f));

    const int length = 64;
    const float targetDb = 6.0206f;
    m.bandGainRamps[0].length = length;
    m.bandGainRamps[0].setTarget (targetDb);

    for (int k = 0; k < length + 10; ++k)
    {
        float frame[2] = { 0.5f, 0.5f };
        m.processFrame (frame, 2);
        // Expected gain after frame k is targetDb·(k+1)/64 until frame 63, then the full 6.0206
        // dB: at k = 31 that is 3.01 dB, so 0.5 becomes about 0.707, and from k = 63 on it is 1.0.
        const float rampDb = targetDb * (float) std::min (k + 1, length) / (float) length;
        // The tolerance covers the float crossover's DC leakage into the upper bands (~1e-4); one
        // ramp step is worth about 5e-3 here.
        ASSERT_NEAR (frame[0], 0.5f * std::pow (10.0f, rampDb / 20.0f), 5.0e-4f) << k;
    }
}

// Bypassed, the module keeps its delay and all-pass phase but ignores compression, band gains and
// band mutes: it equals the compensation path even for a loud signal with every band set to work.
TEST (MultibandBypass, IgnoresCompressionBandGainsAndMutes)
{
    MultibandCompressor module, twin;
    // Both use the factory default style, so only the module's extra settings and its bypass set
    // it apart from the twin.
    applyRealValues (module, multibandDefaultStyle);
    applyRealValues (twin, multibandDefaultStyle);

    for (int32_t band = 0; band < 4; ++band)
    {
        module.setMacroValue (band, 1.0f);
        // A one-frame ramp to +12 dB, full amounts and a muted band 2 would each change the output
        // strongly if bypass let them through.
        module.bandGainRamps[band].length = 1;
        module.bandGainRamps[band].setTarget (12.0f);
    }

    module.bandEnabled[2].store (0.0f);
    module.setBypassed (true);

    const StereoSignal input = noise (8000, 2.0f, 29);

    for (size_t n = 0; n < input.size(); ++n)
    {
        float a[2] = { input.left[n], input.right[n] };
        float b[2] = { input.left[n], input.right[n] };
        module.processFrame (a, 2);
        twin.processCompensation (b, 2, true);
        ASSERT_NEAR (a[0], b[0], 1.0e-6f) << n;
        ASSERT_NEAR (a[1], b[1], 1.0e-6f) << n;
    }

    EXPECT_EQ (module.getLatencySamples(), (int32_t) latency44k);
}

TEST (MultibandBypass, CompressedSignalReleasesToUnity)
{
    MultibandCompressor m;
    // A 10 ms low-band release; each of the three stages below runs one second of the constant 2.0
    // and checks only its last frame.
    setReal (m, bandIndex (0, MultibandCompressor::releaseOffset), 0.01f);
    const StereoSignal compressed = process (m, constant (44100, 2.0f));
    EXPECT_NEAR (compressed.left.back(), std::sqrt (2.0f), 1.0e-3f);

    m.setBypassed (true);
    const StereoSignal released = process (m, constant (44100, 2.0f));
    // Bypassed, the last frame is the unreduced 2.0; re-enabled, it settles back at √2.
    EXPECT_NEAR (released.left.back(), 2.0f, 1.0e-3f);

    m.setBypassed (false);
    const StereoSignal again = process (m, constant (44100, 2.0f));
    EXPECT_NEAR (again.left.back(), std::sqrt (2.0f), 1.0e-3f);
}

TEST (MultibandProcessing, MonoFrameIsSplitThroughBothChains)
{
    MultibandCompressor mono, stereo;
    applyRealValues (mono, multibandDefaultStyle);
    applyRealValues (stereo, multibandDefaultStyle);

    for (int32_t band = 0; band < 4; ++band)
    {
        mono.setMacroValue (band, 1.0f);
        stereo.setMacroValue (band, 1.0f);
    }

    Noise generator (31);

    for (int n = 0; n < 6000; ++n)
    {
        const float x = generator.next (1.5f);
        // 77 sits in the unused second slot and must stay untouched when the frame is processed as
        // mono.
        float monoFrame[2] = { x, 77.0f };
        float stereoFrame[2] = { x, x };
        mono.processFrame (monoFrame, 1);
        stereo.processFrame (stereoFrame, 2);
        // Exact equality: the mono frame must come out as the stereo frame whose channels are both
        // x.
        ASSERT_EQ (monoFrame[0], stereoFrame[0]) << n;
        ASSERT_EQ (monoFrame[1], 77.0f);
    }
}

// The factory "Default" style at full amounts, on loud and on quiet programme: the output range is
// much narrower than the input range, every band reports reduction, and nothing goes non-finite.
TEST (MultibandStyles, DefaultStyleAtFullAmountsCompressesAndStaysFinite)
{
    for (const float rate : { 44100.0f, 96000.0f })
    {
        MultibandCompressor m;
        m.setSampleRate (rate);
        applyRealValues (m, multibandDefaultStyle);
        for (int32_t band = 0; band < 4; ++band)
            m.setMacroValue (band, 1.0f);

        // One second at each rate: the first at full level, the second 40 dB down.
        const size_t length = (size_t) rate;
        StereoSignal input = noise (2 * length, 1.0f, 37);
        for (size_t n = length; n < 2 * length; ++n)
        {
            input.left[n] *= 0.01f;  // 40 dB quieter
            input.right[n] *= 0.01f;
        }

        const StereoSignal output = process (m, input);
        ASSERT_TRUE (allFinite (output.left));
        ASSERT_TRUE (allFinite (output.right));

        // RMS over the last half of each second, after the compressors have had half a second to
        // adjust, compares the loud and quiet stretches; the 40 dB input range must come out
        // between 5 and 25 dB.
        const double outputRangeDb = 20.0 * std::log10 (rms (output.left, length / 2, length) / rms (output.left, length + length / 2, 2 * length));
        EXPECT_LT (outputRangeDb, 25.0) << rate;
        EXPECT_GT (outputRangeDb, 5.0) << rate;

        // Meters were raised during the loud part; reading them once clears them.
        for (int32_t band = 0; band < 4; ++band)
            EXPECT_GT (m.getAndResetMeterValue (band), 0.3f) << band;
    }
}
