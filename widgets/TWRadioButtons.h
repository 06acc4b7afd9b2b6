#pragma once

#include "TWBackground.h"
#include "TWParameterComponent.h"
#include "TWRadioButtonDelegate.h"

#include <array>

/** A row or column of up to ten text buttons of which exactly one is selected, bound to one
    parameter: the selected button's position is the parameter's value under one of three value
    rules.

    Buttons are added once, while the owner builds itself, and never removed. The group's font,
    colours and justification are copied into each button when it is added and whenever they are
    set on the group later.
*/
class TWRadioButtons : public TWParameterComponent,
                       public TWRadioButtonDelegate,
                       public TWBackgroundElement
{
public:
    static constexpr int maxButtons = 10;

    /** The six colours of a group and its buttons, by index. */
    enum ColourIndex
    {
        textNormalColour,
        textSelectedColour,
        textHoveredColour,
        backgroundNormalColour,
        backgroundSelectedColour,
        backgroundHoveredColour,
        numColours
    };

    /** How a value maps onto a button position k of n buttons, and back.
        0: k = round ((n - 1) * value), value = k / (n - 1);
        1: k = round (n * value) but at most n - 1, value = k / n;
        2: k = (n - 1) * value truncated (a button's own float value counts as reaching it),
           value = k / (n - 1). */
    enum ValueRule
    {
        nearestRule = 0,
        bucketRule = 1,
        truncatingRule = 2
    };

    /** One text button of a group. It draws its background and text in the colours of its state
        (selected before hovered before normal) and reports clicks, hovering and its position to
        the group. A button without text shows the letter of its position: A, B, C … */
    class RadioButton : public juce::Component,
                        public TWBackgroundElement
    {
    public:
        RadioButton();
        ~RadioButton() override = default;

        void setText (const juce::String&);
        const juce::String& getText() const noexcept { return text; }

        void setFont (const juce::Font&);
        const juce::Font& getFont() const noexcept { return font; }

        /** Sets colour `index` (a `ColourIndex`); other indices are ignored. */
        void setButtonColour (int index, juce::Colour);
        juce::Colour getButtonColour (int index) const noexcept;

        void setJustification (juce::Justification);
        juce::Justification getJustification() const noexcept { return justification; }

        /** The button's size and the gap after it, used by the group's next layout (`resized`). */
        void setLayout (float width, float height, float spacing);
        float getLayoutWidth() const noexcept { return layoutWidth; }
        float getLayoutHeight() const noexcept { return layoutHeight; }
        float getLayoutSpacing() const noexcept { return layoutSpacing; }

        int getIndex() const noexcept { return index; }
        bool isSelected() const noexcept { return selected; }
        bool isHovered() const noexcept { return hovered; }
        bool isDown() const noexcept { return down; }

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void enablementChanged() override;

    private:
        friend class TWRadioButtons;

        void updateShownText();

        int index = 0;
        bool selected = false, hovered = false, down = false;
        TWRadioButtonDelegate* delegate = nullptr;
        juce::String text;
        juce::Font font;
        std::array<juce::Colour, numColours> colours;
        juce::Justification justification { juce::Justification::centred };
        float layoutWidth = 58.0f, layoutHeight = 13.0f, layoutSpacing = 2.0f;

        // The text paint draws: the button's text, or its position's letter. Kept ready so paint
        // makes no string.
        juce::String shownText;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioButton)
    };

    TWRadioButtons();
    ~TWRadioButtons() override;

    /** Appends a button with this text, in the group's current font, colours and justification,
        58 × 13 pixels with a gap of 2 after it. Returns it, or nullptr when the group already holds
        ten buttons. */
    RadioButton* addButton (const juce::String& text);

    /** The used button at `index`, or nullptr. */
    RadioButton* getButton (int index) noexcept;

    int getNumButtons() const noexcept { return count; }

    /** False lays the buttons out left to right, true top to bottom. */
    void setVertical (bool shouldBeVertical);
    bool isVertical() const noexcept { return vertical; }

    /** One of the `ValueRule`s; anything else is taken as the nearest rule. */
    void setValueRule (int rule) noexcept;
    int getValueRule() const noexcept { return valueRule; }

    void setFont (const juce::Font&);
    const juce::Font& getFont() const noexcept { return font; }

    /** Sets colour `index` (a `ColourIndex`) of the group and of every used button. */
    void setButtonColour (int index, juce::Colour);
    juce::Colour getButtonColour (int index) const noexcept;

    void setJustification (juce::Justification);
    juce::Justification getJustification() const noexcept { return justification; }

    /** The size that holds every used button: vertically the widest button by the sum of heights
        and gaps, horizontally the sum of widths and gaps by the tallest button and its gap. */
    juce::Rectangle<int> getGroupSize() const;

    /** The position of the selected button, or -1 when none is. */
    int getSelectedIndex() const noexcept;

    /** The button position for a value under a rule with `numButtons` buttons (0 when there are
        none; values outside 0..1 select the first or last button). */
    static int indexForValue (int rule, int numButtons, float value) noexcept;

    /** The value for a button position under a rule, within 0..1; 0 with fewer than two buttons. */
    static float valueForIndex (int rule, int numButtons, int index) noexcept;

    using TWParameterComponent::setValue;

    /** Shows a value from the host: stores it and selects the button its rule gives. */
    void setValue (bool shouldRepaint, float newValue) override;

    void radioButtonClicked (int index) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

private:
    void select (int index);

    bool vertical = false;
    std::array<RadioButton, maxButtons> buttons;
    int count = 0;
    int valueRule = nearestRule;
    juce::Font font;
    std::array<juce::Colour, numColours> colours;
    juce::Justification justification { juce::Justification::centred };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWRadioButtons)
};
