/*
 * Builds cabinet headers and volumes in memory for the tests, and reads the fixture disc's
 * manifest and damage list. BuildCabinet works in passes that depend on one another: the stored
 * bytes are laid into volumes to learn their offsets, then the file table is made, then the group
 * area, whose offsets need the table's final size, and last the parts are joined. Offsets inside
 * the header count from the descriptor or from the file table, while those returned in TestCabinet
 * are absolute. Numbers are written low byte first, whatever the host.
 */
#include "CabinetTestSupport.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "convert/graphics/Md5.h"

namespace tdm::convert::test {

namespace {

constexpr std::uint64_t kDescriptor = 0x40;
// The slots start at 62 and take 4 bytes each, so they end at 62 + 284 = 346, within these 352
// bytes.
constexpr std::uint64_t kFileTableOffset = 352;  // past the 71 group slots
constexpr std::uint64_t kEntrySize = 87;

// The vector must already reach offset + 8: bytes are overwritten in place and nothing is
// appended. The same holds for the shorter forms below.
void PutU64(Bytes& bytes, std::uint64_t offset, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Accepts the text just when the whole of it is a decimal number that fits 64 bits. An empty
// field, a sign, trailing characters as in "12x" or an overflow throw, so a malformed fixture
// stops the test instead of giving wrong expectations.
std::uint64_t ParseNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::runtime_error("bad number in the fixture manifest: " + std::string(text));
    }
    return value;
}

// Returns where the text begins, counted from the start of the table the area belongs to, so the
// offset is taken before the append. With base 4 and an empty area, "Data" gets 4 and, after its
// closing NUL, the next string gets 9.
std::uint32_t AddString(Bytes& area, std::uint64_t base, const std::string& text) {
    const auto offset = static_cast<std::uint32_t>(base + area.size());
    area.insert(area.end(), text.begin(), text.end());
    area.push_back(0);
    return offset;
}

}  // namespace

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

void TestCabinet::PutInto(MemorySource& source, const std::string& directory) const {
    // An empty directory adds no slash, so the files land at the root of the source.
    const std::string prefix = directory.empty() ? std::string() : directory + "/";
    source.Put(prefix + "data1.hdr", header);
    for (const auto& [number, bytes] : volumes) {
        source.Put(prefix + "data" + std::to_string(number) + ".cab", bytes);
    }
}

