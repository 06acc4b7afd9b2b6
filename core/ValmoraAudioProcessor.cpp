#include "ValmoraAudioProcessor.h"
#include "ValmoraAudioProcessorEditor.h"

#include "ModuleStyles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int numFixedWords = HostParameters::firstBandGainParameter + 80; // fields 1 and 2
constexpr int minimumBlobSize = numFixedWords * 4;

float decibelsOf (const ParameterDescriptor& descriptor, float normalised) noexcept
{
    return descriptor.toRealValue (normalised);
}

/** Reads little-endian words from a blob; a word that cannot be read in full reads as 0. */
class BlobReader
{
public:
    BlobReader (const void* data, int size) : bytes (static_cast<const uint8_t*> (data)), size (std::max (0, size)) {}

    bool hasData() const noexcept { return position < size; }

    int32_t readInt() noexcept
    {
        uint32_t word = 0;

        if (position + 4 <= size)
            word = (uint32_t) bytes[position] | ((uint32_t) bytes[position + 1] << 8)
                 | ((uint32_t) bytes[position + 2] << 16) | ((uint32_t) bytes[position + 3] << 24);

        position += 4;
        return (int32_t) word;
    }

    /** A normalised value: non-finite or out-of-range floats are brought into 0..1, and a NaN
        becomes `fallback`, so a corrupt blob can never push NaN into the filters. */
    float readNormalised (float fallback) noexcept
    {
        const int32_t word = readInt();
        float value;
        std::memcpy (&value, &word, sizeof (value));

        if (std::isnan (value))
            return fallback;

        return std::clamp (value, 0.0f, 1.0f);
    }

private:
    const uint8_t* bytes;
    int size;
    int position = 0;
};

void writeFloat (juce::MemoryOutputStream& stream, float value)
{
    stream.writeFloat (value);
}
} // namespace

//==============================================================================
ValmoraAudioProcessor::ValmoraAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      presetStore ("valmora", "group.tarnwick.valmora2", legacyPresetBlobSize, "Valmora", "Factory Presets", "User Presets")
{
    chain = { &addDist, &addComp, &hpFilter, &preComp, &multibandComp, &msStereo, &fbEq, &limiter };
    modules = { &hpFilter, &preComp, &multibandComp, &msStereo, &fbEq, &limiter, &addDist, &addComp };

    hostDescriptors.assign (std::begin (HostParameters::processorDescriptors), std::end (HostParameters::processorDescriptors));

    for (int moduleIndex = 0; moduleIndex < numModules; ++moduleIndex)
    {
        setModuleStyle (moduleIndex, ModuleStyles::defaultStyle (moduleIndex));

        for (int macro = 0; macro < modules[(size_t) moduleIndex]->getNumMacros(); ++macro)
        {
            auto descriptor = modules[(size_t) moduleIndex]->getMacroDescriptor (macro);
            descriptor.index = (int32_t) hostDescriptors.size();
            hostDescriptors.push_back (descriptor);
        }
    }

    int32_t offset = HostParameters::firstMacroParameter;

    for (auto* module : modules)
    {
        module->setMacroIndexOffset (offset);
        offset += module->getNumMacros();
    }

    createHostParameters();
    loadStartupPreset();

    // From here on state and style loads on the message thread run while the audio thread may be
    // inside a frame; the modules hand such changes to processBlock instead of applying them.
    for (auto* module : modules)
        module->deferParameterChanges();

    // The modules start prepared for 44.1 kHz; report their latency now so a host that asks
    // before the first preparation already sees a true figure.
    setLatencySamples (mainChainLatency());
}

int ValmoraAudioProcessor::mainChainLatency() const
{
    int latency = 0;

    for (int position = 2; position < numModules; ++position)
        latency += chain[(size_t) position]->getLatencySamples();

    return latency;
}

ValmoraAudioProcessor::~ValmoraAudioProcessor() = default;

juce::String ValmoraAudioProcessor::lv2ParameterIdentifier (const juce::String& identifier)
{
    juce::String name;

    for (const auto character : identifier)
        name << ((character < 128 && juce::CharacterFunctions::isLetterOrDigit (character)) ? juce::String::charToString (character) : "_");

    return juce::CharacterFunctions::isLetter (name[0]) ? name : "p" + name;
}

