/*
 * Turns the text of --style MODULE=STYLE into a module and style index and makes the names that
 * messages and the style list show. A module or style matches by a plain index of up to three
 * digits, or by a name compared after normalised keeps only its lower case letters and digits.
 * Modules also match their module key and the aliases in moduleNames; styles match the editor's
 * display name, their own display name or their key. parse gives a failed lookup the full list of
 * valid names.
 */
#include "StyleNames.h"

#include "ModuleStyles.h"
#include "ValmoraAudioProcessorEditor.h"

namespace StyleNames
{
namespace
{
/** The names of each module in module index order: the first is the one shown in messages;
    the module key is accepted as well. They follow the host parameters' names ("HP Filter
    Bypass", "Multiband Bypass", "Width Bypass", "Add Comp Amount" …). */
const char* const moduleNames[ModuleStyles::numModules][4] = {
    { "hp", "highpass", "hpf", nullptr },
    { "comp", "compressor", "precompressor", nullptr },
    { "multiband", "mb", "multibandcompressor", nullptr },
    { "stereo", "width", "ms", nullptr },
    { "eq", "equaliser", "equalizer", nullptr },
    { "limiter", nullptr, nullptr, nullptr },
    { "dist", "distortion", nullptr, nullptr },
    { "addcomp", "addcompressor", nullptr, nullptr },
};

/** Lower case letters and digits only: "Fast  Gentle", "fast and gentle" and "FAST-GENTLE" differ
    only in what this drops. */
juce::String normalised (const juce::String& name)
{
    // For example "Tighten bass" becomes "tightenbass".
    juce::String result;

    for (auto character : name.toLowerCase())
        if (juce::CharacterFunctions::isLetterOrDigit (character))
            result += juce::String::charToString (character);

    return result;
}

// Only plain digit strings of at most three characters count, so "-1" or "2a" are left to name
// matching; with a count of 8, "7" gives 7 and "8" gives nullopt.
std::optional<int> parseIndex (const juce::String& text, int count)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789") || trimmed.length() > 3)
        return std::nullopt;

    const int index = trimmed.getIntValue();
    return index < count ? std::optional<int> (index) : std::nullopt;
}

juce::String quotedList (const juce::StringArray& names)
{
    juce::StringArray quoted;

    for (const auto& name : names)
        quoted.add ("\"" + name + "\"");

    return quoted.joinIntoString (", ");
}
} // namespace

// moduleIndex must be in range, since it indexes the table directly.
juce::String moduleName (int moduleIndex)
{
    return moduleNames[moduleIndex][0];
}

juce::String styleName (int moduleIndex, int styleIndex)
{
    return ValmoraAudioProcessorEditor::displayNameForStyle (moduleIndex, ModuleStyles::styleDisplayName (moduleIndex, styleIndex));
}

std::optional<int> findModule (const juce::String& name)
{
    // Digits are read as an index first, before any name is compared.
    if (const auto index = parseIndex (name, ModuleStyles::numModules))
        return index;

    const auto wanted = normalised (name);

    if (wanted.isEmpty())
        return std::nullopt;

    for (int module = 0; module < ModuleStyles::numModules; ++module)
    {
        if (wanted == normalised (ModuleStyles::moduleKeys[module]))
            return module;

        // Aliases are compared as stored, and all of them are already lower case letters only, so
        // "HPF" still matches once normalised.
        for (const char* alias : moduleNames[module])
            if (alias != nullptr && wanted == alias)
                return module;
    }

    return std::nullopt;
}

std::optional<int> findStyle (int moduleIndex, const juce::String& name)
{
    const int count = ModuleStyles::numStyles (moduleIndex);

    if (const auto index = parseIndex (name, count))
        return index;

    const auto wanted = normalised (name);

    if (wanted.isEmpty())
        return std::nullopt;

    // The first style any of whose three names matches wins.
    for (int style = 0; style < count; ++style)
    {
        const juce::String names[] = { styleName (moduleIndex, style),
                                       ModuleStyles::styleDisplayName (moduleIndex, style),
                                       ModuleStyles::styleKey (moduleIndex, style) };

        for (const auto& candidate : names)
            if (wanted == normalised (candidate))
                return style;
    }

    return std::nullopt;
}

std::optional<Choice> parse (const juce::String& argument, juce::String& error)
{
    if (! argument.containsChar ('='))
    {
        error = "--style expects MODULE=STYLE (for example \"multiband=Tighten bass\"), got \"" + argument + "\"";
        return std::nullopt;
    }

    // Split at the first '=' only, so the style text may itself contain '='.
    const auto moduleText = argument.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto styleText = argument.fromFirstOccurrenceOf ("=", false, false).trim();
    const auto module = findModule (moduleText);

    if (! module)
    {
        juce::StringArray names;
        for (int index = 0; index < ModuleStyles::numModules; ++index)
            names.add (moduleName (index));

        error = "no module \"" + moduleText + "\"; the modules are " + quotedList (names);
        return std::nullopt;
    }

    const auto style = findStyle (*module, styleText);

    if (! style)
    {
        juce::StringArray names;
        for (int index = 0; index < ModuleStyles::numStyles (*module); ++index)
            names.add (styleName (*module, index));

        error = "module \"" + moduleName (*module) + "\" has no style \"" + styleText + "\"; its styles are "
              + quotedList (names) + " (or their index, 0 to " + juce::String (names.size() - 1) + ")";
        return std::nullopt;
    }

    return Choice { *module, *style };
}

// currentStyles may be null, in which case no style is starred; otherwise it needs one entry per
// module.
juce::String describeAll (const int* currentStyles)
{
    juce::String text;

    for (int module = 0; module < ModuleStyles::numModules; ++module)
    {
        juce::StringArray styles;

        for (int style = 0; style < ModuleStyles::numStyles (module); ++style)
            styles.add (juce::String (style) + " \"" + styleName (module, style) + "\""
                        + (currentStyles != nullptr && currentStyles[module] == style ? "*" : ""));

        text << moduleName (module).paddedRight (' ', 10) << "(" << ModuleStyles::moduleKeys[module] << ")\n    "
             << styles.joinIntoString (", ") << "\n";
    }

    return text;
}
} // namespace StyleNames
