// Module styles by name, and the command line's own checks.

#include "Options.h"
#include "StyleNames.h"

#include "ModuleStyles.h"

#include <gtest/gtest.h>

// Each argument is MODULE=STYLE, and the table expects the module and style indices it names. The
// cases show that either side may be a name or an index, and that case, spacing, underscores, "Hz"
// and the word "and" make no difference. The window's name and the processor's name both resolve
// to the same style. Spaces around the whole argument and around "=" are ignored.
TEST (StyleNamesTest, WindowNamesProcessorNamesKeysAndIndicesAllFindTheirStyle)
{
    struct Case { const char* argument; int module; int style; };
    const Case cases[] = {
        { "multiband=Tighten bass", 2, 1 },
        { "limiter=FAST", 5, 1 },
        { "hp=70 Hz", 0, 2 },
        { "hp=70hz", 0, 2 },
        { "hpfilter=f20hz", 0, 0 },
        { "multiband=Squeeze", 2, 2 },            // the window's name
        { "multiband=Medium squeeze", 2, 2 },     // the processor's name
        { "multibandcomp=mediumsqueeze", 2, 2 },  // keys
        { "addcomp=Fast  Gentle", 7, 1 },
        { "addcomp=fast and gentle", 7, 1 },
        { "Add Comp=slowandhard", 7, 4 },
        { "eq=Ambient", 4, 2 },
        { "eq=jazzballad", 4, 2 },
        { "stereo=Widen top", 3, 2 },
        { "width=center_bass", 3, 1 },
        { "dist=High Mids", 6, 3 },
        { "comp=Hard", 1, 2 },
        { "2=3", 2, 3 },
        { " limiter = slow ", 5, 2 },
    };

    // ASSERT_TRUE ends the test on the first failing argument, so `choice->` below is never
    // reached on an empty result.
    for (const auto& entry : cases)
    {
        juce::String error;
        const auto choice = StyleNames::parse (entry.argument, error);
        ASSERT_TRUE (choice.has_value()) << entry.argument << ": " << error;
        EXPECT_EQ (choice->moduleIndex, entry.module) << entry.argument;
        EXPECT_EQ (choice->styleIndex, entry.style) << entry.argument;
    }
}

// Each case lists words that the error must contain. "Tight" fails because only whole names are
// matched, and the message then lists the module's styles with their index range. "limiter=3" is
// refused because the limiter's range is 0 to 2. "8=Default" names a module index that does not
// exist. An argument without "=" gets a message about the expected form.
TEST (StyleNamesTest, UnknownNamesAreErrorsThatListTheValidChoices)
{
    struct Case { const char* argument; std::vector<const char*> mentioned; };
    const Case cases[] = {
        { "reverb=Hall", { "no module \"reverb\"", "\"hp\"", "\"multiband\"", "\"limiter\"", "\"addcomp\"" } },
        { "multiband=Tight", { "no style \"Tight\"", "\"Tighten bass\"", "\"Vocal enhancer\"", "0 to 5" } },
        { "limiter=3", { "\"DEFAULT\"", "\"FAST\"", "\"SLOW\"", "0 to 2" } },
        { "hp=", { "\"20 Hz\"", "\"70 Hz\"" } },
        { "8=Default", { "no module \"8\"" } },
        { "multiband", { "MODULE=STYLE" } },
    };

    for (const auto& entry : cases)
    {
        juce::String error;
        EXPECT_FALSE (StyleNames::parse (entry.argument, error).has_value()) << entry.argument;

        // Each word is checked on its own, so a failure names the word that is missing from the
        // message.
        for (const char* text : entry.mentioned)
            EXPECT_TRUE (error.contains (text)) << entry.argument << " -> " << error << " (missing " << text << ")";
    }
}

TEST (StyleNamesTest, TheListingShowsEveryStyleOfEveryModuleAndMarksTheCurrentOnes)
{
    // One current style per module, in module order. Module 0 style 2 is "70 Hz", module 2 style 1
    // is "Tighten bass" and module 5 style 1 is "FAST", as the parse cases above show.
    const int current[ModuleStyles::numModules] = { 2, 0, 1, 0, 0, 1, 0, 3 };
    const auto listing = StyleNames::describeAll (current);

    // Every name is looked for inside quotes, so a short name cannot pass by matching part of a
    // longer one.
    for (int module = 0; module < ModuleStyles::numModules; ++module)
        for (int style = 0; style < ModuleStyles::numStyles (module); ++style)
            EXPECT_TRUE (listing.contains ("\"" + StyleNames::styleName (module, style) + "\"")) << module << "/" << style;

    // A star right after the closing quote marks the current style of its module.
    EXPECT_TRUE (listing.contains ("\"70 Hz\"*"));
    EXPECT_TRUE (listing.contains ("\"Tighten bass\"*"));
    EXPECT_TRUE (listing.contains ("\"FAST\"*"));
    // A name that is not current carries no star.
    EXPECT_FALSE (listing.contains ("\"35 Hz\"*"));
}

