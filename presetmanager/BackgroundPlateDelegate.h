#pragma once

/** Hears presses on the dimmed plate behind the open preset manager. */
class BackgroundPlateDelegate
{
public:
    virtual ~BackgroundPlateDelegate() = default;

    /** The plate was pressed: the user clicked outside the manager. */
    virtual void platePressed() = 0;
};
