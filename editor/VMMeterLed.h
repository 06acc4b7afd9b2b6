#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The input level LED: a small disc that glows green with rising level, turns through yellow to
    red near full scale, and glides to each new reading over three updates so it does not flicker.

    The value it shows is the input's largest squared sample since the previous update. Below 0.8
    it is green with an alpha growing with the value; from 0.8 on it takes its colour from a
    precomputed 256-entry green-yellow-red table, and from about 1.01 on it is plain red. A
    disabled LED (or one inside a disabled parent) draws nothing.
*/
class VMMeterLed : public juce::Component
{
public:
    static constexpr juce::uint32 lowColour = 0xff2cfc0a;
    static constexpr juce::uint32 middleColour = 0xffffdd29;
    static constexpr juce::uint32 highColour = 0xfffb4e28;
    static constexpr juce::uint32 outlineColour = 0x80525252;

    VMMeterLed();

    /** One update with the newest reading: a reading that differs from the current target becomes
        the target and the shown value starts a ramp of three equal steps towards it, from where
        it is now. Every update moves the ramp one step on and repaints. Readings that are not
        numbers count as 0; negative ones as 0. */
    void feed (float reading);

    /** Shows `value` at once, without a ramp (for a display that is not live). */
    void setValueImmediately (float value);

    /** The value drawn by the next paint. */
    float getShownValue() const noexcept { return currentValue; }

    /** The value the ramp is heading for. */
    float getTargetValue() const noexcept { return targetValue; }

    /** The colour the LED is filled with for a value; fully transparent below 0.0001. */
    juce::Colour colourForValue (float value) const noexcept;

    void paint (juce::Graphics&) override;

private:
    float currentValue = 0.0f;
    float targetValue = 0.0f;
    float rampIncrement = 0.0f;
    int rampStepsLeft = 0;
    int rampLength = 3;
    std::array<juce::Colour, 256> colourTable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMMeterLed)
};
