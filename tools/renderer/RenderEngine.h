#pragma once

#include "PluginHost.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <optional>

/** Renders audio through the plug-in with one fixed configuration (the plug-in's state blob).

    Every render makes a new instance and hands it the configuration, so no render inherits
    envelopes, filter memories or loudness history from the one before: a pass at a new gain
    sounds exactly as a single render at that gain would. */
class RenderEngine
{
public:
    RenderEngine (const PluginLoader& loader, juce::MemoryBlock configuration, int blockSize);

    struct Output
    {
        juce::AudioBuffer<float> samples;  ///< lined up with the input: the latency is removed
        int latencySamples = 0;            ///< what the plug-in reported
        double processingSeconds = 0.0;    ///< wall-clock time spent inside the plug-in
    };

    /** Renders `input` with `gainDb` applied before the plug-in; none, with `error` set, when the
        plug-in cannot be made or refuses the channel layout. `progress`, when given, is told the
        fraction done now and then. */
    std::optional<Output> render (const juce::AudioBuffer<float>& input, double sampleRate, double gainDb,
                                  juce::String& error, const std::function<void (double)>& progress = {}) const;

    /** A new instance in the configured state, for a channel count (1 or 2). */
    std::unique_ptr<juce::AudioPluginInstance> createConfiguredInstance (double sampleRate, int channels, juce::String& error) const;

private:
    const PluginLoader& loader;
    juce::MemoryBlock configuration;
    int blockSize;
};
