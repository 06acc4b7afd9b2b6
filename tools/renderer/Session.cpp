/*
 * Runs one render session from end to end. configure builds a single plug-in state blob from the
 * preset, the style choices, the parameter settings and the ceiling, and planJobs turns the inputs
 * and -o into checked Job entries. SessionRunner then loads each input, renders it through the one
 * shared RenderEngine and, when a loudness target is set, repeats the render under GainSearch;
 * finish quantises and writes the result and fills in its TrackReport. runSession puts every check
 * a user can fail before the first render and makes the output folder only after planning
 * succeeds. In album mode all tracks share one gain; otherwise each file is handled alone.
 */
#include "Session.h"

#include "AudioFile.h"
#include "DemoMix.h"
#include "GainSearch.h"
#include "Loudness.h"
#include "ModuleStyles.h"
#include "PluginHost.h"
#include "PresetStore.h"
#include "RenderEngine.h"
#include "Report.h"
#include "ValmoraAudioProcessor.h"
#include "ValmoraState.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace
{
/** The loudness passes stop this close to the target, so that the promise of 0.1 LU holds with
    room to spare once the output is quantised to its word length. */
constexpr double searchToleranceLu = 0.05;
// The window judge uses for targetReached: with a target of -14 LUFS, a result of -14.08 counts as
// reached and one of -14.12 does not.
constexpr double promisedToleranceLu = 0.1;

// The rate and length of the synthesised mix, which give 705600 frames per channel.
constexpr double demoSampleRate = 44100.0;
constexpr double demoSeconds = 16.0;

/** An input and where its result goes. An empty input file means the synthesised demo mix. */
struct Job
{
    // Equal to juce::File() for the demo job; load and finish test for exactly that.
    juce::File input;
    juce::File output;
    AudioFile::OutputFormat format;
};

/** The settings every render of a run shares, as the plug-in's own state blob. */
struct Configuration
{
    // The final state, after preset, styles, parameter settings and ceiling; RenderEngine builds
    // its instances from it.
    juce::MemoryBlock state;
    // The style index of each module as read back from the plug-in, used to star the current style
    // in the parameter list.
    int styles[ModuleStyles::numModules] {};
    // Read back after any ceiling override, so it is the value the renders use.
    double ceilingDb = 0.0;
};

/** A preset given as a file path or as "Category/Name" of an installed preset, read and checked by
    the plug-in's own preset store. */
std::optional<juce::MemoryBlock> readPreset (const juce::String& source)
{
    PresetStore store ("valmora", "group.tarnwick.valmora2", ValmoraAudioProcessor::legacyPresetBlobSize,
                       "Valmora", "Factory Presets", "User Presets");
    // A path relative to the working directory is tried first, so an existing file wins over an
    // installed preset of the same name.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (source);
    std::unique_ptr<juce::MemoryBlock> data;

    // A file that exists but cannot be read gives nullopt; it does not fall back to the installed
    // presets.
    if (file.existsAsFile())
    {
        data = std::make_unique<juce::MemoryBlock>();

        if (! file.loadFileAsData (*data))
            return std::nullopt;
    }
    else if (store.findPreset (source.upToFirstOccurrenceOf ("/", false, false), source.fromFirstOccurrenceOf ("/", false, false)))
    {
        // findPreset makes the match the store's current preset, and its category and item indices
        // select the file to read.
        data = store.readPresetFile (store.getCurrentPreset().categoryIndex, store.getCurrentPreset().itemIndex);
    }

    // Neither a readable file nor a matching installed preset was found.
    if (data == nullptr)
        return std::nullopt;

    return store.unpackPresetData (data->getData(), data->getSize());
}

std::optional<Configuration> configure (const PluginLoader& loader, const Options& options, juce::String& error)
{
    // A temporary instance, used only to build and read back the state.
    auto plugin = loader.createInstance (44100.0, options.blockSize, error);

    if (plugin == nullptr)
        return std::nullopt;

    if (options.preset.isNotEmpty())
    {
        const auto payload = readPreset (options.preset);
        // A missing preset and one that does not convert to host state both end in the same error.
        const auto state = payload ? ValmoraState::hostStateFromPreset (*payload) : std::nullopt;

        if (! state)
        {
            error = "preset not found or not a Valmora preset: " + options.preset;
            return std::nullopt;
        }

        PluginLoader::setPluginState (*plugin, *state);
    }

    // Read back even when no preset was given, so the check below also rejects a plug-in whose
    // state is not of the expected kind.
    auto state = PluginLoader::getPluginState (*plugin);

    if (! state || ! ValmoraState::isHostState (*state))
    {
        error = "the plug-in at " + loader.getDescription().fileOrIdentifier + " did not hand out a Valmora state";
        return std::nullopt;
    }

    // Styles are edited in the blob and pushed back to the instance, so the parameter settings
    // below apply on top of them.
    if (! options.styles.empty())
    {
        for (const auto& choice : options.styles)
            ValmoraState::setModuleStyle (*state, choice.moduleIndex, choice.styleIndex);

        PluginLoader::setPluginState (*plugin, *state);
    }

    // Settings go to the live instance and reach the blob only through the read-back below; the
    // first unknown name stops the run.
    for (const auto& [name, value] : options.settings)
    {
        auto* parameter = PluginLoader::findParameter (*plugin, name);

        if (parameter == nullptr)
        {
            error = "no parameter named \"" + name + "\" (--list shows them all)";
            return std::nullopt;
        }

        parameter->setValue (value);
    }

    state = PluginLoader::getPluginState (*plugin);

    if (! state || ! ValmoraState::isHostState (*state))
    {
        error = "the plug-in did not hand out its state after the settings";
        return std::nullopt;
    }

    Configuration configuration;

    // Styles are captured before the ceiling is changed, from the state the instance handed out.
    for (int module = 0; module < ModuleStyles::numModules; ++module)
        configuration.styles[module] = ValmoraState::moduleStyle (*state, module);

    // The ceiling goes into the blob directly, since the instance is not used after this point.
    if (options.ceilingDb)
        ValmoraState::setLimiterCeiling (*state, (float) *options.ceilingDb);

    configuration.ceilingDb = ValmoraState::limiterCeilingDb (*state);
    configuration.state = std::move (*state);
    return configuration;
}

// Builds a stereo instance at 44.1 kHz from the final state, so the printed values come from the
// configured state and not from the defaults.
int listParameters (const PluginLoader& loader, const Configuration& configuration, int blockSize, std::ostream& out, std::ostream& err)
{
    juce::String error;
    RenderEngine engine (loader, configuration.state, blockSize);
    auto plugin = engine.createConfiguredInstance (44100.0, 2, error);

    if (plugin == nullptr)
    {
        err << "error: " << error << "\n";
        return ExitStatus::failure;
    }

    out << "Parameters (index, name, normalised value):\n";

    // getName is capped at 256 characters.
    for (auto* parameter : plugin->getParameters())
        out << "  " << parameter->getParameterIndex() << "\t" << parameter->getName (256) << "\t" << parameter->getValue() << "\n";

    out << "\nStyles (--style MODULE=STYLE; * the one in effect):\n" << StyleNames::describeAll (configuration.styles)
        << "\nLimiter ceiling: " << juce::String (configuration.ceilingDb, 2) << " dB\n";
    return ExitStatus::success;
}

/** Works out every output file and its format, and checks them all before anything is rendered. */
std::optional<std::vector<Job>> planJobs (const Options& options, juce::String& error)
{
    std::vector<Job> jobs;
    const bool demo = options.inputs.empty();
    const bool severalInputs = options.inputs.size() > 1;
    // -o counts as a folder when flagged as one, when it already is a directory, or whenever there
    // are several inputs; two inputs with -o out make out a folder even if it does not exist yet.
    const bool outputIsFolder = options.output && (options.outputNamesFolder || options.output->isDirectory() || severalInputs);

    if (outputIsFolder && demo)
    {
        error = "-o names a folder; the demo mix needs an output file";
        return std::nullopt;
    }

    // An existing file cannot serve as the folder several outputs need.
    if (severalInputs && options.output && options.output->existsAsFile())
    {
        error = "several inputs need a folder for -o, and " + options.output->getFullPathName() + " is a file";
        return std::nullopt;
    }

    // The container: --format, else the output file's extension, else the input's own when it
    // is one we write, else WAV.
    auto containerFor = [&] (const juce::File& input) -> std::optional<AudioFile::Container>
    {
        // The output's extension decides only when -o names a single file that has one; it must be
        // a container the renderer writes and must agree with any --format.
        if (options.output && ! outputIsFolder && options.output->getFileExtension().isNotEmpty())
        {
            const auto fromName = AudioFile::containerForName (options.output->getFileExtension());

            if (! fromName)
            {
                error = "cannot write " + options.output->getFileName() + ": the renderer writes .wav, .aif, .aiff and .flac files";
                return std::nullopt;
            }

            if (options.format && *options.format != *fromName)
            {
                error = "--format " + AudioFile::nameOf (*options.format) + " does not match the output file " + options.output->getFileName();
                return std::nullopt;
            }

            return fromName;
        }

        if (options.format)
            return options.format;

        // With no -o and no --format, a FLAC input is written as FLAC, and an input whose
        // extension names no container the renderer writes falls back to WAV.
        return AudioFile::containerForName (input.getFileExtension()).value_or (AudioFile::Container::wav);
    };

    // The demo is planned as one job with an empty input file, which the naming below and load
    // recognise.
    const auto inputs = demo ? std::vector<juce::File> { juce::File() } : options.inputs;

    for (const auto& input : inputs)
    {
        const auto container = containerFor (input);

        if (! container)
            return std::nullopt;

        const auto extension = "." + AudioFile::extensionOf (*container);
        Job job { input, {}, { *container, options.bits } };

        if (options.output && ! outputIsFolder)
            job.output = options.output->getFileExtension().isEmpty() ? options.output->withFileExtension (extension) : *options.output;
        else if (outputIsFolder)
            job.output = options.output->getChildFile (input.getFileNameWithoutExtension() + extension);
        else if (demo)
            job.output = juce::File::getCurrentWorkingDirectory().getChildFile ("valmora-demo" + extension);
        else
            job.output = input.getSiblingFile (input.getFileNameWithoutExtension() + "-valmora" + extension);

        jobs.push_back (job);
    }

    if (const auto problem = AudioFile::checkWritable (jobs.front().format))
    {
        error = *problem;
        return std::nullopt;
    }

    // Each output is compared with every input and every earlier output, so the first clash found
    // is the one reported.
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        for (const auto& input : options.inputs)
            if (jobs[i].output == input)
            {
                error = "the output " + jobs[i].output.getFullPathName() + " would replace its input; choose another name with -o";
                return std::nullopt;
            }

        for (size_t j = 0; j < i; ++j)
            if (jobs[i].output == jobs[j].output)
            {
                error = jobs[j].input.getFullPathName() + " and " + jobs[i].input.getFullPathName() + " would both be written to "
                      + jobs[i].output.getFullPathName();
                return std::nullopt;
            }
    }

    return jobs;
}

