/*
 * Renders a component tree's static artwork into one image at twice the owner's size and draws it
 * back on screen. `TWBackground::render` fills a fresh image, stretches the base image over it and
 * lets the delegate paint under a 2× transform. It then walks the owner's visible descendants,
 * stopping at each `TWBackgroundLayer`, so that every `TWBackgroundElement` paints its backdrop,
 * extra artwork and caption at its own place in image pixels. `draw` later copies that image to
 * the screen, through a copy resampled once to the physical pixel size when the sizes differ.
 * `TWPlateView` is a single-colour component that forwards presses to its delegate.
 */
#include "TWBackground.h"

//==============================================================================
void TWBackgroundElement::drawBackdrop (juce::Graphics& g, juce::Point<float> size, juce::Point<float> origin)
{
    if (! backdropImage.isValid())
        return;

    // Centres the draw size on the element, then adds the offset: element size 100×60 at origin
    // (200, 40) with draw size 120×80 gives (200 + 50 − 60, 40 + 30 − 40) = (190, 30).
    const auto topLeft = origin + size / 2.0f - backdropDrawSize / 2.0f + backdropOffset;
    // `setBackdropImage` makes the draw size the image's own size, so both factors are 1 and only
    // the translation moves the image.
    const auto transform = juce::AffineTransform::scale (backdropDrawSize.x / (float) backdropImage.getWidth(),
                                                         backdropDrawSize.y / (float) backdropImage.getHeight())
                               .translated (topLeft);
    g.drawImageTransformed (backdropImage, transform);
}

void TWBackgroundElement::drawCaption (juce::Graphics& g, juce::Point<float> size, juce::Point<float> origin)
{
    if (captionText.isEmpty())
        return;

    // Indexed by `TWCaptionStyle::position`; each entry pushes the text toward the element, so a
    // caption above it (0) sits at the bottom of its area.
    static constexpr int justifications[] = {
        juce::Justification::centredBottom, juce::Justification::centredLeft, juce::Justification::centredTop,
        juce::Justification::centredRight, juce::Justification::bottomLeft, juce::Justification::bottomRight,
        juce::Justification::topLeft, juce::Justification::topRight, juce::Justification::centred,
    };

    const auto position = captionStyle.position;
    // An out-of-range position is centred, and `getCaptionArea` then places the area at the
    // caption offset alone.
    const auto justification = (position >= 0 && position <= 8) ? justifications[position] : (int) juce::Justification::centred;

    g.setFont (captionFont.withHeight (captionFontHeight));
    // Only the first of the style's three colours is used here.
    g.setColour (juce::Colour (captionStyle.colours[0]));
    // The caption area is exactly as wide as the measured text, so the text fills it.
    g.drawText (captionText, getCaptionArea (size, origin), juce::Justification (justification), true);
}

void TWBackgroundElement::paintExtraBackground (juce::Graphics&, juce::Point<float>, juce::Point<float>) {}

void TWBackgroundElement::paintIntoBackground (juce::Component* self, TWDynamicImage* image, float x, float y)
{
    if (self == nullptr || image == nullptr)
        return;

    // The size is doubled because the image has twice the on-screen pixels; x and y arrive already
    // doubled by `paintElements`.
    juce::Graphics g (image->getImage());
    const juce::Point<float> size (2.0f * (float) self->getWidth(), 2.0f * (float) self->getHeight());
    const juce::Point<float> origin (x, y);

    // Backdrop first and caption last, so a caption is never covered by the element's own artwork.
    drawBackdrop (g, size, origin);
    paintExtraBackground (g, size, origin);
    drawCaption (g, size, origin);
}

juce::Rectangle<float> TWBackgroundElement::getCaptionArea (juce::Point<float> size, juce::Point<float> origin) const
{
    const auto font = captionFont.withHeight (captionFontHeight);
    const auto textWidth = font.getStringWidthFloat (captionText);
    // Five pixels of room added to the font height: at height 18 a line is 23 high.
    const auto lineHeight = captionFontHeight + 5.0f;
    const auto position = captionStyle.position;

    // Without a known position the area is not tied to the element at all.
    if (position < 0 || position > 8)
        return { captionOffset.x, captionOffset.y, textWidth, lineHeight };

    float x = 0.0f, y = 0.0f;

    // Position 3 (left) ends the text at the element's left edge: origin x 200 and text width 40
    // give x 160.
    switch (position)
    {
        case 3:           x = origin.x - textWidth; break;
        case 4: case 6:   x = origin.x; break;
        case 1:           x = origin.x + size.x; break;
        case 5: case 7:   x = origin.x + size.x - textWidth; break;
        default:          x = origin.x + size.x / 2.0f - textWidth / 2.0f; break;
    }

    switch (position)
    {
        // Rows above the element end at its top edge: origin y 40 and line height 23 give y 17.
        case 0: case 4: case 5:  y = origin.y - lineHeight; break;
        case 2: case 6: case 7:  y = origin.y + size.y; break;
        default:                 y = origin.y + size.y / 2.0f - lineHeight / 2.0f; break;
    }

    return { x + captionOffset.x, y + captionOffset.y, textWidth, lineHeight };
}

