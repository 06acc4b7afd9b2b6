#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dark frame laid over a bypassed module section.

    It is built from a nine-slice source image ("blackoutframe.png"): corners kept, edge strips
    stretched, the middle filled with the source's centre colour. The frame is rendered once per
    size at four times the component's size and drawn scaled down, so its corners and edges appear
    at a quarter of the source's widths. It lets every click through, so a darkened section's
    controls still work.
*/
class VMBypassOverlayComponent : public juce::Component
{
public:
    VMBypassOverlayComponent();

    /** The nine-slice source; the frame is rebuilt at the next resize. */
    void setSourceImage (const juce::Image& image);

    /** The bypass parameter whose state the overlay shows. */
    void setParameterIndex (int index) noexcept { parameterIndex = index; }
    int getParameterIndex() const noexcept { return parameterIndex; }

    /** The frame rendered for the current size (four times the component's size). */
    const juce::Image& getFrameImage() const noexcept { return frameImage; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void renderFrame();

    juce::Image sourceImage;
    juce::Image frameImage;
    int parameterIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMBypassOverlayComponent)
};
