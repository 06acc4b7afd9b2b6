#pragma once

/** How a `TWPresetListButton` reports to the list that holds it. */
class TWPresetListButtonDelegate
{
public:
    virtual ~TWPresetListButtonDelegate();

    /** The user clicked the row at `index`, which was not selected. */
    virtual void presetListButtonClicked (int index) = 0;

    /** The pointer entered or left the row at `index`. */
    virtual void presetListButtonMouseEnter (int index) = 0;
    virtual void presetListButtonMouseExit (int index) = 0;
};
