/*
 * Implements the confirmation box. The constructor styles the two labels and the Confirm and
 * Cancel buttons, and resized places them on a 250 × 120 box centred in the component. Every way
 * of answering, whether either button or Escape, runs through answer. answer detaches the dialogue
 * from its parent before telling the delegate, passing the id, category and item that setQuestion
 * stored.
 */
#include "PMModalDialogue.h"

#include "PMResources.h"

namespace
{
constexpr int boxWidth = 250, boxHeight = 120;
} // namespace

PMModalDialogue::PMModalDialogue()
    : font (PMResources::regularFont (16.0f))
{
    // Without focus, keyPressed would never receive Escape.
    setWantsKeyboardFocus (true);

    titleLabel.setFont (font.withHeight (22.0f));
    messageLabel.setFont (font.withHeight (16.0f));

    for (auto* label : { &titleLabel, &messageLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        // The labels let clicks through, so the dialogue itself catches every click on the box.
        label->setInterceptsMouseClicks (false, false);
        label->setMinimumHorizontalScale (1.0f);
        addAndMakeVisible (*label);
    }

    confirmButton.setImages (PMResources::image ("dialogue_confirm.png"), PMResources::image ("dialogue_confirm_down.png"),
                             PMResources::image ("dialogue_confirm.png"));
    cancelButton.setImages (PMResources::image ("dialogue_cancel.png"), PMResources::image ("dialogue_cancel_down.png"),
                            PMResources::image ("dialogue_cancel.png"));

    for (auto* button : { &confirmButton, &cancelButton })
    {
        button->setDrawnSize (48.0f, 24.0f);
        button->setDelegate (this);
        addAndMakeVisible (*button);
    }
}

PMModalDialogue::~PMModalDialogue() = default;

void PMModalDialogue::setQuestion (int newDialogueId, const juce::String& title, const juce::String& message, int newCategory, int newItem)
{
    dialogueId = newDialogueId;
    category = newCategory;
    item = newItem;
    titleLabel.setText (title, juce::dontSendNotification);
    messageLabel.setText (message, juce::dontSendNotification);
}

void PMModalDialogue::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));
    g.setColour (juce::Colour (0xff333333));
    g.fillRoundedRectangle ((float) (getWidth() / 2 - boxWidth / 2), (float) (getHeight() / 2 - boxHeight / 2),
                            (float) boxWidth, (float) boxHeight, 4.0f);
}

void PMModalDialogue::resized()
{
    // a and c are the box's top-left corner; for example, in a 1024 × 412 parent a is 387 and c is
    // 146.
    const int a = getWidth() / 2 - boxWidth / 2;
    const int c = getHeight() / 2 - boxHeight / 2;

    // Cancel sits left of Confirm along the box's bottom edge, with 20 pixels between them.
    confirmButton.setBounds (a + 192, c + 86, 48, 24);
    cancelButton.setBounds (a + 124, c + 86, 48, 24);
    titleLabel.setBounds (a + 5, c + 10, 240, 20);
    messageLabel.setBounds (a + 5, c + 45, 240, 15);
}

bool PMModalDialogue::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        answer (false);
        return true;
    }

    // Any other key goes unhandled and passes on.
    return false;
}

void PMModalDialogue::buttonClicked (PMSimpleButton* button)
{
    answer (button == &confirmButton);
}

void PMModalDialogue::answer (bool confirmed)
{
    // Only a dialogue that is shown can be answered: a second click, or a key arriving after it
    // closed, must not ask the delegate twice.
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    // Removal comes first, so any repeat answer, even one the delegate's handler triggers, finds
    // no parent and returns early.
    parent->removeChildComponent (this);

    if (delegate != nullptr)
        delegate->dialogueClosed (dialogueId, confirmed, category, item);
}