TestCabinet BuildCabinet(const std::vector<TestEntry>& entries) {
    TestCabinet cabinet;

    // Volumes: a 20-byte header, then the stored bytes one after the other.
    std::vector<Bytes> stored(entries.size());
    std::vector<std::uint64_t> offsets(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TestEntry& entry = entries[i];
        // Bytes given by the test win over both other forms, but the compressed flag below still
        // follows entry.compress. A test can so pair the flag with stored bytes of its own making.
        stored[i] = entry.stored ? *entry.stored : entry.compress ? DeflateChunks(entry.content) : entry.content;
        // The map creates a volume on first use, and an empty one has not got its 20-byte header
        // yet. The first file of a volume therefore lies at offset 20.
        Bytes& volume = cabinet.volumes[entry.volume];
        if (volume.empty()) {
            volume.assign(20, 0);
            PutU32(volume, 0, 0x28635349);
            PutU32(volume, 4, 0x0100600C);
        }
        offsets[i] = volume.size();
        volume.insert(volume.end(), stored[i].begin(), stored[i].end());
    }

    // The file table: directory offsets, the strings, then the entries.
    std::vector<std::string> directories;
    for (const TestEntry& entry : entries) {
        // Names are compared exactly, so "Data" and "data" are two directories. The position in
        // this list becomes the directory index in the file entries.
        if (std::find(directories.begin(), directories.end(), entry.directory) == directories.end()) {
            directories.push_back(entry.directory);
        }
    }
    Bytes strings;
    // String offsets count from the start of the file table, so the size of the directory offsets
    // in front of the strings must be known before the first string is added.
    const std::uint64_t strings_base = 4 * directories.size();
    std::vector<std::uint32_t> directory_names;
    for (const std::string& directory : directories) {
        directory_names.push_back(AddString(strings, strings_base, directory));
    }
    std::vector<std::uint32_t> file_names;
    for (const TestEntry& entry : entries) {
        file_names.push_back(AddString(strings, strings_base, entry.name));
    }
    Bytes table(strings_base, 0);
    for (std::size_t i = 0; i < directories.size(); ++i) {
        PutU32(table, 4 * i, directory_names[i]);
    }
    table.insert(table.end(), strings.begin(), strings.end());
    // Rounds up to a multiple of 4. With the directory "Data" and the names "f0" to "f6", 4 + 5 +
    // 21 = 30 bytes become 32, and the entries start there.
    table.resize((table.size() + 3) / 4 * 4, 0);
    const std::uint64_t entry_offset = table.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TestEntry& entry = entries[i];
        // Bytes without a value here stay zero. The last field, the volume number at 85, ends
        // exactly at the record size of 87.
        Bytes record(kEntrySize, 0);
        PutU16(record, 0, static_cast<std::uint16_t>(entry.flags | (entry.compress ? 4 : 0)));
        PutU64(record, 2, entry.expanded_size.value_or(entry.content.size()));
        PutU64(record, 10, entry.compressed_size.value_or(stored[i].size()));
        PutU64(record, 18, entry.data_offset.value_or(offsets[i]));
        // Taken over the expanded content, not the stored bytes, so it also fits a compressed
        // entry.
        const auto md5 = entry.md5.value_or(Md5Digest(entry.content));
        std::copy(md5.begin(), md5.end(), record.begin() + 26);
        PutU32(record, 58, file_names[i]);
        const auto directory = std::find(directories.begin(), directories.end(), entry.directory) - directories.begin();
        PutU16(record, 62, static_cast<std::uint16_t>(directory));
        PutU16(record, 85, entry.volume);
        table.insert(table.end(), record.begin(), record.end());
    }

    // Groups after the file table, relative to the descriptor: list entries,
    // descriptors, names. Group g sits alone in slot g.
    struct Group {
        std::string name;
        std::uint32_t first;
        std::uint32_t last;
    };
    std::vector<Group> groups;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        if (entries[i].group.empty()) {
            continue;
        }
        // A group is stored as a range from first to last file, so an entry can join just when it
        // directly follows the range. The group names A, none, A give two groups, 0 to 0 and 2 to
        // 2.
        if (!groups.empty() && groups.back().name == entries[i].group && groups.back().last + 1 == i) {
            groups.back().last = i;
        } else {
            groups.push_back(Group{entries[i].group, i, i});
        }
    }
    const std::uint64_t group_base = kFileTableOffset + table.size();
    // A list entry takes 12 bytes and a group descriptor 32, which fixes where the later parts
    // begin before they are written. With a 641-byte file table and two groups the three bases are
    // 993, 1017 and 1081.
    const std::uint64_t descriptors_base = group_base + 12 * groups.size();
    const std::uint64_t names_base = descriptors_base + 32 * groups.size();
    Bytes area(names_base - group_base, 0);
    Bytes names;
    Bytes descriptor(kFileTableOffset, 0);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::uint32_t name = AddString(names, names_base, groups[g].name);
        const std::uint64_t list = 12 * g;
        const std::uint64_t described = descriptors_base - group_base + 32 * g;
        // The list entry and the group descriptor point to one copy of the name through separate
        // fields, so a test can change one and leave the other. The link at list + 8 stays zero,
        // as the list of a slot has one entry.
        PutU32(area, list, name);
        PutU32(area, list + 4, static_cast<std::uint32_t>(group_base + described));
        PutU32(area, described, name);
        PutU32(area, described + 22, groups[g].first);
        PutU32(area, described + 26, groups[g].last);
        PutU32(descriptor, 62 + 4 * g, static_cast<std::uint32_t>(group_base + list));
        // The stored offsets count from the descriptor; adding its position gives an index that a
        // test can hand straight to PutU32.
        cabinet.group_lists.push_back(kDescriptor + group_base + list);
        cabinet.group_descriptors.push_back(kDescriptor + group_base + described);
    }
    area.insert(area.end(), names.begin(), names.end());

    PutU32(descriptor, 12, static_cast<std::uint32_t>(kFileTableOffset));
    PutU32(descriptor, 28, static_cast<std::uint32_t>(directories.size()));
    PutU32(descriptor, 40, static_cast<std::uint32_t>(entries.size()));
    // Unlike the group offsets, this one counts from the file table.
    PutU32(descriptor, 44, static_cast<std::uint32_t>(entry_offset));

    Bytes& header = cabinet.header;
    header.assign(kDescriptor, 0);
    PutU32(header, 0, 0x28635349);
    PutU32(header, 4, 0x0100600C);
    PutU32(header, 12, static_cast<std::uint32_t>(kDescriptor));
    // The parts must be appended in the order assumed by the offsets above: 64 + 352 puts the file
    // table at 416, and the group area follows directly behind it.
    header.insert(header.end(), descriptor.begin(), descriptor.end());
    header.insert(header.end(), table.begin(), table.end());
    header.insert(header.end(), area.begin(), area.end());
    cabinet.descriptor = kDescriptor;
    cabinet.file_table = kDescriptor + kFileTableOffset;
    cabinet.entries = cabinet.file_table + entry_offset;
    return cabinet;
}

