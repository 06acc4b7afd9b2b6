/*
 * Finds preset manager artwork and fonts among the build's embedded binary resources, decodes each
 * on first request and keeps the result in one process-wide cache. Every public function in
 * `PMResources` goes through `ResourceCache::getInstance()`, which creates the cache on first use.
 * Images are cached by file name, and a failed lookup is cached as a null image. Each of the two
 * typefaces is loaded at most once. The cache is deleted at JUCE shutdown, after which a later
 * call builds a fresh one.
 */
#include "PMResources.h"

#include "TWImageDecoding.h"

#if __has_include("PresetManagerResources.h")
 #include "PresetManagerResources.h"
 // Chosen at compile time by whether the generated resource header exists; `embeddedData` and
 // `areEmbedded` both read it.
 #define VALMORA_HAS_PRESET_MANAGER_RESOURCES 1
#else
 #define VALMORA_HAS_PRESET_MANAGER_RESOURCES 0
#endif

#include <juce_events/juce_events.h>

#include <map>

namespace
{
/** Bytes of an embedded resource by its file name; JUCE's binary data names replace the dot. */
const char* embeddedData (const juce::String& fileName, int& size)
{
    // Set first, so a caller sees zero whenever no bytes are returned.
    size = 0;

   #if VALMORA_HAS_PRESET_MANAGER_RESOURCES
    // JUCE's generated names swap the dot for an underscore: "frame_top_left.png" is looked up as
    // "frame_top_left_png".
    const auto dataName = fileName.replaceCharacter ('.', '_');
    return PresetManagerResources::getNamedResource (dataName.toRawUTF8(), size);
   #else
    juce::ignoreUnused (fileName);
    return nullptr;
   #endif
}

/** Everything decoded so far. Deleted by JUCE's shutdown, so no image or typeface outlives the
    leak detectors. */
class ResourceCache : public juce::DeletedAtShutdown
{
public:
    // Clears the singleton pointer, so a call after shutdown builds a new cache instead of using
    // the deleted one.
    ~ResourceCache() override { clearSingletonInstance(); }

    juce::Image image (const juce::String& fileName)
    {
        const auto key = fileName.toStdString();
        const auto found = images.find (key);

        if (found != images.end())
            return found->second;

        int size = 0;
        const auto* data = embeddedData (fileName, size);
        juce::Image decoded;

        if (data != nullptr && size > 0)
            decoded = decodeImageData (data, (size_t) size);

        // A missing or undecodable file is stored as a null image too, so it is neither searched
        // for nor decoded again.
        images.emplace (key, decoded);
        return decoded;
    }

    juce::Typeface::Ptr typeface (bool semibold)
    {
        // References into the members, so one code path serves both weights.
        auto& slot = semibold ? semiboldTypeface : regularTypeface;
        auto& tried = semibold ? semiboldTried : regularTried;

        if (! tried)
        {
            // Marked before loading, so a failed load is not retried; the slot stays null and
            // `fontOn` falls back to the default typeface.
            tried = true;
            int size = 0;

            if (const auto* data = embeddedData (semibold ? "overpass_semibold.ttf" : "overpass_regular.ttf", size))
                if (size > 0)
                    slot = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        }

        return slot;
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ResourceCache)

private:
    std::map<std::string, juce::Image> images;
    juce::Typeface::Ptr regularTypeface, semiboldTypeface;
    bool regularTried = false, semiboldTried = false;
};

JUCE_IMPLEMENT_SINGLETON (ResourceCache)

juce::Font fontOn (const juce::Typeface::Ptr& typeface, float height)
{
    // No embedded typeface: JUCE's default font at the requested height.
    if (typeface == nullptr)
        return juce::Font (height);

    return juce::Font (typeface).withHeight (height);
}
} // namespace

namespace PMResources
{
juce::Image image (const juce::String& fileName)
{
    return ResourceCache::getInstance()->image (fileName);
}

juce::Font regularFont (float height)
{
    // Each call builds a new `Font`, but the typeface behind it is the cached one.
    return fontOn (ResourceCache::getInstance()->typeface (false), height);
}

juce::Font semiboldFont (float height)
{
    return fontOn (ResourceCache::getInstance()->typeface (true), height);
}

bool areEmbedded() noexcept
{
    return VALMORA_HAS_PRESET_MANAGER_RESOURCES != 0;
}
} // namespace PMResources
