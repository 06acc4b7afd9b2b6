#pragma once

#include "GlowKnob.h"
#include "Impactor.h"

/** A glow knob that also shows an activity (a compressor's gain reduction): a white tail on the
    glow circle that starts at the pointer and reaches towards 12 o'clock by the impact's fraction
    of the way. At 12 o'clock (value 0.5) there is no tail whatever the impact. */
class TailGlowKnob : public GlowKnob,
                     public Impactor
{
public:
    TailGlowKnob();
    ~TailGlowKnob() override;

    /** Track and value arcs, then the tail. */
    void paintGlow (juce::Graphics&, float angle) override;

    /** Repaints for a new impact. */
    void impactChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TailGlowKnob)
};