void ValmoraAudioProcessor::createHostParameters()
{
    // An LV2 host names each parameter by a URI whose last part is a Turtle name, which neither
    // starts with a digit nor holds a space; JUCE's LV2 wrapper would otherwise replace those
    // characters and so give "4BYPASS" to "9BYPASS" one and the same name. The LV2 build uses
    // names derived from the same identifiers; the other formats keep them as they are.
    const bool forLV2 = wrapperType == wrapperType_LV2;

    auto add = [this, forLV2] (const juce::String& identifier, const juce::String& name, float normalisedDefault)
    {
        const auto hostIdentifier = forLV2 ? lv2ParameterIdentifier (identifier) : identifier;
        auto parameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { hostIdentifier, 1 }, name,
                                                                      juce::NormalisableRange<float> (0.0f, 1.0f),
                                                                      normalisedDefault);
        parameters.push_back (parameter.get());
        addParameter (parameter.release());
    };

    for (int index = 0; index < HostParameters::numProcessorParameters; ++index)
    {
        const auto& descriptor = hostDescriptors[(size_t) index];
        add (juce::String (index) + descriptor.name, HostParameters::processorParameterNames[index], descriptor.normalisedDefault());
    }

    LinearRamp* gains[] = { &inputGain, &outputGain, &addGain };

    for (int index = 0; index < 3; ++index)
        gains[index]->initialise (std::pow (10.0f, hostDescriptors[(size_t) index].defaultValue / 20.0f));

    // Macros in module index order; the parallel compressor shares its macro name with the pre
    // compressor, so the host sees it as "Add Comp Amount".
    for (auto* module : modules)
    {
        for (int macro = 0; macro < module->getNumMacros(); ++macro)
        {
            const int index = module->getMacroIndexOffset() + macro;
            const auto& descriptor = hostDescriptors[(size_t) index];
            const juce::String name = juce::String (module == &addComp ? "Add " : "") + module->getMacroName (macro);
            add (juce::String (index) + descriptor.name, name, descriptor.normalisedDefault());
        }
    }

    for (int band = 0; band < HostParameters::numBands; ++band)
    {
        const juce::String name = HostParameters::bandGainParameterNames[band];
        add (name.removeCharacters (" -"), name, HostParameters::bandGainDescriptors[band].normalisedDefault());
    }
}

void ValmoraAudioProcessor::loadStartupPreset()
{
    if (! presetStore.findPreset ("Master", "Default"))
        return;

    const auto& current = presetStore.getCurrentPreset();
    const auto data = presetStore.readPresetFile (current.categoryIndex, current.itemIndex);

    if (data == nullptr)
        return;

    if (const auto payload = presetStore.unpackPresetData (data->getData(), data->getSize()))
        loadState (payload->getData(), (int) payload->getSize(), true);
}

//==============================================================================
bool ValmoraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.isEmpty() || layouts.outputBuses.isEmpty())
        return false;

    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();
    return input == output && (input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo());
}

juce::AudioProcessorParameter* ValmoraAudioProcessor::getBypassParameter() const
{
    // JUCE's LV2 wrapper would write the host's "enabled" port into this parameter on every block,
    // so "Global Bypass" could neither be automated, nor restored from a state, nor switched in the
    // window. The LV2 build therefore has no host bypass parameter: the port reaches
    // processBlockBypassed instead, and both bypasses act.
    if (wrapperType == wrapperType_LV2)
        return nullptr;

    return parameters.size() > HostParameters::globalBypass ? parameters[HostParameters::globalBypass] : nullptr;
}

juce::AudioProcessorEditor* ValmoraAudioProcessor::createEditor()
{
    return new ValmoraAudioProcessorEditor (*this);
}

//==============================================================================
float ValmoraAudioProcessor::sanitisedInput (float sample) noexcept
{
    // Nothing a host sends legitimately comes near 1000 (+60 dBFS); bounding the input there keeps
    // every gain stage and recursive filter of the chain far from overflow, and NaN becomes silence.
    constexpr float inputLimit = 1000.0f;

    if (std::fabs (sample) <= inputLimit)
        return sample;

    return std::isnan (sample) ? 0.0f : std::copysign (inputLimit, sample);
}

