// The whole processor on stereo 48 kHz audio in 512-frame blocks, as a host would run it.
// Reports frames per second and the real-time factor (seconds of audio per second of CPU).

#include "ValmoraAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <malloc.h>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** One second of kick, two tones and hiss; `variant` changes the tones, the kick's phase and the
    noise, so that instances of the multi-instance benchmark each get their own audio. */
juce::AudioBuffer<float> programmeMaterial (int variant = 0)
{
    juce::AudioBuffer<float> audio (2, (int) sampleRate);
    uint32_t noise = 1 + (uint32_t) variant * 7919u;
    const double detune = 1.0 + 0.013 * variant;
    const double offset = 0.037 * variant;

    for (int n = 0; n < audio.getNumSamples(); ++n)
    {
        noise = noise * 1664525u + 1013904223u;
        const float hiss = ((float) (noise >> 9) / 8388608.0f - 1.0f) * 0.05f;
        const double t = n / sampleRate;
        const float kick = (float) (0.6 * std::sin (2.0 * 3.14159265 * 55.0 * t) * std::exp (-std::fmod (t + offset, 0.5) * 8.0));
        audio.setSample (0, n, kick + 0.2f * (float) std::sin (2.0 * 3.14159265 * 440.0 * detune * t) + hiss);
        audio.setSample (1, n, kick + 0.2f * (float) std::sin (2.0 * 3.14159265 * 660.0 * detune * t) - hiss);
    }

    return audio;
}

/** Every module active: default styles, every amount at 0.5, "Add Gain" at 0 dB. */
void activateEveryModule (ValmoraAudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();

    for (int index = 12; index <= 21; ++index)
        parameters[(size_t) index]->setValueNotifyingHost (0.5f);

    parameters[2]->setValueNotifyingHost (80.0f / 92.0f);
}

void prepareProcessor (ValmoraAudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void runProcessor (benchmark::State& state, bool everyModuleActive, bool silenceAfterSignal = false)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ValmoraAudioProcessor processor;

    if (everyModuleActive)
        activateEveryModule (processor);

    prepareProcessor (processor);

    auto source = programmeMaterial();
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    // Loud audio first, then digital silence: the recursive filters decay towards denormals,
    // which must cost nothing extra.
    if (silenceAfterSignal)
    {
        for (int start = 0; start + blockSize <= source.getNumSamples(); start += blockSize)
        {
            block.copyFrom (0, 0, source, 0, start, blockSize);
            block.copyFrom (1, 0, source, 1, start, blockSize);
            processor.processBlock (block, midi);
        }

        source.clear();
    }

    for (auto _ : state)
    {
        for (int start = 0; start + blockSize <= source.getNumSamples(); start += blockSize)
        {
            block.copyFrom (0, 0, source, 0, start, blockSize);
            block.copyFrom (1, 0, source, 1, start, blockSize);
            processor.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
    }

    const double secondsPerIteration = (double) (source.getNumSamples() / blockSize * blockSize) / sampleRate;
    state.SetItemsProcessed (state.iterations() * (int64_t) (secondsPerIteration * sampleRate));
    state.counters["realtime_factor"] = benchmark::Counter ((double) state.iterations() * secondsPerIteration, benchmark::Counter::kIsRate);
}
} // namespace

/** Many instances on one thread, as a host runs the plug-in on every bus of a session: each block
    period, every instance processes its own block of its own audio. Reports the real-time factor per
    instance (seconds of audio each instance processes per second of CPU, so 32 instances at 100x
    fill one core at about 3x real time) and the heap each instance holds once prepared. */
void runInstances (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int numInstances = (int) state.range (0);

    const size_t heapBefore = mallinfo2().uordblks;
    std::vector<std::unique_ptr<ValmoraAudioProcessor>> processors;

    for (int instance = 0; instance < numInstances; ++instance)
    {
        processors.push_back (std::make_unique<ValmoraAudioProcessor>());
        activateEveryModule (*processors.back());
        prepareProcessor (*processors.back());
    }

    const size_t heapAfter = mallinfo2().uordblks;

    std::vector<juce::AudioBuffer<float>> sources;

    for (int instance = 0; instance < numInstances; ++instance)
        sources.push_back (programmeMaterial (instance));

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    const int length = sources.front().getNumSamples() / blockSize * blockSize;

    for (auto _ : state)
    {
        for (int start = 0; start < length; start += blockSize)
        {
            for (int instance = 0; instance < numInstances; ++instance)
            {
                block.copyFrom (0, 0, sources[(size_t) instance], 0, start, blockSize);
                block.copyFrom (1, 0, sources[(size_t) instance], 1, start, blockSize);
                processors[(size_t) instance]->processBlock (block, midi);
                benchmark::DoNotOptimize (block.getReadPointer (0));
            }
        }
    }

    const double secondsPerIteration = (double) length / sampleRate;
    state.counters["realtime_factor_per_instance"] = benchmark::Counter ((double) state.iterations() * secondsPerIteration * numInstances,
                                                                         benchmark::Counter::kIsRate);
    state.counters["heap_MiB_per_instance"] = (double) (heapAfter - heapBefore) / numInstances / (1024.0 * 1024.0);
}

static void BM_ProcessorDefaults (benchmark::State& state) { runProcessor (state, false); }
static void BM_ProcessorEveryModuleActive (benchmark::State& state) { runProcessor (state, true); }

static void BM_ProcessorSilenceAfterSignal (benchmark::State& state) { runProcessor (state, true, true); }

BENCHMARK (BM_ProcessorDefaults)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ProcessorSilenceAfterSignal)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ProcessorEveryModuleActive)->Unit (benchmark::kMillisecond);
BENCHMARK (runInstances)->Name ("BM_ProcessorInstancesEveryModuleActive")->Arg (1)->Arg (8)->Arg (32)->Unit (benchmark::kMillisecond);
