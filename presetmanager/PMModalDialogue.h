#pragma once

#include "PMSimpleButton.h"

/** A confirmation box over a dark veil that covers its parent and catches every click while it is
    shown: a title, a message, Confirm and Cancel. It remembers a category and an item for its
    delegate, removes itself from its parent when answered and then reports the answer.
    Escape answers Cancel. */
class PMModalDialogue : public juce::Component,
                        private PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** The dialogue with this id was answered; it is no longer shown. */
        virtual void dialogueClosed (int dialogueId, bool confirmed, int category, int item) = 0;
    };

    PMModalDialogue();
    ~PMModalDialogue() override;

    /** Sets the question and what it is about; shown by adding the dialogue to a parent. */
    void setQuestion (int dialogueId, const juce::String& title, const juce::String& message, int category, int item);

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }

    juce::String getTitleText() const { return titleLabel.getText(); }
    juce::String getMessageText() const { return messageLabel.getText(); }
    int getCategory() const noexcept { return category; }
    int getItem() const noexcept { return item; }

    PMSimpleButton& getConfirmButton() noexcept { return confirmButton; }
    PMSimpleButton& getCancelButton() noexcept { return cancelButton; }

    /** Answers the dialogue as a click on Confirm or Cancel would. */
    void answer (bool confirmed);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void buttonClicked (PMSimpleButton*) override;

    int category = -1, item = -1, dialogueId = 0;
    juce::Label titleLabel, messageLabel;
    PMSimpleButton confirmButton { "Confirm" }, cancelButton { "Cancel" };
    juce::Font font;
    Delegate* delegate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMModalDialogue)
};
