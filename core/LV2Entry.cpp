// The LV2 plug-in's entry points: JUCE's LV2 wrapper behind a thin layer that supplies what simple
// hosts leave out.
//
// JUCE's wrapper refuses to start unless the host maps URIs, gives the largest block length as an
// option and promises never to exceed it, and it expects both of its atom (event) ports to be
// connected. Full hosts (jalv, for one) offer all of that. Command-line renderers offer less:
// lilv's lv2apply offers no feature at all and connects only audio and control ports; lv2file
// maps URIs but does not promise a bounded block length. For such a host this layer brings
// its own URI map, a block-length option, empty atom buffers for unconnected event ports, and runs
// a longer block as several bounded ones. It also gives JUCE aligned copies of event buffers that
// a host misaligns, and keeps the host's transport position from JUCE's parser, which mishandles
// incomplete ones (the plug-in never reads the transport). Otherwise it only forwards.
//
// The bundle's dsp.ttl declares the atom ports optional and these features optional to match (the
// build edits the description JUCE writes: cmake/LV2Description.cmake).

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// JUCE's own entry points, renamed when its wrapper is compiled (cmake/Plugin.cmake).
extern "C" const LV2_Descriptor* juceLV2Descriptor (uint32_t index);
extern "C" const LV2UI_Descriptor* juceLV2UIDescriptor (uint32_t index);

namespace
{
// Port numbering of JUCE's wrapper for the plug-in's stereo input and output buses: four audio
// ports, then the atom input and output, then the latency, free-wheeling and enabled controls.
constexpr uint32_t numAudioPorts = 4;
constexpr uint32_t atomInputPort = 4;
constexpr uint32_t atomOutputPort = 5;

// Block length used when the host names none: the wrapper prepares the processor for it, and a
// longer block from the host is run in pieces of this length.
constexpr int32_t fallbackMaxBlockLength = 4096;

// Private event buffers: room for more than JUCE asks of a host (every parameter announcing a
// change at once, see rsz:minimumSize in dsp.ttl).
constexpr size_t atomBufferCapacity = 16384;

const char* const turtleRecallExtension = "https://lv2-extensions.juce.com/turtle_recall";

const LV2_Feature* findFeature (const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        if (std::strcmp ((*feature)->URI, uri) == 0)
            return *feature;

    return nullptr;
}

/** A URI-to-number table for hosts that bring none. */
class FallbackUridMap
{
public:
    FallbackUridMap() { feature.handle = this; feature.map = &FallbackUridMap::mapUri; }

    LV2_URID_Map feature {};

private:
    static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& self = *static_cast<FallbackUridMap*> (handle);
        const std::lock_guard<std::mutex> lock (self.mutex);
        const auto existing = std::find (self.uris.begin(), self.uris.end(), uri);

        if (existing != self.uris.end())
            return (LV2_URID) (existing - self.uris.begin()) + 1;

        self.uris.emplace_back (uri);
        return (LV2_URID) self.uris.size();
    }

    std::mutex mutex;
    std::vector<std::string> uris;
};

/** One plug-in instance as the host sees it: JUCE's instance and what this layer supplies for it. */
struct HostCompatibleInstance
{
    const LV2_Descriptor* inner = nullptr;
    LV2_Handle innerHandle = nullptr;

    FallbackUridMap fallbackMap;
    int32_t maxBlockLength = fallbackMaxBlockLength;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureStorage;
    std::vector<const LV2_Feature*> features;

    float* audioPorts[numAudioPorts] {};
    const LV2_Atom_Sequence* hostAtomInput = nullptr;
    LV2_Atom_Sequence* hostAtomOutput = nullptr;
    LV2_URID sequenceType = 0;
    LV2_URID chunkType = 0;
    LV2_URID objectType = 0;
    LV2_URID blankType = 0;
    LV2_URID positionType = 0;
    std::unique_ptr<uint64_t[]> privateInput { new uint64_t[atomBufferCapacity / sizeof (uint64_t)] };
    std::unique_ptr<uint64_t[]> privateOutput { new uint64_t[atomBufferCapacity / sizeof (uint64_t)] };
    LV2_Atom_Sequence* outputToCopyBack = nullptr;

    static bool isAligned (const void* pointer) noexcept { return reinterpret_cast<uintptr_t> (pointer) % alignof (uint64_t) == 0; }

    LV2_Atom_Sequence* privateSequence (const std::unique_ptr<uint64_t[]>& buffer) const noexcept
    {
        return reinterpret_cast<LV2_Atom_Sequence*> (buffer.get());
    }