// Everything one file carries between load, the gain passes and finish.
struct TrackState
{
    Job job;
    juce::String inputName;
    juce::String inputFormat;
    juce::AudioBuffer<float> input;
    double sampleRate = 0.0;
    // Counts real renders only; a request served from the kept render does not add to it.
    int renders = 0;
    double processingSeconds = 0.0;
    // Empty until the first render; it is the key render uses to skip repeating a render at the
    // same gain.
    std::optional<double> renderedGainDb; ///< the gain of `rendered`
    RenderEngine::Output rendered;
    double renderedLoudness = 0.0;
};

// Holds references only, so the options, the engine and the error stream must outlive it.
class SessionRunner
{
public:
    SessionRunner (const Options& optionsToUse, const RenderEngine& engineToUse, std::ostream& errorStream)
        : options (optionsToUse), engine (engineToUse), err (errorStream)
    {
    }

    bool load (TrackState& track, juce::String& error) const
    {
        // The demo is synthesised in place of reading a file, at its fixed rate and length.
        if (track.job.input == juce::File())
        {
            track.inputName = "synthesised demo mix";
            track.inputFormat = "synthesised";
            track.sampleRate = demoSampleRate;
            track.input = makeDemoMix (demoSampleRate, demoSeconds);
            return true;
        }

        // On failure read leaves its message in error and the track is left unfilled.
        auto contents = AudioFile::read (track.job.input, error);

        if (! contents)
            return false;

        track.inputName = track.job.input.getFullPathName();
        track.inputFormat = contents->formatName;
        track.sampleRate = contents->sampleRate;
        track.input = std::move (contents->samples);

        // The plug-in prepares its modules for at least 44.1 kHz whatever the host's rate, so below
        // that every filter frequency and time constant is off by the ratio of the rates.
        if (track.sampleRate < 44100.0)
            err << "warning: " << track.job.input.getFileName() << " is at " << juce::String (track.sampleRate, 0)
                << " Hz; the plug-in runs its modules at 44100 Hz, so its filters and times are off by a factor of "
                << juce::String (44100.0 / track.sampleRate, 2) << " (resample to 44.1 kHz or more first)\n";

        return true;
    }

