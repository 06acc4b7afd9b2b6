// Renders fixed programme material through the whole chain with every module working and compares
// the result with renders stored in tests/data, made by the plain per-frame chain before any of its
// speed-ups. The comparison is what a mastering engineer can hear and what a null test shows: the
// difference stays below -90 dBFS RMS and -80 dBFS peak, and the integrated loudness and true peak
// of the output match within 0.01 dB.
//
// The bounds sit just above what the chain itself can keep. Its compressors and limiter carry a
// rounding difference on for as long as their envelopes remember it: moving one input sample of the
// stereo test signal by one float rounding step moves the output by -82 dBFS at its peak and
// -97 dBFS RMS over the whole render, so any change of evaluation order or any function not
// identical to the one used before (even a correctly rounded one) differs by that much. The guard
// test below shows both sides: such a nudge passes, real faults fail.
//
// To regenerate the stored renders (only when the sound is meant to change, and from the plain
// chain):
//     VALMORA_WRITE_REFERENCE_RENDERS=1 core_tests --gtest_filter='*ReferenceRender*'

#include "ProcessorFixture.h"

#include "DemoMix.h"

#include <ebur128.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr double renderRate = 48000.0;
constexpr int renderBlockSize = 512;

/** Kick, two tones and hiss, as the processor benchmark synthesises it; the second channel gets a
    different tone and the inverted hiss so that mid and side both carry signal. */
juce::AudioBuffer<float> testSignal (int channels, int length)
{
    juce::AudioBuffer<float> audio (channels, length);
    uint32_t noise = 1;

    for (int n = 0; n < length; ++n)
    {
        noise = noise * 1664525u + 1013904223u;
        const float hiss = ((float) (noise >> 9) / 8388608.0f - 1.0f) * 0.05f;
        const double t = n / renderRate;
        const float kick = (float) (0.6 * std::sin (2.0 * 3.14159265 * 55.0 * t) * std::exp (-std::fmod (t, 0.5) * 8.0));
        audio.setSample (0, n, kick + 0.2f * (float) std::sin (2.0 * 3.14159265 * 440.0 * t) + hiss);

        if (channels > 1)
            audio.setSample (1, n, kick + 0.2f * (float) std::sin (2.0 * 3.14159265 * 660.0 * t) - hiss);
    }

    return audio;
}

/** The renderer's synthesised demo mix; mono is the mean of its two channels. */
juce::AudioBuffer<float> demoMix (int channels, int length)
{
    const auto stereo = makeDemoMix (renderRate, length / renderRate);
    juce::AudioBuffer<float> audio (channels, length);

    for (int n = 0; n < length; ++n)
    {
        if (channels == 1)
            audio.setSample (0, n, 0.5f * (stereo.getSample (0, n) + stereo.getSample (1, n)));
        else
            for (int channel = 0; channel < 2; ++channel)
                audio.setSample (channel, n, stereo.getSample (channel, n));
    }

    return audio;
}

struct ReferenceCase
{
    const char* name;
    bool demo;                        // the demo mix, else the test signal
    int channels;
    int length;
    float macroA, macroB;             // macros alternate between the two amounts
    std::array<float, 4> bandGains;   // normalised; 0.5 is 0 dB
    std::array<int, 8> styles;        // per module index; -1 keeps the start-up style
};

std::ostream& operator<< (std::ostream& stream, const ReferenceCase& c) { return stream << c.name; }

// Every case runs with "Add Gain" at 0 dB, so the parallel path is as loud as the main path. The
// test signals use styles and band gains away from the defaults, so the multiband gain ramps take
// part; the demo mix runs as the benchmark does, default styles and every amount at 0.5.
constexpr std::array<int, 8> startUpStyles { -1, -1, -1, -1, -1, -1, -1, -1 };

