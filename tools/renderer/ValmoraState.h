#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Edits of the plug-in's own state blob (little-endian 32-bit words: 22 host values, the modules'
    detailed parameters, eight style words, band switches, solo, host-only words, band gains).

    Module styles and the limiter's ceiling are not host parameters: a host reaches them only
    through the state, so the renderer sets them by editing the blob and handing it back. */
namespace ValmoraState
{
/** True when the blob is long enough to be a host state of this plug-in (500 bytes or more; the
    host format's wrapper may append its own data). */
bool isHostState (const juce::MemoryBlock& state);

/** The style word of a module (module index 0..7). */
int moduleStyle (const juce::MemoryBlock& state, int moduleIndex);
void setModuleStyle (juce::MemoryBlock& state, int moduleIndex, int styleIndex);

/** The limiter's ceiling (its Threshold parameter), in dB. */
float limiterCeilingDb (const juce::MemoryBlock& state);

/** The lowest and highest ceiling the limiter takes, in dB. */
float lowestCeilingDb();
float highestCeilingDb();

/** Sets the limiter's ceiling. Loading a state re-applies each module's style, which would put the
    style's own ceiling back, so the limiter's style word is replaced by one the plug-in ignores
    (its settings then come from the blob as written: the style's release and this ceiling). The
    style the limiter had is returned, for the report. */
int setLimiterCeiling (juce::MemoryBlock& state, float ceilingDb);

/** A host state holding a preset's payload (476 bytes, or 460 in the older layout): the preset
    fields, the host-only words (zero: no current preset) and the band gains. Returns none for a
    payload too short to hold the preset fields. */
std::optional<juce::MemoryBlock> hostStateFromPreset (const juce::MemoryBlock& payload);
} // namespace ValmoraState
