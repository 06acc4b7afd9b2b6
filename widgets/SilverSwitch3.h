#pragma once

#include "SilverSwitch.h"

/** A three-position lever switch bound to a parameter: positions 0, 1 and 2 for the values 0, 0.5
    and 1 (value × 2, rounded).

    A click or a drag selects the third of the switch the pointer is released over; there is no
    toggle. A release still counts up to 20 pixels left or right of the switch. Each change is
    reported as one gesture: `gestureBegan`, `parameterChanged`, `gestureEnded`.
*/
class SilverSwitch3 : public SilverSwitch
{
public:
    SilverSwitch3() = default;
    ~SilverSwitch3() override = default;

    /** The image slot of a lever position: 0 and 1 as the two-position switch, any other index the
        third position's slot. */
    juce::Image& getImage (int index) override;

    int getPosition() const override;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    /** The third under component x (0 left, 1 middle, 2 right), outside positions clamped. */
    int thirdAt (int x) const noexcept;

    juce::Image thirdImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SilverSwitch3)
};