    /** A host's transport position (time:Position). The plug-in never reads it, and JUCE's
        wrapper steps past null pointers while parsing one that leaves out any field, as jalv's do. */
    bool isTransportPosition (const LV2_Atom_Event* event) const noexcept
    {
        return (event->body.type == objectType || event->body.type == blankType)
            && event->body.size >= sizeof (LV2_Atom_Object_Body)
            && reinterpret_cast<const LV2_Atom_Object*> (&event->body)->body.otype == positionType;
    }

    /** The host's events as JUCE's wrapper may read them: 64-bit aligned, as LV2 lays them out
        (jalv 1.6 hands buffers that are not), and without transport positions. Either the host's
        own buffer, or a copy in the private input buffer. */
    const LV2_Atom_Sequence* inputEvents() noexcept
    {
        auto* copy = privateSequence (privateInput);
        copy->atom.size = sizeof (LV2_Atom_Sequence_Body);
        copy->atom.type = sequenceType;
        copy->body.unit = 0;
        copy->body.pad = 0;

        if (hostAtomInput == nullptr)
            return copy;

        LV2_Atom header;
        std::memcpy (&header, hostAtomInput, sizeof (header));
        const auto size = sizeof (LV2_Atom) + header.size;

        // Not a sequence, or more events than the copy holds: the block runs without them.
        if (header.type != sequenceType || header.size < sizeof (LV2_Atom_Sequence_Body) || size > atomBufferCapacity)
            return copy;

        const LV2_Atom_Sequence* events = hostAtomInput;

        if (! isAligned (hostAtomInput))
        {
            std::memcpy (copy, hostAtomInput, size);
            events = copy;
        }

        bool holdsPosition = false;

        LV2_ATOM_SEQUENCE_FOREACH (events, event)
            holdsPosition = holdsPosition || isTransportPosition (event);

        if (! holdsPosition)
            return events;

        // Keep every other event, in order; when filtering the copy in place, each event moves
        // only towards the start, so the next one is read before anything overwrites it.
        auto* write = reinterpret_cast<uint8_t*> (lv2_atom_sequence_begin (&copy->body));
        uint32_t kept = sizeof (LV2_Atom_Sequence_Body);
        copy->body = events->body;
        const uint32_t bodySize = events->atom.size;

        for (auto* event = lv2_atom_sequence_begin (&events->body); ! lv2_atom_sequence_is_end (&events->body, bodySize, event);)
        {
            auto* next = lv2_atom_sequence_next (event);

            if (! isTransportPosition (event))
            {
                const auto eventSize = (uint32_t) lv2_atom_pad_size ((uint32_t) sizeof (LV2_Atom_Event) + event->body.size);
                std::memmove (write, event, eventSize);
                write += eventSize;
                kept += eventSize;
            }

            event = next;
        }

        copy->atom.size = kept;
        copy->atom.type = sequenceType;
        return copy;
    }

    /** JUCE's wrapper reads and writes its atom ports on every block, connected or not, and
        writes events as 64-bit aligned. An unconnected output gets a private buffer; a host
        output buffer that is not aligned is written through an aligned one, copied back after
        the block. */
    void connectAtomPorts (bool useHostInput, bool useHostOutput)
    {
        const auto* input = useHostInput ? inputEvents() : nullptr;

        if (input == nullptr)
        {
            auto* empty = privateSequence (privateInput);
            empty->atom.size = sizeof (LV2_Atom_Sequence_Body);
            empty->atom.type = sequenceType;
            empty->body.unit = 0;
            empty->body.pad = 0;
            input = empty;
        }

        inner->connect_port (innerHandle, atomInputPort, const_cast<LV2_Atom_Sequence*> (input));

        outputToCopyBack = nullptr;
        auto* output = privateSequence (privateOutput);
        output->atom.size = (uint32_t) (atomBufferCapacity - sizeof (LV2_Atom));
        output->atom.type = chunkType;

        if (useHostOutput && hostAtomOutput != nullptr)
        {
            if (isAligned (hostAtomOutput))
                output = hostAtomOutput;
            else
            {
                output->atom.size = std::min (output->atom.size, hostAtomOutput->atom.size);
                outputToCopyBack = hostAtomOutput;
            }
        }

        inner->connect_port (innerHandle, atomOutputPort, output);
    }

    /** Hands the events of a block written into the aligned copy to the host's own buffer. */
    void copyOutputBack() noexcept
    {
        if (outputToCopyBack == nullptr)
            return;

        const auto* output = privateSequence (privateOutput);
        std::memcpy (outputToCopyBack, output, sizeof (LV2_Atom) + output->atom.size);
        outputToCopyBack = nullptr;
    }

