#pragma once

#include "PMListItemDelegate.h"
#include "PMSimpleButton.h"

/** A column of 24-pixel rows (the categories or the presets of the preset manager), shown inside
    a `PMScrollableList`. A click on a row selects it and reports it; rows may carry a delete
    button. An empty list says "[EMPTY]". */
class PMList : public juce::Component,
               private PMListItemDelegate
{
public:
    static constexpr int rowHeight = 24;

    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** A row of the list with this index was clicked; it is now the selected row. */
        virtual void itemClicked (int listIndex, int rowIndex) = 0;

        /** The delete button of a row was clicked. */
        virtual void deleteClicked (int listIndex, int rowIndex) = 0;
    };

    /** One row: a name, left-aligned, highlighted while selected. */
    class Item : public juce::Component,
                 private PMSimpleButton::Delegate
    {
    public:
        Item (const juce::Font& font, const juce::String& text, int rowIndex, bool hasDelete, bool selected,
              PMListItemDelegate& delegate);

        const juce::String& getText() const noexcept { return text; }
        int getRowIndex() const noexcept { return rowIndex; }
        bool isSelected() const noexcept { return selected; }
        bool hasDeleteButton() const noexcept { return deleteButton != nullptr; }

        /** The row's delete button, or null when it has none. */
        PMSimpleButton* getDeleteButton() noexcept { return deleteButton.get(); }

        /** Marks the row selected or not, repainting only when that changes. */
        void setSelected (bool shouldBeSelected);

        void paint (juce::Graphics&) override;
        void resized() override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        void buttonClicked (PMSimpleButton*) override;
        int parentY() const;

        juce::Font font;
        int parentYAtPress = 0;
        PMListItemDelegate& delegate;
        std::unique_ptr<PMSimpleButton> deleteButton;
        juce::String text;
        int rowIndex = 0;
        bool selected = false;
        bool down = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
    };

    explicit PMList (int listIndex);
    ~PMList() override;

    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }
    int getListIndex() const noexcept { return listIndex; }

    /** Appends a row. */
    void addItem (const juce::String& name, int rowIndex, bool hasDelete, bool selected);

    /** Removes every row. */
    void clear();

    int getNumRows() const noexcept { return rows.size(); }
    Item* getRow (int index) const noexcept { return rows[index]; }

    /** Marks exactly this row selected (none for an index outside the list). */
    void setSelectedRow (int rowIndex);

    /** The index of the selected row, or -1. */
    int getSelectedRow() const noexcept;

    /** The height that shows every row, or `visibleHeight` when that is larger. */
    int preferredHeight (int visibleHeight) const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void itemClicked (int rowIndex) override;
    void deleteClicked (int rowIndex) override;

    juce::Font font;
    int listIndex = 0;
    Delegate* delegate = nullptr;
    juce::OwnedArray<Item> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMList)
};
