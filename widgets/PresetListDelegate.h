#pragma once

/** How a `TWPresetList` reports to its owner; every call carries the list's id. */
class PresetListDelegate
{
public:
    virtual ~PresetListDelegate();

    /** The user chose the option at `index` of list `listId`. */
    virtual void presetListItemSelected (int listId, int index) = 0;

    /** The pointer entered or left the row at `index` of list `listId`. */
    virtual void presetListItemMouseEnter (int listId, int index) = 0;
    virtual void presetListItemMouseExit (int listId, int index) = 0;
};
