/*
 * Declares the preset manager's top bar and the delegate that hears its four buttons; the bar owns
 * the buttons and only forwards their presses.
 */
#pragma once

#include "PMSimpleButton.h"

/** The preset manager's top bar: Save and Save As on the left, Import and Export on the right. */
class PMPanel : public juce::Component,
                private PMSimpleButton::Delegate
{
public:
    /* Each method runs once per click of its button, and only while a delegate is set. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void saveAsPressed() = 0;
        virtual void savePressed() = 0;
        virtual void importPressed() = 0;
        virtual void exportPressed() = 0;
    };

    PMPanel();
    ~PMPanel() override;

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }

    PMSimpleButton& getSaveAsButton() noexcept { return saveAsButton; }
    PMSimpleButton& getSaveButton() noexcept { return saveButton; }
    PMSimpleButton& getImportButton() noexcept { return importButton; }
    PMSimpleButton& getExportButton() noexcept { return exportButton; }

    void resized() override;

private:
    void buttonClicked (PMSimpleButton*) override;

    PMSimpleButton saveAsButton { "SAVE AS" }, saveButton { "SAVE" }, importButton { "IMPORT" }, exportButton { "EXPORT" };
    /* Null until setDelegate is called, and presses made while it is null are dropped. */
    Delegate* delegate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMPanel)
};
