#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Marks a component that may host the tooltip: a tooltip shown for a control becomes a child of
    the control's nearest ancestor that is a `TWTooltipParent` (or of its topmost ancestor). */
class TWTooltipParent
{
public:
    virtual ~TWTooltipParent() = default;
};

/** A small fading text box shown next to a control while the user works it (a value read-out).

    Its owner calls `showAt` (or `showWithDelay`) on a press, sets the text, and calls `hide` on
    release; the tooltip fades by itself on a 16 ms timer. The opacity level runs from 0 to 1.5:
    the part above 1 is a hold, so a released tooltip stays fully visible for 0.5 / fade step
    ticks before it starts to fade out. It never takes mouse clicks, so the controls under it stay
    usable while it shows or after it has faded.
*/
class TWTooltip : public juce::Component,
                  private juce::Timer
{
public:
    /** Where the tooltip goes relative to its target. */
    enum Placement
    {
        above = 0,
        right = 1,
        below = 2,
        left = 3,
        aboveLeft = 4,
        aboveRight = 5,
        belowLeft = 6,
        belowRight = 7,
        centred = 8
    };

    static constexpr int timerIntervalMs = 16;
    static constexpr float maximumLevel = 1.5f;

    TWTooltip();
    ~TWTooltip() override;

    //==============================================================================
    /** Paints the box: a rounded border and body with a corner radius, else a square body with a
        one-pixel border. */
    virtual void paintBackground (juce::Graphics&);

    /** The width of a text in the tooltip's font, rounded up. */
    virtual int textWidth (const juce::String& text) const;

    /** Paints the text over the whole box with the justification, with an ellipsis when too long. */
    virtual void paintText (juce::Graphics&);

    /** As `showAt`, but fading starts only after `seconds` (in 60ths, truncated), unless the
        tooltip is still partly visible, in which case it shows again at once. */
    virtual void showWithDelay (float seconds, juce::Component* target, int width, int height, int placement,
                                float gap, juce::Point<float> offset, juce::Justification justification);

    /** Requests the tooltip for `target`: clears the text (set it afterwards), moves the tooltip
        into the target's nearest `TWTooltipParent` ancestor (or topmost ancestor), places it at
        `placement` around the target at `gap` pixels, moved by `offset`, kept inside that ancestor,
        and starts fading in. Without a target it stays where it is and fades in there. */
    virtual void showAt (juce::Component* target, int width, int height, int placement, float gap,
                         juce::Point<float> offset, juce::Justification justification);

    /** Ends the request: the tooltip holds, then fades out by itself. */
    void hide();

    /** One fade step (called every 16 ms while the tooltip is requested or visible). */
    void timerCallback() override;

    //==============================================================================
    void paint (juce::Graphics&) override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void setTextColour (juce::Colour colour) { textColour = colour; repaint(); }
    void setBackgroundColour (juce::Colour colour) { backgroundColour = colour; repaint(); }
    void setBorderColour (juce::Colour colour) { borderColour = colour; repaint(); }
    void setFont (const juce::Font& newFont) { font = newFont; repaint(); }
    const juce::Font& getFont() const noexcept { return font; }

    void setBorderInset (float inset) { borderInset = juce::jmax (0.0f, inset); repaint(); }
    void setCornerRadius (float radius) { cornerRadius = juce::jmax (0.0f, radius); repaint(); }

    /** The level change per tick; at least a small positive step, so a fade always ends. */
    void setFadeStep (float step) { fadeStep = juce::jmax (0.001f, step); }
    float getFadeStep() const noexcept { return fadeStep; }

    /** The opacity level, 0..1.5 (the component's opacity is its part up to 1). */
    float getLevel() const noexcept { return level; }
    bool isShowRequested() const noexcept { return showRequested; }
    int getDelay() const noexcept { return delay; }
    bool isFading() const noexcept { return isTimerRunning(); }

private:
    void applyOpacity();

    int delay = 0;
    float borderInset = 1.0f;
    bool showRequested = false;
    juce::String text;
    juce::Colour textColour { 0xffe3e1a4 };
    juce::Colour backgroundColour { 0xf0141a22 };
    juce::Colour borderColour { 0xff3e4c5c };
    juce::Font font { 15.0f };
    float level = 0.0f;
    float fadeStep = 0.125f;
    float cornerRadius = 0.0f;
    int justification = juce::Justification::centred;
    int appliedAlpha = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWTooltip)
};