void ValmoraAudioProcessor::prepareToPlay (double newSampleRate, int)
{
    const double rate = std::max (newSampleRate, 44100.0);

    if (rate == sampleRate)
        return;

    sampleRate = rate;
    meter.updateSampleRate (rate);
    meter.resetLoudnessReadouts();

    for (auto* module : modules)
        module->setSampleRate ((float) rate);

    const int latency = mainChainLatency();

    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void ValmoraAudioProcessor::applyHostParameters (int numSamples) noexcept
{
    const float p0 = parameters[0]->get();
    const float p1 = parameters[1]->get();
    const float p2 = parameters[2]->get();
    const bool globalBypass = bypassedByHost || parameters[HostParameters::globalBypass]->get() >= 0.5f;

    if (globalBypass)
    {
        inputGain.setTarget (1.0f);
        outputGain.setTarget (1.0f);
        addGain.setTarget (0.0f);
    }
    else
    {
        inputGain.setTarget (decibelsToGain (decibelsOf (hostDescriptors[0], p0)));
        outputGain.setTarget (decibelsToGain (decibelsOf (hostDescriptors[1], p1)));
        addGain.setTarget (decibelsToGain (decibelsOf (hostDescriptors[2], p2)));
    }

    for (int moduleIndex = 0; moduleIndex < numModules; ++moduleIndex)
    {
        auto* module = modules[(size_t) moduleIndex];
        module->setBypassed (globalBypass || parameters[(size_t) (HostParameters::firstModuleBypass + moduleIndex)]->get() >= 0.5f);

        for (int macro = 0; macro < module->getNumMacros(); ++macro)
            module->setMacroValue (macro, parameters[(size_t) (module->getMacroIndexOffset() + macro)]->get());
    }

    for (int band = 0; band < HostParameters::numBands; ++band)
    {
        auto& ramp = multibandComp.bandGainRamps[band];
        ramp.length = std::min (256, numSamples);
        ramp.setTarget (HostParameters::bandGainDescriptors[band].toRealValue (parameters[(size_t) (HostParameters::firstBandGainParameter + band)]->get()));
    }
}

void ValmoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    prepareToPlay (getSampleRate(), numSamples);

    if (numSamples <= 0)
        return;

    for (auto* module : modules)
        module->applyPendingParameters();

    applyHostParameters (numSamples);

    const int numInputChannels = std::min (getTotalNumInputChannels(), buffer.getNumChannels());

    for (int channel = numInputChannels; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    const int numChannels = std::clamp (numInputChannels, 1, 2);

    if (numInputChannels > 0)
    {
        processFrames (buffer, numChannels, numSamples);

        if (! isFinite (buffer, numChannels, numSamples))
            recoverFromNonFiniteOutput (buffer, numSamples);
    }

    meter.addBlock (buffer.getArrayOfReadPointers(), std::min (numChannels, buffer.getNumChannels()), numSamples);
}

void ValmoraAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The host's own bypass acts as "Global Bypass" does: every module bypassed and the gains at
    // unity, with the chain's latency kept, so the signal stays lined up with the rest of the host
    // and the first block after it continues without a jump.
    bypassedByHost = true;
    processBlock (buffer, midi);
    bypassedByHost = false;
}

bool ValmoraAudioProcessor::isFinite (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    // Any NaN or infinity makes a sum of products with 0 non-finite, in whatever order it is added:
    // four lanes side by side, branch-free.
    FloatVector4 sum;
    const FloatVector4 zero;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const float* samples = buffer.getReadPointer (channel);
        int n = 0;

        for (; n + 4 <= numSamples; n += 4)
            sum += FloatVector4::load (samples + n) * zero;

        for (; n < numSamples; ++n)
            sum += FloatVector4::broadcast (samples[n]) * zero;
    }

    return sum.sum() == 0.0f;
}

void ValmoraAudioProcessor::recoverFromNonFiniteOutput (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // A last line of defence: whatever let a NaN or infinity through, the host never receives it
    // and every filter, envelope and delay starts clean with the next block.
    for (auto* module : modules)
        module->reset();

    addDelay.clear();
    buffer.clear (0, numSamples);
}

