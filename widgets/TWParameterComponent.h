#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TWParameterComponent;

/** How a control bound to a host parameter reports to its owner: user changes, gestures and
    hovering, and its queries of the parameter's current and default value. The editor implements
    it on top of the processor's parameters; a widget never sees the processor. */
class TWParameterDelegate
{
public:
    virtual ~TWParameterDelegate() = default;

    /** The user set the control to `value` (normalised 0..1). */
    virtual void parameterChanged (TWParameterComponent*, int parameterIndex, float value) = 0;

    virtual void mouseEnteredControl (TWParameterComponent*, int parameterIndex) = 0;
    virtual void mouseExitedControl (TWParameterComponent*, int parameterIndex) = 0;

    /** A press on the control began or ended a change gesture. */
    virtual void gestureBegan (TWParameterComponent*, int parameterIndex) = 0;
    virtual void gestureEnded (TWParameterComponent*, int parameterIndex) = 0;

    /** The parameter's default and current value (normalised 0..1; 0 when unbound). */
    virtual float getParameterDefault (int parameterIndex) = 0;
    virtual float getParameterValue (int parameterIndex) = 0;
};

/** Base of every control bound to a host parameter.

    The control keeps its own normalised value; the host parameter is the authority. The value
    moves by user input (the control sets it and reports `parameterChanged`), and by the editor's
    timer, which copies the host value in with `updateFromParameter (false)` without calling back.
*/
class TWParameterComponent : public juce::Component
{
public:
    TWParameterComponent() = default;
    ~TWParameterComponent() override = default;

    virtual void setDelegate (TWParameterDelegate* newDelegate) { delegate = newDelegate; }

    /** Shows a value (host to display) and repaints. */
    virtual void setValue (float newValue) { setValue (true, newValue); }

    /** Stores a value, repainting when asked. */
    virtual void setValue (bool shouldRepaint, float newValue);

    virtual float getValue() const { return value; }

    virtual void setParameterIndex (int newIndex) { parameterIndex = newIndex; }
    virtual int getParameterIndex() const { return parameterIndex; }

    virtual float getNormalisedValue() const { return getValue(); }
    virtual void setNormalisedValue (float newValue) { setValue (newValue); }

    /** Copies the delegate's current value of the parameter into the control when it differs by
        more than float epsilon; with `notify`, reports it back as `parameterChanged`. Returns
        whether the value changed. */
    virtual bool updateFromParameter (bool notify);

    TWParameterDelegate* getDelegate() const noexcept { return delegate; }

    /** The value a wheel step moves a control by, and with Alt/Option held. */
    static constexpr float wheelStep = 0.2f;
    static constexpr float fineWheelStep = 0.02f;

protected:
    /** The user moved the control to `newValue`: stores it within 0..1, reports it to the delegate
        and repaints. */
    void changeValueByUser (float newValue);

    /** A double click: the parameter's default, reported as one gesture (begin, change, end). Does
        nothing without a delegate, which is where the default comes from. */
    void resetToDefaultByUser();

    /** A wheel movement: the value moves by the wheel's delta times the (fine, with Alt) step. */
    void moveByWheel (const juce::MouseEvent&, const juce::MouseWheelDetails&);

    TWParameterDelegate* delegate = nullptr;
    float value = 0.0f;
    int parameterIndex = -1;
};
