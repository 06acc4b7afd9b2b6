/*
 * Renders audio through a new plug-in instance on every call. createConfiguredInstance makes the
 * instance, sets a mono or stereo layout and hands it the stored state. render then prepares the
 * instance for offline use and feeds it the input in fixed blocks with the gain applied. It copies
 * the output back shifted by the reported latency.
 */
#include "RenderEngine.h"

#include <chrono>
#include <cmath>

RenderEngine::RenderEngine (const PluginLoader& loaderToUse, juce::MemoryBlock configurationToUse, int blockSizeToUse)
    : loader (loaderToUse), configuration (std::move (configurationToUse)), blockSize (blockSizeToUse)
{
}

std::unique_ptr<juce::AudioPluginInstance> RenderEngine::createConfiguredInstance (double sampleRate, int channels, juce::String& error) const
{
    auto plugin = loader.createInstance (sampleRate, blockSize, error);

    if (plugin == nullptr)
        return nullptr;

    // Any channel count other than 1 asks for stereo.
    const auto layout = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout);
    buses.outputBuses.add (layout);

    if (! plugin->setBusesLayout (buses))
    {
        error = "the plug-in refused a " + juce::String (channels) + "-channel layout";
        return nullptr;
    }

    // An empty configuration leaves the instance in its start-up state.
    if (! configuration.isEmpty() && ! PluginLoader::setPluginState (*plugin, configuration))
    {
        error = "cannot hand the settings to the plug-in";
        return nullptr;
    }

    return plugin;
}

std::optional<RenderEngine::Output> RenderEngine::render (const juce::AudioBuffer<float>& input, double sampleRate,
                                                          double gainDb, juce::String& error,
                                                          const std::function<void (double)>& progress) const
{
    const int channels = input.getNumChannels();
    auto plugin = createConfiguredInstance (sampleRate, channels, error);

    if (plugin == nullptr)
        return std::nullopt;

    plugin->setNonRealtime (true);
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);

    Output output;
    output.latencySamples = std::max (0, plugin->getLatencySamples());

    // Converts decibels to a linear factor: -6 dB gives about 0.501, and 0 dB gives 1.
    const float gain = (float) std::pow (10.0, gainDb / 20.0);
    const int length = input.getNumSamples();
    const int latency = output.latencySamples;
    // The run is longer by the latency, so the last input samples come out of the plug-in.
    const int totalLength = length + latency;
    output.samples.setSize (channels, length);
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    const auto start = std::chrono::steady_clock::now();

    for (int position = 0; position < totalLength; position += blockSize)
    {
        const int count = std::min (blockSize, totalLength - position);
        block.setSize (channels, count, false, false, true);
        block.clear();

        // Past the end of the input the plug-in is fed silence, which pushes out its lookahead.
        if (position < length)
            for (int channel = 0; channel < channels; ++channel)
                block.copyFrom (channel, 0, input.getReadPointer (channel, position), std::min (count, length - position), gain);

        plugin->processBlock (block, midi);

        // The first `latency` output samples are the plug-in's lookahead; dropping them lines the
        // output up with the input.
        const int firstUseful = std::max (0, latency - position);
        // Example with a latency of 300, blocks of 512 and 1000 input samples. The first block
        // drops 300 samples and keeps 212 at output 0. The second keeps 512 at 212, and the third,
        // 276 long, keeps 276 at 724, filling exactly 1000.
        const int outputStart = position + firstUseful - latency;
        const int usable = std::min (count - firstUseful, length - outputStart);

        if (usable > 0)
            for (int channel = 0; channel < channels; ++channel)
                output.samples.copyFrom (channel, outputStart, block, channel, firstUseful, usable);

        // Progress is reported on every 256th block, starting with the first block at 0.
        if (progress && (position / blockSize) % 256 == 0)
            progress ((double) position / totalLength);
    }

    output.processingSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    plugin->releaseResources();
    return output;
}
