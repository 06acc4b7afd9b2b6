#include "TWAssetImages.h"
#include "TWImageDecoding.h"

#if JUCE_LINUX || JUCE_BSD
 #include <ft2build.h>
 #include FT_FREETYPE_H
#endif

namespace
{
/** Whether the typeface loader can take these bytes. JUCE hands them to FreeType on Linux and
    dereferences the face it gets back without checking, so bytes that are not a font, or a font
    without a character map, must never reach it. */
bool isUsableFontData (const char* data, size_t size)
{
   #if JUCE_LINUX || JUCE_BSD
    FT_Library library = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return false;

    FT_Face face = nullptr;
    const auto opened = FT_New_Memory_Face (library, reinterpret_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) == 0;
    const auto usable = opened && face->num_charmaps > 0 && face->charmaps != nullptr && face->charmaps[0] != nullptr
                     && face->ascender - face->descender != 0;

    if (opened)
        FT_Done_Face (face);

    FT_Done_FreeType (library);
    return usable;
   #else
    return data != nullptr && size > 0;
   #endif
}
} // namespace

juce::Image loadImage (TWAssetManager& manager, const juce::String& name)
{
    int size = 0;
    const auto* data = manager.getData (name, size);
    juce::Image image;

    if (data != nullptr && size > 4)
        image = decodeImageData (data, (size_t) size);

    manager.releaseData (name);
    return image;
}

juce::Font loadFont (TWAssetManager& manager, const juce::String& name)
{
    int size = 0;
    const auto* data = manager.getData (name, size);

    if (data != nullptr && size > 0 && isUsableFontData (data, (size_t) size))
        if (auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size))
            return juce::Font (typeface);

    return {};
}

namespace
{
/** The interface's two shared fonts, made once per process from the first caller's archive. They
    are let go when JUCE shuts down (not at static destruction, after JUCE's leak checks), so their
    typefaces and glyph caches never outlive the framework. */
class SharedInterfaceFonts : private juce::DeletedAtShutdown
{
public:
    ~SharedInterfaceFonts() override { clearSingletonInstance(); }

    juce::Font small, condensed;

    JUCE_DECLARE_SINGLETON (SharedInterfaceFonts, false)

    static SharedInterfaceFonts& from (TWAssetManager& manager)
    {
        // The singleton's own lock makes the first creation thread-safe; the fonts are made under
        // a lock of their own, once.
        auto& fonts = *getInstance();
        const juce::ScopedLock lock (fonts.loading);

        if (! fonts.loaded)
        {
            fonts.small = loadFont (manager, AssetFonts::overpassRegular).withHeight (14.0f);
            fonts.condensed = loadFont (manager, AssetFonts::robotoCondensedLight).withHeight (15.0f);
            fonts.loaded = true;
        }

        return fonts;
    }

private:
    juce::CriticalSection loading;
    bool loaded = false;
};

JUCE_IMPLEMENT_SINGLETON (SharedInterfaceFonts)
} // namespace

juce::Font smallLabelFont (TWAssetManager& manager)
{
    return SharedInterfaceFonts::from (manager).small;
}

juce::Font condensedLabelFont (TWAssetManager& manager)
{
    return SharedInterfaceFonts::from (manager).condensed;
}
