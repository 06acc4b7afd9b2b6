#pragma once

#include "TWMeasuring.h"
#include "ValueComponent.h"
#include "VMMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TWMeteringView;

/** Hover notifications of the metering view, for an owner that shows help for it. */
class TWMeteringDelegate
{
public:
    virtual ~TWMeteringDelegate() = default;

    /** The mouse entered the view (followed at once by `meteringViewHovered`). */
    virtual void meteringViewEntered (TWMeteringView*) = 0;

    /** The mouse is over the view: sent on entering and on every update while it stays. */
    virtual void meteringViewHovered (TWMeteringView*) = 0;

    /** The mouse left the view. */
    virtual void meteringViewExited (TWMeteringView*) = 0;
};

/** The output metering: a loudness bar (momentary loudness), left and right level bars (RMS), and
    two read-outs above them, the highest short-term loudness on the left and the held sample peak
    on the right.

    The owner calls `update` on every timer tick with the processor's measuring object; the view
    reads it in a fixed order (the measuring object's holds count reads), keeps its held values and
    feeds its meters. Clicking the right half resets the peak holds and the level bars, clicking
    the left half the maximum short-term loudness and the loudness bar; both act when the button is
    released inside the view.
*/
class TWMeteringView : public juce::Component,
                       public ValueComponent
{
public:
    static constexpr double resetLevel = -60.0;
    static constexpr juce::uint32 defaultTextColour = 0xffe3e1a4;
    /** Read-outs below this show "-inf dB". */
    static constexpr double silenceThreshold = -59.9;
    static constexpr int readoutWidth = 64;

    TWMeteringView();
    ~TWMeteringView() override;

    /** One timer tick: reads new peak data (or lets the moon value fall by 0.005), the peak and
        RMS of the first `channelCount` channels (at most 2), resets the measuring object's peak
        accumulators, reads momentary and short-term loudness, tells a hovering delegate, feeds
        the three meters and repaints. */
    void update (TWMeasuringGetter& measuring, int channelCount);

    /** The reset button's action: both peak holds, the momentary, short-term and maximum
        short-term values go back to -60 dB; the bars keep their levels. */
    void resetReadouts();

    /** Sets every held value to `levelDb` and the moon value to 0 (as when the window opens). */
    void setAllValues (double levelDb);

    /** The average linear peak of the channels from the latest new peak data, falling by 0.005
        per update while no new data arrives; the moon meter's needle follows it. */
    double getMoonValue() const noexcept { return moonValue; }

    /** Enables or disables the three bars (global bypass): disabled bars fall to rest. */
    void setMetersEnabled (bool enabled);

    void setDelegate (TWMeteringDelegate* newDelegate) noexcept { delegate = newDelegate; }

    /** Whether the read-outs are drawn; they are by default. */
    void setShowText (bool shouldShow);
    bool isShowingText() const noexcept { return showText; }

    /** The text of a read-out: "-inf dB" below -59.9 dB, otherwise the value with two decimals and
        "dB" ("-12.35dB"). */
    static juce::String readoutText (double levelDb);

    const juce::String& getLeftReadout() const noexcept { return leftReadout; }
    const juce::String& getRightReadout() const noexcept { return rightReadout; }

    double getPeakHold (int channel) const noexcept { return peakHold[channel == 0 ? 0 : 1]; }
    double getChannelLevel (int channel) const noexcept { return channelLevel[channel == 0 ? 0 : 1]; }
    double getMomentary() const noexcept { return momentary; }
    double getShortTerm() const noexcept { return shortTerm; }
    double getMaximumShortTerm() const noexcept { return maximumShortTerm; }

    VMMeter& getLoudnessMeter() noexcept { return loudnessMeter; }
    VMMeter& getLeftMeter() noexcept { return leftMeter; }
    VMMeter& getRightMeter() noexcept { return rightMeter; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void updateReadouts();

    VMMeter loudnessMeter, leftMeter, rightMeter;
    double peakHold[2] { resetLevel, resetLevel };
    double channelLevel[2] { resetLevel, resetLevel };
    double momentary = resetLevel;
    double shortTerm = resetLevel;
    double maximumShortTerm = resetLevel;
    double moonValue = 0.0;
    int channelCount = 2;
    TWMeteringDelegate* delegate = nullptr;
    bool hovering = false;
    bool showText = true;
    juce::String leftReadout, rightReadout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWMeteringView)
};