Bytes RawDeflate(std::span<const std::uint8_t> data) {
    z_stream stream{};
    // Negative window bits make zlib write a bare deflate stream, without its header and checksum.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // The bound covers the worst case, so a single call with Z_FINISH can complete the stream; the
    // buffer is trimmed to the real size afterwards.
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // The stream is released before the result is judged, so throwing does not leave zlib's memory
    // behind.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("deflate did not finish");
    }
    return out;
}

// The pieces are compressed as independent streams. At the default size, 70000 bytes are split
// into 32768, 32768 and 4464; empty input gives no chunk at all. The piece size must be above
// zero, as the loop advances by it.
Bytes DeflateChunks(std::span<const std::uint8_t> data, std::size_t piece) {
    Bytes out;
    for (std::size_t start = 0; start < data.size(); start += piece) {
        const Bytes chunk = RawDeflate(data.subspan(start, std::min(piece, data.size() - start)));
        // The length in front of a chunk has two bytes. Data that does not compress can grow
        // slightly, so a piece close to 64 KiB may end up here.
        if (chunk.size() > 0xFFFF) {
            throw std::runtime_error("chunk too large");
        }
        out.push_back(static_cast<std::uint8_t>(chunk.size()));
        out.push_back(static_cast<std::uint8_t>(chunk.size() >> 8));
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

void PutU32(Bytes& bytes, std::uint64_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void PutU16(Bytes& bytes, std::uint64_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint32_t GetU32(const Bytes& bytes, std::uint64_t offset) {
    // The casts keep the shifts unsigned; a top byte of 0x80 or more would otherwise reach the
    // sign bit of int.
    return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

std::filesystem::path CdRootFixture() {
    return TDM_CDROOT_FIXTURE;
}

// A line reads "index group|path|size|md5|stored|compressed|volume|offset". Just the first space
// separates, since group names such as "Data Files" contain spaces themselves. A manifest that
// cannot be opened gives an empty list, so callers check how many lines they got.
std::vector<ManifestLine> ReadManifest() {
    std::ifstream in(CdRootFixture() / "manifest.txt");
    std::vector<ManifestLine> lines;
    std::string text;
    while (std::getline(in, text)) {
        ManifestLine line;
        const std::size_t space = text.find(' ');
        line.index = static_cast<std::uint32_t>(ParseNumber(text.substr(0, space)));
        std::vector<std::string> fields;
        std::stringstream rest(text.substr(space + 1));
        for (std::string field; std::getline(rest, field, '|');) {
            fields.push_back(field);
        }
        // getline yields no field after a final '|', so a line with an empty offset counts seven
        // fields and is refused as well.
        if (fields.size() != 8) {
            throw std::runtime_error("bad manifest line: " + text);
        }
        line.group = fields[0];
        line.path = fields[1];
        line.size = ParseNumber(fields[2]);
        line.md5 = fields[3];
        line.stored = fields[4] == "1";
        line.compressed = fields[5] == "1";
        line.volume = static_cast<std::uint16_t>(ParseNumber(fields[6]));
        line.offset = ParseNumber(fields[7]);
        lines.push_back(line);
    }
    return lines;
}

std::string DamagedPath(const std::string& variant) {
    std::ifstream in(CdRootFixture() / "damage.txt");
    for (std::string text; std::getline(in, text);) {
        // The space belongs to the comparison, so a variant is not confused with a longer one that
        // begins the same way. A line too short to hold both compares unequal.
        if (text.compare(0, variant.size() + 1, variant + " ") == 0) {
            return text.substr(variant.size() + 1);
        }
    }
    throw std::runtime_error("no damaged copy " + variant);
}

}  // namespace tdm::convert::test
