#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

/** The plug-in at a path, opened the way a host opens it, ready to make instances.

    Everything that depends on the plug-in format lives here and only here: which format a path
    belongs to, how an instance is made, and how the plug-in's own state blob travels inside the
    state a JUCE host keeps for that format. The rest of the renderer sees an
    `juce::AudioPluginInstance` and the plug-in's own state bytes, whatever the format.
*/
class PluginLoader
{
public:
    ~PluginLoader();

    /** Opens the plug-in at `path` (a .vst3 bundle); null, with `error` set, when it cannot. */
    static std::unique_ptr<PluginLoader> open (const juce::File& path, juce::String& error);

    /** A new instance, in the plug-in's start-up state; null, with `error` set, on failure. */
    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize, juce::String& error) const;

    /** The plug-in as the format describes it (name, format name, file). */
    const juce::PluginDescription& getDescription() const noexcept { return description; }

    /** The plug-in's own state blob, as its `getStateInformation` wrote it (the host format's
        wrapper may append data of its own, which the plug-in ignores and which is kept). */
    static std::optional<juce::MemoryBlock> getPluginState (juce::AudioPluginInstance& instance);

    /** Hands the plug-in its own state blob, as a host restoring a project would; false when the
        instance's format is not one this loader knows. */
    static bool setPluginState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state);

    /** A parameter by the name the plug-in shows ("Comp Amount", any case) or by the identifier
        it registered ("12COMP"); null when there is none. */
    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);

private:
    PluginLoader (std::unique_ptr<juce::AudioPluginFormat>, const juce::PluginDescription&);

    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
};
