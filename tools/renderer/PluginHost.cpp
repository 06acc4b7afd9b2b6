#include "PluginHost.h"
#include "ValmoraAudioProcessor.h"

namespace juce
{
// JUCE's message loop step (juce_events, not in its headers): delivers one pending message, or
// returns false at once when there is none and the argument is true.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// JUCE's VST3 hosting keeps an instance's state as a small XML document whose "IComponent" child
// holds the component's state stream in base64; that stream is the plug-in's own state blob.
constexpr const char* vst3StateTag = "VST3PluginState";
constexpr const char* vst3ComponentTag = "IComponent";

bool isVst3 (const juce::AudioPluginInstance& instance)
{
    return instance.getPluginDescription().pluginFormatName == juce::VST3PluginFormat::getFormatName();
}

bool isLv2 (const juce::AudioPluginInstance& instance)
{
    return instance.getPluginDescription().pluginFormatName == juce::LV2PluginFormat::getFormatName();
}

/** The URIs of the plug-ins an LV2 bundle's manifest declares ("<uri>" followed by "a lv2:Plugin"). */
juce::StringArray lv2PluginUris (const juce::File& bundle)
{
    juce::StringArray uris;
    juce::StringArray lines;
    lines.addLines (bundle.getChildFile ("manifest.ttl").loadFileAsString());

    for (int index = 0; index + 1 < lines.size(); ++index)
    {
        const auto subject = lines[index].trim();

        if (subject.startsWithChar ('<') && subject.endsWithChar ('>') && lines[index + 1].trim().startsWith ("a lv2:Plugin"))
            uris.add (subject.substring (1, subject.length() - 1));
    }

    return uris;
}

/** Another bundle in the standard LV2 folders that declares `uri`. A host loads one bundle per
    URI, the installed one first, so rendering with a second copy would silently use the other. */
juce::File otherBundleDeclaring (const juce::String& uri, const juce::File& bundle, const juce::FileSearchPath& folders)
{
    for (int index = 0; index < folders.getNumPaths(); ++index)
        for (const auto& other : folders[index].findChildFiles (juce::File::findDirectories, false, "*.lv2"))
            if (other.getLinkedTarget() != bundle.getLinkedTarget() && lv2PluginUris (other).contains (uri))
                return other;

    return {};
}

// JUCE's LV2 hosting keeps an instance's state as lilv's Turtle text. The plug-in stores its own
// state blob in it as one string property, in JUCE's base64 form.
juce::String lv2StateProperty (const juce::AudioPluginInstance& instance)
{
    return "<" + instance.getPluginDescription().fileOrIdentifier + ":StateString>";
}

/** Host parameter changes reach an LV2 plug-in with its next block, and a plug-in's own changes
    (those of a restored state) reach the host's parameters the same way. An empty block, between
    activation and deactivation as LV2 requires, delivers both without processing any audio. */
void exchangePendingParameterChanges (juce::AudioPluginInstance& instance)
{
    const double sampleRate = instance.getSampleRate() > 0.0 ? instance.getSampleRate() : 48000.0;
    const int blockSize = instance.getBlockSize() > 0 ? instance.getBlockSize() : 512;
    instance.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> storage (std::max (1, std::max (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels())), 1);
    juce::AudioBuffer<float> empty (storage.getArrayOfWritePointers(), storage.getNumChannels(), 0);
    juce::MidiBuffer midi;
    instance.processBlock (empty, midi);
    instance.releaseResources();
}

/** The range of the quoted string that follows `property` in `text`, without its quotes. */
juce::Range<int> lv2StateStringRange (const juce::String& text, const juce::String& property)
{
    const auto propertyStart = text.indexOf (property);

    if (propertyStart < 0)
        return {};

    const auto open = text.indexOfChar (propertyStart + property.length(), '"');
    const auto close = open < 0 ? -1 : text.indexOfChar (open + 1, '"');

    if (close < 0 || text.substring (propertyStart + property.length(), open).trim().isNotEmpty())
        return {};

    return { open + 1, close };
}
} // namespace

PluginLoader::PluginLoader (std::unique_ptr<juce::AudioPluginFormat> formatToUse, const juce::PluginDescription& found)
    : format (std::move (formatToUse)), description (found)
{
}

PluginLoader::~PluginLoader() = default;