void ValmoraAudioProcessor::processFrames (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    // The chain order is fixed: hpFilter, then the tap, then preComp, multibandComp, msStereo and
    // fbEq, then the output gain and the limiter. Calling the member modules by their own type
    // (not through `chain`) binds every call statically; the per-frame order of operations is the
    // one `chain`, `tapIndex` and `outputGainIndex` describe.
    static_assert (tapIndex == 1 && outputGainIndex == 5, "processFrames spells out this chain layout");
    jassert (chain[2] == &hpFilter && chain[3] == &preComp && chain[4] == &multibandComp && chain[5] == &msStereo
             && chain[6] == &fbEq && chain[7] == &limiter && chain[0] == &addDist && chain[1] == &addComp);

    float* const* channels = buffer.getArrayOfWritePointers();
    const bool solo = addSolo.load (std::memory_order_relaxed);
    float peak = inputPeak.load (std::memory_order_relaxed);

    // Latencies only change with the sample rate and the module settings, both of which are
    // applied before the frame loop, so the alignment delay is the same for every frame of a block.
    const int mainLatency = preComp.getLatencySamples() + multibandComp.getLatencySamples()
                            + msStereo.getLatencySamples() + fbEq.getLatencySamples();
    const int parallelLatency = addDist.getLatencySamples() + addComp.getLatencySamples();
    const int difference = mainLatency - parallelLatency;

    if (difference > 0 && difference != addDelay.getDelay())
        addDelay.setDelay (difference);

    // Each module runs over a run of frames before the next module takes them. A module's state
    // belongs to it alone, so every module still sees exactly the frames, in exactly the order,
    // of the frame-by-frame chain; but within a run a module can compute what its frames do not
    // feed back (levels in dB, gains, clipper curves) for four frames at a time.
    constexpr int runLength = DSPModule::maxRunLength;

    for (int start = 0; start < numSamples; start += runLength)
    {
        const int count = std::min (runLength, numSamples - start);
        float mainLeft[runLength], mainRight[runLength];
        float parallelLeft[runLength], parallelRight[runLength];
        float add[runLength], out[runLength];
        float* const main[2] = { mainLeft, mainRight };
        float* const parallel[2] = { parallelLeft, parallelRight };

        for (int n = 0; n < count; ++n)
        {
            add[n] = addGain.next();
            const float in = inputGain.next();
            out[n] = outputGain.next();

            mainLeft[n] = sanitisedInput (channels[0][start + n]) * in;
            mainRight[n] = numChannels > 1 ? sanitisedInput (channels[1][start + n]) * in : 0.0f;
        }

        hpFilter.processRun (main, numChannels, count);

        for (int n = 0; n < count; ++n)
        {
            peak = std::max (peak, mainLeft[n] * mainLeft[n]);

            if (numChannels > 1)
                peak = std::max (peak, mainRight[n] * mainRight[n]);

            parallelLeft[n] = mainLeft[n];
            parallelRight[n] = numChannels > 1 ? mainRight[n] : mainLeft[n];
        }

        preComp.processRun (main, numChannels, count);
        multibandComp.processRun (main, numChannels, count);
        msStereo.processRun (main, numChannels, count);
        fbEq.processRun (main, numChannels, count);

        addDist.processRun (parallel, numChannels, count);
        addDist.compensateRun (main, numChannels, count, false);
        addComp.processRun (parallel, numChannels, count);
        addComp.compensateRun (main, numChannels, count, false);

        // The parallel path gets the main path's phase shifts.
        preComp.compensateRun (parallel, numChannels, count, false);
        multibandComp.compensateRun (parallel, numChannels, count, false);
        msStereo.compensateRun (parallel, numChannels, count, false);
        fbEq.compensateRun (parallel, numChannels, count, false);

        if (difference > 0)
        {
            for (int n = 0; n < count; ++n)
            {
                if (numChannels == 1)
                    parallelRight[n] = parallelLeft[n];

                addDelay.process (parallelLeft[n], parallelRight[n]);
            }
        }

        for (int channel = 0; channel < numChannels; ++channel)
        {
            float* const mainChannel = main[channel];
            const float* const parallelChannel = parallel[channel];

            for (int n = 0; n < count; ++n)
                mainChannel[n] = (solo ? parallelChannel[n] * add[n] : mainChannel[n] + parallelChannel[n] * add[n]) * out[n];
        }

        limiter.processRun (main, numChannels, count);

        for (int channel = 0; channel < numChannels; ++channel)
            std::copy (main[channel], main[channel] + count, channels[channel] + start);
    }

    inputPeak.store (peak, std::memory_order_relaxed);
}

//==============================================================================
void ValmoraAudioProcessor::setModuleStyle (int moduleIndex, int styleIndex)
{
    if (moduleIndex < 0 || moduleIndex >= numModules)
        return;

    const char* key = ModuleStyles::styleKey (moduleIndex, styleIndex);

    if (key == nullptr)
        return;

    const juce::ScopedLock lock (stateLock);
    moduleStyle[(size_t) moduleIndex].store (styleIndex, std::memory_order_relaxed);

    const juce::String resourceName = juce::String (key) + "_" + ModuleStyles::moduleKeys[moduleIndex];
    auto* module = modules[(size_t) moduleIndex];
    float values[64];

    if (ModuleStyles::normalisedStyleData (resourceName.toRawUTF8(), *module, values, 64) == module->getNumParameters())
        module->setParameterValues (values);
}

