#pragma once

#include "TWBackground.h"
#include "TWParameterComponent.h"

/** A rotary knob drawn from one image (twice its on-screen size) turned about its centre, or as a
    plain disc with a pointer when there is no image. Its shadow, as a background element, goes
    into the pre-rendered background instead of being painted with the knob.

    Vertical drags turn it (up increases; Alt/Option for fine steps), the wheel nudges it, a double
    click returns it to the parameter's default. While the user drags it, host updates are not
    applied, so the host never fights the mouse.
*/
class TWImageKnob : public TWParameterComponent,
                    public TWBackgroundElement
{
public:
    static constexpr float defaultMaximumAngle = 2.3561945f; // 3/4 pi: +-135 degrees
    static constexpr float defaultDragSensitivity = 0.45f;
    static constexpr float fineFactor = 0.1f;

    TWImageKnob();
    ~TWImageKnob() override;

    //==============================================================================
    using TWParameterComponent::setValue;

    /** Stores the value and repaints, only when it differs from the shown one. */
    void setValue (bool shouldRepaint, float newValue) override;

    /** As for any parameter control, except that it returns false at once while being dragged. */
    bool updateFromParameter (bool notify) override;

    //==============================================================================
    /** The knob's rotation for a value: 0 at 0.5, +-maximum angle at 1 and 0 (clockwise from 12
        o'clock, in radians). */
    virtual float valueToAngle (float value) const;

    /** The face drawn when there is no image: a dark disc with a light pointer mark at
        `pointerAngle` (measured so that the mark is at centre + (sin, cos) of it). */
    virtual void paintFallback (juce::Graphics&, float pointerAngle);

    virtual float getMaximumAngle() const { return maximumAngle; }
    virtual void setMaximumAngle (float newAngle) { maximumAngle = newAngle; repaint(); }

    //==============================================================================
    /** The face image, twice the knob's size; a null image draws the fallback face. */
    void setKnobImage (const juce::Image& image) { knobImage = image; faceImage = {}; repaint(); }
    const juce::Image& getKnobImage() const noexcept { return knobImage; }

    /** The shadow drawn under the knob into the background. */
    void setShadowImage (const juce::Image& image) { setBackdropImage (image); }

    /** Value change per pixel of drag, before dividing by max (height, 60). */
    void setDragSensitivity (float sensitivity) { dragSensitivity = sensitivity; }
    float getDragSensitivity() const noexcept { return dragSensitivity; }

    bool isDragging() const noexcept { return dragging; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

protected:
    /** Draws the face image into `area`, scaled to its width and turned by `angle` about the
        area's centre; or the fallback face when there is no image. */
    void drawFace (juce::Graphics&, juce::Rectangle<float> area, float angle);

    /** Sets a user-made value (clamped to 0..1), reports it and repaints. */

    juce::Image knobImage;
    juce::Image faceImage;      // the face as last drawn: rotated to faceAngle at the screen's scale
    float faceAngle = 0.0f;
    juce::Point<int> lastMousePosition;
    float maximumAngle = defaultMaximumAngle;
    float dragSensitivity = defaultDragSensitivity;
    bool dragging = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWImageKnob)
};
