// valmora-render: renders audio files through the built Valmora plug-in, loaded the way a host
// loads it, and writes the processed files with a report (see --help).

#include "Options.h"
#include "Session.h"

#include <juce_events/juce_events.h>

#include <iostream>

#ifndef VALMORA_DEFAULT_PLUGIN_PATH
 #define VALMORA_DEFAULT_PLUGIN_PATH ""
#endif

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    juce::String error;
    const auto options = Options::parse (arguments, juce::File (juce::String (VALMORA_DEFAULT_PLUGIN_PATH)), error);

    if (! options)
    {
        std::cerr << "error: " << error << "\n(valmora-render --help shows every option)\n";
        return ExitStatus::usage;
    }

    return runSession (*options, std::cout, std::cerr);
}
