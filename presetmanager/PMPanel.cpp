/*
 * Builds the preset manager's top bar from four image buttons. setUp loads each button's normal,
 * pressed and optional disabled images by name. resized pins Save and Save As to the left edge and
 * Export and Import to the right. buttonClicked turns a press into the matching Delegate call.
 */
#include "PMPanel.h"

#include "PMResources.h"

namespace
{
struct ButtonArt
{
    const char* name;
    float width, height;
    bool hasDisabledImage;
};

void setUp (PMSimpleButton& button, const ButtonArt& art)
{
    const auto normal = PMResources::image (juce::String ("button_") + art.name + ".png");
    const auto down = PMResources::image (juce::String ("button_") + art.name + "_down.png");
    // Only Save has its own disabled image; the other buttons show their normal image when
    // disabled.
    const auto disabled = art.hasDisabledImage ? PMResources::image (juce::String ("button_") + art.name + "_disabled.png") : normal;

    button.setImages (normal, down, disabled);
    button.setDrawnSize (art.width, art.height);
    // The starting size matches the drawn size; resized later stretches the height to the panel's.
    button.setSize ((int) art.width, (int) art.height);
}
} // namespace

PMPanel::PMPanel()
{
    setUp (saveAsButton, { "saveas", 72.0f, 24.0f, false });
    setUp (saveButton, { "save", 53.0f, 24.0f, true });
    setUp (importButton, { "import", 60.0f, 24.0f, false });
    setUp (exportButton, { "export", 68.0f, 24.0f, false });

    for (auto* button : { &saveAsButton, &saveButton, &importButton, &exportButton })
    {
        button->setDelegate (this);
        addAndMakeVisible (*button);
    }
}

PMPanel::~PMPanel() = default;

void PMPanel::resized()
{
    const int height = getHeight();
    saveButton.setBounds (0, 0, 53, height);
    saveAsButton.setBounds (saveButton.getRight() + 8, 0, 72, height);
    exportButton.setBounds (getWidth() - 68, 0, 68, height);
    importButton.setBounds (exportButton.getX() - 8 - 60, 0, 60, height);
}

void PMPanel::buttonClicked (PMSimpleButton* button)
{
    // With no delegate set, presses are ignored.
    if (delegate == nullptr)
        return;

    if (button == &saveAsButton)      delegate->saveAsPressed();
    else if (button == &saveButton)   delegate->savePressed();
    else if (button == &importButton) delegate->importPressed();
    else if (button == &exportButton) delegate->exportPressed();
}