std::unique_ptr<PluginLoader> PluginLoader::open (const juce::File& path, juce::String& error)
{
    if (! path.exists())
    {
        error = "plug-in not found at " + path.getFullPathName();
        return nullptr;
    }

    std::unique_ptr<juce::AudioPluginFormat> format;

    juce::String identifier = path.getFullPathName();

    if (path.hasFileExtension ("vst3"))
        format = std::make_unique<juce::VST3PluginFormat>();

    if (path.hasFileExtension ("lv2") && path.isDirectory())
    {
        // LV2 names plug-ins by URI, not by file: the bundle's folder is searched and the
        // plug-in its manifest declares is taken.
        format = std::make_unique<juce::LV2PluginFormat>();
        const auto uris = lv2PluginUris (path);

        if (uris.isEmpty())
        {
            error = "no LV2 plug-in declared in " + path.getChildFile ("manifest.ttl").getFullPathName();
            return nullptr;
        }

        identifier = uris[0];
        const auto installed = otherBundleDeclaring (identifier, path, format->getDefaultLocationsToSearch());

        if (installed != juce::File())
        {
            error = identifier + " is also installed in " + installed.getFullPathName()
                  + "; a host loads one copy per URI, so render with that one or remove it";
            return nullptr;
        }

        format->searchPathsForPlugins (juce::FileSearchPath (path.getParentDirectory().getFullPathName()), false, false);
    }

    if (format == nullptr)
    {
        error = "not a plug-in bundle this renderer hosts (.vst3, .lv2): " + path.getFullPathName();
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, identifier);

    if (types.isEmpty())
    {
        error = "no " + format->getName() + " plug-in found in " + path.getFullPathName();
        return nullptr;
    }

    return std::unique_ptr<PluginLoader> (new PluginLoader (std::move (format), *types[0]));
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::createInstance (double sampleRate, int blockSize, juce::String& error) const
{
    auto instance = format->createInstanceFromDescription (description, sampleRate, blockSize, error);

    if (instance == nullptr && error.isEmpty())
        error = "cannot create an instance of " + description.fileOrIdentifier;

    if (instance == nullptr)
        return instance;

    if (isLv2 (*instance))
    {
        // An LV2 plug-in reports its latency through an output port, which holds a value only
        // after the first block. A second instance runs one block of silence so that this one
        // reports its latency before its first block, as the render needs.
        juce::String ignored;

        if (auto probe = format->createInstanceFromDescription (description, sampleRate, blockSize, ignored))
        {
            probe->prepareToPlay (sampleRate, blockSize);
            juce::AudioBuffer<float> silence (std::max (probe->getTotalNumInputChannels(), probe->getTotalNumOutputChannels()), blockSize);
            silence.clear();
            juce::MidiBuffer midi;
            probe->processBlock (silence, midi);
            instance->setLatencySamples (probe->getLatencySamples());
            probe->releaseResources();
        }
    }
    else
    {
        // A VST3 plug-in announces the latency of a new sample rate through a message posted to
        // the host's message loop: prepare at the render's rate now and deliver what is pending,
        // so that the reported latency is already that rate's when the render prepares again.
        instance->prepareToPlay (sampleRate, blockSize);

        for (int message = 0; message < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++message)
        {
        }

        instance->releaseResources();
    }

    return instance;
}

std::optional<juce::MemoryBlock> PluginLoader::getPluginState (juce::AudioPluginInstance& instance)
{
    if (isLv2 (instance))
    {
        exchangePendingParameterChanges (instance);
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);
        const auto text = hostState.toString();
        const auto range = lv2StateStringRange (text, lv2StateProperty (instance));
        juce::MemoryBlock state;

        if (range.isEmpty() || ! state.fromBase64Encoding (text.substring (range.getStart(), range.getEnd())))
            return std::nullopt;

        return state;
    }

    if (! isVst3 (instance))
        return std::nullopt;

    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (xml == nullptr || ! xml->hasTagName (vst3StateTag))
        return std::nullopt;

    auto* component = xml->getChildByName (vst3ComponentTag);
    juce::MemoryBlock state;

    if (component == nullptr || ! state.fromBase64Encoding (component->getAllSubText()))
        return std::nullopt;

    return state;
}

bool PluginLoader::setPluginState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    if (isLv2 (instance))
    {
        // The instance's own state text, with the plug-in's blob replaced, so everything else
        // lilv keeps in it (the control ports' values) stays as it is. Parameter changes still on
        // their way to the plug-in are delivered first, so they cannot undo the state afterwards.
        exchangePendingParameterChanges (instance);
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);
        const auto text = hostState.toString();
        const auto range = lv2StateStringRange (text, lv2StateProperty (instance));

        if (range.isEmpty())
            return false;

        const auto replaced = text.replaceSection (range.getStart(), range.getLength(), state.toBase64Encoding());
        instance.setStateInformation (replaced.toRawUTF8(), (int) replaced.getNumBytesAsUTF8());
        exchangePendingParameterChanges (instance);
        return true;
    }

    if (! isVst3 (instance))
        return false;

    juce::XmlElement hostState (vst3StateTag);
    hostState.createNewChildElement (vst3ComponentTag)->addTextElement (state.toBase64Encoding());
    juce::MemoryBlock hostStateData;
    juce::AudioProcessor::copyXmlToBinary (hostState, hostStateData);
    instance.setStateInformation (hostStateData.getData(), (int) hostStateData.getSize());
    return true;
}

juce::AudioProcessorParameter* PluginLoader::findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    // A JUCE-built VST3 publishes each parameter under a number derived from its string identifier;
    // the LV2 build under a URI ending in the identifier made into a Turtle name ("p12COMP").
    const juce::String vst3Identifier ((juce::uint32) name.hashCode() & 0x7fffffffu);
    const auto lv2Suffix = ":" + ValmoraAudioProcessor::lv2ParameterIdentifier (name);

    for (auto* parameter : instance.getParameters())
    {
        if (parameter->getName (256).equalsIgnoreCase (name))
            return parameter;

        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == name || (isVst3 (instance) && hosted->getParameterID() == vst3Identifier)
                || (isLv2 (instance) && hosted->getParameterID().endsWith (lv2Suffix)))
                return parameter;
    }

    return nullptr;
}
