#include "TWPopupView.h"

TWPopupView::TWPopupView()
{
    plate.setFillColour (juce::Colour (0x7f000000));
    background.setFillColour (juce::Colour (0xff7f7f7f));
}

TWPopupView::~TWPopupView()
{
    // The plate lives in the host, not in the pop-up: take it out before it is destroyed.
    if (auto* parent = plate.getParentComponent())
        parent->removeChildComponent (&plate);
}

void TWPopupView::setHost (juce::Component* newHost)
{
    host = newHost;
    background.setDelegate (this);
    plate.setDelegate (this);
}

void TWPopupView::show()
{
    if (host == nullptr)
        return;

    if (showPlate)
    {
        plate.setVisible (true);
        host->addChildComponent (plate);
        plate.toFront (false);
    }

    setVisible (true);
    host->addChildComponent (*this);
    toFront (false);

    resized();
    repaint();
}

void TWPopupView::hide()
{
    // The plate goes even when showing it was switched off while it was up.
    if (auto* parent = plate.getParentComponent())
        parent->removeChildComponent (&plate);

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void TWPopupView::paintBackground (juce::Graphics& g, float, float)
{
    g.fillAll (fillColour);
}

void TWPopupView::plateClicked (TWPlateView*)
{
    hide();
}

void TWPopupView::setFillColour (juce::Colour colour)
{
    fillColour = colour;
    renderBackgroundAgain();
}

void TWPopupView::setBackgroundColour (juce::Colour colour)
{
    background.setFillColour (colour);
    renderBackgroundAgain();
}

void TWPopupView::renderBackgroundAgain()
{
    // Before the first layout there is nothing to redo: resized renders it.
    if (background.getRenderedImage() == nullptr)
        return;

    background.render (*this, getWidth(), getHeight());
    repaint();
}

void TWPopupView::setEdgeInset (float inset)
{
    edgeInset = inset;
}

void TWPopupView::paint (juce::Graphics& g)
{
    background.draw (g, getLocalBounds().toFloat());
}

void TWPopupView::resized()
{
    if (host != nullptr)
        plate.setBounds (host->getLocalBounds());

    background.render (*this, getWidth(), getHeight());
}
