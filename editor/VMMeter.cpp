#include "VMMeter.h"

#include <cmath>

VMMeter::VMMeter()
{
    setOpaque (false);
    setPaintingIsUnclipped (true);
}

void VMMeter::feed (float levelDb)
{
    if (! isEnabled() || std::isnan (levelDb))
        levelDb = minimum;
    else if (std::isinf (levelDb))
        levelDb = levelDb > 0.0f ? maximum : minimum;

    level = juce::jmax (levelDb, level - 1.0f);
    repaint();
}

void VMMeter::dropToMinimum()
{
    level = minimum;
    repaint();
}

float VMMeter::segmentThreshold (int index) const noexcept
{
    return minimum + (float) index / (float) segmentCount * (maximum - minimum);
}

void VMMeter::paint (juce::Graphics& g)
{
    // A meter resting at its minimum draws nothing, whatever the thresholds say.
    if (level <= minimum + 0.1f)
        return;

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto step = (height - segmentHeight) / (float) (segmentCount - 1);

    // Segments light 1.8 dB late so the top segment needs a level above +2 dB to come on.
    for (int index = 0; index < segmentCount; ++index)
    {
        const auto threshold = segmentThreshold (index);

        if (level - 1.8f <= threshold)
            break;

        g.setColour (juce::Colour (threshold > -3.0f ? topColour : (threshold > -9.0f ? middleColour : lowColour)));
        g.fillRect (0.0f, height - (float) index * step - segmentHeight, width, segmentHeight);
    }
}
