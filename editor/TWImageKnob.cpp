/*
 * Implements the rotary knob: `drawFace` turns the face image to the value's angle and caches the
 * result, or draws a disc when there is no image. A press sets `dragging` and begins the
 * delegate's gesture, drags change the value by vertical movement, and the release ends the
 * gesture. While `dragging` is set, host updates are not applied.
 */
#include "TWImageKnob.h"

TWImageKnob::TWImageKnob() = default;
TWImageKnob::~TWImageKnob() = default;

//==============================================================================
void TWImageKnob::setValue (bool shouldRepaint, float newValue)
{
    // An unchanged value neither stores nor repaints.
    if (newValue == value)
        return;

    value = newValue;

    if (shouldRepaint)
        repaint();
}

bool TWImageKnob::updateFromParameter (bool notify)
{
    // A drag in progress wins over the host; after the release clears `dragging`, updates apply
    // again.
    if (dragging)
        return false;

    return TWParameterComponent::updateFromParameter (notify);
}

float TWImageKnob::valueToAngle (float v) const
{
    // The angle runs linearly from -maximumAngle at 0 to +maximumAngle at 1: with 3/4 pi, 0.75
    // gives 3/8 pi, 67.5 degrees.
    return maximumAngle * (2.0f * v - 1.0f);
}

void TWImageKnob::paintFallback (juce::Graphics& g, float pointerAngle)
{
    const auto bounds = getLocalBounds().toFloat();
    // The disc is the largest circle in the bounds, and the mark sits 5 pixels inside its edge.
    const auto size = juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto centre = bounds.getCentre();

    g.setColour (juce::Colour (0xa0222222));
    g.fillEllipse (bounds.withSizeKeepingCentre (size, size));

    const auto mark = centre + juce::Point<float> (std::sin (pointerAngle), std::cos (pointerAngle)) * (size / 2.0f - 5.0f);
    constexpr float markDiameter = 6.0f;
    g.setColour (juce::Colour (0xfff0f0f0));
    g.fillEllipse (juce::Rectangle<float> (markDiameter, markDiameter).withCentre (mark));
}

//==============================================================================
void TWImageKnob::paint (juce::Graphics& g)
{
    drawFace (g, getLocalBounds().toFloat(), valueToAngle (getValue()));
}

void TWImageKnob::drawFace (juce::Graphics& g, juce::Rectangle<float> area, float angle)
{
    if (! knobImage.isValid())
    {
        // The fallback puts its mark at centre + (sin, cos), so pi minus the knob angle makes
        // angle 0 point straight up.
        paintFallback (g, juce::MathConstants<float>::pi - angle);
        return;
    }

    // The face only moves when the value does, while the tails and meters around it repaint it
    // many times a second: it is rotated and resampled once per angle and screen scale, and then
    // copied pixel for pixel.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto width = juce::roundToInt (area.getWidth() * pixelScale);
    const auto height = juce::roundToInt (area.getHeight() * pixelScale);

    // A zero-sized area would give an empty cache, so nothing is drawn.
    if (width <= 0 || height <= 0)
        return;

    // The cache is rebuilt on a new pixel size or angle. `setKnobImage` empties it, which forces a
    // rebuild.
    if (faceImage.getWidth() != width || faceImage.getHeight() != height || faceAngle != angle)
    {
        faceImage = juce::Image (juce::Image::ARGB, width, height, true);
        faceAngle = angle;

        juce::Graphics face (faceImage);
        face.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // The image's centre goes to the origin, is scaled so its width fills the cache, rotated,
        // then moved to the cache's centre.
        face.drawImageTransformed (knobImage, juce::AffineTransform::translation (-0.5f * (float) knobImage.getWidth(), -0.5f * (float) knobImage.getHeight())
                                                  .scaled ((float) width / (float) knobImage.getWidth())
                                                  .rotated (angle)
                                                  .translated (0.5f * (float) width, 0.5f * (float) height));
    }

    juce::Graphics::ScopedSaveState state (g);
    // Full opacity is set inside the saved state, which restores the caller's opacity afterwards.
    g.setOpacity (1.0f);
    // The physical-pixel cache is scaled back by area / pixel size (0.5 on a 2x screen) and placed
    // at the area's corner.
    g.drawImageTransformed (faceImage, juce::AffineTransform::scale (area.getWidth() / (float) width, area.getHeight() / (float) height)
                                           .translated (area.getX(), area.getY()));
}

//==============================================================================
void TWImageKnob::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseEnteredControl (this, parameterIndex);

    repaint();
}

void TWImageKnob::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExitedControl (this, parameterIndex);

    repaint();
}

void TWImageKnob::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    dragging = true;
    lastMousePosition = event.getPosition();

    if (delegate != nullptr)
        delegate->gestureBegan (this, parameterIndex);
}

void TWImageKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || ! dragging)
        return;

    const auto position = event.getPosition();
    auto delta = (float) (position.y - lastMousePosition.y) * dragSensitivity;

    if (event.mods.isAltDown())
        delta *= fineFactor;

    lastMousePosition = position;
    // Up is negative y, so subtracting raises the value: 20 pixels up on a 60-pixel knob adds 20 *
    // 0.45 / 60 = 0.15.
    changeValueByUser (getValue() - delta / (float) juce::jmax (getHeight(), 60));
}

void TWImageKnob::mouseUp (const juce::MouseEvent&)
{
    // A press that began a gesture always ends it, even when the knob was disabled meanwhile
    // (a section bypassed during the drag): otherwise the host would be left inside a gesture
    // and the knob would ignore the host for good.
    if (! dragging)
        return;

    dragging = false;

    if (delegate != nullptr)
        delegate->gestureEnded (this, parameterIndex);
}

void TWImageKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    if (isEnabled())
        resetToDefaultByUser();
}

void TWImageKnob::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (isEnabled())
        moveByWheel (event, wheel);
}

