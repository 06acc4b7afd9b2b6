#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Modules and their styles by the names a user types: "multiband=Tighten bass", "limiter=FAST",
    "hp=70 Hz". Names match ignoring case, spaces and punctuation, so the window's own names
    ("Squeeze", "Fast  Gentle"), the processor's names ("Medium squeeze", "Fast and gentle") and
    the style keys ("tighterbass") all work; an index works too. */
namespace StyleNames
{
/** A module and one of its styles, as indices. */
struct Choice
{
    int moduleIndex = 0;
    int styleIndex = 0;
};

/** The short name a module goes by on the command line ("hp", "multiband", "limiter" …). */
juce::String moduleName (int moduleIndex);

/** The name a style is shown by in the window. */
juce::String styleName (int moduleIndex, int styleIndex);

/** The module for a name, key or index; none when nothing matches. */
std::optional<int> findModule (const juce::String& name);

/** The style of a module for a name, key or index; none when nothing matches. */
std::optional<int> findStyle (int moduleIndex, const juce::String& name);

/** Parses "MODULE=STYLE". On failure returns none and sets `error` to a message that names the
    valid choices (the modules, or the module's styles). */
std::optional<Choice> parse (const juce::String& argument, juce::String& error);

/** One line per module: its name, key and styles, the `current` one of each marked with "*"
    (pass -1 for a module to mark none). */
juce::String describeAll (const int* currentStyles);
} // namespace StyleNames
