#pragma once

#include "AudioFile.h"
#include "StyleNames.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** The command line of valmora-render, parsed and checked for everything that can be checked
    without the plug-in or the files. */
struct Options
{
    std::vector<juce::File> inputs;            ///< none: the synthesised demo mix
    std::optional<juce::File> output;          ///< a file, or a folder for several inputs
    bool outputNamesFolder = false;            ///< given with a trailing separator
    std::optional<AudioFile::Container> format;
    int bits = 24;
    juce::File plugin;
    int blockSize = 512;
    std::vector<std::pair<juce::String, float>> settings; ///< host parameter name, normalised value
    juce::String preset;
    std::vector<StyleNames::Choice> styles;
    std::optional<double> targetLufs;
    std::optional<double> ceilingDb;
    bool album = false;
    std::optional<juce::File> report;
    bool listParameters = false;
    bool quiet = false;
    bool help = false;

    /** Parses the arguments (without the program name); none, with `error` set, on a mistake. */
    static std::optional<Options> parse (const juce::StringArray& arguments, const juce::File& defaultPlugin, juce::String& error);

    /** The --help text. */
    static juce::String usage();
};

/** Exit statuses: what scripts can tell apart. */
namespace ExitStatus
{
constexpr int success = 0;
constexpr int failure = 1;          ///< nothing or not everything was written
constexpr int usage = 2;            ///< the command line is wrong; nothing was done
constexpr int targetMissed = 3;     ///< every file was written, but a loudness target was out of reach
} // namespace ExitStatus
