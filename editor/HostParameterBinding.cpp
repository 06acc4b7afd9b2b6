/*
 * Connects the editor's controls to the host parameters. A change becomes `setValueNotifyingHost`,
 * and a press and release become the parameter's change gesture. Value and default are read back
 * from the list. Around presses and changes it places the shared value tooltip and sets its text,
 * whose format depends on the control and on whether the device counts as touch. Index -1 goes to
 * the choice callback, bypass indices to the bypass callback after the write. ChoiceControlRules
 * converts between choice values and style numbers.
 */
#include "HostParameterBinding.h"

#include "TailGlowSlider.h"
#include "ValueComponent.h"

namespace
{
constexpr int outputKnobIndex = 1;
constexpr int firstBypassIndex = 3, lastBypassIndex = 11;
constexpr int firstBandAmountIndex = 13, lastBandAmountIndex = 16;
constexpr int firstMakeUpIndex = 22, lastMakeUpIndex = 25;

// Band amounts are 13-16 and make-ups 22-25; these show the tooltip value on every device.
bool isBandSliderIndex (int index)
{
    return (index >= firstBandAmountIndex && index <= lastBandAmountIndex)
        || (index >= firstMakeUpIndex && index <= lastMakeUpIndex);
}

juce::String oneDecimal (double number, const char* unit)
{
    return ValueComponent::formatNumber (number, 1) + unit;
}

double inRange (const ParameterDescriptor& descriptor, float value)
{
    // This is a linear map of 0..1 onto the descriptor's range: 0.25 in -24..24 gives -12.
    return (double) descriptor.minimum + (double) value * ((double) descriptor.maximum - (double) descriptor.minimum);
}
} // namespace

HostParameterBinding::HostParameterBinding (std::vector<juce::AudioProcessorParameter*> hostParameters, const ValueRanges& valueRanges,
                                            TWTooltip& valueTooltip, ChoiceControlChanged onChoiceControlChanged,
                                            BypassChanged onBypassChanged)
    : parameters (std::move (hostParameters)),
      ranges (valueRanges),
      tooltip (valueTooltip),
      choiceControlChanged (std::move (onChoiceControlChanged)),
      bypassChanged (std::move (onBypassChanged))
{
}

juce::AudioProcessorParameter* HostParameterBinding::getParameter (int parameterIndex) const noexcept
{
    // -1 and indices past the list give null, which every caller here checks before use.
    if (parameterIndex < 0 || parameterIndex >= (int) parameters.size())
        return nullptr;

    return parameters[(size_t) parameterIndex];
}

bool HostParameterBinding::isTouchDevice()
{
    return juce::SystemStats::getDeviceDescription().contains ("iPhone");
}

//==============================================================================
void HostParameterBinding::parameterChanged (TWParameterComponent* control, int parameterIndex, float value)
{
    // Choice controls have no host parameter: the value goes only to the editor's callback, with
    // no write and no tooltip text.
    if (parameterIndex == -1)
    {
        if (control != nullptr && choiceControlChanged)
            choiceControlChanged (*control, value);

        return;
    }

    auto* parameter = getParameter (parameterIndex);

    if (parameter == nullptr)
        return;

    // The text is taken from the control's own value, so the tooltip follows each drag step of the
    // output knob and band sliders, and of every control on a touch device.
    if (control != nullptr && (touchDevice || parameterIndex == outputKnobIndex || isBandSliderIndex (parameterIndex)))
        showTooltipText (*control);

    parameter->setValueNotifyingHost (value);

    // The callback runs after the write, so a read of the parameter inside it sees the new value.
    if (parameterIndex >= firstBypassIndex && parameterIndex <= lastBypassIndex && bypassChanged)
        bypassChanged (parameterIndex);
}

void HostParameterBinding::gestureBegan (TWParameterComponent* control, int parameterIndex)
{
    auto* parameter = getParameter (parameterIndex);

    // A tooltip appears for controls that have a parameter, and on a touch device also for choice
    // controls.
    if (control != nullptr && (parameter != nullptr || (touchDevice && parameterIndex == -1)))
    {
        // The output knob shows its tooltip on every device, with the -9 gap and no offset.
        if (parameterIndex == outputKnobIndex)
        {
            showTooltip (*control, outputKnobTooltipGap, {});
            showTooltipText (*control);
        }
        else if (touchDevice)
        {
            showTooltip (*control, 0.0f, sliderTooltipOffset (parameterIndex));

            // On touch, indices up to 11 (and -1) get their text at once; higher indices get it on
            // their first change, through `parameterChanged`.
            if (parameterIndex <= lastBypassIndex)
                showTooltipText (*control);
        }
        else if (isBandSliderIndex (parameterIndex))
        {
            showTooltip (*control, 0.0f, sliderTooltipOffset (parameterIndex));
            // Showing clears the text; the slider's value shows from the press on rather than an
            // empty box until the first drag step.
            showTooltipText (*control);
        }
    }

    // The gesture begins whether or not a tooltip was shown; a choice control has no parameter and
    // begins none.
    if (parameter != nullptr)
        parameter->beginChangeGesture();
}

