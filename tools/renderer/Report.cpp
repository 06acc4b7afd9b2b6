/*
 * Formats a RunReport in two ways. toText writes aligned label and value lines, the run's settings
 * first and then one block per track. toJson writes the same figures as a settings object and a
 * tracks array. Non-finite decibel values show as "-inf" in text and as null in JSON. Optional
 * settings such as the target are left out of the text when unset and are null in JSON.
 */
#include "Report.h"

#include <cmath>

namespace
{
juce::String decibels (double value, const char* unit, int decimals = 2)
{
    // Any non-finite value, NaN included, prints as minus infinity.
    if (! std::isfinite (value))
        return juce::String ("-inf ") + unit;

    return juce::String (value, decimals) + " " + unit;
}

juce::String signedDecibels (double value)
{
    // Negative values carry their own sign: 3.5 gives "+3.50 dB", -2 gives "-2.00 dB" and 0 gives
    // "+0.00 dB".
    return (value >= 0.0 ? "+" : "") + juce::String (value, 2) + " dB";
}

// Rounds to a fixed number of decimals for JSON, so -14.04567 becomes -14.046. A non-finite value
// becomes a void var, which JSON writes as null.
juce::var number (double value, int decimals = 3)
{
    if (! std::isfinite (value))
        return {};

    const double scale = std::pow (10.0, decimals);
    return std::round (value * scale) / scale;
}

juce::String line (const juce::String& label, const juce::String& value)
{
    // The label and its colon are padded to 21 characters so that the values line up.
    return "  " + (label + ":").paddedRight (' ', 21) + value + "\n";
}
} // namespace

juce::String RunReport::toText() const
{
    juce::String text = "Valmora render\n";
    text << line ("plug-in", plugin);

    if (preset.isNotEmpty())
        text << line ("preset", preset);
    if (! styles.isEmpty())
        text << line ("styles", styles.joinIntoString (", "));
    if (! parameters.isEmpty())
        text << line ("parameters", parameters.joinIntoString (", "));

    text << line ("limiter ceiling", decibels (ceilingDb, "dB"));

    if (targetLufs)
        text << line ("loudness target", decibels (*targetLufs, "LUFS integrated")
                                         + (album ? ", album: one gain for all tracks, the loudest meets it" : ""));

    if (albumGainDb)
        text << line ("album gain", signedDecibels (*albumGainDb));

    for (const auto& track : tracks)
    {
        const auto& figures = track.outputFigures;
        text << "\n";
        text << line ("input", track.input);
        text << line ("format", track.inputFormat + ", " + juce::String (track.channels) + " ch, "
                                 + juce::String (track.sampleRate, 0) + " Hz, " + juce::String (track.durationSeconds, 2) + " s");
        text << line ("output", track.output.getFullPathName());
        // 32 bits is written as float with no dither note; other depths say whether TPDF dither
        // was used.
        text << line ("written as", track.outputFormat + ", " + (track.bits == 32 ? juce::String ("32-bit float") : juce::String (track.bits) + " bit")
                                     + (track.dithered ? ", TPDF dither" : track.bits == 32 ? "" : ", no dither"));

        if (track.clippedSamples > 0)
            text << line ("clipped", juce::String (track.clippedSamples) + " samples beyond full scale");

        text << line ("input peak", decibels (track.inputPeakDb, "dBFS"));
        text << line ("input loudness", decibels (track.inputLoudnessLufs, "LUFS integrated"));

        juce::String gain = signedDecibels (track.gainDb) + " before the plug-in";

        // Pass counts show only when a loudness target was set.
        if (track.targetLufs)
            gain << ", " << track.passes << (track.passes == 1 ? " pass" : " passes")
                 << (track.targetReached ? "" : ": TARGET NOT REACHED, closest result written");

        text << line ("input gain", gain);
        text << line ("output peak", decibels (figures.samplePeakDb, "dBFS"));
        // Flags a true peak that is more than 0.05 dB above the ceiling.
        text << line ("output true peak", decibels (figures.truePeakDb, "dBTP")
                                           + (figures.truePeakDb > ceilingDb + 0.05 ? " (above the ceiling: the limiter holds sample peaks)" : ""));
        text << line ("output loudness", decibels (figures.integratedLufs, "LUFS integrated") + ", range "
                                          + decibels (figures.rangeLu, "LU", 1));
        // Gives the latency in milliseconds: 441 samples at 44100 Hz give 10.00 ms.
        text << line ("reported latency", juce::String (track.latencySamples) + " samples ("
                                           + juce::String (1000.0 * track.latencySamples / track.sampleRate, 2) + " ms), compensated");
        text << line ("real-time factor", juce::String (track.realTimeFactor, 1) + "x");
    }

    return text;
}

