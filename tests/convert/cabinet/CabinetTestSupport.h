// Helpers of the cabinet tests: a small writer of cabinet headers and volumes
// whose every field a test can set or damage, and the in-memory installation
// source they are put into.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/MemorySource.h"
#include "convert/source/ByteSource.h"

namespace tdm::convert::test {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view text);

// The importer tests' in-memory installation source.
using tdm::test::MemorySource;

// One file of a test cabinet. The stored bytes are the content, or its chunks
// when `compress` is set, unless `stored` is given; sizes, offset and digest
// follow from them unless overridden.
struct TestEntry {
    std::string directory{};  // as the header stores it (backslashes allowed)
    std::string name{};
    std::string group{};  // consecutive entries of one name form one group; "" for none
    Bytes content{};
    bool compress = false;
    std::uint16_t flags = 0;  // added to the compressed bit
    std::uint16_t volume = 1;
    std::optional<Bytes> stored{};
    std::optional<std::uint64_t> expanded_size{};
    std::optional<std::uint64_t> compressed_size{};
    std::optional<std::uint64_t> data_offset{};
    std::optional<std::array<std::uint8_t, 16>> md5{};
};

struct TestCabinet {
    Bytes header;
    std::map<std::uint16_t, Bytes> volumes;  // by volume number
    // Absolute offsets into the header, for tests that damage it.
    std::uint64_t descriptor = 0;
    std::uint64_t file_table = 0;
    std::uint64_t entries = 0;  // the first 87-byte file entry
    std::vector<std::uint64_t> group_lists;  // one list entry per group, in group order
    std::vector<std::uint64_t> group_descriptors;

    // Writes the header as "<directory>/data1.hdr" and the volumes beside it.
    void PutInto(MemorySource& source, const std::string& directory = "") const;
};

TestCabinet BuildCabinet(const std::vector<TestEntry>& entries);

// Stored bytes of a compressed file: [2-byte length][raw deflate stream] per
// `piece` bytes of input.
Bytes DeflateChunks(std::span<const std::uint8_t> data, std::size_t piece = 0x8000);
// One raw deflate stream.
Bytes RawDeflate(std::span<const std::uint8_t> data);

void PutU32(Bytes& bytes, std::uint64_t offset, std::uint32_t value);
void PutU16(Bytes& bytes, std::uint64_t offset, std::uint16_t value);
std::uint32_t GetU32(const Bytes& bytes, std::uint64_t offset);

// The generated CD root fixture (cdroot.py): its directory and the manifest of
// the cabinet in cd/.
std::filesystem::path CdRootFixture();

struct ManifestLine {
    std::uint32_t index = 0;
    std::string group;
    std::string path;
    std::uint64_t size = 0;
    std::string md5;
    bool stored = false;
    bool compressed = false;
    std::uint16_t volume = 0;
    std::uint64_t offset = 0;
};
std::vector<ManifestLine> ReadManifest();
// The cabinet path spoiled by a damaged copy ("split", "truncated", "bad-md5").
std::string DamagedPath(const std::string& variant);

}  // namespace tdm::convert::test
