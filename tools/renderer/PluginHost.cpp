/*
 * Wraps JUCE plug-in hosting for one VST3 bundle. open checks the path and keeps the format object
 * together with the first plug-in description found in the bundle, and createInstance makes
 * instances from that pair. The static helpers work on any instance. getPluginState and
 * setPluginState unwrap and rewrap the plug-in's own state bytes inside the XML that JUCE keeps
 * for a VST3 instance. findParameter looks a parameter up by its shown name or its identifier.
 */
#include "PluginHost.h"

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

    // Only the extension decides the format; any other path leaves format null and is refused
    // below.
    if (path.hasFileExtension ("vst3"))
        format = std::make_unique<juce::VST3PluginFormat>();

    if (format == nullptr)
    {
        error = "not a plug-in bundle this renderer hosts (.vst3): " + path.getFullPathName();
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, path.getFullPathName());

    if (types.isEmpty())
    {
        error = "no " + format->getName() + " plug-in found in " + path.getFullPathName();
        return nullptr;
    }

    // When a bundle holds several plug-in types, the first one is used.
    return std::unique_ptr<PluginLoader> (new PluginLoader (std::move (format), *types[0]));
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::createInstance (double sampleRate, int blockSize, juce::String& error) const
{
    auto instance = format->createInstanceFromDescription (description, sampleRate, blockSize, error);

    // A failure can leave error empty, so a message naming the plug-in is supplied.
    if (instance == nullptr && error.isEmpty())
        error = "cannot create an instance of " + description.fileOrIdentifier;

    return instance;
}

std::optional<juce::MemoryBlock> PluginLoader::getPluginState (juce::AudioPluginInstance& instance)
{
    if (! isVst3 (instance))
        return std::nullopt;

    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (xml == nullptr || ! xml->hasTagName (vst3StateTag))
        return std::nullopt;

    auto* component = xml->getChildByName (vst3ComponentTag);
    juce::MemoryBlock state;

    // Fails when the child is missing or its text is not valid base64.
    if (component == nullptr || ! state.fromBase64Encoding (component->getAllSubText()))
        return std::nullopt;

    return state;
}

bool PluginLoader::setPluginState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    if (! isVst3 (instance))
        return false;

    // The rebuilt wrapper holds only the component state; nothing else from the instance's current
    // host state is carried over.
    juce::XmlElement hostState (vst3StateTag);
    hostState.createNewChildElement (vst3ComponentTag)->addTextElement (state.toBase64Encoding());
    juce::MemoryBlock hostStateData;
    juce::AudioProcessor::copyXmlToBinary (hostState, hostStateData);
    instance.setStateInformation (hostStateData.getData(), (int) hostStateData.getSize());
    return true;
}

juce::AudioProcessorParameter* PluginLoader::findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    // A JUCE-built VST3 publishes each parameter under a number derived from its string identifier.
    const juce::String vst3Identifier ((juce::uint32) name.hashCode() & 0x7fffffffu);

    // The first parameter that matches in any way wins. For each parameter, the shown name is
    // tried before the identifiers, and the VST3 number is compared as decimal text.
    for (auto* parameter : instance.getParameters())
    {
        if (parameter->getName (256).equalsIgnoreCase (name))
            return parameter;

        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == name || (isVst3 (instance) && hosted->getParameterID() == vst3Identifier))
                return parameter;
    }

    return nullptr;
}
