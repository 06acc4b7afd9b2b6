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

    if (std::abs (getValue() - hostValue) <= std::numeric_limits<float>::epsilon())
        return false;

    setValue (hostValue);

    if (notify)
        delegate->parameterChanged (this, parameterIndex, getValue());

    return true;
}
