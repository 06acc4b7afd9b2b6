#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <unordered_map>

/** Reads named entries (PNG images, TrueType fonts) from the editor's asset archive.

    The archive is one file: the magic "ratw", an entry count N, 24 reserved bytes, then N names of
    64 bytes (NUL-terminated), N offsets and N sizes (little-endian 32-bit), and the entries' bytes
    anywhere after that. Only the directory is read when the archive is opened; an entry is read
    with one seek and one read the first time it is asked for and cached until it is released.

    A missing, foreign or damaged archive is never an error: its lookups yield nothing. Used on the
    message thread only.
*/
class TWAssetManager
{
public:
    static constexpr int headerSize = 32;
    static constexpr int nameSize = 64;
    static constexpr int directoryBytesPerEntry = nameSize + 4 + 4;

    /** Opens the archive at `path` and reads its directory. An empty path, a missing file or a
        file without the magic gives a manager whose every lookup returns null. */
    explicit TWAssetManager (const juce::String& path);

    /** Frees every cached entry and closes the archive. */
    ~TWAssetManager();

    /** The bytes of a named entry, or null when the archive has no such entry or cannot supply
        all of its bytes; `outSize` receives the entry's size (0 when there is none). The bytes
        stay valid until `releaseData` for that name or the manager's destruction. */
    const char* getData (const juce::String& name, int& outSize);

    /** Frees a cached entry; the next `getData` for it reads the archive again. */
    void releaseData (const juce::String& name);

    /** Whether the archive file was found and its directory loaded. */
    bool isOpen() const noexcept { return open; }

    /** The names of the archive's entries in directory order (for tools that list an archive). */
    juce::StringArray getEntryNames() const;

    /** The archive's full path, as given. */
    const juce::String& getPath() const noexcept { return path; }

    /** The archive below the product's all-users data folder ("appdata/Assets.twa"), or an empty
        string when one of the path's components does not exist. */
    static juce::String findArchive (const juce::File& commonFolder);

private:
    struct CachedEntry
    {
        char* data = nullptr;
        int32_t size = 0;
    };

    int numEntries() const noexcept;
    const char* readEntry (int index, int32_t& size);

    bool open = false;
    bool ownsCache = true;
    // Keyed by the name's exact bytes: names are matched byte for byte, and juce::String treats
    // some invalid UTF-8 names as equal to others.
    std::unordered_map<std::string, CachedEntry> cache;
    std::unique_ptr<juce::FileInputStream> stream;
    juce::HeapBlock<char> directory;
    size_t directorySize = 0;
    juce::int64 fileLength = 0;
    juce::String path;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWAssetManager)
};
