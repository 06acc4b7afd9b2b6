#pragma once

#include "TWBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Base of the pop-ups that open over a host component (the editor).

    Showing adds the pop-up to its host on top of everything; with the plate enabled, a
    `TWPlateView` covering the whole host goes in just below it, so that a click anywhere outside
    the pop-up lands on the plate and closes the pop-up. The pop-up's static look (its body in the
    fill colour) is rendered once per layout by a `TWBackground` and drawn as one image.
*/
class TWPopupView : public juce::Component,
                    public TWBackgroundLayer,
                    public TWPlateView::Delegate,
                    public TWBackground::Delegate
{
public:
    TWPopupView();
    ~TWPopupView() override;

    /** Sets the component the pop-up opens over, and makes the pop-up the delegate of its plate
        and background. */
    void setHost (juce::Component* newHost);
    juce::Component* getHost() const noexcept { return host.getComponent(); }

    /** Adds the pop-up (and, when enabled, its plate below it) to the host on top, lays it out and
        repaints it. Does nothing without a host. */
    virtual void show();

    /** Removes the pop-up and its plate from the host. */
    virtual void hide();

    /** Fills the pop-up's background image with the fill colour. */
    void paintBackground (juce::Graphics&, float width, float height) override;

    /** A click outside the pop-up closes it. */
    void plateClicked (TWPlateView*) override;

    /** Whether the pop-up is attached to a parent. */
    bool isOpen() const noexcept { return getParentComponent() != nullptr; }

    /** The colour of the pop-up's body. */
    void setFillColour (juce::Colour colour);
    juce::Colour getFillColour() const noexcept { return fillColour; }

    /** The margin between the pop-up's border and its content. */
    void setEdgeInset (float inset);
    float getEdgeInset() const noexcept { return edgeInset; }

    /** Whether a plate is shown behind the pop-up while it is open. */
    void setShowPlate (bool shouldShow) noexcept { showPlate = shouldShow; }
    bool getShowPlate() const noexcept { return showPlate; }

    /** The plate's colour (a transparent plate still catches clicks). */
    void setPlateColour (juce::Colour colour) { plate.setFillColour (colour); }

    /** The colour the background image is cleared to before the body is painted over it. */
    void setBackgroundColour (juce::Colour colour);

    TWPlateView& getPlate() noexcept { return plate; }
    const TWBackground& getBackground() const noexcept { return background; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    juce::Component::SafePointer<juce::Component> host;
    TWPlateView plate;
    TWBackground background;
    juce::Colour fillColour;
    float edgeInset = 0.0f;
    bool showPlate = false;

private:
    void renderBackgroundAgain();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWPopupView)
};
