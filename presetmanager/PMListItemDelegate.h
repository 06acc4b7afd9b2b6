#pragma once

/** How a row of a `PMList` reports to its list. */
class PMListItemDelegate
{
public:
    virtual ~PMListItemDelegate() = default;

    /** The row was clicked (pressed and released on it, without a scroll in between). */
    virtual void itemClicked (int rowIndex) = 0;

    /** The row's delete button was clicked. */
    virtual void deleteClicked (int rowIndex) = 0;
};
