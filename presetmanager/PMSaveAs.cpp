/*
 * Shows a centred box over a dark veil in which the user names a preset, and owns the preset data
 * until a save succeeds. `prepare` loads the data, category and starting name. Each change to the
 * text runs `updateButtons`, which asks the delegate whether the name exists and shows Save, a
 * disabled Save or Replace in the same place. Save, Replace and Return lead to `save`, which hands
 * everything to the delegate; Cancel and Escape lead to `cancel`. The box closes by removing
 * itself from its parent, so it must be added to a parent to be shown.
 */
#include "PMSaveAs.h"

#include "PMResources.h"
#include "PresetStore.h"

namespace
{
// Shared by `paint` and `resized`, so the light backing and the editor above it have the same
// rectangle.
constexpr float fieldWidth = 200.0f, fieldHeight = 24.0f;
} // namespace

PMSaveAs::PMSaveAs()
    : titleImage (PMResources::image ("title_saveas.png"))
{
    nameField.addListener (this);
    addAndMakeVisible (nameField);

    // Cancel repeats its normal image as its disabled one.
    cancelButton.setImages (PMResources::image ("dialogue_cancel.png"), PMResources::image ("dialogue_cancel_down.png"),
                            PMResources::image ("dialogue_cancel.png"));
    cancelButton.setDrawnSize (48.0f, 24.0f);

    saveButton.setImages (PMResources::image ("saveas_save.png"), PMResources::image ("saveas_save_down.png"),
                          PMResources::image ("saveas_save_disabled.png"));
    replaceButton.setImages (PMResources::image ("saveas_replace.png"), PMResources::image ("saveas_replace_down.png"),
                             PMResources::image ("saveas_replace.png"));

    for (auto* button : { &saveButton, &replaceButton })
        button->setDrawnSize (56.0f, 24.0f);

    // Added hidden; Cancel and Save are then shown, and Replace stays hidden until `updateButtons`
    // finds an existing name.
    for (auto* button : { &cancelButton, &saveButton, &replaceButton })
    {
        button->setDelegate (this);
        addChildComponent (*button);
    }

    cancelButton.setVisible (true);
    saveButton.setVisible (true);
    // No name has been judged yet, so Save starts disabled.
    saveButton.setButtonEnabled (false);
}

PMSaveAs::~PMSaveAs()
{
    nameField.removeListener (this);
}

void PMSaveAs::prepare (std::unique_ptr<juce::MemoryBlock> data, int category, const juce::String& initialName)
{
    // Takes ownership and drops any data left from an earlier save.
    presetData = std::move (data);
    targetCategory = category;

    // The listener hears of this change later, from the message loop; the buttons must be right
    // from the moment the box appears.
    nameField.setText (initialName, true);
    // Selected, so the first keystroke replaces the starting name.
    nameField.selectAll();
    updateButtons();
}

juce::String PMSaveAs::getChosenName() const
{
    return nameField.getText().trim();
}

bool PMSaveAs::isAcceptableName (const juce::String& trimmedName)
{
    // Trimmed length counts: "  A " becomes "A", one character, and is refused before the store is
    // asked.
    return trimmedName.length() >= 2 && PresetStore::isSafePresetName (trimmedName);
}

void PMSaveAs::updateButtons()
{
    const auto name = getChosenName();
    const bool acceptable = isAcceptableName (name);
    // Only acceptable names are checked against the store, and a missing delegate counts as no
    // existing preset.
    const bool exists = acceptable && delegate != nullptr && delegate->presetNameExists (targetCategory, name);

    // Save and Replace share one rectangle, so exactly one of them is visible.
    replaceButton.setVisible (exists);
    saveButton.setVisible (! exists);
    saveButton.setButtonEnabled (acceptable);
}

void PMSaveAs::paint (juce::Graphics& g)
{
    const float centreX = (float) getWidth() / 2.0f, centreY = (float) getHeight() / 2.0f;

    // The veil covers the whole component, and the component is on top of its parent, so clicks
    // stay off what lies beneath.
    g.fillAll (juce::Colour (0xaa000000));
    g.setColour (juce::Colour (0xff333333));
    // The panel runs 7 pixels beyond the 200-pixel field on each side.
    g.fillRoundedRectangle (centreX - 107.0f, centreY - 28.0f, 214.0f, 78.0f, 4.0f);
    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRoundedRectangle (centreX - 100.0f, centreY - 9.6f, fieldWidth, fieldHeight, 4.0f);

    if (titleImage.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (titleImage, { centreX - 100.0f, centreY - 20.6f, 53.0f, 7.0f });
    }
    else
    {
        g.setColour (juce::Colours::white);
        g.setFont (PMResources::regularFont (10.0f));
        // Without the title image, the caption is drawn as text.
        g.drawText ("SAVE AS", juce::Rectangle<float> (centreX - 100.0f, centreY - 22.6f, 100.0f, 11.0f), juce::Justification::centredLeft);
    }
}

void PMSaveAs::resized()
{
    // Top-left corner of the name field: in a 400 x 300 box, a is 100 and b is 140.4, so Save
    // lands at (244, 169) and Cancel at (188, 169).
    const float a = (float) getWidth() / 2.0f - 100.0f;
    const float b = (float) getHeight() / 2.0f - 9.6f;

    nameField.setBounds (juce::Rectangle<float> (a, b, fieldWidth, fieldHeight).toNearestInt());
    saveButton.setBounds ((int) (a + 144.0f), (int) (b + 29.0f), 56, 24);
    replaceButton.setBounds (saveButton.getBounds());
    cancelButton.setBounds ((int) (a + 88.0f), (int) (b + 29.0f), 48, 24);
}

void PMSaveAs::visibilityChanged()
{
    // Focus is taken only when the box is on screen.
    if (isShowing())
        nameField.grabKeyboardFocus();
}

void PMSaveAs::parentHierarchyChanged()
{
    // Being added to a parent can make the box show without its own visibility changing, so the
    // focus check runs here as well.
    visibilityChanged();
}

void PMSaveAs::buttonClicked (PMSimpleButton* button)
{
    // Save and Replace both lead to `save`; which one was shown makes no difference there.
    if (button == &cancelButton)
        cancel();
    else
        save();
}

void PMSaveAs::textEditorTextChanged (juce::TextEditor&)
{
    updateButtons();
}

void PMSaveAs::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // The notice of the last keystroke may still be on its way; judge the name as it is now.
    updateButtons();

    // With Replace shown, Return does nothing; `click` also checks that Save is enabled.
    if (saveButton.isVisible() && saveButton.isEnabled())
        saveButton.click();
}

void PMSaveAs::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancel();
}

void PMSaveAs::save()
{
    // No parent means the box is closed; no data means this save is already done.
    if (getParentComponent() == nullptr || presetData == nullptr || delegate == nullptr)
        return;

    const auto name = getChosenName();

    if (! isAcceptableName (name))
    {
        // Keeps the buttons in step with the name that was refused.
        updateButtons();
        return;
    }

    // Nothing was written: stay open, so the user can pick another name or cancel, instead of
    // closing as if the preset had been saved.
    if (! delegate->saveAsRequested (targetCategory, name, *presetData))
        return;

    // The data is dropped only after a successful save, then the box closes.
    presetData.reset();
    removeFromParent();
}

void PMSaveAs::cancel()
{
    // A box that is not shown does nothing: its data is kept and the delegate hears nothing.
    if (! removeFromParent())
        return;

    presetData.reset();

    if (delegate != nullptr)
        delegate->saveAsCancelled();
}

bool PMSaveAs::removeFromParent()
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return false;

    parent->removeChildComponent (this);
    return true;
}