void HostParameterBinding::gestureEnded (TWParameterComponent*, int parameterIndex)
{
    // Every release hides the tooltip, even when its press showed none.
    tooltip.hide();

    if (auto* parameter = getParameter (parameterIndex))
        parameter->endChangeGesture();
}

float HostParameterBinding::getParameterDefault (int parameterIndex)
{
    auto* parameter = getParameter (parameterIndex);
    // With no parameter, both reads return 0.
    return parameter != nullptr ? parameter->getDefaultValue() : 0.0f;
}

float HostParameterBinding::getParameterValue (int parameterIndex)
{
    auto* parameter = getParameter (parameterIndex);
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

//==============================================================================
void HostParameterBinding::showTooltip (TWParameterComponent& control, float gap, juce::Point<float> offset)
{
    tooltip.showAt (&control, tooltipWidth, tooltipHeight, TWTooltip::above, gap, offset, juce::Justification::centred);
}

void HostParameterBinding::showTooltipText (const TWParameterComponent& control)
{
    tooltip.setText (valueText (control, ranges, touchDevice));
    tooltip.repaint();
}

// Indices below 17 shift 19 pixels right, the others 22 pixels left; both shift 10 pixels up. On
// touch, knobs below 17 take the first offset too.
juce::Point<float> HostParameterBinding::sliderTooltipOffset (int parameterIndex)
{
    // Over the bar of a band amount slider, which lies right of its track; over the narrow
    // make-up slider, which lies right of the amount slider it belongs to.
    return parameterIndex < 17 ? juce::Point<float> (19.0f, -10.0f) : juce::Point<float> (-22.0f, -10.0f);
}

juce::String HostParameterBinding::valueText (const TWParameterComponent& control, const ValueRanges& valueRanges, bool touch)
{
    const auto value = control.getValue();
    const auto index = control.getParameterIndex();

    // Band amount sliders are recognised by type before any index test, so they read in percent on
    // every device.
    if (dynamic_cast<const TailGlowSlider*> (&control) != nullptr)
        return oneDecimal (value * 100.0, "%");

    if (index == outputKnobIndex)
        return oneDecimal (inRange (valueRanges.output(), value), "dB");

    if (touch)
    {
        switch (index)
        {
            case 0:  return oneDecimal (inRange (valueRanges.input(), value), "dB");
            case 2:  return oneDecimal (inRange (valueRanges.addGain(), value), "dB");
            case 12: case 17: case 20: case 21: return oneDecimal (value * 100.0, "%");
            // Bass and treble read -100..100 percent: 0.25 shows "-50.0%".
            case 18: case 19: return oneDecimal (value * 200.0 - 100.0, "%");
            default: break;
        }
    }

    // The desktop case, and unlisted touch indices, map 0..1 onto -16..16 dB: 0.6 shows "3.2dB".
    return oneDecimal (value * 32.0 - 16.0, "dB");
}

//==============================================================================
namespace ChoiceControlRules
{
int highPassStyleForValue (float value, int numButtons)
{
    // Fewer than two buttons, or a non-finite value, give style 0. Otherwise the clamped value
    // rounds to the nearest step: 0.4 with 4 buttons is round(1.2) = 1.
    if (numButtons < 2 || ! std::isfinite (value))
        return 0;

    return (int) std::round (juce::jlimit (0.0f, 1.0f, value) * (float) (numButtons - 1));
}

float valueForHighPassStyle (int style, int numButtons)
{
    if (numButtons < 2)
        return 0.0f;

    // Style 2 of 5 buttons gives 0.5; styles out of range clamp to 0 or 1.
    return juce::jlimit (0.0f, 1.0f, (float) style / (float) (numButtons - 1));
}

int limiterStyleForValue (float value)
{
    // Positions 0, 0.5 and 1 round to slots 0, 1 and 2, which hold styles 1, 0 and 2; 0.3 rounds
    // to slot 1, style 0.
    static constexpr int styles[] = { 1, 0, 2 };

    if (! std::isfinite (value))
        return styles[1];

    return styles[(int) std::round (juce::jlimit (0.0f, 1.0f, value) * 2.0f)];
}

float valueForLimiterStyle (int style)
{
    static constexpr float positions[] = { 0.5f, 0.0f, 1.0f };
    // This inverts the table above; any other style gives the middle, 0.5.
    return style >= 0 && style < 3 ? positions[style] : 0.5f;
}
} // namespace ChoiceControlRules
