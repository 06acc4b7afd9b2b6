#pragma once

/** What a radio button reports to the group that owns it. Buttons are named by their position in
    the group. */
class TWRadioButtonDelegate
{
public:
    virtual ~TWRadioButtonDelegate() = default;

    /** The user clicked a button that was not selected. */
    virtual void radioButtonClicked (int index) = 0;

    virtual void radioButtonMouseEnter (int /*index*/) {}
    virtual void radioButtonMouseExit (int /*index*/) {}
};
