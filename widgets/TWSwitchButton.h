#pragma once

#include "TWBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An on/off toggle drawn from bitmaps: an on image, an off image and an optional down image shown
    while pressed.

    The images hold twice the pixels of the screen layout and are drawn at half their pixel size,
    centred in the component. A click toggles the state when it is released over the button; the
    owner learns of it through the delegate. Without an on or an off image the button draws a
    placeholder box reading "On" or "Off".
*/
class TWSwitchButton : public juce::Component,
                       public TWBackgroundElement
{
public:
    /** What a switch button reports to its owner. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** The user toggled the button; `isOn` is its new state. */
        virtual void switchButtonChanged (TWSwitchButton*, bool isOn) = 0;

        virtual void switchButtonMouseEnter (TWSwitchButton*) = 0;
        virtual void switchButtonMouseExit (TWSwitchButton*) = 0;
    };

    TWSwitchButton() = default;
    ~TWSwitchButton() override = default;

    /** Draws the button when an on or off image is missing: a dark rounded box reading "On" or
        "Off". */
    virtual void paintPlaceholder (juce::Graphics&);

    /** Shows a state set by the owner (not reported to the delegate). */
    void setOn (bool shouldBeOn);
    bool isOn() const noexcept { return on; }

    /** True between a press and its release. */
    bool isDown() const noexcept { return down; }

    void setOnImage (const juce::Image&);
    void setOffImage (const juce::Image&);

    /** The image shown while pressed; without one the current image is dimmed instead. */
    void setDownImage (const juce::Image&);

    const juce::Image& getOnImage() const noexcept { return onImage; }
    const juce::Image& getOffImage() const noexcept { return offImage; }
    const juce::Image& getDownImage() const noexcept { return downImage; }

    /** The delegate is not owned and must outlive the button. */
    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }
    Delegate* getDelegate() const noexcept { return delegate; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void enablementChanged() override;

private:
    bool on = false;
    bool down = false;
    juce::Image onImage, offImage, downImage;
    Delegate* delegate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWSwitchButton)
};