const ReferenceCase referenceCases[] = {
    { "stereo_active", false, 2, 36000, 0.5f, 0.7f, { 0.40f, 0.55f, 0.62f, 0.45f }, { -1, 1, 2, 3, 1, 2, 5, -1 } },
    { "mono_active", false, 1, 12000, 0.7f, 0.5f, { 0.58f, 0.44f, 0.50f, 0.60f }, { 2, -1, 3, 1, 2, -1, 1, 1 } },
    { "demo_stereo", true, 2, 144000, 0.5f, 0.5f, { 0.5f, 0.5f, 0.5f, 0.5f }, startUpStyles },
    { "demo_mono", true, 1, 144000, 0.5f, 0.5f, { 0.5f, 0.5f, 0.5f, 0.5f }, startUpStyles },
};

std::string referencePath (const ReferenceCase& c)
{
    return std::string (VALMORA_TEST_DATA_DIR) + "/reference_" + c.name + ".f32";
}

/** Sets up a processor for a case; `adjust` may change it further before preparation, and
    `alterInput` the programme before it is rendered. */
juce::AudioBuffer<float> renderCase (const ReferenceCase& c, const std::function<void (ValmoraAudioProcessor&)>& adjust = {},
                                     const std::function<void (juce::AudioBuffer<float>&)>& alterInput = {})
{
    ValmoraAudioProcessor processor;

    for (int module = 0; module < ValmoraAudioProcessor::numModules; ++module)
        if (c.styles[(size_t) module] >= 0)
            processor.setModuleStyle (module, c.styles[(size_t) module]);

    for (int index = 12; index <= 21; ++index)
        setParameter (processor, index, (index % 2) == 0 ? c.macroA : c.macroB);

    setParameter (processor, 2, 80.0f / 92.0f); // "Add Gain" at 0 dB

    for (int band = 0; band < 4; ++band)
        setParameter (processor, 22 + band, c.bandGains[(size_t) band]);

    if (adjust)
        adjust (processor);

    prepare (processor, renderRate, renderBlockSize, c.channels);

    auto audio = c.demo ? demoMix (c.channels, c.length) : testSignal (c.channels, c.length);

    if (alterInput)
        alterInput (audio);

    render (processor, audio, renderBlockSize);
    return audio;
}

// Stored as 32-bit little-endian floats, channels interleaved.
void writeRender (const std::string& path, const juce::AudioBuffer<float>& audio)
{
    std::ofstream file (path, std::ios::binary);

    for (int n = 0; n < audio.getNumSamples(); ++n)
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        {
            uint32_t bits;
            const float value = audio.getSample (channel, n);
            std::memcpy (&bits, &value, sizeof (bits));
            const char bytes[4] = { (char) (bits & 0xff), (char) ((bits >> 8) & 0xff), (char) ((bits >> 16) & 0xff), (char) (bits >> 24) };
            file.write (bytes, 4);
        }
}