void TWBackgroundElement::setCaption (const juce::String& text, const TWCaptionStyle& style, juce::Point<float> offset,
                                      const juce::Font& font, float fontHeight)
{
    captionText = text;
    captionStyle = style;
    captionOffset = offset;
    captionFont = font;
    captionFontHeight = fontHeight;
}

void TWBackgroundElement::setBackdropImage (const juce::Image& image)
{
    backdropImage = image;
    // An invalid image gets a zero draw size, and `drawBackdrop` returns before using it.
    backdropDrawSize = image.isValid() ? juce::Point<float> ((float) image.getWidth(), (float) image.getHeight())
                                       : juce::Point<float>();
}

//==============================================================================
TWBackground::TWBackground() = default;
TWBackground::~TWBackground() = default;

void TWBackground::render (juce::Component& owner, int width, int height)
{
    // The reference is cleared before the old image is released, so `draw` never reads a destroyed
    // image; the cached screen copy belongs to the old render and is dropped too.
    renderedImageRef = nullptr;
    screenSizedImage = {};
    rendered = std::make_unique<TWDynamicImage> (2 * width, 2 * height);

    {
        // This `Graphics` ends with its scope, before each element opens its own one on the same
        // image.
        juce::Graphics g (rendered->getImage());
        g.fillAll (fillColour);

        if (baseImage.isValid())
            g.drawImage (baseImage, rendered->getImage().getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

        if (delegate != nullptr)
        {
            juce::Graphics::ScopedSaveState state (g);
            // The delegate paints in on-screen coordinates; doubling maps them onto the
            // double-size image.
            g.addTransform (juce::AffineTransform::scale (2.0f));
            delegate->paintBackground (g, (float) width, (float) height);
        }
    }

    // Child positions are relative to the owner, so the offsets start at zero.
    paintElements (owner, 0.0f, 0.0f);
    // The image becomes visible to `draw` only once it is complete.
    renderedImageRef = &rendered->getImage();
}

void TWBackground::paintElements (juce::Component& parent, float offsetX, float offsetY)
{
    for (auto* child : parent.getChildren())
    {
        // Positions are doubled here: a child at (30, 10) inside a parent at offset (100, 50)
        // paints at (260, 120).
        if (auto* element = dynamic_cast<TWBackgroundElement*> (child); element != nullptr && child->isVisible())
            element->paintIntoBackground (child, rendered.get(), 2.0f * ((float) child->getX() + offsetX),
                                          2.0f * ((float) child->getY() + offsetY));

        // A layer renders its own background, which holds the elements below it.
        if (dynamic_cast<TWBackgroundLayer*> (child) != nullptr)
            continue;

        // A hidden child's whole subtree is skipped; offsets accumulate in on-screen units and are
        // doubled only at painting.
        if (child->isVisible())
            paintElements (*child, offsetX + (float) child->getX(), offsetY + (float) child->getY());
    }
}

void TWBackground::draw (juce::Graphics& g, juce::Rectangle<float> area) const
{
    if (renderedImageRef == nullptr || ! renderedImageRef->isValid())
        return;

    // Drawn at the screen's own pixel size: resampling the double-size image on every repaint
    // would cost more than all the controls drawn over it, so it is resampled once per size and
    // then copied pixel for pixel.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At scale 1 an area of 300×200 needs 300×200 pixels, so a 600×400 render is resampled; at
    // scale 2 the sizes match and it is drawn as it is.
    const auto width = juce::roundToInt (area.getWidth() * scale);
    const auto height = juce::roundToInt (area.getHeight() * scale);

    if (width <= 0 || height <= 0)
        return;

    const juce::Image* source = renderedImageRef;

    if (width != renderedImageRef->getWidth() || height != renderedImageRef->getHeight())
    {
        // The resampled copy is made again only when the needed size changes.
        if (screenSizedImage.getWidth() != width || screenSizedImage.getHeight() != height)
            screenSizedImage = renderedImageRef->rescaled (width, height, juce::Graphics::highResamplingQuality);

        source = &screenSizedImage;
    }

    // Scales the device-pixel image back to the logical area, by 1 ÷ the pixel scale.
    g.drawImageTransformed (*source, juce::AffineTransform::scale (area.getWidth() / (float) width, area.getHeight() / (float) height)
                                         .translated (area.getX(), area.getY()));
}

//==============================================================================
void TWPlateView::setFillColour (juce::Colour colour)
{
    // An unchanged colour causes no repaint.
    if (colour == fillColour)
        return;

    fillColour = colour;
    repaint();
}

void TWPlateView::paint (juce::Graphics& g)
{
    g.fillAll (fillColour);
}

void TWPlateView::mouseDown (const juce::MouseEvent&)
{
    // Without a delegate a press does nothing.
    if (delegate != nullptr)
        delegate->plateClicked (this);
}