juce::String RunReport::toJson() const
{
    // The var takes shared ownership of the DynamicObject, so the raw pointer needs no delete;
    // each nested object is likewise owned once it is wrapped in a var.
    auto* root = new juce::DynamicObject();
    juce::var rootVar (root);

    auto* settings = new juce::DynamicObject();
    settings->setProperty ("plugin", plugin);
    settings->setProperty ("preset", preset.isEmpty() ? juce::var() : juce::var (preset));

    juce::Array<juce::var> styleList, parameterList;
    for (const auto& style : styles)
        styleList.add (style);
    for (const auto& parameter : parameters)
        parameterList.add (parameter);

    settings->setProperty ("styles", styleList);
    settings->setProperty ("parameters", parameterList);
    settings->setProperty ("ceilingDb", number (ceilingDb));
    settings->setProperty ("targetLufs", targetLufs ? number (*targetLufs) : juce::var());
    settings->setProperty ("album", album);
    settings->setProperty ("albumGainDb", albumGainDb ? number (*albumGainDb) : juce::var());
    root->setProperty ("settings", juce::var (settings));

    juce::Array<juce::var> trackList;

    for (const auto& track : tracks)
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("input", track.input);
        entry->setProperty ("inputFormat", track.inputFormat);
        entry->setProperty ("output", track.output.getFullPathName());
        entry->setProperty ("outputFormat", track.outputFormat);
        entry->setProperty ("bits", track.bits);
        entry->setProperty ("float", track.bits == 32);
        // dither and targetReached are null rather than false when there was no dither or no
        // target, so a reader can tell "not applicable" apart from "no".
        entry->setProperty ("dither", track.dithered ? juce::var ("TPDF") : juce::var());
        entry->setProperty ("clippedSamples", (juce::int64) track.clippedSamples);
        entry->setProperty ("channels", track.channels);
        entry->setProperty ("sampleRate", track.sampleRate);
        entry->setProperty ("durationSeconds", number (track.durationSeconds));
        entry->setProperty ("inputPeakDbfs", number (track.inputPeakDb));
        entry->setProperty ("inputLoudnessLufs", number (track.inputLoudnessLufs));
        entry->setProperty ("outputPeakDbfs", number (track.outputFigures.samplePeakDb));
        entry->setProperty ("truePeakDbtp", number (track.outputFigures.truePeakDb));
        entry->setProperty ("loudnessLufs", number (track.outputFigures.integratedLufs));
        entry->setProperty ("loudnessRangeLu", number (track.outputFigures.rangeLu));
        entry->setProperty ("latencySamples", track.latencySamples);
        entry->setProperty ("gainDb", number (track.gainDb));
        entry->setProperty ("passes", track.passes);
        entry->setProperty ("targetReached", track.targetLufs ? juce::var (track.targetReached) : juce::var());
        entry->setProperty ("realTimeFactor", number (track.realTimeFactor, 1));
        trackList.add (juce::var (entry));
    }

    root->setProperty ("tracks", trackList);
    // Writes multi-line JSON with at most 6 decimal places.
    return juce::JSON::toString (rootVar, false, 6);
}
