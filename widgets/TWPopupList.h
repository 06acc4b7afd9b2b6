#pragma once

#include "PresetListDelegate.h"
#include "TWPresetButton.h"
#include "TWPresetList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A drop-down option selector. Its `TWPresetButton` sits in a panel of the window and shows the
    current option; a click on it asks the delegate to show the pop-up (`showList`), which the
    owner does by adding this component over the whole window. The pop-up draws its option rows
    on a rounded body next to the button, covering it, and reports the option chosen
    (`listItemSelected`), after which the owner takes the pop-up away again. A press on the
    pop-up outside the rows closes it without a choice.
*/
class TWPopupList : public juce::Component,
                    public juce::Button::Listener,
                    public PresetListDelegate
{
public:
    /** Asked to show the pop-up, and told the option chosen; calls carry the list's id. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** The user chose the option at `index`. */
        virtual void listItemSelected (int listId, int index) = 0;

        /** The user clicked the option button: add the pop-up to the window. */
        virtual void showList (int listId) = 0;
    };

    TWPopupList();
    ~TWPopupList() override;

    /** Sets the option names and the selected one, for the rows and the button's text. */
    void setOptions (const std::vector<juce::String>& names, int selected = 0);
    int getNumOptions() const noexcept { return numberOfOptions; }
    const std::vector<juce::String>& getOptionNames() const noexcept { return optionNames; }

    /** Shows the option at `index` as the current one without reporting it; an index outside the
        options is ignored. */
    void setSelectedIndex (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }
    void setListId (int newListId);
    int getListId() const noexcept { return listId; }

    /** The font of the button and of the rows. */
    void setFont (const juce::Font& font);

    /** The button that shows the current option and opens the pop-up; its owner places it. */
    TWPresetButton& getOptionButton() noexcept { return optionButton; }

    /** The option rows inside the pop-up. */
    TWPresetList& getOptionList() noexcept { return optionRows; }

    /** The option button was clicked: asks the delegate to show the pop-up, then lays it out. */
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;

    void presetListItemSelected (int listId, int index) override;
    void presetListItemMouseEnter (int listId, int index) override;
    void presetListItemMouseExit (int listId, int index) override;

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Height of one option in the body; the body has room for one more (the header). */
    static constexpr int optionHeight = 20;

private:
    juce::Point<int> getButtonPositionHere() const;

    TWPresetButton optionButton;
    TWPresetList optionRows;
    Delegate* delegate = nullptr;
    int listId = 0;
    int numberOfOptions = 0;
    std::vector<juce::String> optionNames;
    int selectedIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWPopupList)
};
