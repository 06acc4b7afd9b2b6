#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's GUI is initialised once for the whole program and the test thread is its message thread,
// as the host's main thread is for the plug-in's editor.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