    void run (uint32_t sampleCount)
    {
        if (sampleCount <= (uint32_t) maxBlockLength)
        {
            connectAtomPorts (true, true);
            inner->run (innerHandle, sampleCount);
            copyOutputBack();
            return;
        }

        // A longer block than the wrapper was prepared for runs as several. Host events go to the
        // first piece (the processor applies parameter changes per block anyway); the host's
        // output sequence receives the events of the first piece only.
        for (uint32_t offset = 0; offset < sampleCount; offset += (uint32_t) maxBlockLength)
        {
            const auto count = std::min ((uint32_t) maxBlockLength, sampleCount - offset);

            for (uint32_t port = 0; port < numAudioPorts; ++port)
                if (audioPorts[port] != nullptr)
                    inner->connect_port (innerHandle, port, audioPorts[port] + offset);

            connectAtomPorts (offset == 0, offset == 0);
            inner->run (innerHandle, count);
            copyOutputBack();
        }

        for (uint32_t port = 0; port < numAudioPorts; ++port)
            inner->connect_port (innerHandle, port, audioPorts[port]);
    }
};

HostCompatibleInstance& instanceOf (LV2_Handle handle) { return *static_cast<HostCompatibleInstance*> (handle); }

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath, const LV2_Feature* const* hostFeatures)
{
    auto instance = std::make_unique<HostCompatibleInstance>();
    instance->inner = juceLV2Descriptor (0);

    if (instance->inner == nullptr)
        return nullptr;

    const auto* hostMap = findFeature (hostFeatures, LV2_URID__map);
    auto* map = hostMap != nullptr && hostMap->data != nullptr ? static_cast<LV2_URID_Map*> (hostMap->data)
                                                                : &instance->fallbackMap.feature;
    const auto maxBlockLengthKey = map->map (map->handle, LV2_BUF_SIZE__maxBlockLength);
    const auto intType = map->map (map->handle, LV2_ATOM__Int);
    const auto longType = map->map (map->handle, LV2_ATOM__Long);
    instance->sequenceType = map->map (map->handle, LV2_ATOM__Sequence);
    instance->chunkType = map->map (map->handle, LV2_ATOM__Chunk);
    instance->objectType = map->map (map->handle, LV2_ATOM__Object);
    instance->blankType = map->map (map->handle, LV2_ATOM__Blank);
    instance->positionType = map->map (map->handle, LV2_TIME__Position);

    // The host's options, and the block length among them when it gives one.
    bool hostGivesMaxBlockLength = false;

    if (const auto* hostOptions = findFeature (hostFeatures, LV2_OPTIONS__options); hostOptions != nullptr && hostOptions->data != nullptr)
    {
        for (auto* option = static_cast<const LV2_Options_Option*> (hostOptions->data); option->key != 0 || option->value != nullptr; ++option)
        {
            if (option->key == maxBlockLengthKey && option->value != nullptr)
            {
                if (option->type == intType && option->size == sizeof (int32_t))
                    instance->maxBlockLength = *static_cast<const int32_t*> (option->value);
                else if (option->type == longType && option->size == sizeof (int64_t))
                    instance->maxBlockLength = (int32_t) std::min<int64_t> (*static_cast<const int64_t*> (option->value), INT32_MAX);
                else
                    continue;

                hostGivesMaxBlockLength = instance->maxBlockLength > 0;
                continue;
            }

            instance->options.push_back (*option);
        }
    }

    if (! hostGivesMaxBlockLength)
        instance->maxBlockLength = fallbackMaxBlockLength;

    instance->options.push_back ({ LV2_OPTIONS_INSTANCE, 0, maxBlockLengthKey, sizeof (int32_t), intType, &instance->maxBlockLength });
    instance->options.push_back ({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });

    // Every host feature but the options (replaced by the list above), then what is missing.
    for (auto* const* feature = hostFeatures; feature != nullptr && *feature != nullptr; ++feature)
        if (std::strcmp ((*feature)->URI, LV2_OPTIONS__options) != 0)
            instance->featureStorage.push_back (**feature);

    instance->featureStorage.push_back ({ LV2_OPTIONS__options, instance->options.data() });

    if (hostMap == nullptr || hostMap->data == nullptr)
        instance->featureStorage.push_back ({ LV2_URID__map, &instance->fallbackMap.feature });

    // Blocks longer than the block length are split in `run`, so the promise holds for JUCE.
    if (findFeature (hostFeatures, LV2_BUF_SIZE__boundedBlockLength) == nullptr)
        instance->featureStorage.push_back ({ LV2_BUF_SIZE__boundedBlockLength, nullptr });

    for (auto& feature : instance->featureStorage)
        instance->features.push_back (&feature);

    instance->features.push_back (nullptr);

    instance->innerHandle = instance->inner->instantiate (instance->inner, sampleRate, bundlePath, instance->features.data());

    if (instance->innerHandle == nullptr)
        return nullptr;

    instance->connectAtomPorts (false, false);
    return instance.release();
}