void ValmoraAudioProcessor::saveState (juce::MemoryBlock& destination, bool asPreset)
{
    juce::MemoryOutputStream stream (destination, true);

    for (int index = 0; index < HostParameters::firstBandGainParameter; ++index)
        writeFloat (stream, normalisedValue (parameters[(size_t) index]));

    for (auto* module : modules)
        for (int index = 0; index < module->getNumParameters(); ++index)
            writeFloat (stream, module->getParameter (index));

    for (const auto& style : moduleStyle)
        stream.writeInt (style.load (std::memory_order_relaxed));

    for (const auto& enabled : multibandComp.bandEnabled)
        stream.writeInt (enabled.load (std::memory_order_relaxed) >= 0.5f ? 1 : 0);

    stream.writeInt (getAddSolo() ? 1 : 0);

    if (! asPreset)
    {
        for (int reserved = 0; reserved < 3; ++reserved)
            stream.writeInt (0);

        stream.writeInt (reservedFlag ? 1 : 0);

        const auto& current = presetStore.getCurrentPreset();
        int32_t categoryHash = 0, presetHash = 0;

        if (current.valid)
        {
            const auto& categories = presetStore.getCategories();
            const bool inRange = current.categoryIndex >= 0 && current.categoryIndex < (int) categories.size();
            categoryHash = inRange ? categories[(size_t) current.categoryIndex].displayName.hashCode() : juce::String().hashCode();
            presetHash = current.name.hashCode();
        }

        stream.writeInt (categoryHash);
        stream.writeInt (presetHash);
    }

    for (int band = 0; band < HostParameters::numBands; ++band)
        writeFloat (stream, normalisedValue (parameters[(size_t) (HostParameters::firstBandGainParameter + band)]));
}

bool ValmoraAudioProcessor::loadState (const void* data, int sizeInBytes, bool asPreset)
{
    // A blob without every host value and module parameter cannot be from this plug-in; applying
    // it would zero the parameters and silence the instance, so it is refused whole.
    if (data == nullptr || sizeInBytes < minimumBlobSize)
        return false;

    const bool shortBlob = asPreset ? sizeInBytes < 461 : sizeInBytes < 477;
    BlobReader reader (data, sizeInBytes);

    for (int index = 0; index < HostParameters::firstBandGainParameter; ++index)
    {
        auto* parameter = parameters[(size_t) index];
        parameter->setValueNotifyingHost (reader.readNormalised (normalisedDefault (parameter)));
    }

    for (auto* module : modules)
    {
        for (int index = 0; index < module->getNumParameters(); ++index)
        {
            const float fallback = module->getParameterDescriptor (index).normalisedDefault();
            module->setParameter (index, reader.readNormalised (fallback));
        }
    }

    if (reader.hasData())
    {
        for (int moduleIndex = 0; moduleIndex < numModules; ++moduleIndex)
            setModuleStyle (moduleIndex, reader.readInt());
    }
    else
    {
        for (int moduleIndex = 0; moduleIndex < numModules; ++moduleIndex)
            setModuleStyle (moduleIndex, ModuleStyles::defaultStyle (moduleIndex));
    }

    if (reader.hasData())
        for (auto& enabled : multibandComp.bandEnabled)
            enabled.store (reader.readInt() != 0 ? 1.0f : 0.0f, std::memory_order_relaxed);

    if (reader.hasData())
        setAddSolo (reader.readInt() != 0);

    if (! asPreset)
    {
        if (reader.hasData())
            for (int reserved = 0; reserved < 3; ++reserved)
                reader.readInt();

        if (reader.hasData())
            reservedFlag = reader.readInt() != 0;

        if (reader.hasData())
        {
            const int32_t categoryHash = reader.readInt();
            const int32_t presetHash = reader.readInt();
            bool selected = false;
            const auto& categories = presetStore.getCategories();

            for (int categoryIndex = 0; categoryIndex < (int) categories.size() && ! selected; ++categoryIndex)
            {
                if (categories[(size_t) categoryIndex].displayName.hashCode() != categoryHash)
                    continue;

                for (const auto& item : categories[(size_t) categoryIndex].items)
                {
                    if (item.name.hashCode() == presetHash)
                    {
                        selected = presetStore.selectPreset (categoryIndex, item.itemIndex);
                        break;
                    }
                }
            }

            if (! selected)
                presetStore.setCurrentPresetInvalid (presetStore.getCurrentPreset().name);
        }
    }

    for (int band = 0; band < HostParameters::numBands; ++band)
    {
        auto* parameter = parameters[(size_t) (HostParameters::firstBandGainParameter + band)];
        const float defaultValue = normalisedDefault (parameter);
        parameter->setValueNotifyingHost (shortBlob || ! reader.hasData() ? defaultValue : reader.readNormalised (defaultValue));
    }

    sendChangeMessage();
    return true;
}