juce::AudioBuffer<float> readRender (const std::string& path, int channels)
{
    std::ifstream file (path, std::ios::binary);
    std::vector<float> values;
    unsigned char bytes[4];

    while (file.read (reinterpret_cast<char*> (bytes), 4))
    {
        const uint32_t bits = (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        values.push_back (value);
    }

    juce::AudioBuffer<float> audio (channels, (int) values.size() / channels);

    for (int n = 0; n < audio.getNumSamples(); ++n)
        for (int channel = 0; channel < channels; ++channel)
            audio.setSample (channel, n, values[(size_t) (n * channels + channel)]);

    return audio;
}

double toDb (double linear)
{
    return linear > 0.0 ? 20.0 * std::log10 (linear) : -INFINITY;
}

/** Integrated loudness (LUFS) and true peak (dBTP, the larger channel) by EBU R 128. */
struct Loudness
{
    double integrated = -INFINITY;
    double truePeakDb = -INFINITY;
};

Loudness measureLoudness (const juce::AudioBuffer<float>& audio)
{
    const int channels = audio.getNumChannels();
    ebur128_state* state = ebur128_init ((unsigned) channels, (unsigned long) renderRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    std::vector<float> interleaved ((size_t) (audio.getNumSamples() * channels));

    for (int n = 0; n < audio.getNumSamples(); ++n)
        for (int channel = 0; channel < channels; ++channel)
            interleaved[(size_t) (n * channels + channel)] = audio.getSample (channel, n);

    ebur128_add_frames_float (state, interleaved.data(), (size_t) audio.getNumSamples());

    Loudness result;
    ebur128_loudness_global (state, &result.integrated);

    for (int channel = 0; channel < channels; ++channel)
    {
        double peak = 0.0;
        ebur128_true_peak (state, (unsigned) channel, &peak);
        result.truePeakDb = std::max (result.truePeakDb, toDb (peak));
    }

    ebur128_destroy (&state);
    return result;
}

/** How far a render is from its reference, in the terms of the guard. */
struct NullTest
{
    double differenceRmsDb = INFINITY;
    double differencePeakDb = INFINITY;
    double loudnessDeltaDb = INFINITY;
    double truePeakDeltaDb = INFINITY;

    static constexpr double maximumRmsDb = -90.0;
    static constexpr double maximumPeakDb = -80.0;
    static constexpr double maximumLoudnessDeltaDb = 0.01;

    bool passes() const
    {
        return differenceRmsDb < maximumRmsDb && differencePeakDb < maximumPeakDb
               && loudnessDeltaDb <= maximumLoudnessDeltaDb && truePeakDeltaDb <= maximumLoudnessDeltaDb;
    }
};

std::ostream& operator<< (std::ostream& stream, const NullTest& result)
{
    return stream << "difference " << result.differenceRmsDb << " dBFS RMS, " << result.differencePeakDb
                  << " dBFS peak; loudness off by " << result.loudnessDeltaDb << " dB, true peak by "
                  << result.truePeakDeltaDb << " dB";
}

/** Loudness values that are both minus infinity (too short to gate) count as equal. */
double loudnessDelta (double a, double b)
{
    if (std::isinf (a) && std::isinf (b) && (a < 0) == (b < 0))
        return 0.0;

    return std::fabs (a - b);
}

NullTest nullTest (const juce::AudioBuffer<float>& rendered, const juce::AudioBuffer<float>& reference)
{
    NullTest result;

    if (rendered.getNumChannels() != reference.getNumChannels() || rendered.getNumSamples() != reference.getNumSamples())
        return result;

    double sumOfSquares = 0.0, peak = 0.0;

    for (int channel = 0; channel < reference.getNumChannels(); ++channel)
        for (int n = 0; n < reference.getNumSamples(); ++n)
        {
            const double difference = (double) rendered.getSample (channel, n) - (double) reference.getSample (channel, n);

            // A NaN in the render counts as the worst possible difference.
            if (std::isnan (difference))
                return result;

            sumOfSquares += difference * difference;
            peak = std::max (peak, std::fabs (difference));
        }

    result.differenceRmsDb = toDb (std::sqrt (sumOfSquares / (double) (reference.getNumSamples() * reference.getNumChannels())));
    result.differencePeakDb = toDb (peak);

    const auto renderedLoudness = measureLoudness (rendered);
    const auto referenceLoudness = measureLoudness (reference);
    result.loudnessDeltaDb = loudnessDelta (renderedLoudness.integrated, referenceLoudness.integrated);
    result.truePeakDeltaDb = loudnessDelta (renderedLoudness.truePeakDb, referenceLoudness.truePeakDb);
    return result;
}

juce::AudioBuffer<float> storedReference (const ReferenceCase& c)
{
    return readRender (referencePath (c), c.channels);
}
} // namespace

class ReferenceRender : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P (ReferenceRender, NullsAgainstTheStoredRender)
{
    const auto& c = GetParam();
    const auto rendered = renderCase (c);

    if (std::getenv ("VALMORA_WRITE_REFERENCE_RENDERS") != nullptr)
    {
        writeRender (referencePath (c), rendered);
        GTEST_SKIP() << "wrote " << referencePath (c);
    }

    const auto reference = storedReference (c);
    ASSERT_EQ (reference.getNumSamples(), c.length) << referencePath (c) << " is missing or has the wrong size";

    // The stored render must be real programme through a working chain, not silence.
    ASSERT_GT (reference.getRMSLevel (0, 0, c.length), 0.05f);

    if (c.demo)
        ASSERT_TRUE (std::isfinite (measureLoudness (reference).integrated)) << "long enough to gate";

    const auto result = nullTest (rendered, reference);
    EXPECT_TRUE (result.passes()) << result;
    std::cout << c.name << ": " << result << "\n";
}

INSTANTIATE_TEST_SUITE_P (EveryModuleActive, ReferenceRender, ::testing::ValuesIn (referenceCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// The guard must accept what rounding alone does and still see real faults, not only a broken
// chain: a filter a hair off its design and a parallel path that arrives early.
TEST (ReferenceRenderGuard, AcceptsRoundingAndCatchesAPerturbedCoefficientAndAMissingAlignmentDelay)
{
    const auto& c = referenceCases[0];
    const auto reference = renderCase (c);

    // One input sample one float step higher, early in the render where the envelopes carry it
    // longest: the chain's own sensitivity, which no bound can go below.
    const auto nudged = renderCase (c, {}, [] (juce::AudioBuffer<float>& input)
    {
        input.setSample (0, 1000, std::nextafter (input.getSample (0, 1000), 10.0f));
    });

    const auto nudgedResult = nullTest (nudged, reference);
    EXPECT_TRUE (nudgedResult.passes()) << nudgedResult;
    EXPECT_GT (nudgedResult.differenceRmsDb, -120.0) << "the nudge must really move the output";
    std::cout << "one input sample one float step off: " << nudgedResult << "\n";

    // The multiband compressor's middle crossover 0.05 % off (1000 Hz becomes 1000.5 Hz): every
    // coefficient of its first two filter stages moves in the fifth digit.
    const auto perturbed = renderCase (c, [] (ValmoraAudioProcessor& processor)
    {
        auto* multiband = processor.getModules()[2];
        const float normalised = multiband->getParameter (MultibandCompressor::crossover2Index);
        const auto descriptor = multiband->getParameterDescriptor (MultibandCompressor::crossover2Index);
        multiband->setParameter (MultibandCompressor::crossover2Index,
                                 normalised + 0.5f / (descriptor.maximum - descriptor.minimum));
    });

    const auto perturbedResult = nullTest (perturbed, reference);
    EXPECT_FALSE (perturbedResult.passes()) << perturbedResult;
    std::cout << "perturbed crossover: " << perturbedResult << "\n";

    // With only the parallel path heard, a missing alignment delay moves the whole output earlier
    // by the delay (the limiter after it is time-invariant): the main path's latency less the
    // parallel path's, 480 frames at 48 kHz.
    auto solo = [&c] { return renderCase (c, [] (ValmoraAudioProcessor& processor) { processor.setAddSolo (true); }); };
    const auto aligned = solo();
    const auto again = solo();
    EXPECT_TRUE (nullTest (again, aligned).passes()) << "the same render nulls against itself";

    const int alignment = 480;
    juce::AudioBuffer<float> early (aligned.getNumChannels(), aligned.getNumSamples());
    early.clear();

    for (int channel = 0; channel < aligned.getNumChannels(); ++channel)
        early.copyFrom (channel, 0, aligned, channel, alignment, aligned.getNumSamples() - alignment);

    const auto earlyResult = nullTest (early, aligned);
    EXPECT_FALSE (earlyResult.passes()) << earlyResult;
    std::cout << "parallel path 480 frames early: " << earlyResult << "\n";
}
