#pragma once

#include "FlipSlider.h"
#include "GlowKnob.h"
#include "TWAssetManager.h"
#include "TailGlowSlider.h"
#include "ValueRanges.h"

/** How the editor sets up its knobs and sliders: artwork, colours, value lines, parameter binding.

    The artwork many controls share (the glow star, the two knob faces and their shadows, the
    value-line font) is decoded once per process and kept until JUCE shuts down. An archive that
    could not deliver it (missing or damaged) is not remembered: the next editor tries again.
*/
namespace ControlStyles
{
/** Colours of the two glow knob styles. */
struct KnobColours
{
    juce::uint32 track;
    juce::uint32 tailValue; // the value arc of knobs with a tail; plain glow knobs use white
    juce::uint32 valueLine;
};

constexpr KnobColours whiteKnob { 0x80094b5f, 0xff69a8bc, 0xffe3e1a4 };
constexpr KnobColours blackKnob { 0x4d664300, 0xfff2c194, 0xff000000 };

constexpr juce::uint32 bandBarColour = 0xffce7373;
constexpr juce::uint32 bandTrackColour = 0x80094b5f;
constexpr juce::uint32 bandValueColour = 0xff69a8bc;
constexpr juce::uint32 makeUpBarColour = 0xff68c1b1;

/** Binds a glow knob to a host parameter and styles it: face and shadow of the white or the
    small black knob, the glow star, arc colours, and the value line for that parameter; adds it,
    visible, to `parent`. */
void initGlowKnob (GlowKnob& knob, int parameterIndex, juce::Component& parent, bool blackStyle,
                   TWParameterDelegate* delegate, TWAssetManager& assets, const ValueRanges& ranges);

/** The value line of a glow knob by its parameter: decibels with one decimal for the input and
    add gain (0 and 2), percent of the equaliser macro's -1..1 range for bass and treble (18 and
    19), plain percent for the amount knobs. */
void configureValueLine (ValueComponent& valueLine, int parameterIndex, const ValueRanges& ranges);

/** Binds a band amount slider: glow star, colours, flipped (hanging bar); adds it to `parent`. */
void initBandSlider (TailGlowSlider& slider, int parameterIndex, juce::Component& parent,
                     TWParameterDelegate* delegate, TWAssetManager& assets);

/** Binds a band make-up slider: its bar colour, rising from the bottom; adds it to `parent`. */
void initMakeUpSlider (FlipSlider& slider, int parameterIndex, juce::Component& parent, TWParameterDelegate* delegate);

/** Binds the output knob: the big black face and its shadow, no glow and no value line; adds it
    to `parent`. */
void initOutputKnob (TWImageKnob& knob, int parameterIndex, juce::Component& parent,
                     TWParameterDelegate* delegate, TWAssetManager& assets);
/** Lets go of the shared artwork; the next control set up decodes it again from its archive. */
void releaseSharedArtwork();
} // namespace ControlStyles
