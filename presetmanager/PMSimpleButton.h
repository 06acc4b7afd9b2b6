#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The image button every preset manager control is built from: a normal, a down and a disabled
    image (at twice their drawn size), or, without images, a caption on black.

    A press shows the down image; a release inside the button clicks it. A disabled button ignores
    the mouse and shows its disabled image. */
class PMSimpleButton : public juce::Component
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** The button was clicked (pressed and released inside it, or `click` was called). */
        virtual void buttonClicked (PMSimpleButton*) = 0;
    };

    PMSimpleButton() = default;
    explicit PMSimpleButton (const juce::String& caption);

    /** The text drawn when the button has no normal image. */
    void setCaption (const juce::String& newCaption);
    const juce::String& getCaption() const noexcept { return caption; }

    /** Sets the three images; a null disabled image draws nothing while disabled. */
    void setImages (const juce::Image& normal, const juce::Image& down, const juce::Image& disabled);

    /** Draws the images at this size, centred; zero (the default) stretches them over the bounds. */
    void setDrawnSize (float width, float height);

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }

    /** Enables or disables the button, repainting only when that changes. */
    void setButtonEnabled (bool shouldBeEnabled);
    bool isButtonEnabled() const noexcept { return enabled; }
    bool isDown() const noexcept { return down; }

    /** Acts as a click: tells the delegate, when the button is enabled. */
    void click();

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::String caption;
    juce::Image normalImage, downImage, disabledImage;
    float drawnWidth = 0.0f, drawnHeight = 0.0f;
    Delegate* delegate = nullptr;
    bool enabled = true;
    bool down = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMSimpleButton)
};