// Every case must be refused, and the error must contain the given phrase. Values given to --set
// outside 0 to 1 and non-numbers get the same message. mp3 is refused as an output format, even
// though the full command line below accepts an mp3 input. Errors from --style are passed through
// from StyleNames, which is why "\"FAST\"" shows up. An option at the end of the line without its
// value is refused too.
TEST (OptionsTest, MistakesOnTheCommandLineAreRefusedWithAReason)
{
    struct Case { std::vector<const char*> arguments; const char* expected; };
    const Case cases[] = {
        { { "--set", "Comp Amount=1.5" }, "from 0 to 1" },
        { { "--set", "Comp Amount=-0.1" }, "from 0 to 1" },
        { { "--set", "Comp Amount=lots" }, "from 0 to 1" },
        { { "--set", "Comp Amount" }, "NAME=VALUE" },
        { { "--bits", "20" }, "16, 24 or 32" },
        { { "--format", "mp3" }, "wav, aiff or flac" },
        { { "--format", "flac", "--bits", "32" }, "FLAC holds integer samples" },
        { { "--target-lufs", "loud" }, "-70 to 0 LUFS" },
        { { "--target-lufs", "3" }, "-70 to 0 LUFS" },
        { { "--ceiling-db", "0.5" }, "-48 to 0 dB" },
        { { "--album", "a.wav", "b.wav" }, "--target-lufs" },
        { { "--block", "0" }, "block size" },
        { { "--block", "12.5" }, "whole number" },
        { { "--style", "limiter=brickwall" }, "\"FAST\"" },
        { { "--frobnicate" }, "unknown option --frobnicate" },
        { { "--report" }, "needs a value" },
    };

    for (const auto& entry : cases)
    {
        juce::StringArray arguments;
        for (const char* argument : entry.arguments)
            arguments.add (argument);

        juce::String error;
        // The second argument is the plug-in file, which is empty here because none of these
        // checks depend on it.
        EXPECT_FALSE (Options::parse (arguments, {}, error).has_value()) << arguments.joinIntoString (" ");
        EXPECT_TRUE (error.contains (entry.expected)) << arguments.joinIntoString (" ") << " -> " << error;
    }
}

TEST (OptionsTest, AFullMasteringCommandLineIsTakenAsWritten)
{
    // The trailing slash on "-o mastered/" marks a folder. --style and --set may repeat. "--album"
    // is allowed here because --target-lufs is given. "--report" takes "album.json" as its value.
    const juce::StringArray arguments { "one.flac", "two.mp3", "-o", "mastered/", "--format", "aiff", "--bits", "16",
                                        "--style", "multiband=Tighten bass", "--style", "limiter=FAST",
                                        "--set", "Comp Amount=0.6", "--target-lufs", "-14", "--ceiling-db", "-1",
                                        "--album", "--report", "album.json", "-q" };
    juce::String error;
    const auto options = Options::parse (arguments, juce::File ("/plugins/Valmora.vst3"), error);
    ASSERT_TRUE (options.has_value()) << error;

    ASSERT_EQ (options->inputs.size(), 2u);
    EXPECT_EQ (options->inputs[1].getFileName(), "two.mp3");
    // The output named with a trailing slash is taken as a folder for the output names.
    EXPECT_TRUE (options->outputNamesFolder);
    EXPECT_EQ (options->format, AudioFile::Container::aiff);
    EXPECT_EQ (options->bits, 16);
    ASSERT_EQ (options->styles.size(), 2u);
    // Repeated --style options keep their order: the second one, limiter=FAST, is module 5.
    EXPECT_EQ (options->styles[1].moduleIndex, 5);
    ASSERT_EQ (options->settings.size(), 1u);
    EXPECT_EQ (options->settings[0].first, "Comp Amount");
    EXPECT_FLOAT_EQ (options->settings[0].second, 0.6f);
    EXPECT_EQ (options->targetLufs, -14.0);
    EXPECT_EQ (options->ceilingDb, -1.0);
    EXPECT_TRUE (options->album);
    EXPECT_EQ (options->report->getFileName(), "album.json");
    // The plug-in file passed to parse comes back unchanged in the options.
    EXPECT_EQ (options->plugin, juce::File ("/plugins/Valmora.vst3"));
}
