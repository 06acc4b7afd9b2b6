#pragma once

#include "GlowControl.h"
#include "Impactor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The limiter's one-pixel line meter: a line in the value colour with a white segment growing
    from its right end by the limiter's activity (its impact, 0..1). */
class VMLineMeter : public juce::Component,
                    public Impactor,
                    public GlowControl
{
public:
    VMLineMeter();

    void impactChanged() override { repaint(); }

    /** Paints the line and, from the right, the white activity segment of length `position`
        times the width (`position` is clamped to 0..1). */
    void paintGlow (juce::Graphics&, float position) override;

    void paint (juce::Graphics& g) override { paintGlow (g, impact); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMLineMeter)
};
