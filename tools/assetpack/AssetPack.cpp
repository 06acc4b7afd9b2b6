// Packs named files into the editor's asset archive:
//
//   valmora-assetpack OUTPUT.twa NAME=FILE [NAME=FILE ...]
//
// The archive is the magic "ratw", the entry count, 24 reserved bytes, the 64-byte NUL-padded
// names, the offsets and the sizes (little-endian 32-bit), then every file's bytes unchanged, in
// argument order. The output is written to a temporary file and renamed into place, so a failed
// run never leaves a partial archive under the final name.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
// Header block: the 4-byte magic and the 4-byte count fill the first 8 bytes, and the resize after
// them pads with zeros up to this size, which leaves the 24 reserved bytes.
constexpr size_t headerSize = 32;
// Each name occupies exactly this many bytes; names are capped at 63 bytes, so at least one NUL
// always follows a name.
constexpr size_t nameSize = 64;

struct Entry
{
    std::string name;
    std::vector<char> bytes;
};

// Writes the value lowest byte first, so 0x01020304 becomes the bytes 04 03 02 01 whatever the
// host's byte order.
void appendWord (std::vector<char>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back ((char) ((value >> shift) & 0xffu));
}

// Returns false when the file cannot be opened or a read error occurs; reaching end of file only
// sets eof, so an empty file succeeds with no bytes.
bool readFile (const std::filesystem::path& path, std::vector<char>& bytes)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
        return false;

    bytes.assign (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
    return ! in.bad();
}

int fail (const std::string& message)
{
    std::cerr << "valmora-assetpack: " << message << "\n";
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return fail ("usage: valmora-assetpack OUTPUT.twa NAME=FILE [NAME=FILE ...]");

    const std::filesystem::path output (argv[1]);
    std::vector<Entry> entries;
    std::set<std::string> names;

    // Any malformed, overlong or repeated argument stops the run before anything is written.
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument (argv[i]);
        const auto equals = argument.find ('=');

        // Rejects a missing '=' and an empty name (an argument starting with '='); an empty file
        // part after '=' fails later in readFile instead.
        if (equals == std::string::npos || equals == 0)
            return fail ("expected NAME=FILE, got \"" + argument + "\"");

        Entry entry { argument.substr (0, equals), {} };

        if (entry.name.size() >= nameSize)
            return fail ("entry name longer than 63 bytes: \"" + entry.name + "\"");

        // insert reports false for a name already in the set, which is how duplicates are caught.
        if (! names.insert (entry.name).second)
            return fail ("entry name given twice: \"" + entry.name + "\"");

        if (! readFile (argument.substr (equals + 1), entry.bytes))
            return fail ("cannot read \"" + argument.substr (equals + 1) + "\"");

        entries.push_back (std::move (entry));
    }

    const auto count = entries.size();
    std::vector<char> archive { 'r', 'a', 't', 'w' };
    appendWord (archive, (uint32_t) count);
    archive.resize (headerSize, 0);

    for (const auto& entry : entries)
    {
        const auto start = archive.size();
        archive.resize (start + nameSize, 0);
        std::memcpy (archive.data() + start, entry.name.data(), entry.name.size());
    }

    // Data starts after the header, the name table and the two 4-byte tables: two entries give 32
    // + 2 * 72 = 176, so files of 10 and 20 bytes get offsets 176 and 186.
    uint64_t offset = headerSize + count * (nameSize + 8);

    for (const auto& entry : entries)
    {
        // The offset is kept in 64 bits so the sum can pass the 32-bit range and be refused here
        // instead of wrapping when it is stored as a word.
        if (offset + entry.bytes.size() > UINT32_MAX)
            return fail ("archive larger than 4 GB");

        appendWord (archive, (uint32_t) offset);
        offset += entry.bytes.size();
    }

    for (const auto& entry : entries)
        appendWord (archive, (uint32_t) entry.bytes.size());

    for (const auto& entry : entries)
        archive.insert (archive.end(), entry.bytes.begin(), entry.bytes.end());

    std::error_code error;

    // Any failure here is left to surface when the temporary file cannot be written.
    if (output.has_parent_path())
        std::filesystem::create_directories (output.parent_path(), error);

    // The temporary sits beside the output with ".partial" appended, so the rename stays within
    // one directory.
    auto temporary = output;
    temporary += ".partial";

    {
        // The enclosing scope closes the stream before the rename; the check after write catches a
        // failed open or a failed write.
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out.write (archive.data(), (std::streamsize) archive.size());

        if (! out)
            return fail ("cannot write \"" + temporary.string() + "\"");
    }

    // Replaces an existing archive of the same name; if this fails the .partial file stays behind.
    std::filesystem::rename (temporary, output, error);

    if (error)
        return fail ("cannot rename \"" + temporary.string() + "\" to \"" + output.string() + "\": " + error.message());

    return 0;
}