    /** Renders a track at a gain (or keeps the render it has at that gain); false on failure. */
    bool render (TrackState& track, double gainDb, juce::String& error)
    {
        // A gain within 1e-9 dB of the kept render's returns at once, so the final render in
        // findTrackGain and a search probe that repeats a gain render nothing.
        if (track.renderedGainDb && std::abs (*track.renderedGainDb - gainDb) < 1.0e-9)
            return true;

        // The bar is shown only for inputs longer than a minute; 90 s at 48 kHz is 4320000 frames
        // against a limit of 2880000.
        const bool showProgress = ! options.quiet && track.input.getNumSamples() > track.sampleRate * 60.0;
        auto progress = [&] (double fraction)
        {
            const int percent = (int) (100.0 * fraction);
            // The bar is 40 characters wide: at 55 percent it shows 22 '#'.
            std::fprintf (stderr, "\r[%-40s] %3d%%", std::string ((size_t) (percent * 40 / 100), '#').c_str(), percent);
        };

        auto output = engine.render (track.input, track.sampleRate, gainDb, error,
                                     showProgress ? std::function<void (double)> (progress) : std::function<void (double)>());

        // Blanks the bar line so that later messages start on a clean line.
        if (showProgress)
            std::fprintf (stderr, "\r%50s\r", "");

        if (! output)
            return false;

        ++track.renders;
        track.processingSeconds += output->processingSeconds;
        track.rendered = std::move (*output);
        track.renderedGainDb = gainDb;
        // Silence measures minus infinity, which the pass line prints as "-inf".
        track.renderedLoudness = Loudness::integrated (track.rendered.samples, track.sampleRate);

        if (! options.quiet && options.targetLufs)
            err << "  " << track.job.output.getFileName() << ": pass " << track.renders << " at "
                << (gainDb >= 0.0 ? "+" : "") << juce::String (gainDb, 2) << " dB -> "
                << (std::isfinite (track.renderedLoudness) ? juce::String (track.renderedLoudness, 2) : juce::String ("-inf"))
                << " LUFS\n";

        return true;
    }

