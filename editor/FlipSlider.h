#pragma once

#include "TWBackground.h"
#include "TWParameterComponent.h"

/** A vertical bar slider: the bar grows from the bottom, or hangs from the top when flipped.

    The bar follows the mouse one to one over the slider's height: dragging up raises it, or, when
    flipped, dragging down lengthens it. Alt/Option gives fine steps, the wheel nudges, a double
    click returns to the parameter's default. A muted slider (its band is switched off) draws its
    bar at alpha 0x99.
*/
class FlipSlider : public TWParameterComponent,
                   public TWBackgroundElement
{
public:
    static constexpr float fineFactor = 0.1f;
    static constexpr juce::uint8 mutedAlpha = 0x99;

    FlipSlider();
    ~FlipSlider() override;

    void setBarColour (juce::Colour colour) { barColour = colour; repaint(); }
    juce::Colour getBarColour() const noexcept { return barColour; }

    /** Whether the bar hangs from the top and a downward drag increases the value. */
    void setFlipped (bool shouldBeFlipped) { flipped = shouldBeFlipped; repaint(); }
    bool isFlipped() const noexcept { return flipped; }

    /** Whether the slider's band is muted; the caller repaints. */
    void setMuted (bool shouldBeMuted) { muted = shouldBeMuted; }
    bool isMuted() const noexcept { return muted; }

    /** The bar colour as drawn: dimmed when muted. */
    juce::Colour getDrawnBarColour() const noexcept { return muted ? barColour.withAlpha (mutedAlpha) : barColour; }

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
    juce::Point<int> lastMousePosition;
    juce::Colour barColour;
    bool flipped = false;
    bool muted = false;

private:
    /** Sets a user-made value (clamped to 0..1), reports it and repaints. */

    // Whether a press began a gesture that its release has still to end.
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlipSlider)
};
