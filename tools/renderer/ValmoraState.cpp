/*
 * Reads and edits the plug-in's state blob as little-endian 32-bit words at positions worked out
 * once from the module classes. Layout builds one instance of each module and adds up their
 * parameter counts to find where each module's parameters and the style words begin, and keeps the
 * limiter's threshold descriptor. The public functions go through layout() and the word helpers.
 * Each edit assumes a blob that passes isHostState, which is checked only by jassert.
 */
#include "ValmoraState.h"

#include "HostParameters.h"
#include "ModuleStyles.h"
#include "ValmoraAudioProcessor.h"

#include <array>
#include <cstring>

namespace ValmoraState
{
namespace
{
constexpr int wordSize = 4;
// Must match the limiter's position in the modules array of Layout (index 5).
constexpr int limiterIndex = 5;
// Index of the threshold among the limiter's own parameters.
constexpr int limiterThresholdParameter = 1;

/** Word positions, taken from the modules themselves so that they follow any change of a module's
    parameter list. */
struct Layout
{
    std::array<int, ModuleStyles::numModules> firstParameterWord {};
    int firstStyleWord = 0;
    ParameterDescriptor limiterThreshold;

    Layout()
    {
        const HPFilter hpFilter;
        const Compressor compressor;
        const MultibandCompressor multiband;
        const MSStereo stereo;
        const FourBandEQ equaliser;
        const Limiter limiter;
        const Distortion distortion;
        // The order here is the order of the modules' words in the blob. The compressor appears
        // twice, at index 1 and last, so the last module's block is sized by the compressor's
        // parameter count.
        const DSPModule* modules[] = { &hpFilter, &compressor, &multiband, &stereo, &equaliser, &limiter, &distortion, &compressor };

        // Module blocks are packed back to back: if the first module had 3 parameters, the second
        // would start 3 words after this one.
        int word = HostParameters::firstBandGainParameter;

        for (int module = 0; module < ModuleStyles::numModules; ++module)
        {
            firstParameterWord[(size_t) module] = word;
            word += modules[module]->getNumParameters();
        }

        // One style word per module comes straight after the last module's parameters.
        firstStyleWord = word;
        limiterThreshold = limiter.getParameterDescriptor (limiterThresholdParameter);
    }
};

const Layout& layout()
{
    // Built once, on the first call; later calls reuse the same positions.
    static const Layout instance;
    return instance;
}

uint32_t readWord (const juce::MemoryBlock& state, int word)
{
    // Word n starts at byte 4n. No bounds check is made here, so callers must pass a blob long
    // enough for the word.
    const auto* bytes = static_cast<const uint8_t*> (state.getData()) + word * wordSize;
    // Lowest byte first: bytes 01 02 00 00 give 0x201, which is 513.
    return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
}

void writeWord (juce::MemoryBlock& state, int word, uint32_t value)
{
    auto* bytes = static_cast<uint8_t*> (state.getData()) + word * wordSize;

    for (int byte = 0; byte < wordSize; ++byte)
        bytes[byte] = (uint8_t) (value >> (8 * byte));
}

float readFloat (const juce::MemoryBlock& state, int word)
{
    const uint32_t bits = readWord (state, word);
    float value;
    // memcpy moves the bits unchanged, so a float written by writeFloat reads back exactly.
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

void writeFloat (juce::MemoryBlock& state, int word, float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    writeWord (state, word, bits);
}

int limiterThresholdWord()
{
    return layout().firstParameterWord[limiterIndex] + limiterThresholdParameter;
}
} // namespace

bool isHostState (const juce::MemoryBlock& state)
{
    return state.getSize() >= (size_t) ValmoraAudioProcessor::hostBlobSize;
}

int moduleStyle (const juce::MemoryBlock& state, int moduleIndex)
{
    jassert (isHostState (state));
    // The cast through int32_t makes a stored 0xFFFFFFFF read back as -1, the value
    // setLimiterCeiling writes.
    return (int) (int32_t) readWord (state, layout().firstStyleWord + moduleIndex);
}

void setModuleStyle (juce::MemoryBlock& state, int moduleIndex, int styleIndex)
{
    jassert (isHostState (state));
    writeWord (state, layout().firstStyleWord + moduleIndex, (uint32_t) (int32_t) styleIndex);
}

float lowestCeilingDb()
{
    return layout().limiterThreshold.minimum;
}

float highestCeilingDb()
{
    return layout().limiterThreshold.maximum;
}

float limiterCeilingDb (const juce::MemoryBlock& state)
{
    jassert (isHostState (state));
    // The word holds the 0..1 value that setLimiterCeiling stores; the descriptor turns it back
    // into dB.
    return layout().limiterThreshold.toRealValue (readFloat (state, limiterThresholdWord()));
}

int setLimiterCeiling (juce::MemoryBlock& state, float ceilingDb)
{
    jassert (isHostState (state));
    const auto& threshold = layout().limiterThreshold;
    // Maps the ceiling onto 0..1 over the threshold's range. A ceiling a quarter of the way from
    // minimum to maximum stores 0.25, and one below the minimum clamps to 0.
    const float normalised = (ceilingDb - threshold.minimum) / (threshold.maximum - threshold.minimum);
    writeFloat (state, limiterThresholdWord(), std::clamp (normalised, 0.0f, 1.0f));

    // The style is read before it is overwritten, so the caller learns which style the limiter
    // had.
    const int style = moduleStyle (state, limiterIndex);

    // The plug-in ignores a style index outside the module's list and keeps the settings it has
    // just read from the blob.
    if (style >= 0 && style < ModuleStyles::numStyles (limiterIndex))
        setModuleStyle (state, limiterIndex, -1);

    // A style that was already outside the list is left as it is and returned unchanged.
    return style;
}

std::optional<juce::MemoryBlock> hostStateFromPreset (const juce::MemoryBlock& payload)
{
    // The preset fields (host values, module parameters, styles, band switches, solo) are the
    // first 460 bytes of both layouts; the newer one appends the four band gains.
    constexpr size_t presetFieldsSize = (size_t) ValmoraAudioProcessor::legacyPresetBlobSize;
    constexpr size_t hostOnlySize = (size_t) (ValmoraAudioProcessor::hostBlobSize - ValmoraAudioProcessor::presetBlobSize);

    if (payload.getSize() < presetFieldsSize)
        return std::nullopt;

    juce::MemoryBlock state (payload.getData(), presetFieldsSize);
    // The host-only bytes are zero-filled, as the JUCE constructor with true clears the block.
    state.append (juce::MemoryBlock (hostOnlySize, true).getData(), hostOnlySize);

    // Without band gains the state ends here, and the plug-in gives them their defaults.
    if (payload.getSize() > presetFieldsSize)
        state.append (static_cast<const char*> (payload.getData()) + presetFieldsSize, payload.getSize() - presetFieldsSize);

    return state;
}
} // namespace ValmoraState
