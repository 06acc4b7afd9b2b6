/*
 * Wires a zoom button and a drop-down list onto a parent component, reads the stored zoom
 * percentage from the shared settings, and applies choices through JUCE's process-wide scale
 * factor. init must run first: it stores the parent, settings and asset pointers that the list,
 * getStoredFactor and itemChosen use, fills and styles the list, then brings currentFactor in line
 * with the stored value and selects its row. A chosen row writes its percentage to the settings,
 * saves them, rescales and closes the list.
 */
#include "TWWindowZoom.h"

#include "TWAssetImages.h"
#include "TWAssetManager.h"
#include "TWGlobalSettings.h"

TWWindowZoom::TWWindowZoom() = default;

TWWindowZoom::~TWWindowZoom()
{
    // The delegate is detached before hiding, so no notification from the list reaches this object
    // while it is being destroyed.
    list.setDelegate (nullptr);
    list.hide();
}

void TWWindowZoom::init (juce::Component& newParent, TWGlobalSettings& newSettings, TWAssetManager& newAssets)
{
    parent = &newParent;
    settings = &newSettings;
    assets = &newAssets;

    button.setImages (loadImage (newAssets, "windowzoom.png"), loadImage (newAssets, "windowzoom_mdown.png"));
    button.setDrawSize (18.0f, 18.0f);
    button.setShowDownImage (true);
    button.onClick = [this] (juce::Component*) { toggleList(); };

    list.setHost (parent);
    list.setDelegate (this);

    // Labels follow the order of percentages, so a row's index is also its index into percentages,
    // which itemChosen relies on.
    for (const auto& label : labels)
        list.addItem (label);

    // Styling comes after the items are added because styleList only touches the items the list
    // already holds.
    styleList (list, loadFont (newAssets, AssetFonts::overpassRegular).withHeight (15.5f));

    // One 20-pixel row per size gives 6 × 20 = 120 pixels, placed just below the 18-pixel button.
    list.setBounds (1, 23, 80, numSizes * 20);
    button.setBounds (1, 1, 18, 18);
    parent->addAndMakeVisible (button);

    // Reloading first picks up a zoom that another instance may have saved to the shared file.
    settings->reload();
    const auto stored = getStoredFactor();

    // For example, a stored "100" gives 1.0, which equals the default factor, so the global scale
    // is not set again.
    if (! juce::approximatelyEqual (stored, currentFactor))
        applyFactor (stored);

    // A stored value that is in range but not in the list, such as 110, is still applied, but row
    // 1 (100 %) is highlighted.
    list.selectItem (rowForFactor (currentFactor));
}

void TWWindowZoom::styleList (TWList& zoomList, const juce::Font& font)
{
    zoomList.setColumns (1);
    zoomList.setRowHeight (20.0f);
    zoomList.setEdgeInset (0.0f);
    zoomList.setFillColour (juce::Colour (0xff202020));
    zoomList.setBackgroundColour (juce::Colour (0x00000000));
    // A transparent plate: invisible, but a click anywhere outside the list closes it.
    zoomList.setPlateColour (juce::Colour (0x00000000));
    zoomList.setShowPlate (true);

    for (int index = 0; index < zoomList.getNumItems(); ++index)
    {
        auto& item = *zoomList.getItem (index);
        item.setTextAlignment (TWListItem::alignCentre);
        item.setTextColours (juce::Colours::white, juce::Colours::white, juce::Colours::white);
        item.setBackgroundColours (juce::Colour (0xff171a1c), juce::Colour (0xff3b4146), juce::Colour (0xff3b4146));
        item.setCornerSize (0.0f);
        item.setTextInset (0.0f);
        item.setFont (font);
    }
}

float TWWindowZoom::getStoredFactor() const
{
    if (settings == nullptr)
        return currentFactor;

    // A missing "Zoom" entry reads as "100", which is the factor 1.0.
    const auto text = settings->get ("Zoom", "100").trim();
    const auto percent = text.getDoubleValue();

    // Only a number in range counts: text that is no number, or a size no screen could show, keeps
    // the current factor rather than shrinking the window to nothing.
    if (text.isEmpty() || ! text.containsOnly ("0123456789.") || percent < 20.0 || percent > 300.0)
        return currentFactor;

    return (float) (percent / 100.0);
}

int TWWindowZoom::rowForFactor (float factor) noexcept
{
    // For example, 1.25 rounds to 125 and maps to row 2, while 1.1 gives 110, matches no row and
    // falls through to row 1.
    const auto percent = juce::roundToInt (factor * 100.0f);

    for (int row = 0; row < numSizes; ++row)
        if (percentages[row] == percent)
            return row;

    return 1;
}

void TWWindowZoom::toggleList()
{
    if (list.isOpen())
        list.hide();
    else
        list.show();
}

void TWWindowZoom::itemChosen (TWList*, TWListItem* item)
{
    // An out-of-range index would read past the end of percentages.
    if (item == nullptr || item->getIndex() < 0 || item->getIndex() >= numSizes)
        return;

    const auto percent = percentages[item->getIndex()];

    if (settings != nullptr)
    {
        // Stored as a whole-number percentage, the form that getStoredFactor parses back.
        settings->set ("Zoom", juce::String (percent));
        settings->save();
    }

    applyFactor ((float) percent / 100.0f);
    list.hide();
}

void TWWindowZoom::applyFactor (float factor)
{
    currentFactor = factor;
    // This scales every JUCE window in the process, not just this editor.
    juce::Desktop::getInstance().setGlobalScaleFactor (factor);
}
