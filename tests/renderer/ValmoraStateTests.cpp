// Edits of the plug-in's state blob, checked against the processor that reads it.

#include "RendererTestSupport.h"

#include "ModuleStyles.h"
#include "ValmoraState.h"

namespace
{
// The limiter's module index, the same one "limiter=FAST" resolves to in the style-name tests.
constexpr int limiterIndex = 5;

juce::MemoryBlock stateOf (ValmoraAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// Parameter 1 of the limiter, converted from its normalised value through its descriptor. The
// tests compare it with ceilings in dB.
float limiterCeilingOf (ValmoraAudioProcessor& processor)
{
    const auto* limiter = processor.getModules()[limiterIndex];
    return limiter->getParameterDescriptor (1).toRealValue (limiter->getParameter (1));
}
} // namespace

// Style words read from the blob must match the processor that wrote it. Words written into the
// blob must then be what a fresh processor reads back.
TEST (ValmoraStateTest, StyleWordsAreWhereTheProcessorReadsThem)
{
    ValmoraAudioProcessor processor;
    auto state = stateOf (processor);
    ASSERT_TRUE (ValmoraState::isHostState (state));

    for (int module = 0; module < ModuleStyles::numModules; ++module)
        EXPECT_EQ (ValmoraState::moduleStyle (state, module), processor.getModuleStyle (module)) << module;

    // Each index is within its module's range, for example at most 5 for multiband and 2 for the
    // limiter.
    const int chosen[ModuleStyles::numModules] = { 2, 1, 1, 2, 2, 1, 4, 3 };
    for (int module = 0; module < ModuleStyles::numModules; ++module)
        ValmoraState::setModuleStyle (state, module, chosen[module]);

    ValmoraAudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());

    for (int module = 0; module < ModuleStyles::numModules; ++module)
        EXPECT_EQ (restored.getModuleStyle (module), chosen[module]) << module;

    // The style's settings arrive with it: "vocalenhancer" moves crossover 2 to 2287 Hz.
    ValmoraState::setModuleStyle (state, 2, 5);
    restored.setStateInformation (state.getData(), (int) state.getSize());
    const auto* multiband = restored.getModules()[2];
    // Parameter 33 of the multiband module, in real units, within half a hertz.
    EXPECT_NEAR (multiband->getParameterDescriptor (33).toRealValue (multiband->getParameter (33)), 2287.0f, 0.5f);
}

TEST (ValmoraStateTest, TheCeilingSurvivesTheStyleThatWouldResetItAndKeepsTheStylesRelease)
{
    ValmoraAudioProcessor processor;
    // Style 1 of the limiter is "FAST".
    processor.setModuleStyle (limiterIndex, 1); // "fast": release 0.03507 s
    auto state = stateOf (processor);
    // The fast style's normalised release. It is compared exactly after every ceiling edit, so an
    // edit that reapplied the style's settings would fail.
    const float fastRelease = processor.getModules()[limiterIndex]->getParameter (0);

    for (float ceiling : { -1.0f, -0.3f, -6.0f, -48.0f, 0.0f })
    {
        SCOPED_TRACE (ceiling);
        // Each ceiling starts from a copy of the unedited blob.
        auto edited = state;
        // setLimiterCeiling returns the limiter style held in the blob, which is 1 (FAST) here.
        EXPECT_EQ (ValmoraState::setLimiterCeiling (edited, ceiling), 1) << "the style it had is returned";
        EXPECT_NEAR (ValmoraState::limiterCeilingDb (edited), ceiling, 1.0e-4);

        ValmoraAudioProcessor restored;
        restored.setStateInformation (edited.getData(), (int) edited.getSize());
        EXPECT_NEAR (limiterCeilingOf (restored), ceiling, 1.0e-4);
        EXPECT_EQ (restored.getModules()[limiterIndex]->getParameter (0), fastRelease);

        // Setting it again on an edited blob keeps working.
        ValmoraState::setLimiterCeiling (edited, -2.0f);
        restored.setStateInformation (edited.getData(), (int) edited.getSize());
        EXPECT_NEAR (limiterCeilingOf (restored), -2.0f, 1.0e-4);
    }

    // A ceiling the limiter cannot take is brought into its range.
    ValmoraState::setLimiterCeiling (state, 6.0f);
    // A 6 dB ceiling is clamped to highestCeilingDb rather than stored as given.
    EXPECT_NEAR (ValmoraState::limiterCeilingDb (state), ValmoraState::highestCeilingDb(), 1.0e-6);
}

TEST (ValmoraStateTest, PresetPayloadsOfBothLayoutsBecomeHostStates)
{
    ValmoraAudioProcessor source;
    source.setModuleStyle (2, 3);
    // Two parameters are changed from their defaults so that the restore below shows they were
    // carried over.
    source.getParameters()[12]->setValueNotifyingHost (0.7f);
    source.getParameters()[22]->setValueNotifyingHost (0.8f);

    juce::MemoryBlock preset;
    source.saveState (preset, true);
    ASSERT_EQ (preset.getSize(), (size_t) ValmoraAudioProcessor::presetBlobSize);

    struct Case { const char* name; size_t size; float expectedBandGain; };
    const Case cases[] = {
        { "current layout", (size_t) ValmoraAudioProcessor::presetBlobSize, 0.8f },
        { "older layout, without band gains", (size_t) ValmoraAudioProcessor::legacyPresetBlobSize, 0.5f },
    };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (entry.name);
        // Cutting the payload to legacyPresetBlobSize imitates the older layout. In that case
        // parameter 22 comes back as 0.5 instead of the 0.8 that was saved.
        const auto state = ValmoraState::hostStateFromPreset (juce::MemoryBlock (preset.getData(), entry.size));
        ASSERT_TRUE (state.has_value());

        ValmoraAudioProcessor restored;
        restored.setStateInformation (state->getData(), (int) state->getSize());
        EXPECT_EQ (restored.getModuleStyle (2), 3);
        EXPECT_FLOAT_EQ (ValmoraAudioProcessor::normalisedValue (restored.getParameters()[12]), 0.7f);
        EXPECT_FLOAT_EQ (ValmoraAudioProcessor::normalisedValue (restored.getParameters()[22]), entry.expectedBandGain);
    }

    // A payload too short for the preset fields (a header can claim any size) is refused, not
    // read past its end.
    EXPECT_FALSE (ValmoraState::hostStateFromPreset (juce::MemoryBlock (preset.getData(), 100)).has_value());
    // An empty payload is refused as well.
    EXPECT_FALSE (ValmoraState::hostStateFromPreset (juce::MemoryBlock()).has_value());
}
