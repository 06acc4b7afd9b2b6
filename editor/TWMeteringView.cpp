#include "TWMeteringView.h"

#include <cmath>

TWMeteringView::TWMeteringView()
{
    textColour = juce::Colour (defaultTextColour);
    font = juce::Font (15.0f);

    for (auto* meter : { &loudnessMeter, &leftMeter, &rightMeter })
    {
        // Clicks and hovering over a bar belong to the view: the bars sit inside its click halves.
        meter->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*meter);
    }

    updateReadouts();
}

TWMeteringView::~TWMeteringView() = default;

void TWMeteringView::update (TWMeasuringGetter& measuring, int numChannels)
{
    channelCount = juce::jlimit (0, 2, numChannels);

    if (measuring.isPeakResetDone())
    {
        const auto peak = measuring.getPeak();
        moonValue = peak > 0.0 ? peak : 0.0;
    }
    else
    {
        moonValue = juce::jmax (0.0, moonValue - 0.005);
    }

    // One peak and one RMS read per channel, in this order: the measuring object counts its
    // reads to decide when the RMS display starts to fall.
    for (int channel = 0; channel < channelCount; ++channel)
    {
        const auto peakDb = measuring.getPeakDb (channel);

        if (peakDb > peakHold[channel])
            peakHold[channel] = peakDb;

        channelLevel[channel] = measuring.getRmsDb (channel);
    }

    measuring.resetPeaks();

    momentary = measuring.getMomentaryLoudness();
    shortTerm = measuring.getShortTermLoudness();

    if (shortTerm > maximumShortTerm)
        maximumShortTerm = shortTerm;

    if (hovering && delegate != nullptr)
        delegate->meteringViewHovered (this);

    loudnessMeter.feed ((float) momentary);
    leftMeter.feed ((float) channelLevel[0]);
    // A mono signal is shown on both bars rather than leaving the right one at a stale level.
    rightMeter.feed ((float) channelLevel[channelCount >= 2 ? 1 : 0]);

    updateReadouts();
}

void TWMeteringView::resetReadouts()
{
    peakHold[0] = peakHold[1] = resetLevel;
    momentary = shortTerm = maximumShortTerm = resetLevel;
    updateReadouts();
}

void TWMeteringView::setAllValues (double levelDb)
{
    peakHold[0] = peakHold[1] = levelDb;
    channelLevel[0] = channelLevel[1] = levelDb;
    momentary = shortTerm = maximumShortTerm = levelDb;
    moonValue = 0.0;
    updateReadouts();
}

void TWMeteringView::setMetersEnabled (bool enabled)
{
    for (auto* meter : { &loudnessMeter, &leftMeter, &rightMeter })
        meter->setEnabled (enabled);
}

void TWMeteringView::setShowText (bool shouldShow)
{
    if (showText != shouldShow)
    {
        showText = shouldShow;
        repaint();
    }
}

juce::String TWMeteringView::readoutText (double levelDb)
{
    // Written so that a value that is not a number also reads as silence.
    if (! (levelDb >= silenceThreshold))
        return "-inf dB";

    return juce::String (levelDb, 2) + "dB";
}

void TWMeteringView::updateReadouts()
{
    const auto peak = channelCount >= 2 ? 0.5 * (peakHold[0] + peakHold[1]) : peakHold[0];
    auto left = readoutText (maximumShortTerm);
    auto right = readoutText (peak);

    if (left != leftReadout || right != rightReadout)
    {
        leftReadout = std::move (left);
        rightReadout = std::move (right);
        repaint (0, 0, getWidth(), textHeight);
    }
}

void TWMeteringView::paint (juce::Graphics& g)
{
    if (! showText)
        return;

    g.setFont (font);
    g.setColour (textColour);
    g.drawText (leftReadout, 0, 0, readoutWidth, textHeight, juce::Justification::centred, true);
    g.drawText (rightReadout, getWidth() - readoutWidth, 0, readoutWidth, textHeight, juce::Justification::centred, true);
}

void TWMeteringView::resized()
{
    area = getLocalBounds();
    const auto barHeight = getHeight() - textHeight;
    loudnessMeter.setBounds (26, textHeight, 12, barHeight);
    leftMeter.setBounds (80, textHeight, 12, barHeight);
    rightMeter.setBounds (98, textHeight, 12, barHeight);
}

void TWMeteringView::mouseEnter (const juce::MouseEvent&)
{
    hovering = true;

    if (delegate != nullptr)
    {
        delegate->meteringViewEntered (this);
        delegate->meteringViewHovered (this);
    }
}

void TWMeteringView::mouseExit (const juce::MouseEvent&)
{
    hovering = false;

    if (delegate != nullptr)
        delegate->meteringViewExited (this);
}

void TWMeteringView::mouseUp (const juce::MouseEvent& event)
{
    // A press that is dragged out of the view and released there is a cancelled click.
    if (! getLocalBounds().toFloat().contains (event.position))
        return;

    if (event.position.x > (float) getWidth() / 2.0f)
    {
        peakHold[0] = peakHold[1] = resetLevel;
        leftMeter.dropToMinimum();
        rightMeter.dropToMinimum();
    }
    else
    {
        maximumShortTerm = resetLevel;
        loudnessMeter.dropToMinimum();
    }

    updateReadouts();
}
