/*
 * Draws the base glow, then adds a white arc from the pointer angle back towards the angle of
 * value 0.5, shortened by impact; it repaints on every impact change.
 */
#include "TailGlowKnob.h"

TailGlowKnob::TailGlowKnob() = default;
TailGlowKnob::~TailGlowKnob() = default;

void TailGlowKnob::paintGlow (juce::Graphics& g, float angle)
{
    GlowKnob::paintGlow (g, angle);

    const auto top = valueToAngle (0.5f);
    strokeGlowArc (g, angle, angle - (angle - top) * impact, juce::Colours::white);
}

void TailGlowKnob::impactChanged()
{
    repaint();
}
