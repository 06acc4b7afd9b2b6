#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The save-as box's name field: a single-line text editor drawn on the box's own light backing
    (no background, outline or shadow of its own), in Overpass Regular at height 18. */
class PMTextInput : public juce::TextEditor
{
public:
    PMTextInput();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMTextInput)
};
