#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One row of a `TWList`: a text with an optional icon on a rounded background whose colours
    follow the row's state (normal, pressed, selected).

    A click chooses the row, unless it is already selected or the list scrolled under the pointer
    between press and release (more than one pixel), which is how a scroll gesture that started on
    a row is told apart from a choice.
*/
class TWListItem : public juce::Component
{
public:
    /** Told when the user chooses the item. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** The user clicked `item`, which was not selected. */
        virtual void listItemClicked (TWListItem* item) = 0;
    };

    /** Values of the text alignment; any other value centres the text. */
    static constexpr int alignRight = 1;
    static constexpr int alignLeft = 3;
    static constexpr int alignCentre = 0;

    /** Values of the icon side. */
    static constexpr int iconLeft = 0;
    static constexpr int iconRight = 1;

    TWListItem();
    ~TWListItem() override;

    /** The icon when one is set and valid, else null. */
    virtual const juce::Image* getIcon() const;

    /** Sets the icon, drawn at `width` × `height`, vertically centred, `inset` pixels in from the
        given side (`iconLeft` or `iconRight`). A null image removes it. */
    void setIcon (const juce::Image& image, int side, float inset, float width, float height);

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** `alignRight`, `alignLeft`, or anything else for centred; always vertically centred. */
    void setTextAlignment (int alignment);
    int getTextAlignment() const noexcept { return textAlignment; }

    /** The text colours in the normal, selected and pressed states. */
    void setTextColours (juce::Colour normal, juce::Colour selected, juce::Colour down);

    /** The background colours in the normal, selected and pressed states. */
    void setBackgroundColours (juce::Colour normal, juce::Colour selected, juce::Colour down);

    juce::Colour getTextColour (bool isSelected, bool isDown) const noexcept;
    juce::Colour getBackgroundColour (bool isSelected, bool isDown) const noexcept;

    void setCornerSize (float size);
    float getCornerSize() const noexcept { return cornerSize; }

    /** The space kept free to the left of the text. */
    void setTextInset (float inset);
    float getTextInset() const noexcept { return textInset; }

    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    /** Marks the item as the list's current choice; repaints when that changes. */
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }

    /** True between a press on an enabled item and its release. */
    bool isDown() const noexcept { return down; }

    /** The item's position in its list. */
    void setIndex (int newIndex) noexcept { index = newIndex; }
    int getIndex() const noexcept { return index; }

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::Image icon;
    int textAlignment = alignCentre;
    juce::Colour textNormal { 0xffffffff }, textSelected { 0xffffffff }, textDown { 0xffffffff };
    juce::Colour backgroundNormal { 0x00000000 }, backgroundSelected { 0xff3b4146 }, backgroundDown { 0xff3b4146 };
    float cornerSize = 3.0f;
    float textInset = 0.0f;
    juce::Font font { 15.0f };
    int iconSide = iconLeft;
    float iconInset = 0.0f, iconWidth = 0.0f, iconHeight = 0.0f;
    juce::String text;
    bool selected = false, down = false;
    int index = 0;
    int contentYAtPress = 0;
    Delegate* delegate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWListItem)
};
