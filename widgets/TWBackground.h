#pragma once

#include "TWDynamicImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Marks a component that renders its own background: the captions and backdrops of the elements
    below it go into its image, not into the background of the component above it. */
class TWBackgroundLayer
{
public:
    virtual ~TWBackgroundLayer() = default;
};

/** The caption style of a background element, copied as one block. */
struct TWCaptionStyle
{
    /** 0 above, 1 right, 2 below, 3 left, 4 above-left, 5 above-right, 6 below-left, 7 below-right,
        8 centred on the element. */
    int position = 2;
    juce::uint32 colours[3] { 0xff020202, 0xff020202, 0xff020202 };
    juce::uint32 reserved[2] {};
    float reservedFloats[2] { 0.0f, 3.0f };
};

/** A control's contribution to the pre-rendered background: a caption and a backdrop image (a
    knob's shadow, an opener's plate), painted once per layout into the owner's background image
    instead of by the control's own `paint`.

    Sizes and origins handed to the drawing operations are in the background image's pixels, which
    are twice the on-screen pixels; a backdrop image is drawn at its own pixel size there, so it
    appears at half its pixel size on screen.
*/
class TWBackgroundElement
{
public:
    virtual ~TWBackgroundElement() = default;

    /** Draws the backdrop image centred on the element, moved by the backdrop offset. */
    virtual void drawBackdrop (juce::Graphics&, juce::Point<float> elementSize, juce::Point<float> elementOrigin);

    /** Draws the caption text into its caption area, when there is one. */
    virtual void drawCaption (juce::Graphics&, juce::Point<float> elementSize, juce::Point<float> elementOrigin);

    /** Called between backdrop and caption, for elements that draw more into the background. */
    virtual void paintExtraBackground (juce::Graphics&, juce::Point<float> elementSize, juce::Point<float> elementOrigin);

    /** Paints backdrop, extra artwork and caption of `self` into `image` with the element's
        top-left corner at (x, y) image pixels. */
    virtual void paintIntoBackground (juce::Component* self, TWDynamicImage* image, float x, float y);

    /** Where the caption goes, by the caption position, for an element of that size and origin. */
    virtual juce::Rectangle<float> getCaptionArea (juce::Point<float> elementSize, juce::Point<float> elementOrigin) const;

    /** Sets the caption text with its style, offset, font and font height. */
    virtual void setCaption (const juce::String& text, const TWCaptionStyle& style, juce::Point<float> offset,
                             const juce::Font& font, float fontHeight);

    /** Sets the backdrop image; it is drawn at its own pixel size. */
    virtual void setBackdropImage (const juce::Image& image);

    void setBackdropOffset (juce::Point<float> offset) noexcept { backdropOffset = offset; }
    juce::Point<float> getBackdropOffset() const noexcept { return backdropOffset; }
    const juce::Image& getBackdropImage() const noexcept { return backdropImage; }
    const juce::String& getCaptionText() const noexcept { return captionText; }
    const TWCaptionStyle& getCaptionStyle() const noexcept { return captionStyle; }

private:
    TWCaptionStyle captionStyle;
    juce::Point<float> captionOffset;
    juce::Font captionFont { 18.0f };
    float captionFontHeight = 18.0f;
    juce::Image backdropImage;
    juce::String captionText;
    juce::Point<float> backdropOffset;
    juce::Point<float> backdropDrawSize;
};

/** Renders an owner's static artwork once per layout into an image of twice the owner's size: the
    fill colour, a base image stretched over it, the delegate's own painting, and the captions and
    backdrops of every visible background element among the owner's descendants. The owner draws
    the rendered image in its `paint`, scaled down to its bounds. */
class TWBackground
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** Paints extra artwork, in the owner's unscaled coordinates. */
        virtual void paintBackground (juce::Graphics&, float width, float height) = 0;
    };

    TWBackground();
    ~TWBackground();

    /** Renders the background for `owner` at `width` × `height` on-screen pixels. */
    void render (juce::Component& owner, int width, int height);

    /** The image of the last render (null before the first one). */
    const juce::Image* getRenderedImage() const noexcept { return renderedImageRef; }

    /** Draws the rendered image stretched over `area`, or nothing before the first render. At a
        screen scale other than twice the rendered size, a copy resampled once to the screen's
        pixels is drawn instead. */
    void draw (juce::Graphics&, juce::Rectangle<float> area) const;

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }
    void setFillColour (juce::Colour colour) noexcept { fillColour = colour; }
    void setBaseImage (const juce::Image& image) { baseImage = image; }
    juce::Colour getFillColour() const noexcept { return fillColour; }
    const juce::Image& getBaseImage() const noexcept { return baseImage; }

private:
    void paintElements (juce::Component& parent, float offsetX, float offsetY);

    Delegate* delegate = nullptr;
    juce::Colour fillColour;
    juce::Image baseImage;
    std::unique_ptr<TWDynamicImage> rendered;
    const juce::Image* renderedImageRef = nullptr;
    mutable juce::Image screenSizedImage;

    JUCE_DECLARE_NON_COPYABLE (TWBackground)
};

/** A plate of one colour that catches the clicks behind a pop-up and reports them. */
class TWPlateView : public juce::Component
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void plateClicked (TWPlateView*) = 0;
    };

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }
    void setFillColour (juce::Colour colour);
    juce::Colour getFillColour() const noexcept { return fillColour; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    Delegate* delegate = nullptr;
    juce::Colour fillColour;
};
