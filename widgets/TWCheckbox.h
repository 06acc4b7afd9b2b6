#pragma once

#include "TWBackground.h"
#include "TWParameterComponent.h"
#include "TWSwitchButton.h"

/** An on/off toggle bound to a host parameter (a section's bypass, say): a `TWSwitchButton` that
    fills the checkbox, with the checkbox as its delegate.

    A toggle is reported to the parameter delegate as one gesture: `gestureBegan`,
    `parameterChanged` with 1 or 0, `gestureEnded`. Values from the host arrive through `setValue`;
    values of 0.5 and above show as on. Hovering over the checkbox or its switch is reported as
    `mouseEnteredControl` / `mouseExitedControl`.
*/
class TWCheckbox : public TWParameterComponent,
                   public TWBackgroundElement,
                   public TWSwitchButton::Delegate
{
public:
    TWCheckbox();
    ~TWCheckbox() override;

    /** The switch that draws the checkbox: give it its on and off images here. */
    TWSwitchButton& getSwitchButton() noexcept { return switchButton; }
    const TWSwitchButton& getSwitchButton() const noexcept { return switchButton; }

    using TWParameterComponent::setValue;

    /** Shows a value from the host: nothing happens when it equals the stored value; otherwise it
        is stored and, when `shouldRepaint` is set, the switch shows on for values of 0.5 and above.
        A change made without repainting leaves the switch as it is (the switch itself made it). */
    void setValue (bool shouldRepaint, float newValue) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

    void switchButtonChanged (TWSwitchButton*, bool isOn) override;
    void switchButtonMouseEnter (TWSwitchButton*) override;
    void switchButtonMouseExit (TWSwitchButton*) override;

private:
    TWSwitchButton switchButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWCheckbox)
};
