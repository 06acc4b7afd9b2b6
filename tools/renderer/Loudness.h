#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** EBU R 128 figures of a rendered file, measured with libebur128. */
namespace Loudness
{
struct Figures
{
    double integratedLufs;   ///< gated integrated loudness; minus infinity for silence
    double rangeLu;          ///< loudness range (LRA), 0 when too short or too quiet to gate
    double truePeakDb;       ///< largest inter-sample peak of any channel, dBTP
    double samplePeakDb;     ///< largest sample of any channel, dBFS
};

/** Integrated loudness only: the one figure the loudness target needs on every pass. */
double integrated (const juce::AudioBuffer<float>& samples, double sampleRate);

/** Every figure: integrated loudness, loudness range, true peak and sample peak. */
Figures measure (const juce::AudioBuffer<float>& samples, double sampleRate);

/** 20·log10 of a linear level, minus infinity for 0. */
double toDecibels (double level);
} // namespace Loudness
