#include "PMTextInput.h"

#include "PMResources.h"

// Sets up the text editor's look and behaviour. With every background, outline and shadow colour
// transparent, only the text, selection and caret show over the parent's backing.
PMTextInput::PMTextInput()
    : juce::TextEditor ("name")
{
    const juce::Colour ink (0xff3d3d3d);

    setColour (backgroundColourId, juce::Colours::transparentBlack);
    setColour (textColourId, ink);
    setColour (highlightColourId, ink);
    setColour (highlightedTextColourId, juce::Colour (0xffeeeeee));
    setColour (outlineColourId, juce::Colours::transparentBlack);
    setColour (focusedOutlineColourId, juce::Colours::transparentBlack);
    setColour (shadowColourId, juce::Colours::transparentBlack);
    setColour (juce::CaretComponent::caretColourId, ink);

    setMultiLine (false);
    // Return does not insert a newline, so the save-as box can treat it as Save.
    setReturnKeyStartsNewLine (false);
    setScrollbarsShown (false);
    setPopupMenuEnabled (true);
    setSelectAllWhenFocused (true);
    setJustification (juce::Justification::centredLeft);
    setIndents (6, 0);
    setFont (PMResources::regularFont (18.0f));
    setTitle ("Preset name");
}
