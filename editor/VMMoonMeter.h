#pragma once

#include "TWBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The half-circle needle meter of the parallel section: a needle swinging from 9 o'clock (0)
    through 12 o'clock (2/3) to half past one (1), and a red overload dot that fades in above 0.8.

    The half circle ("halvcirkel.png") is this element's backdrop in the pre-rendered background;
    the component itself paints only the needle and the dot. Geometry is in component pixels of
    the 104 x 52 meter: the needle turns about (52, 53), just below the bottom edge, so at rest it
    lies hidden along that edge.
*/
class VMMoonMeter : public juce::Component,
                    public TWBackgroundElement
{
public:
    static constexpr juce::uint32 needleColour = 0xff000000;
    static constexpr juce::uint32 dotColour = 0xfffb4e28;
    /** The needle never turns further than this (radians, 0 = 3 o'clock, clockwise), so a value
        far above full scale leaves it just above the right end of the scale. */
    static constexpr double limitAngle = 6.133185307179586;

    VMMoonMeter();

    /** Sets the half-circle artwork, drawn into the background behind the needle. */
    void setImage (const juce::Image& halfCircle);

    /** One update of the needle towards the square root of a linear peak level (the metering
        view's moon value): it rises by a tenth of the distance and falls by a twentieth, never
        below 0, then repaints. While the meter is disabled the needle falls towards 0. */
    void updateNeedle (double moonValue);

    /** Puts the needle at a value at once (negative values and non-numbers become 0). */
    void setNeedle (float value);
    float getNeedle() const noexcept { return needle; }

    /** The needle's angle for a value, in radians clockwise from 3 o'clock, at most the limit. */
    static float needleAngle (float value) noexcept;

    void paint (juce::Graphics&) override;

private:
    float needle = 0.0f;
    float needleLength = 39.0f;
    juce::Point<float> pivot { 52.0f, 53.0f };
    juce::Rectangle<float> dotArea { 93.0f, 2.0f, 8.0f, 8.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMMoonMeter)
};