    // Only valid with a loudness target set, since it dereferences it.
    GainSearch::Settings searchSettings (double startGainDb) const
    {
        GainSearch::Settings settings;
        settings.targetLufs = *options.targetLufs;
        settings.toleranceLu = searchToleranceLu;
        settings.startGainDb = startGainDb;
        return settings;
    }

    /** Searches the gain for one track; its closest render is kept. */
    bool findTrackGain (TrackState& track, juce::String& error)
    {
        bool failed = false;

        // A failed render hands minus infinity to the search and sets failed, so every later probe
        // returns at once without rendering and error keeps the first failure's message.
        const auto result = GainSearch::find (searchSettings (0.0), [&] (double gainDb)
        {
            if (failed || ! render (track, gainDb, error))
            {
                failed = true;
                return -std::numeric_limits<double>::infinity();
            }

            return track.renderedLoudness;
        });

        if (failed)
            return false;

        // The search ends on its closest pass, which need not be the last one rendered.
        return render (track, result.gainDb, error);
    }

    /** Searches one gain for all tracks so that the loudest meets the target. The loudest after
        processing is found from a first pass over all tracks; the search then renders only that
        track, and a final pass over all confirms that no other track has become the loudest. */
    std::optional<double> findAlbumGain (std::vector<TrackState>& tracks, juce::String& error)
    {
        double gainDb = 0.0;
        bool failed = false;

        // Renders every track at one gain and returns the index of the loudest finite loudness;
        // silent tracks never lead, and the result is empty when all are silent or a render fails.
        auto renderAll = [&] (double gain) -> std::optional<size_t>
        {
            std::optional<size_t> loudest;

            for (size_t i = 0; i < tracks.size(); ++i)
            {
                if (! render (tracks[i], gain, error))
                {
                    failed = true;
                    return std::nullopt;
                }

                if (std::isfinite (tracks[i].renderedLoudness)
                    && (! loudest || tracks[i].renderedLoudness > tracks[*loudest].renderedLoudness))
                    loudest = i;
            }

            return loudest;
        };

        // The first pass at 0 dB picks the track that leads after processing.
        auto lead = renderAll (gainDb);

        // At most three searches: if track A leads at 0 dB, the gain is searched on A and all
        // tracks are rendered again; should track B then sit above the target plus 0.05 LU, the
        // next search starts from the current gain on B.
        for (int round = 0; round < 3 && lead && ! failed; ++round)
        {
            const auto result = GainSearch::find (searchSettings (gainDb), [&] (double gain)
            {
                if (failed || ! render (tracks[*lead], gain, error))
                {
                    failed = true;
                    return -std::numeric_limits<double>::infinity();
                }

                return tracks[*lead].renderedLoudness;
            });

            if (failed)
                break;

            gainDb = result.gainDb;
            const auto loudest = renderAll (gainDb);

            // Stops once the leader is unchanged, or the new loudest track is within the search
            // tolerance, or nothing measures finite.
            if (failed || ! loudest || *loudest == *lead
                || tracks[*loudest].renderedLoudness <= *options.targetLufs + searchToleranceLu)
                break;

            lead = loudest;
        }

        if (failed)
            return std::nullopt;

        // If every track is silent no search runs and the gain stays at 0 dB.
        return gainDb;
    }

