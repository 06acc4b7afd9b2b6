#pragma once

#include "TWParameterComponent.h"

/** A two-position lever switch bound to a parameter: off (value below 0.5) and on.

    A click anywhere toggles it; a press that is dragged instead sets the position by the half it
    is released over (the left half is on), and the pressed switch previews that position. A
    release still counts up to 40 pixels left or right of the switch, as the lever is narrow and
    users throw it sideways. Each change is reported as one gesture: `gestureBegan`,
    `parameterChanged`, `gestureEnded`.

    The position images are stretched over the whole switch; a missing image is skipped.
*/
class SilverSwitch : public TWParameterComponent
{
public:
    SilverSwitch() = default;
    ~SilverSwitch() override = default;

    /** The image slot of a lever position (0 off, 1 on); the owner assigns the images through it. */
    virtual juce::Image& getImage (int index);

    /** The lever position the stored value shows. */
    virtual int getPosition() const;

    /** True between a press and its release. */
    bool isDown() const noexcept { return down; }

    /** Where the pointer was last seen during a press (component x), 0 when not pressed. */
    int getLastPointerX() const noexcept { return lastPointerX; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void enablementChanged() override;

protected:
    /** Whether a release at the event's position counts: inside the switch's height, and inside
        its width widened by `sideMargin` pixels on both sides. */
    bool releaseCounts (const juce::MouseEvent&, int sideMargin) const noexcept;

    /** Ends a press: clears the down state and the remembered pointer. Returns whether the press
        was one the switch accepted. */
    bool endPress() noexcept;

    /** Stores a new position's value and reports it to the delegate as one gesture. */
    void changeTo (float newValue);

    /** Draws position `current`; while pressed, `preview` is shown over a faded `current`. */
    void paintLever (juce::Graphics&, int current, int preview);

    int lastPointerX = 0;
    bool down = false;

private:
    juce::Image images[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SilverSwitch)
};
