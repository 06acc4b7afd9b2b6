#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The value line a control draws in its top `textHeight` pixels ("0.0dB", "50%"), and the
    settings that shape it: a mapper from the normalised value to the shown number, the number of
    decimals and the unit suffix. */
class ValueComponent
{
public:
    /** The text for a normalised value: the mapped number (or, without a mapper, the value × 100
        when the suffix is "%", else the value itself), with `decimals` places (rounded to an
        integer when 0), followed by the suffix. */
    juce::String valueText (float value) const
    {
        double number = value;

        if (valueMapper)
            number = valueMapper (value);
        else if (suffix == "%")
            number = value * 100.0;

        const auto text = decimals > 0 ? juce::String (number, decimals)
                                       : juce::String (juce::roundToInt (number));
        return text + suffix;
    }

    /** Draws the value line for `value` into (0, 0, width, textHeight), centred. */
    void paintValueLine (juce::Graphics& g, float value, int width) const
    {
        if (textHeight <= 0)
            return;

        g.setFont (font);
        g.setColour (textColour);
        g.drawText (valueText (value), 0, 0, width, textHeight, juce::Justification::centred, true);
    }

    juce::Rectangle<int> area;
    int textHeight = 16;
    int decimals = 0;
    juce::String suffix { "%" };
    juce::Font font;
    juce::Colour textColour;
    std::function<float (float)> valueMapper;
};
