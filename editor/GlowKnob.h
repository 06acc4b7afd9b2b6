#pragma once

#include "GlowControl.h"
#include "TWImageKnob.h"
#include "ValueComponent.h"

/** An image knob with a value arc and a glowing star around its face, and a value line ("0.0dB",
    "50%") above it.

    The component is `textHeight` pixels taller than the face: the value line takes the top, the
    face the square below. Arcs and star sit on a circle of radius 33 around the face's centre, the
    star at the pointer's angle. A disabled knob (or one inside a disabled parent) draws at half
    opacity.
*/
class GlowKnob : public GlowControl,
                 public TWImageKnob,
                 public ValueComponent
{
public:
    static constexpr float glowRadius = 33.0f;

    GlowKnob();
    ~GlowKnob() override;

    /** Whether the value line is drawn. */
    void setShowValue (bool shouldShow) { showValue = shouldShow; repaint(); }
    bool getShowValue() const noexcept { return showValue; }

    /** The centre of the face, around which the arcs and the star turn. */
    juce::Point<float> getFaceCentre() const;

    /** Track arc over the whole range, value arc from the lowest value to `angle`. */
    void paintGlow (juce::Graphics&, float angle) override;

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** Adds the arc of the glow circle from one angle to another (clockwise from 12 o'clock). */
    void addGlowArc (juce::Path&, float fromAngle, float toAngle) const;

    /** Strokes one arc 1 pixel wide in `colour`; an arc of no length draws nothing. */
    void strokeGlowArc (juce::Graphics&, float fromAngle, float toAngle, juce::Colour colour) const;

private:
    void paintContent (juce::Graphics&);

    bool showValue = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlowKnob)
};
