#pragma once

#include "TWParameterComponent.h"
#include "TWTooltip.h"
#include "ValueRanges.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

/** The editor's side of the control protocol, on top of the processor's host parameters.

    A control's change is written to its host parameter with `setValueNotifyingHost`, its press and
    release become the parameter's change gesture, and its value and default are read from the
    parameter. While the output knob or a band slider is pressed, the value tooltip shows its value
    above it. Controls bound to no parameter (index -1: the high-pass frequency group, the limiter
    mode switch) are handed to the editor, which maps them onto module styles; a change of a bypass
    parameter (3-11) is reported so the editor can refresh its bypass overlays. An index outside
    the parameter list is treated as no parameter.

    Message thread only. The editor implements `TWParameterDelegate` by forwarding to this.
*/
class HostParameterBinding : public TWParameterDelegate
{
public:
    /** A control bound to no parameter (index -1) changed to a value. */
    using ChoiceControlChanged = std::function<void (TWParameterComponent& control, float value)>;

    /** The user changed a bypass parameter (index 3-11). */
    using BypassChanged = std::function<void (int parameterIndex)>;

    static constexpr int tooltipWidth = 86;
    static constexpr int tooltipHeight = 18;
    static constexpr float outputKnobTooltipGap = -9.0f;

    HostParameterBinding (std::vector<juce::AudioProcessorParameter*> parameters, const ValueRanges& ranges,
                          TWTooltip& tooltip, ChoiceControlChanged choiceControlChanged, BypassChanged bypassChanged);

    //==============================================================================
    void parameterChanged (TWParameterComponent*, int parameterIndex, float value) override;
    void mouseEnteredControl (TWParameterComponent*, int) override {}
    void mouseExitedControl (TWParameterComponent*, int) override {}
    void gestureBegan (TWParameterComponent*, int parameterIndex) override;
    void gestureEnded (TWParameterComponent*, int parameterIndex) override;
    float getParameterDefault (int parameterIndex) override;
    float getParameterValue (int parameterIndex) override;

    //==============================================================================
    /** The tooltip text of a control: a band amount slider in percent, the output knob in
        decibels of the output range, otherwise, on a desktop, decibels of the band make-up range
        (-16..16); on a touch device, each knob in its own unit. One decimal, no space before the
        unit ("-3.5dB", "42.0%"). */
    static juce::String valueText (const TWParameterComponent& control, const ValueRanges& ranges, bool touchDevice);

    /** Whether this device is a phone, where every knob shows the tooltip while touched. */
    static bool isTouchDevice();

    /** Overrides the device check (for trying the touch behaviour on a desktop). */
    void setTouchDevice (bool isTouch) noexcept { touchDevice = isTouch; }

    /** The host parameter with that index, or null for -1 and indices beyond the list. */
    juce::AudioProcessorParameter* getParameter (int parameterIndex) const noexcept;

private:
    void showTooltip (TWParameterComponent&, float gap, juce::Point<float> offset);
    void showTooltipText (const TWParameterComponent&);
    static juce::Point<float> sliderTooltipOffset (int parameterIndex);

    std::vector<juce::AudioProcessorParameter*> parameters;
    ValueRanges ranges;
    TWTooltip& tooltip;
    ChoiceControlChanged choiceControlChanged;
    BypassChanged bypassChanged;
    bool touchDevice = isTouchDevice();

    JUCE_DECLARE_NON_COPYABLE (HostParameterBinding)
};

/** The rules that turn the editor's two choice controls into module styles and back. */
namespace ChoiceControlRules
{
/** The high-pass group's value (0..1) as a style index of `numButtons` styles: the nearest of the
    evenly spaced positions. */
int highPassStyleForValue (float value, int numButtons);

/** The high-pass group's value for a style: style / (buttons - 1), within 0..1; 0 for fewer than
    two buttons. */
float valueForHighPassStyle (int style, int numButtons);

/** The limiter mode switch's position (0, 0.5, 1: left, middle, right) as a limiter style: the
    middle is style 0, the left style 1, the right style 2. */
int limiterStyleForValue (float value);

/** The limiter mode switch's position for a limiter style (an unknown style: the middle). */
float valueForLimiterStyle (int style);
} // namespace ChoiceControlRules
