#pragma once

#include "Loudness.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

/** The figures of one rendered file, as the console prints them and the JSON report holds them. */
struct TrackReport
{
    juce::String input;              ///< path, or "synthesised demo mix"
    juce::String inputFormat;
    juce::File output;
    juce::String outputFormat;       ///< "WAV", "AIFF", "FLAC"
    int bits = 24;
    bool dithered = false;
    int64_t clippedSamples = 0;
    int channels = 2;
    double sampleRate = 44100.0;
    double durationSeconds = 0.0;

    double inputPeakDb = 0.0;
    double inputLoudnessLufs = 0.0;
    Loudness::Figures outputFigures {};

    int latencySamples = 0;
    double gainDb = 0.0;             ///< applied before the plug-in
    int passes = 1;                  ///< renders of this file
    std::optional<double> targetLufs;
    bool targetReached = true;
    double realTimeFactor = 0.0;     ///< seconds of audio rendered per second, over all passes
};

/** The settings every file of a run shares, and the files. */
struct RunReport
{
    juce::String plugin;
    juce::String preset;
    juce::StringArray styles;        ///< "multiband=Tighten bass", as chosen
    juce::StringArray parameters;    ///< "Comp Amount=0.6", as set
    double ceilingDb = 0.0;          ///< the limiter's ceiling in effect
    std::optional<double> targetLufs;
    bool album = false;
    std::optional<double> albumGainDb;
    std::vector<TrackReport> tracks;

    /** Everything a user reads after a run: the shared settings, then each file's figures. */
    juce::String toText() const;

    /** The same figures as JSON; a loudness or peak of silence (minus infinity) is null. */
    juce::String toJson() const;
};
