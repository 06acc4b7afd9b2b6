#pragma once

#include "CrossoverChain.h"
#include "DSPModule.h"
#include "LinkwitzFilter.h"

/** The tonal stage of the main chain: a low shelf, two peaking bands and a high band taken from a
    Linkwitz-Riley split whose high half is scaled.

    The detailed parameters set each band's shape and its largest gain; the "BASS" and "TREBLE"
    macros (-1..1) scale those gains, so one knob moves the low end and the other the top end.
    The two channels travel as one four-lane vector {L, R, L, R} (mono fills all four lanes), so
    every filter runs once per frame for both channels.
*/
class FourBandEQ final : public DSPModule
{
public:
    FourBandEQ();

    void reset() override;
    void setSampleRate (float sampleRate) override;
    bool processFrame (float* frame, int32_t numChannels) override;
    bool processRun (float* const* channels, int32_t numChannels, int32_t numFrames) override;
    bool processCompensation (float* frame, int32_t numChannels, bool withDelay) override;
    bool compensateRun (float* const* channels, int32_t numChannels, int32_t numFrames, bool withDelay) override;

    int32_t getNumMacros() const override { return 2; }
    ParameterDescriptor getMacroDescriptor (int32_t index) const override;
    const char* getMacroName (int32_t index) const override;
    void setMacroValue (int32_t index, float value) override;
    float getMacroValue (int32_t index) const override;

    void setBypassed (bool shouldBeBypassed) override;

protected:
    void applyParameter (int32_t index, float value) override;

private:
    void recomputeBand (int32_t band) noexcept;
    void recomputeAllBands() noexcept;
    float effectiveGainDb (int32_t band) const noexcept;

    /** Designs a split section with its low-pass in lanes 0, 1 and its high-pass in lanes 2, 3. */
    static void designSplit (LinkwitzSection<FloatVector4>& section, double frequency, double sampleRate) noexcept;

    float sampleRate = 44100.0f;
    float gainDb[4] {};
    float q[3] { 2.0f, 2.0f, 2.0f };
    float frequency[4] { 60.0f, 120.0f, 8000.0f, 7000.0f };
    float bass = 0.0f;
    float treble = 0.0f;

    float parameterValues[11] {};
    float macroValues[2] {};

    // Low shelf, peak 1, peak 2, in transposed direct form II.
    CrossoverSection bandSections[3];

    // The high split: two sections of a Linkwitz-Riley pair, the low-pass of both channels in
    // lanes 0 and 1 and the high-pass in lanes 2 and 3, so one pass of four lanes filters both
    // halves. The same again with its own state for the compensation path.
    LinkwitzSection<FloatVector4> highSplit[2];
    LinkwitzSection<FloatVector4> compensationSplit[2];
    float highSplitFrequency = 0.0f;
    float highGain = 1.0f;
    float splitSampleRate = 44100.0f;
};
