// What changes with the plug-in format the processor is built into: the LV2 build's parameter
// identifiers and its handling of the host's own bypass switch.

#include "ProcessorFixture.h"

#include <set>

namespace
{
// Parameter identifiers in processor order as the non-LV2 builds use them; the LV2 build passes
// each through lv2ParameterIdentifier, and index 3 is what the other builds return as their bypass
// parameter.
const char* const identifiers[26] = {
    "0INPUT", "1OUTPUT", "2GAIN", "3BYPASS", "4BYPASS", "5BYPASS", "6BYPASS", "7BYPASS", "8BYPASS",
    "9BYPASS", "10BYPASS", "11BYPASS", "12COMP", "13LOW", "14LOW MID", "15HIGH MID", "16HIGH",
    "17STEREO", "18BASS", "19TREBLE", "20DIST", "21COMP", "MBLowGain", "MBLowMidGain", "MBHighMidGain",
    "MBHighGain",
};

/** A processor made as the given plug-in wrapper makes it. */
std::unique_ptr<ValmoraAudioProcessor> makeProcessorFor (juce::AudioProcessor::WrapperType wrapper)
{
    // JUCE's constructor reads this static setting into wrapperType; resetting it straight after
    // keeps processors made later, such as the reference one, from inheriting the wrapper.
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
    auto processor = std::make_unique<ValmoraAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

/** A Turtle local name as JUCE's LV2 wrapper keeps it unchanged: a letter, then letters, digits
    and underscores. */
bool isPlainTurtleName (const juce::String& name)
{
    // The first-letter check rejects a digit-led name such as "0INPUT", and containsOnly rejects
    // the space in "14LOW MID"; an empty name fails at isNotEmpty.
    return name.isNotEmpty() && juce::CharacterFunctions::isLetter (name[0])
        && name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
}
} // namespace

TEST (PluginFormats, EachWrapperGetsItsParameterIdentifiersWithTheSameNamesAndDefaults)
{
    // Made with no wrapper set, this is the baseline whose names and normalised defaults every
    // wrapper must reproduce.
    const ValmoraAudioProcessor reference;

    const struct
    {
        juce::AudioProcessor::WrapperType wrapper;
        bool lv2;
    } cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, false },
        { juce::AudioProcessor::wrapperType_Standalone, false },
        { juce::AudioProcessor::wrapperType_LV2, true },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (juce::AudioProcessor::getWrapperTypeDescription (testCase.wrapper));
        const auto processor = makeProcessorFor (testCase.wrapper);
        ASSERT_EQ (processor->wrapperType, testCase.wrapper);
        const auto& parameters = processor->getParameters();
        ASSERT_EQ (parameters.size(), 26u);
        // Collecting identifiers in a set catches two parameters mapped to the same name, which
        // the per-index comparison alone would miss.
        std::set<juce::String> distinct;

        for (size_t index = 0; index < 26; ++index)
        {
            const auto identifier = parameters[index]->getParameterID();
            distinct.insert (identifier);
            EXPECT_EQ (identifier, testCase.lv2 ? ValmoraAudioProcessor::lv2ParameterIdentifier (identifiers[index])
                                                : juce::String (identifiers[index]));
            // For the non-LV2 cases the short-circuit makes this pass without testing the name.
            EXPECT_TRUE (! testCase.lv2 || isPlainTurtleName (identifier)) << identifier;
            EXPECT_EQ (parameters[index]->getName (100), reference.getParameters()[index]->getName (100));
            EXPECT_EQ (ValmoraAudioProcessor::normalisedDefault (parameters[index]),
                       ValmoraAudioProcessor::normalisedDefault (reference.getParameters()[index]));
        }

        EXPECT_EQ (distinct.size(), 26u);
        // The LV2 build reports no bypass parameter; the other builds report parameter 3.
        EXPECT_EQ (processor->getBypassParameter(), testCase.lv2 ? nullptr : parameters[3]);
    }
}

TEST (PluginFormats, LV2IdentifiersHostsStore)
{
    // LV2 hosts keep these in their sessions: they must not change from one release to the next.
    const std::pair<const char*, const char*> cases[] = {
        { "0INPUT", "p0INPUT" }, { "11BYPASS", "p11BYPASS" }, { "14LOW MID", "p14LOW_MID" }, { "MBLowMidGain", "MBLowMidGain" },
    };

    // The expected strings show the mapping: a digit-led identifier gains a leading "p", a space
    // becomes "_", and a name already starting with a letter is kept.
    for (const auto& [identifier, expected] : cases)
        EXPECT_EQ (ValmoraAudioProcessor::lv2ParameterIdentifier (identifier), juce::String (expected));
}

TEST (PluginFormats, HostBypassProcessesAsGlobalBypassAndLeavesTheParameterAlone)
{
    // Each call builds a fresh LV2 processor, so the three renders start from identical state and
    // differ only in the two arguments.
    auto renderWith = [] (float globalBypass, bool hostBypass)
    {
        auto processor = makeProcessorFor (juce::AudioProcessor::wrapperType_LV2);
        setParameter (*processor, 2, 0.9f);  // "Add Gain"
        setParameter (*processor, 12, 0.8f); // "Comp Amount"
        setParameter (*processor, 17, 0.7f); // "Stereo Width"
        setParameter (*processor, 3, globalBypass);
        prepare (*processor, 48000.0, 256);

        auto audio = sine (2, 24000, 220.0, 48000.0, 0.8f);
        juce::MidiBuffer midi;

        for (int start = 0; start < audio.getNumSamples(); start += 256)
        {
            // This buffer refers to the samples of audio at offset start instead of copying them,
            // so processing writes back in place; of the 24000 frames the last block holds 192.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (256, audio.getNumSamples() - start));

            if (hostBypass)
                processor->processBlockBypassed (block, midi);
            else
                processor->processBlock (block, midi);
        }

        // Host bypass must not write into parameter 3: it still reads the value set before
        // rendering.
        EXPECT_EQ (ValmoraAudioProcessor::normalisedValue (processor->getParameters()[3]), globalBypass);
        return audio;
    };

    const auto byParameter = renderWith (1.0f, false);
    const auto byHost = renderWith (0.0f, true);
    const auto processed = renderWith (0.0f, false);
    float differenceFromProcessed = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int n = 0; n < byHost.getNumSamples(); ++n)
        {
            // Exact equality: host bypass must produce the very samples the global bypass
            // parameter produces.
            ASSERT_EQ (byHost.getSample (channel, n), byParameter.getSample (channel, n)) << "channel " << channel << " sample " << n;
            differenceFromProcessed = std::max (differenceFromProcessed, std::abs (byHost.getSample (channel, n) - processed.getSample (channel, n)));
        }

    EXPECT_GT (differenceFromProcessed, 0.05f) << "the host's bypass must bypass";
}