    /** Quantises, measures and writes a track's render; fills in its report. */
    bool finish (TrackState& track, TrackReport& report, juce::String& error) const
    {
        auto& samples = track.rendered.samples;
        // The seed is derived from the output's file name, so the same name gets the same dither
        // noise on every run.
        const auto seed = (uint32_t) track.job.output.getFileName().hashCode();
        // Quantises the render in place, so the figures measured below and the file written both
        // describe the quantised samples.
        const auto quantisation = AudioFile::quantise (samples, track.job.format.bits, seed);

        report.input = track.inputName;
        report.inputFormat = track.inputFormat;
        report.output = track.job.output;
        report.outputFormat = AudioFile::nameOf (track.job.format.container);
        report.bits = track.job.format.bits;
        report.dithered = quantisation.dithered;
        report.clippedSamples = quantisation.clippedSamples;
        report.channels = track.input.getNumChannels();
        report.sampleRate = track.sampleRate;
        report.durationSeconds = track.input.getNumSamples() / track.sampleRate;
        // The peak is the largest magnitude over all channels of the unprocessed input.
        report.inputPeakDb = Loudness::toDecibels (track.input.getMagnitude (0, track.input.getNumSamples()));
        report.inputLoudnessLufs = Loudness::integrated (track.input, track.sampleRate);
        report.outputFigures = Loudness::measure (samples, track.sampleRate);
        report.latencySamples = track.rendered.latencySamples;
        report.gainDb = track.renderedGainDb.value_or (0.0);
        report.passes = track.renders;
        report.targetLufs = options.targetLufs;
        // Audio seconds rendered per processing second over all passes: a 60 s file rendered 3
        // times in 9 s gives 20.
        report.realTimeFactor = track.processingSeconds > 0.0 ? report.durationSeconds * track.renders / track.processingSeconds : 0.0;

        if (! AudioFile::write (track.job.output, samples, track.sampleRate, track.job.format, error))
            return false;

        if (track.job.input == juce::File())
        {
            // The demo's dry mix beside it, for comparison.
            auto dry = track.input;
            AudioFile::quantise (dry, track.job.format.bits, seed + 1);
            const auto dryFile = track.job.output.getSiblingFile (track.job.output.getFileNameWithoutExtension() + "-dry"
                                                                  + track.job.output.getFileExtension());
            if (! AudioFile::write (dryFile, dry, track.sampleRate, track.job.format, error))
                return false;
        }

        return true;
    }

private:
    const Options& options;
    const RenderEngine& engine;
    std::ostream& err;
};

