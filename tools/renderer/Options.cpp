/*
 * Turns the command-line words into an Options value in one left-to-right pass. Each option either
 * sets a flag or consumes the next word as its value. Numbers go through a strict parser and a
 * range check, and words that do not start with a dash become input files resolved against the
 * working directory. The first mistake ends parsing with a message in error. Checks that involve
 * several options run only after every word is read, and usage supplies the text describing those
 * options.
 */
#include "Options.h"

#include "ValmoraState.h"

#include <cmath>
#include <cstdlib>

namespace
{
/** A whole argument as a finite number; none for "abc", "1.5x" or an empty text. */
std::optional<double> parseNumber (const juce::String& text)
{
    // Surrounding spaces are allowed but nothing else: strtod must consume every remaining byte,
    // so "1.5x" stops at the x and fails. "inf" and "nan" parse, but fail the finiteness test.
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return std::nullopt;

    const std::string utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double value = std::strtod (utf8.c_str(), &end);

    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

// A relative path is taken from the working directory; an absolute path comes back unchanged.
juce::File resolved (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

juce::String Options::usage()
{
    return "Usage: valmora-render [INPUT...] [options]\n"
           "\n"
           "Renders audio files through the Valmora plug-in and writes the processed audio.\n"
           "Reads WAV, AIFF, FLAC, Ogg Vorbis and MP3; writes WAV, AIFF or FLAC. Without INPUT a\n"
           "synthesised demo mix is rendered (its dry version is written next to the output).\n"
           "\n"
           "Output:\n"
           "  -o, --output PATH      output file for one input; for several inputs a folder (made if\n"
           "                         missing). Default: INPUT-valmora.EXT beside each input\n"
           "  --format wav|aiff|flac container (default: from the output's extension, else the\n"
           "                         input's when it is WAV, AIFF or FLAC, else WAV)\n"
           "  --bits 16|24|32        16 or 24 bit integer, or 32-bit float (default 24); 16 bit is\n"
           "                         dithered (TPDF)\n"
           "\n"
           "Settings (applied in this order):\n"
           "  --preset SOURCE        a .valmora file, or \"Category/Name\" of an installed preset\n"
           "  --style MODULE=STYLE   a module's style by the name the window shows, its key or its\n"
           "                         index: \"multiband=Tighten bass\", \"limiter=FAST\", \"hp=70 Hz\";\n"
           "                         repeatable (see --list)\n"
           "  --set NAME=VALUE       a host parameter, by display name (\"Comp Amount\") or identifier\n"
           "                         (\"12COMP\"), to a normalised value 0..1; repeatable\n"
           "  --ceiling-db DB        the limiter's ceiling, -48..0 dB (default: the limiter's own)\n"
           "\n"
           "Loudness:\n"
           "  --target-lufs L        find the input gain at which the output's integrated loudness\n"
           "                         is L (within 0.1 LU), by rendering, measuring and correcting\n"
           "  --album                with several inputs: one gain for all, chosen so that the\n"
           "                         loudest track meets the target; relative levels are kept\n"
           "\n"
           "Other:\n"
           "  --report FILE.json     also write the figures as JSON\n"
           "  -b, --block N          block size in samples (default 512)\n"
           "  --plugin PATH          the .vst3 bundle to load (default: the one this build made)\n"
           "  --list                 list the parameters and every module's styles, and exit\n"
           "  -q, --quiet            no progress output\n"
           "  -h, --help             this text\n"
           "\n"
           "Exit status: 0 done; 1 an error (no output under its final name); 2 a wrong command\n"
           "line (nothing done); 3 every file written, but a loudness target was out of reach.\n";
}

std::optional<Options> Options::parse (const juce::StringArray& arguments, const juce::File& defaultPlugin, juce::String& error)
{
    Options options;
    // The default plug-in holds unless --plugin appears; later options of any kind replace earlier
    // ones.
    options.plugin = defaultPlugin;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        std::optional<juce::String> value;

        // Consumes the next word even when it starts with a dash, so "--target-lufs -14" reads -14
        // as the value. Advancing i here also keeps the loop from treating that value as an
        // argument of its own.
        auto takeValue = [&]() -> bool
        {
            if (i + 1 >= arguments.size())
            {
                error = argument + " needs a value";
                return false;
            }

            value = arguments[++i];
            return true;
        };

        // Every ranged numeric option goes through here, so the message names the option, the
        // expected range and the exact text given.
        auto takeNumber = [&] (double lowest, double highest, const juce::String& what) -> std::optional<double>
        {
            if (! takeValue())
                return std::nullopt;

            const auto number = parseNumber (*value);

            if (! number || *number < lowest || *number > highest)
            {
                error = argument + " takes " + what + ", not \"" + *value + "\"";
                return std::nullopt;
            }

            return number;
        };

        if (argument == "-h" || argument == "--help")
        {
            // Parsing goes on after the help flag, so a later mistake still ends in an error.
            options.help = true;
        }
        else if (argument == "-o" || argument == "--output")
        {
            if (! takeValue()) return std::nullopt;
            options.output = resolved (*value);
            // Only a forward slash marks the output as a folder.
            options.outputNamesFolder = value->endsWith ("/");
        }
        else if (argument == "--format")
        {
            if (! takeValue()) return std::nullopt;
            options.format = AudioFile::containerForName (*value);

            if (! options.format)
            {
                error = "--format takes wav, aiff or flac, not \"" + *value + "\" (MP3 and Ogg Vorbis are read, not written)";
                return std::nullopt;
            }
        }
        else if (argument == "--bits")
        {
            const auto bits = takeNumber (16, 32, "16, 24 or 32");
            if (! bits) return std::nullopt;

            // The range check accepts anything from 16 to 32, so the exact values are checked
            // here: "24.0" passes as 24, while "20" is refused.
            if (*bits != 16 && *bits != 24 && *bits != 32)
            {
                error = "--bits takes 16, 24 or 32, not \"" + *value + "\"";
                return std::nullopt;
            }

            options.bits = (int) *bits;
        }
        else if (argument == "-b" || argument == "--block")
        {
            const auto size = takeNumber (1, 65536, "a block size of 1 to 65536 samples");
            if (! size) return std::nullopt;

            // The range accepts fractions, so 512.5 is turned away here, while 512.0 is kept as
            // 512.
            if (*size != std::floor (*size))
            {
                error = argument + " takes a whole number of samples, not \"" + *value + "\"";
                return std::nullopt;
            }

            options.blockSize = (int) *size;
        }
        else if (argument == "--set")
        {
            if (! takeValue()) return std::nullopt;

            if (! value->containsChar ('='))
            {
                error = "--set expects NAME=VALUE, got \"" + *value + "\"";
                return std::nullopt;
            }

            // Splitting at the last '=' lets a name contain '=' itself: "a=b=0.5" gives the name
            // "a=b" and the value 0.5.
            const auto name = value->upToLastOccurrenceOf ("=", false, false).trim();
            const auto text = value->fromLastOccurrenceOf ("=", false, false).trim();
            const auto number = parseNumber (text);

            if (name.isEmpty())
            {
                error = "--set expects NAME=VALUE, got \"" + *value + "\"";
                return std::nullopt;
            }

            // Values are normalised, so 0.5 is accepted, while 50 is refused rather than clamped.
            if (! number || *number < 0.0 || *number > 1.0)
            {
                error = "\"" + name + "\" takes a normalised value from 0 to 1, not \"" + text + "\"";
                return std::nullopt;
            }

            // Each repeat is kept, in command-line order.
            options.settings.emplace_back (name, (float) *number);
        }
        else if (argument == "--style")
        {
            if (! takeValue()) return std::nullopt;
            // StyleNames::parse writes its own message into error when it returns none.
            const auto choice = StyleNames::parse (*value, error);
            if (! choice) return std::nullopt;
            options.styles.push_back (*choice);
        }
        else if (argument == "--preset")
        {
            if (! takeValue()) return std::nullopt;
            // Kept as text, because it may name a file or an installed preset; it is not resolved
            // against the working directory here.
            options.preset = *value;
        }
        else if (argument == "--plugin")
        {
            if (! takeValue()) return std::nullopt;
            options.plugin = resolved (*value);
        }
        else if (argument == "--target-lufs")
        {
            options.targetLufs = takeNumber (-70.0, 0.0, "a loudness from -70 to 0 LUFS");
            if (! options.targetLufs) return std::nullopt;
        }
        else if (argument == "--ceiling-db")
        {
            // The bounds and the message both come from ValmoraState, so the message shows the
            // bounds the check uses, rounded to whole dB.
            options.ceilingDb = takeNumber (ValmoraState::lowestCeilingDb(), ValmoraState::highestCeilingDb(),
                                            "a ceiling from " + juce::String (ValmoraState::lowestCeilingDb(), 0) + " to "
                                                + juce::String (ValmoraState::highestCeilingDb(), 0) + " dB");
            if (! options.ceilingDb) return std::nullopt;
        }
        else if (argument == "--album")
        {
            options.album = true;
        }
        else if (argument == "--report")
        {
            if (! takeValue()) return std::nullopt;
            options.report = resolved (*value);
        }
        else if (argument == "--list")
        {
            options.listParameters = true;
        }
        else if (argument == "-q" || argument == "--quiet")
        {
            options.quiet = true;
        }
        else if (argument.startsWith ("-") && argument != "-")
        {
            error = "unknown option " + argument;
            return std::nullopt;
        }
        else
        {
            options.inputs.push_back (resolved (argument));
        }
    }

    // These checks need the whole command line, since --album may come before or after
    // --target-lufs and the inputs.
    if (options.album && ! options.targetLufs)
    {
        error = "--album chooses one gain for all tracks to meet a loudness target: give --target-lufs too";
        return std::nullopt;
    }

    if (options.album && options.inputs.empty())
    {
        error = "--album needs input files";
        return std::nullopt;
    }

    // Only an explicit --format is checked here. The refused combination is FLAC at 32 bits, and
    // the message is the one checkWritable returns for that pair.
    if (options.format && options.bits == 32 && *options.format == AudioFile::Container::flac)
    {
        error = *AudioFile::checkWritable ({ *options.format, options.bits });
        return std::nullopt;
    }

    return options;
}
