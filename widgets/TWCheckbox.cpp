#include "TWCheckbox.h"

TWCheckbox::TWCheckbox()
{
    switchButton.setDelegate (this);
    addAndMakeVisible (switchButton);
}

TWCheckbox::~TWCheckbox()
{
    switchButton.setDelegate (nullptr);
}

void TWCheckbox::setValue (bool shouldRepaint, float newValue)
{
    // The editor's timer offers the host value sixty times a second: only a real change repaints.
    if (newValue == value)
        return;

    value = newValue;

    if (shouldRepaint)
        switchButton.setOn (newValue >= 0.5f);
}

void TWCheckbox::resized()
{
    switchButton.setBounds (0, 0, getWidth(), getHeight());
}

void TWCheckbox::switchButtonChanged (TWSwitchButton*, bool isOn)
{
    const auto newValue = isOn ? 1.0f : 0.0f;

    // Without a delegate the toggle still keeps the stored value in step with what the switch
    // shows, so a later host value of the same state is not mistaken for a change.
    if (delegate != nullptr)
    {
        delegate->gestureBegan (this, parameterIndex);
        delegate->parameterChanged (this, parameterIndex, newValue);
    }

    setValue (false, newValue);

    if (delegate != nullptr)
        delegate->gestureEnded (this, parameterIndex);
}

void TWCheckbox::switchButtonMouseEnter (TWSwitchButton*)
{
    if (delegate != nullptr)
        delegate->mouseEnteredControl (this, parameterIndex);
}

void TWCheckbox::switchButtonMouseExit (TWSwitchButton*)
{
    if (delegate != nullptr)
        delegate->mouseExitedControl (this, parameterIndex);
}

void TWCheckbox::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseEnteredControl (this, parameterIndex);
}

void TWCheckbox::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExitedControl (this, parameterIndex);
}
