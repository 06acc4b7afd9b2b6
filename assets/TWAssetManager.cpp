/*
 * Reads the asset archive's directory into memory once, in the constructor, then serves entries by
 * name. getData scans the fixed-width names, readEntry seeks to the matching offset and reads the
 * bytes into a new buffer, and the cache map keeps that buffer until releaseData or destruction.
 * The entry count is derived from directorySize alone, so a directory that failed any check leaves
 * the manager with zero entries rather than a partial one.
 */
#include "TWAssetManager.h"

#include <cstring>

namespace
{
constexpr char magic[4] = { 'r', 'a', 't', 'w' };

uint32_t readLittleEndian32 (const char* bytes) noexcept
{
    return juce::ByteOrder::littleEndianInt (bytes);
}
} // namespace

TWAssetManager::TWAssetManager (const juce::String& archivePath)
    : path (archivePath)
{
    cache.reserve (101);

    if (path.isEmpty())
        return;

    const juce::File file (path);

    if (! file.existsAsFile())
        return;

    stream = std::make_unique<juce::FileInputStream> (file);

    if (stream->failedToOpen())
    {
        stream.reset();
        return;
    }

    fileLength = stream->getTotalLength();
    // The first eight bytes are the four-byte magic followed by the little-endian entry count.
    char start[8] = {};

    if (stream->read (start, sizeof (start)) == (int) sizeof (start) && std::memcmp (start, magic, sizeof (magic)) == 0)
    {
        // A count whose directory cannot fit in the file is damage, not an archive: reading it
        // would allocate up to 300 GB and scan names that are not there. Such an archive is empty.
        const auto count = (uint64_t) readLittleEndian32 (start + 4);
        // Each entry costs 72 directory bytes: a count of 10 needs 32 + 720 = 752 bytes, which
        // must not exceed the file's length.
        const auto needed = (uint64_t) headerSize + (uint64_t) directoryBytesPerEntry * count;

        if (needed <= (uint64_t) fileLength)
            directorySize = (size_t) needed;
    }

    if (directorySize > 0)
    {
        directory.allocate (directorySize, true);

        // The directory is read from offset 0, so the stored block includes the 32-byte header and
        // the tables are addressed past it.
        if (! stream->setPosition (0) || stream->read (directory.get(), (int) directorySize) != (int) directorySize)
        {
            directory.free();
            directorySize = 0;
        }
    }

    // Set whenever the file opened, even without a valid directory; then numEntries is 0 and every
    // lookup returns null.
    open = true;
}

TWAssetManager::~TWAssetManager()
{
    if (ownsCache)
        for (auto& entry : cache)
            delete[] entry.second.data;

    directory.free();
    stream.reset();
    cache.clear();
}

int TWAssetManager::numEntries() const noexcept
{
    if (directorySize < (size_t) headerSize)
        return 0;

    // Inverts the constructor's size check: 752 directory bytes give (752 − 32) / 72 = 10 entries.
    return (int) ((directorySize - (size_t) headerSize) / (size_t) directoryBytesPerEntry);
}

const char* TWAssetManager::getData (const juce::String& name, int& outSize)
{
    outSize = 0;

    if (! open)
        return nullptr;

    const auto wanted = name.toStdString();

    // A cache hit returns the same buffer as before, so repeated calls for one name read the file
    // only once.
    if (const auto cached = cache.find (wanted); cached != cache.end())
    {
        outSize = cached->second.size;
        return cached->second.data;
    }

    const auto count = numEntries();

    // A stored name must end with a NUL inside its 64 bytes, so a wanted name of 64 bytes or more
    // can never match.
    if (count == 0 || wanted.size() >= (size_t) nameSize)
        return nullptr;

    const auto* names = directory.get() + headerSize;

    for (int index = 0; index < count; ++index)
    {
        const auto* storedName = names + (size_t) index * nameSize;
        const auto storedLength = strnlen (storedName, (size_t) nameSize);

        // A name that fills its 64 bytes without a terminator is not a valid entry name.
        if (storedLength == (size_t) nameSize || storedLength != wanted.size()
            || std::memcmp (storedName, wanted.data(), storedLength) != 0)
            continue;

        int32_t size = 0;
        const auto* data = readEntry (index, size);

        // Only the first matching name is tried; if its bytes cannot be read, a later entry with
        // the same name is not consulted.
        if (data == nullptr)
            return nullptr;

        cache[wanted] = { const_cast<char*> (data), size };
        outSize = size;
        return data;
    }

    return nullptr;
}

const char* TWAssetManager::readEntry (int index, int32_t& size)
{
    const auto count = (size_t) numEntries();
    // The tables follow the names in order: with 10 entries, names occupy bytes 32 to 671, offsets
    // start at 672 and sizes at 712.
    const auto* offsets = directory.get() + headerSize + count * (size_t) nameSize;
    const auto* sizes = offsets + count * 4;
    const auto offset = (uint64_t) readLittleEndian32 (offsets + (size_t) index * 4);
    const auto length = (uint64_t) readLittleEndian32 (sizes + (size_t) index * 4);

    // An entry reaching past the end of the file would leave part of the buffer unread.
    if (stream == nullptr || offset + length > (uint64_t) fileLength || length > (uint64_t) std::numeric_limits<int32_t>::max())
        return nullptr;

    auto* data = new char[(size_t) length];

    if (! stream->setPosition ((juce::int64) offset) || stream->read (data, (int) length) != (int) length)
    {
        delete[] data;
        return nullptr;
    }

    size = (int32_t) length;
    return data;
}

juce::StringArray TWAssetManager::getEntryNames() const
{
    juce::StringArray names;

    if (numEntries() == 0)
        return names;

    const auto* stored = directory.get() + headerSize;

    // Unterminated names are skipped, so the result can hold fewer names than numEntries.
    for (int index = 0; index < numEntries(); ++index, stored += nameSize)
        if (const auto length = strnlen (stored, (size_t) nameSize); length < (size_t) nameSize)
            names.add (juce::String::fromUTF8 (stored, (int) length));

    return names;
}

void TWAssetManager::releaseData (const juce::String& name)
{
    const auto cached = cache.find (name.toStdString());

    if (cached == cache.end())
        return;

    // Any pointer getData returned earlier for this name no longer points to valid memory after
    // this.
    delete[] cached->second.data;
    cache.erase (cached);
}

juce::String TWAssetManager::findArchive (const juce::File& commonFolder)
{
    auto file = commonFolder;

    if (! file.isDirectory())
        return {};

    // Each component is appended to the previous one, giving commonFolder/appdata/Assets.twa; the
    // search stops at the first component that does not exist.
    for (const auto* component : { "appdata", "Assets.twa" })
    {
        file = file.getChildFile (component);

        if (! file.exists())
            return {};
    }

    return file.getFullPathName();
}
