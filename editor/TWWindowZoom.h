#pragma once

#include "TWButton.h"
#include "TWList.h"

class TWAssetManager;
class TWGlobalSettings;

/** The window's zoom: a small button in the top-left corner that opens a list of six sizes, 75 % to
    200 %. A choice scales every window of the plug-in in the host process (JUCE's global scale
    factor) and is stored as "Zoom" in the settings file all instances share, so each window opened
    later starts at the last choice. Message thread only. */
class TWWindowZoom : public TWList::Delegate
{
public:
    static constexpr int numSizes = 6;
    static constexpr int percentages[numSizes] { 75, 100, 125, 150, 175, 200 };

    TWWindowZoom();
    ~TWWindowZoom() override;

    /** Sets up the button and the list over `parent`, adds the button to `parent`, and applies the
        stored zoom when it differs from the current one. */
    void init (juce::Component& parent, TWGlobalSettings& settings, TWAssetManager& assets);

    /** The stored zoom as a factor: "Zoom" of 20 to 300 (percent), otherwise the current factor. */
    float getStoredFactor() const;

    float getCurrentFactor() const noexcept { return currentFactor; }

    /** Gives a list and its items the zoom list's look: one column of 20-pixel rows, centred white
        text, the chosen row lit, on a dark body over a transparent plate that closes it. */
    static void styleList (TWList&, const juce::Font&);

    /** The list row for a factor: its size when it is one of the six, otherwise 100 %. */
    static int rowForFactor (float factor) noexcept;

    TWButton& getButton() noexcept { return button; }
    TWList& getList() noexcept { return list; }

    void itemChosen (TWList*, TWListItem*) override;
    void listClosed (TWList*) override {}

private:
    void toggleList();
    void applyFactor (float factor);

    juce::StringArray labels { "75%", "100%", "125%", "150%", "175%", "200%" };
    float currentFactor = 1.0f;
    juce::Component* parent = nullptr;
    TWGlobalSettings* settings = nullptr;
    TWAssetManager* assets = nullptr;
    TWButton button;
    TWList list;

    JUCE_DECLARE_NON_COPYABLE (TWWindowZoom)
};
