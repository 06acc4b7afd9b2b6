#pragma once

#include "TWBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A push button drawn from a normal and an optional down image.

    A click is a press followed by a release inside the button (its right and bottom edges
    included); it reports to the delegate first and then to `onClick`. While pressed, the button
    shows its down image, or, without one, its normal image at 80 % opacity. Without a normal image
    (an asset that failed to load) it draws `paintPlaceholder` instead, so it stays visible and
    usable. A disabled button (or one inside a disabled parent) ignores the mouse.
*/
class TWButton : public juce::Component,
                 public TWBackgroundElement
{
public:
    /** Told about every click of the button. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** The user clicked `button`. */
        virtual void buttonClicked (TWButton* button) = 0;
    };

    TWButton();
    ~TWButton() override;

    /** Called with the button after each click, after the delegate. */
    std::function<void (juce::Component*)> onClick;

    /** The size at which the images are drawn, centred in the button. Until it is set (or while it
        is empty) the images fill the whole button. */
    void setDrawSize (float width, float height) noexcept;
    juce::Point<float> getDrawSize() const noexcept { return drawSize; }

    /** Sets the image shown normally and the one shown while pressed (either may be null). */
    void setImages (const juce::Image& normal, const juce::Image& down);
    void setNormalImage (const juce::Image& image);
    void setDownImage (const juce::Image& image);
    const juce::Image& getNormalImage() const noexcept { return normalImage; }
    const juce::Image& getDownImage() const noexcept { return downImage; }

    /** Whether the down image is shown while pressed (otherwise the normal image is dimmed). */
    void setShowDownImage (bool shouldShow);
    bool getShowDownImage() const noexcept { return showDownImage; }

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }
    Delegate* getDelegate() const noexcept { return delegate; }

    /** True between an accepted press and its release. */
    bool isDown() const noexcept { return down; }

    /** Draws the button when it has no normal image: a dark rounded box with the word "Button". */
    virtual void paintPlaceholder (juce::Graphics&);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Point<float> drawSize;
    juce::Image normalImage, downImage;
    bool showDownImage = false;
    Delegate* delegate = nullptr;
    bool down = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWButton)
};