void connectPort (LV2_Handle handle, uint32_t port, void* data)
{
    auto& instance = instanceOf (handle);

    if (port == atomInputPort)
        instance.hostAtomInput = static_cast<const LV2_Atom_Sequence*> (data);
    else if (port == atomOutputPort)
        instance.hostAtomOutput = static_cast<LV2_Atom_Sequence*> (data);
    else
    {
        if (port < numAudioPorts)
            instance.audioPorts[port] = static_cast<float*> (data);

        instance.inner->connect_port (instance.innerHandle, port, data);
    }
}

void activate (LV2_Handle handle)
{
    auto& instance = instanceOf (handle);

    if (instance.inner->activate != nullptr)
        instance.inner->activate (instance.innerHandle);
}

void run (LV2_Handle handle, uint32_t sampleCount)
{
    instanceOf (handle).run (sampleCount);
}

void deactivate (LV2_Handle handle)
{
    auto& instance = instanceOf (handle);

    if (instance.inner->deactivate != nullptr)
        instance.inner->deactivate (instance.innerHandle);
}

void cleanup (LV2_Handle handle)
{
    std::unique_ptr<HostCompatibleInstance> instance (&instanceOf (handle));
    instance->inner->cleanup (instance->innerHandle);
}

const LV2_State_Interface* juceStateInterface()
{
    return static_cast<const LV2_State_Interface*> (juceLV2Descriptor (0)->extension_data (LV2_STATE__interface));
}

LV2_State_Status saveState (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t flags, const LV2_Feature* const* features)
{
    const auto* inner = juceStateInterface();
    return inner != nullptr ? inner->save (instanceOf (handle).innerHandle, store, state, flags, features) : LV2_STATE_ERR_UNKNOWN;
}

LV2_State_Status restoreState (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t flags, const LV2_Feature* const* features)
{
    const auto* inner = juceStateInterface();
    return inner != nullptr ? inner->restore (instanceOf (handle).innerHandle, retrieve, state, flags, features) : LV2_STATE_ERR_UNKNOWN;
}

/** JUCE's extensions take JUCE's instance, so those are reached through this layer; the build's
    description writer takes no instance and is handed on as it is. */
const void* extensionData (const char* uri)
{
    static const LV2_State_Interface stateInterface { saveState, restoreState };

    if (std::strcmp (uri, LV2_STATE__interface) == 0)
        return &stateInterface;

    if (std::strcmp (uri, turtleRecallExtension) == 0)
        return juceLV2Descriptor (0)->extension_data (uri);

    return nullptr;
}

/** The editor reaches the processor through the instance the host hands it, which is this
    layer's: JUCE's UI is given JUCE's instance instead. */
LV2UI_Handle instantiateUI (const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath, LV2UI_Write_Function write,
                            LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* hostFeatures)
{
    const auto* inner = juceLV2UIDescriptor (0);

    if (inner == nullptr)
        return nullptr;

    std::vector<LV2_Feature> featureStorage;

    for (auto* const* feature = hostFeatures; feature != nullptr && *feature != nullptr; ++feature)
    {
        featureStorage.push_back (**feature);

        if (std::strcmp ((*feature)->URI, LV2_INSTANCE_ACCESS_URI) == 0 && (*feature)->data != nullptr)
            featureStorage.back().data = instanceOf ((*feature)->data).innerHandle;
    }

    std::vector<const LV2_Feature*> features;

    for (auto& feature : featureStorage)
        features.push_back (&feature);

    features.push_back (nullptr);
    return inner->instantiate (inner, pluginUri, bundlePath, write, controller, widget, features.data());
}
} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    const auto* inner = juceLV2Descriptor (index);

    if (inner == nullptr)
        return nullptr;

    static const LV2_Descriptor descriptor { inner->URI, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData };
    return &descriptor;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    const auto* inner = juceLV2UIDescriptor (index);

    if (inner == nullptr)
        return nullptr;

    static const LV2UI_Descriptor descriptor { inner->URI, instantiateUI, inner->cleanup, inner->port_event, inner->extension_data };
    return &descriptor;
}
