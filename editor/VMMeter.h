#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A vertical bar meter of 25 two-pixel segments over a range of -66 to +3 dB.

    The meter rises at once to a louder level and falls by 1 dB per update (62.5 dB per second at
    the editor's 16 ms tick), so short peaks stay visible. Only lit segments are painted: the frame
    and the unlit segments belong to the pre-rendered background. A disabled meter (or one inside
    a disabled parent) is fed its minimum, so it falls to rest at the same speed.
*/
class VMMeter : public juce::Component
{
public:
    static constexpr juce::uint32 topColour = 0xffc34545;     // thresholds above -3 dB
    static constexpr juce::uint32 middleColour = 0xfffbbb5b;  // thresholds above -9 dB
    static constexpr juce::uint32 lowColour = 0xffe3e1a4;

    VMMeter();

    /** One update with a new level in dB: the meter shows the louder of that level and its own
        level less 1 dB, then repaints. A level that is not a number counts as the minimum. */
    void feed (float levelDb);

    /** Sets the level to the minimum at once (no 1 dB fall), for a reset by the user. */
    void dropToMinimum();

    /** The level currently shown, in dB. */
    float getLevel() const noexcept { return level; }

    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }
    int getSegmentCount() const noexcept { return segmentCount; }

    /** The level above which segment `index` (0 = bottom) starts to light, in dB. */
    float segmentThreshold (int index) const noexcept;

    void paint (juce::Graphics&) override;

private:
    float segmentHeight = 2.0f;
    int segmentCount = 25;
    float level = -66.0f;
    float minimum = -66.0f;
    float maximum = 3.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMMeter)
};
