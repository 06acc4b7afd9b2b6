/*
 * Paints a knob whose face fills the area below a `textHeight` strip, with glow arcs, star and
 * optional value line around it. `paint` passes the work to `paintContent`, inside a half-opacity
 * layer when disabled. `paintContent` draws face, arcs, star, then text, so each lies on the one
 * before.
 */
#include "GlowKnob.h"

GlowKnob::GlowKnob()
{
    valueColour = juce::Colours::white;
}

GlowKnob::~GlowKnob() = default;

juce::Point<float> GlowKnob::getFaceCentre() const
{
    const auto e = (float) textHeight;
    // This is the centre of the area below the strip: for a 70 by 90 knob with a 20-pixel strip it
    // is (35, 55).
    return { (float) getWidth() / 2.0f, e + ((float) getHeight() - e) / 2.0f };
}

void GlowKnob::addGlowArc (juce::Path& path, float fromAngle, float toAngle) const
{
    const auto centre = getFaceCentre();
    path.addCentredArc (centre.x, centre.y, glowRadius, glowRadius, 0.0f, fromAngle, toAngle, true);
}

void GlowKnob::strokeGlowArc (juce::Graphics& g, float fromAngle, float toAngle, juce::Colour colour) const
{
    // Equal angles, as for the value arc at value 0, draw nothing instead of an empty path.
    if (fromAngle == toAngle)
        return;

    juce::Path arc;
    addGlowArc (arc, fromAngle, toAngle);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (1.0f));
}

void GlowKnob::paintGlow (juce::Graphics& g, float angle)
{
    strokeGlowArc (g, valueToAngle (0.0f), valueToAngle (1.0f), trackColour);
    strokeGlowArc (g, valueToAngle (0.0f), angle, valueColour);
}

void GlowKnob::paint (juce::Graphics& g)
{
    if (isEnabled())
    {
        paintContent (g);
        return;
    }

    g.beginTransparencyLayer (0.5f);
    paintContent (g);
    g.endTransparencyLayer();
}

void GlowKnob::paintContent (juce::Graphics& g)
{
    const auto angle = valueToAngle (getValue());
    const auto e = (float) textHeight;

    if (knobImage.isValid())
        drawFace (g, { 0.0f, e, (float) getWidth(), (float) getHeight() - e }, angle);

    paintGlow (g, angle);

    if (glowImage.isValid())
    {
        // The star sits at centre + (sin, cos) of pi minus the angle, so angle 0 puts it straight
        // above the centre (cos pi is -1).
        const auto pointer = juce::MathConstants<float>::pi - angle;
        const auto star = getFaceCentre() + juce::Point<float> (std::sin (pointer), std::cos (pointer)) * glowRadius;
        // After halving, moving by a quarter of the full size puts the image's centre on the star
        // point.
        const auto transform = juce::AffineTransform::scale (0.5f)
                                   .translated (star.x - 0.25f * (float) glowImage.getWidth(),
                                                star.y - 0.25f * (float) glowImage.getHeight());

        // An opaque colour, so the image draws at its own full opacity.
        g.setColour (juce::Colours::black);
        g.drawImageTransformed (glowImage, transform);
    }

    if (showValue && textHeight > 0)
        paintValueLine (g, getValue(), getWidth());
}

void GlowKnob::resized()
{
    area = getLocalBounds();
    setBackdropOffset ({ 0.0f, (float) textHeight });
}
