#pragma once

/** An activity value (gain reduction, level) that a control draws as a white "tail".

    The editor's timer raises it to each new level it reads and lets it fall by 0.01 per tick, so
    the tail jumps up with activity and glides back down when it stops.
*/
class Impactor
{
public:
    virtual ~Impactor() = default;

    /** Called after the impact moved; the owning component repaints. */
    virtual void impactChanged() = 0;

    /** One timer tick: the impact rises to `level` (clamped to 0..1) when that is higher, then
        falls by `fall`, never below 0. Calls `impactChanged` whenever it was above 0. */
    void updateImpact (float level, float fall = 0.01f)
    {
        level = level < 0.0f ? 0.0f : (level > 1.0f ? 1.0f : level);

        if (level > impact)
            impact = level;

        if (impact > 0.0f)
        {
            impact = impact > fall ? impact - fall : 0.0f;
            impactChanged();
        }
    }

    float impact = 0.0f;
};
