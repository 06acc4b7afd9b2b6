#pragma once

#include "PresetListDelegate.h"
#include "TWPresetListButton.h"
#include "TWPresetListButtonDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The option rows of a drop-down list under a "Type" header: one `TWPresetListButton` per
    option, 18 pixels high, centred vertically in the list. A chosen row becomes the selected one
    and is reported with the list's id. */
class TWPresetList : public juce::Component,
                     public TWPresetListButtonDelegate
{
public:
    TWPresetList();
    ~TWPresetList() override;

    /** Replaces the rows by one per name, the one at `selected` marked as selected. */
    void setOptions (const std::vector<juce::String>& names, int selected);
    int getNumOptions() const noexcept { return numberOfOptions; }
    const std::vector<juce::String>& getOptionNames() const noexcept { return optionNames; }

    /** Marks the row at `index` as the current option without reporting it. */
    void setSelectedIndex (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    TWPresetListButton* getRow (int index) const noexcept;

    void setDelegate (PresetListDelegate* newDelegate) noexcept { delegate = newDelegate; }
    void setListId (int newListId) noexcept { listId = newListId; }
    int getListId() const noexcept { return listId; }

    /** Moves header and rows up by this many pixels. */
    void setVerticalOffset (float offset);
    float getVerticalOffset() const noexcept { return verticalOffset; }

    /** The font of the header and of every row. */
    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    void presetListButtonClicked (int index) override;
    void presetListButtonMouseEnter (int index) override;
    void presetListButtonMouseExit (int index) override;

    void resized() override;
    void paint (juce::Graphics&) override;

    /** Row height, and height of the header band above the rows. */
    static constexpr int rowHeight = 18;

private:
    float getTop() const noexcept;

    std::vector<std::unique_ptr<TWPresetListButton>> rows;
    PresetListDelegate* delegate = nullptr;
    int listId = 0;
    int numberOfOptions = 0;
    std::vector<juce::String> optionNames;
    int selectedIndex = 0;
    float verticalOffset = 10.0f;
    juce::Font font { 14.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWPresetList)
};
