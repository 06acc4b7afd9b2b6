/*
 * Caches a frame image built from a nine-slice source, rebuilt whenever the source or the size
 * changes, and paint draws it scaled back to the bounds. renderFrame works at four times the
 * component size. It copies the corners unscaled, stretches two-pixel strips from the middle of
 * each edge across the gaps between the corners, and fills the centre with the source's middle
 * pixel.
 */
#include "VMBypassOverlayComponent.h"

VMBypassOverlayComponent::VMBypassOverlayComponent()
{
    setInterceptsMouseClicks (false, false);
}

void VMBypassOverlayComponent::setSourceImage (const juce::Image& image)
{
    sourceImage = image;
    // The frame is rendered now, so a component that already has a size shows the new source
    // without waiting for a resize.
    renderFrame();
}

void VMBypassOverlayComponent::resized()
{
    renderFrame();
}

void VMBypassOverlayComponent::renderFrame()
{
    const auto targetWidth = 4 * getWidth();
    const auto targetHeight = 4 * getHeight();

    // With a zero size the cached frame is emptied and paint draws nothing.
    if (targetWidth <= 0 || targetHeight <= 0)
    {
        frameImage = {};
        return;
    }

    // The frame starts cleared, so an invalid source leaves it fully transparent.
    frameImage = juce::Image (juce::Image::ARGB, targetWidth, targetHeight, true);

    if (! sourceImage.isValid())
        return;

    const auto sourceWidth = sourceImage.getWidth();
    const auto sourceHeight = sourceImage.getHeight();
    // Slices are thirds of the source. For example, a 90×60 source gives corner 30 and edge 20; a
    // 100×60 component then gets a 400×240 frame with spans of 340 and 200.
    const auto corner = sourceWidth / 3;
    const auto edge = sourceHeight / 3;

    // A source smaller than 3 pixels on either side has no usable slices.
    if (corner <= 0 || edge <= 0)
        return;

    juce::Graphics g (frameImage);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const auto piece = [&] (int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh)
    {
        // Pieces with no room, such as spans when the frame is narrower than two corners, are
        // skipped.
        if (dw > 0 && dh > 0)
            g.drawImage (sourceImage, dx, dy, dw, dh, sx, sy, sw, sh);
    };

    const auto right = targetWidth - corner;
    const auto bottom = targetHeight - edge;
    const auto spanWidth = targetWidth - 2 * corner;
    const auto spanHeight = targetHeight - 2 * edge;

    // Corners as they are.
    piece (0, 0, corner, edge, 0, 0, corner, edge);
    piece (2 * corner, 0, corner, edge, right, 0, corner, edge);
    piece (0, 2 * edge, corner, edge, 0, bottom, corner, edge);
    piece (2 * corner, 2 * edge, corner, edge, right, bottom, corner, edge);

    // Two-pixel strips from the middle of each edge, stretched along it.
    piece (sourceWidth / 2 - 1, 0, 2, edge, corner, 0, spanWidth, edge);
    piece (sourceWidth / 2 - 1, 2 * edge, 2, edge, corner, bottom, spanWidth, edge);
    piece (0, sourceHeight / 2 - 1, corner, 2, 0, edge, corner, spanHeight);
    piece (2 * corner, sourceHeight / 2 - 1, corner, 2, right, edge, corner, spanHeight);

    if (spanWidth > 0 && spanHeight > 0)
    {
        g.setColour (sourceImage.getPixelAt (sourceWidth / 2, sourceHeight / 2));
        g.fillRect (corner, edge, spanWidth, spanHeight);
    }
}

void VMBypassOverlayComponent::paint (juce::Graphics& g)
{
    if (frameImage.getWidth() <= 0 || frameImage.getHeight() <= 0)
        return;

    // In practice this scales by 0.25 on both axes, because the frame is four times the
    // component's size.
    g.drawImageTransformed (frameImage, juce::AffineTransform::scale ((float) getWidth() / (float) frameImage.getWidth(),
                                                                      (float) getHeight() / (float) frameImage.getHeight()));
}
