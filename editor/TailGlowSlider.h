#pragma once

#include "FlipSlider.h"
#include "GlowControl.h"
#include "Impactor.h"

/** A band amount slider: a bar hanging from the top, and beside it a thin track with the value
    part, a white tail for the band's gain reduction (rising from the value point) and the glowing
    star at the value. Muted, the bar dims, the tail disappears and the star shows at half
    opacity. */
class TailGlowSlider : public FlipSlider,
                       public GlowControl,
                       public Impactor
{
public:
    static constexpr float barLeft = 15.0f;
    static constexpr float barWidth = 33.0f;
    static constexpr float trackLeft = 6.0f;

    TailGlowSlider();
    ~TailGlowSlider() override;

    /** Track, value part, tail and star for a value 0..1. */
    void paintGlow (juce::Graphics&, float value) override;

    void paint (juce::Graphics&) override;

    /** Repaints for a new impact. */
    void impactChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TailGlowSlider)
};
