#include "PMRevealButton.h"

// Shows the current preset's name over a background image, with previous and next `PMSimpleButton`
// arrows at its ends. The strip is the delegate of both arrows and passes their clicks on to its
// own delegate as step requests; a press and release on the strip itself asks the delegate to open
// the manager. `setStyle` supplies the artwork and placing, and `setCurrentPreset` or
// `updateArrows` asks the delegate which arrows to enable.
PMRevealButton::PMRevealButton()
{
    setTitle ("Preset");
    previousButton.setTitle ("Previous preset");
    nextButton.setTitle ("Next preset");

    for (auto* arrow : { &previousButton, &nextButton })
    {
        arrow->setDelegate (this);
        // Arrows start disabled; only `updateArrows` enables them, and only when a delegate says a
        // step is possible.
        arrow->setButtonEnabled (false);
        addAndMakeVisible (*arrow);
    }
}

PMRevealButton::~PMRevealButton() = default;

void PMRevealButton::setStyle (const Style& newStyle)
{
    style = newStyle;
    previousButton.setImages (style.previousImages[0], style.previousImages[1], style.previousImages[2]);
    nextButton.setImages (style.nextImages[0], style.nextImages[1], style.nextImages[2]);
    previousButton.setDrawnSize (style.arrowDrawnSize, style.arrowDrawnSize);
    nextButton.setDrawnSize (style.arrowDrawnSize, style.arrowDrawnSize);
    // Offsets may have changed, so the arrows are placed again.
    resized();
    repaint();
}

void PMRevealButton::setCurrentPreset (const PresetItem& preset)
{
    currentPreset = preset;
    updateArrows();
    repaint();
}

void PMRevealButton::updateArrows()
{
    // Without a delegate, both arrows stay disabled.
    previousButton.setButtonEnabled (delegate != nullptr && delegate->canGoPrevious());
    nextButton.setButtonEnabled (delegate != nullptr && delegate->canGoNext());
}

juce::Rectangle<int> PMRevealButton::getTextArea() const noexcept
{
    // The style's fields are deltas: with the defaults (x 32, width -64) on a 300-pixel strip, the
    // name gets x 32 and width 236, leaving room for a 32-pixel arrow at each end.
    return { style.textX, style.textY, getWidth() + style.textWidth, getHeight() + style.textHeight };
}

void PMRevealButton::resized()
{
    // Arrows are squares as tall as the strip.
    const int side = getHeight();
    previousButton.setBounds (style.previousOffset.x, style.previousOffset.y, side, side);
    // Measured from the right edge: on a strip 300 wide and 32 high with a zero offset, the next
    // arrow's square starts at x 268.
    nextButton.setBounds (getWidth() + style.nextOffset.x - side, style.nextOffset.y, side, side);
}

void PMRevealButton::paint (juce::Graphics& g)
{
    if (style.background.isValid())
        g.drawImage (style.background, getLocalBounds().toFloat());

    const auto colour = currentPreset.valid ? style.validTextColour : style.invalidTextColour;
    // While pressed, the name is drawn at 70% of its colour's alpha.
    g.setColour (down ? colour.withMultipliedAlpha (0.7f) : colour);
    g.setFont (style.font);
    g.drawText (currentPreset.name, getTextArea(), style.justification, true);
}

void PMRevealButton::mouseDown (const juce::MouseEvent&)
{
    down = true;
    repaint();
}

void PMRevealButton::mouseUp (const juce::MouseEvent& event)
{
    // A release with no press on the strip is ignored.
    if (! down)
        return;

    down = false;
    repaint();

    const auto position = event.position;

    // Dragging out before release cancels the open request.
    if (position.x >= 0.0f && position.x < (float) getWidth() && position.y >= 0.0f && position.y < (float) getHeight() && delegate != nullptr)
        delegate->openRequested();
}

void PMRevealButton::buttonClicked (PMSimpleButton* button)
{
    if (delegate == nullptr)
        return;

    // Only the two arrows have this strip as their delegate, so any other button is the next
    // arrow.
    if (button == &previousButton)
        delegate->previousRequested();
    else
        delegate->nextRequested();
}
