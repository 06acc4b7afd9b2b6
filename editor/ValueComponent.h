#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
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

        return formatNumber (number, decimals) + suffix;
    }

    /** A number with exactly `decimals` places (an integer when 0 or less). A number that rounds
        to zero is written without a sign, so a gain a hair below 0 dB reads "0.0", never "-0.0";
        a number that is not finite reads as 0. */
    static juce::String formatNumber (double number, int decimals)
    {
        if (! std::isfinite (number))
            number = 0.0;

        if (decimals <= 0)
            return juce::String (juce::roundToInt (number)); // an int has no negative zero

        const auto scale = std::pow (10.0, decimals);
        auto rounded = std::round (number * scale) / scale;

        if (rounded == 0.0)
            rounded = 0.0; // drops the sign of -0.0

        return juce::String (rounded, decimals);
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