bool writeReportFile (const juce::File& file, const juce::String& json, juce::String& error)
{
    // The JSON goes to a hidden temporary file next to the target, which then replaces the target,
    // so a partly written report never takes its place.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    if (! temporary.getFile().replaceWithText (json + "\n") || ! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write the report " + file.getFullPathName();
        return false;
    }

    return true;
}
} // namespace

int runSession (const Options& options, std::ostream& out, std::ostream& err)
{
    if (options.help)
    {
        out << Options::usage();
        return ExitStatus::success;
    }

    juce::String error;
    auto fail = [&] (int status) { err << "error: " << error << "\n"; return status; };

    const auto loader = PluginLoader::open (options.plugin, error);

    if (loader == nullptr)
        return fail (ExitStatus::failure);

    // Everything the user can get wrong is checked before the first render.
    const auto configuration = configure (*loader, options, error);

    // A configuration failure comes from what the user asked for, so it exits with the usage
    // status.
    if (! configuration)
        return fail (ExitStatus::usage);

    // Listing comes before the input checks, so it needs no input files.
    if (options.listParameters)
        return listParameters (*loader, *configuration, options.blockSize, out, err);

    for (const auto& input : options.inputs)
        if (const auto problem = AudioFile::checkReadable (input))
        {
            error = *problem;
            return fail (ExitStatus::failure);
        }

    auto jobs = planJobs (options, error);

    if (! jobs)
        return fail (ExitStatus::usage);

    // A folder named for several outputs is made now that everything else has been checked.
    if (options.output && jobs->front().output.getParentDirectory() == *options.output && ! options.output->isDirectory()
        && ! options.output->createDirectory().wasOk())
    {
        error = "cannot make the output folder " + options.output->getFullPathName();
        return fail (ExitStatus::failure);
    }

    for (const auto& job : *jobs)
        if (const auto problem = AudioFile::checkCanWrite (job.output))
        {
            error = *problem;
            return fail (ExitStatus::failure);
        }

    // After the output folder is made: the report may go into it.
    if (options.report)
        if (const auto problem = AudioFile::checkCanWrite (*options.report))
        {
            error = *problem;
            return fail (ExitStatus::failure);
        }

    RunReport run;
    run.plugin = options.plugin.getFullPathName();
    run.preset = options.preset;
    run.ceilingDb = configuration->ceilingDb;
    run.targetLufs = options.targetLufs;
    run.album = options.album;

    // Each choice is recorded by its message names, in the order given.
    for (const auto& choice : options.styles)
        run.styles.add (StyleNames::moduleName (choice.moduleIndex) + "=" + StyleNames::styleName (choice.moduleIndex, choice.styleIndex));

    for (const auto& [name, value] : options.settings)
        run.parameters.add (name + "=" + juce::String (value));

    RenderEngine engine (*loader, configuration->state, options.blockSize);
    SessionRunner runner (options, engine, err);
    bool allReached = true;
    int status = ExitStatus::success;

    // Does nothing without a target; in album mode every track is judged by the loudest output, in
    // single mode by its own.
    auto judge = [&] (TrackReport& report, double loudestLufs)
    {
        if (! options.targetLufs)
            return;

        // The quantised output's measured loudness is what counts; a silent result (minus
        // infinity) never reaches the target.
        report.targetReached = std::isfinite (loudestLufs) && std::abs (loudestLufs - *options.targetLufs) <= promisedToleranceLu;
        allReached = allReached && report.targetReached;
    };

    if (options.album)
    {
        // All tracks are loaded before any render, since the album gain depends on all of them;
        // any failure ends the run.
        std::vector<TrackState> tracks;

        for (const auto& job : *jobs)
        {
            tracks.push_back ({});
            tracks.back().job = job;

            if (! runner.load (tracks.back(), error))
                return fail (ExitStatus::failure);
        }

        const auto gainDb = runner.findAlbumGain (tracks, error);

        if (! gainDb)
            return fail (ExitStatus::failure);

        run.albumGainDb = *gainDb;

        for (auto& track : tracks)
        {
            run.tracks.push_back ({});

            if (! runner.finish (track, run.tracks.back(), error))
                return fail (ExitStatus::failure);
        }

        // The loudest quantised output of the album is the figure every track is judged by.
        double loudest = -std::numeric_limits<double>::infinity();
        for (const auto& report : run.tracks)
            loudest = std::max (loudest, report.outputFigures.integratedLufs);

        for (auto& report : run.tracks)
            judge (report, loudest);
    }
    else
    {
        // A failing file marks the run as failed, and the remaining files are still processed.
        for (const auto& job : *jobs)
        {
            TrackState track;
            track.job = job;

            if (! runner.load (track, error))
            {
                status = ExitStatus::failure;
                err << "error: " << error << "\n";
                continue;
            }

            // Without a target each file is rendered once at 0 dB.
            const bool rendered = options.targetLufs ? runner.findTrackGain (track, error) : runner.render (track, 0.0, error);
            TrackReport report;

            if (! rendered || ! runner.finish (track, report, error))
            {
                status = ExitStatus::failure;
                err << "error: " << error << "\n";
                continue;
            }

            judge (report, report.outputFigures.integratedLufs);
            run.tracks.push_back (report);
        }
    }

    // The text report is printed even when some files failed; it lists only the files that were
    // written.
    out << run.toText();

    if (options.report && ! writeReportFile (*options.report, run.toJson(), error))
        return fail (ExitStatus::failure);

    // targetMissed is used only when nothing failed; a failure status takes precedence over it.
    if (status == ExitStatus::success && ! allReached)
    {
        err << "warning: the loudness target of " << juce::String (*options.targetLufs, 2)
            << " LUFS was out of reach for at least one file (closest result written)\n";
        status = ExitStatus::targetMissed;
    }

    return status;
}
