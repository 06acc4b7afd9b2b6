/*
 * Paints a bar from the top down to the value's height, then the thin track, its value part, the
 * white impact tail and the star image; impactChanged repaints so the tail follows the latest
 * impact.
 */
#include "TailGlowSlider.h"

TailGlowSlider::TailGlowSlider() = default;
TailGlowSlider::~TailGlowSlider() = default;

void TailGlowSlider::paint (juce::Graphics& g)
{
    g.setColour (getDrawnBarColour());
    g.fillRect (juce::Rectangle<float> (barLeft, 0.0f, barWidth, getValue() * (float) getHeight()));

    paintGlow (g, getValue());
}

void TailGlowSlider::paintGlow (juce::Graphics& g, float position)
{
    // Values 0..1 map to pixels down from the top edge.
    const auto y = position * (float) getHeight();

    g.setColour (trackColour);
    g.fillRoundedRectangle (trackLeft, 0.0f, 1.0f, (float) getHeight() - 1.0f, 1.0f);

    g.setColour (valueColour);
    g.fillRoundedRectangle (trackLeft, 0.0f, 1.0f, y, 1.0f);

    if (muted)
    {
        // Muted, no tail is drawn; this half-white colour only affects the star drawn below.
        g.setColour (juce::Colour (0x80ffffff));
    }
    else
    {
        g.setColour (juce::Colours::white);
        // The tail ends at the value point and rises towards the top. For example, height 200 and
        // value 0.5 give y = 100; an impact of 0.3 then draws 30 pixels, from 70 to 100.
        const auto tail = impact * y;
        g.fillRoundedRectangle (trackLeft, y - tail, 1.0f, tail, 1.0f);
    }

    // The star takes the current colour's opacity: full, or half when muted.
    if (glowImage.isValid())
    {
        // The image is drawn at half size, so shifting it by a quarter of its width and height
        // centres it on (trackLeft + 0.5, y).
        const auto transform = juce::AffineTransform::scale (0.5f)
                                   .translated (trackLeft + 0.5f - 0.25f * (float) glowImage.getWidth(),
                                                y - 0.25f * (float) glowImage.getHeight());
        g.drawImageTransformed (glowImage, transform);
    }
}

void TailGlowSlider::impactChanged()
{
    repaint();
}
