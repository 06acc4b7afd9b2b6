#pragma once

#include "PMSimpleButton.h"
#include "PresetStore.h"

/** The preset strip: the current preset's name between a previous and a next arrow. A click on
    the name opens the preset manager; the arrows step through the presets. */
class PMRevealButton : public juce::Component,
                       private PMSimpleButton::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void openRequested() = 0;
        virtual void nextRequested() = 0;
        virtual void previousRequested() = 0;
        virtual bool canGoNext() = 0;
        virtual bool canGoPrevious() = 0;
    };

    /** What the strip's creator supplies: artwork, font, colours and the placing of its parts. */
    struct Style
    {
        /** Stretched over the strip when valid. */
        juce::Image background;

        /** Normal, down and disabled images of the arrows (twice their drawn size). */
        juce::Image previousImages[3], nextImages[3];

        /** Size the arrow images are drawn at; zero stretches them over their square. */
        float arrowDrawnSize = 32.0f;

        juce::Font font { 14.0f };
        juce::Colour validTextColour { 0xffe3e1a4 };
        juce::Colour invalidTextColour { 0xff8d8b6c };
        juce::Justification justification { juce::Justification::centred };

        /** Where the arrows sit: the previous arrow's top-left corner, and the next arrow's
            offset from the strip's right edge. */
        juce::Point<int> previousOffset, nextOffset;

        /** The name's area as deltas of the strip's bounds: x, y, width and height. */
        int textX = 32, textY = 0, textWidth = -64, textHeight = 0;
    };

    PMRevealButton();
    ~PMRevealButton() override;

    void setStyle (const Style&);
    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }

    /** Shows this preset's name (in the invalid colour unless it is valid) and refreshes the
        arrows from the delegate's can-step answers. */
    void setCurrentPreset (const PresetItem&);
    const PresetItem& getCurrentPreset() const noexcept { return currentPreset; }

    /** Enables the arrows from the delegate's answers, repainting only those that change. */
    void updateArrows();

    PMSimpleButton& getPreviousButton() noexcept { return previousButton; }
    PMSimpleButton& getNextButton() noexcept { return nextButton; }

    /** Where the name is drawn. */
    juce::Rectangle<int> getTextArea() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void buttonClicked (PMSimpleButton*) override;

    Style style;
    PresetItem currentPreset;
    bool down = false;
    Delegate* delegate = nullptr;
    PMSimpleButton previousButton { "<" }, nextButton { ">" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMRevealButton)
};
