/*
 * Builds an asset archive in memory for tests: a 32-byte header (four magic bytes, an entry count
 * written by JUCE's little-endian writeInt, then 24 zero bytes), then each entry's 64-byte name,
 * then all offsets, then all sizes, then the entries' bytes back to back. Entries keep the order
 * in which add() was called. The override fields let a test damage a count, offset, size or name
 * before build() or writeTo() lays the bytes out.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

/** Writes asset archives for tests, sound or deliberately damaged. */
struct ArchiveBuilder
{
    struct Entry
    {
        std::string name;
        juce::MemoryBlock bytes;
        /* When set, written instead of the computed offset or size; the entry's bytes are still
           written unchanged. */
        std::optional<uint32_t> offsetOverride, sizeOverride;
        /* Fills all 64 name bytes with 'a', so the stored name has no terminating zero byte. */
        bool fillNameWithoutTerminator = false;
    };

    std::vector<Entry> entries;
    std::optional<uint32_t> countOverride;
    const char* magic = "ratw";

    ArchiveBuilder& add (std::string name, const void* data, size_t size)
    {
        entries.push_back ({ std::move (name), juce::MemoryBlock (data, size), {}, {}, false });
        return *this;
    }

    ArchiveBuilder& add (std::string name, const std::string& text) { return add (std::move (name), text.data(), text.size()); }

    juce::MemoryBlock build() const
    {
        juce::MemoryOutputStream out;
        out.write (magic, 4);
        /* The count override changes only the number written, never how many entries follow. */
        out.writeInt ((int) countOverride.value_or ((uint32_t) entries.size()));

        for (int i = 0; i < 24; ++i)
            out.writeByte (0);

        for (const auto& entry : entries)
        {
            /* The field starts zeroed, so a name shorter than 64 bytes ends in zeros; a 64-byte or
               longer name is cut to 64 with no terminator. */
            char name[64] = {};

            if (entry.fillNameWithoutTerminator)
                std::memset (name, 'a', sizeof (name));
            else
                std::memcpy (name, entry.name.data(), juce::jmin (entry.name.size(), sizeof (name)));

            out.write (name, sizeof (name));
        }

        /* Data begins after the 32-byte header and 72 directory bytes per entry (64 name, 4
           offset, 4 size): with two entries the first data byte is at 176. */
        auto offset = (uint32_t) (32 + 72 * entries.size());

        for (const auto& entry : entries)
        {
            out.writeInt ((int) entry.offsetOverride.value_or (offset));
            /* The running offset advances by the real size even when an override is written, so
               one damaged offset leaves the following entries' offsets correct. */
            offset += (uint32_t) entry.bytes.getSize();
        }

        for (const auto& entry : entries)
            out.writeInt ((int) entry.sizeOverride.value_or ((uint32_t) entry.bytes.getSize()));

        for (const auto& entry : entries)
            out.write (entry.bytes.getData(), entry.bytes.getSize());

        return out.getMemoryBlock();
    }

    /** Writes the archive into `file`, replacing it. */
    void writeTo (const juce::File& file) const
    {
        const auto bytes = build();
        file.replaceWithData (bytes.getData(), bytes.getSize());
    }
};
