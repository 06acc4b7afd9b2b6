/*
 * Implements the value handling shared by parameter-bound controls: user input clamps the value
 * and reports it to the delegate, while updateFromParameter copies the host's value in.
 */
#include "TWParameterComponent.h"

void TWParameterComponent::setValue (bool shouldRepaint, float newValue)
{
    value = newValue;

    if (shouldRepaint)
        repaint();
}

bool TWParameterComponent::updateFromParameter (bool notify)
{
    if (delegate == nullptr)
        return false;

    const auto hostValue = delegate->getParameterValue (parameterIndex);

    // Differences within float epsilon count as equal, so polling an unchanged host value neither
    // repaints nor reports.
    if (std::abs (getValue() - hostValue) <= std::numeric_limits<float>::epsilon())
        return false;

    setValue (hostValue);

    if (notify)
        delegate->parameterChanged (this, parameterIndex, getValue());

    return true;
}

void TWParameterComponent::changeValueByUser (float newValue)
{
    setValue (false, juce::jlimit (0.0f, 1.0f, newValue));

    if (delegate != nullptr)
        delegate->parameterChanged (this, parameterIndex, getValue());

    repaint();
}

void TWParameterComponent::resetToDefaultByUser()
{
    if (delegate == nullptr)
        return;

    // The default is stored as the delegate gives it, without clamping.
    setValue (false, delegate->getParameterDefault (parameterIndex));
    delegate->gestureBegan (this, parameterIndex);
    delegate->parameterChanged (this, parameterIndex, getValue());
    delegate->gestureEnded (this, parameterIndex);
    repaint();
}

void TWParameterComponent::moveByWheel (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Example: a wheel deltaY of 0.5 moves the value by 0.1, or by 0.01 with Alt;
    // changeValueByUser clamps the sum to 0..1.
    changeValueByUser (getValue() + wheel.deltaY * (event.mods.isAltDown() ? fineWheelStep : wheelStep));
}
