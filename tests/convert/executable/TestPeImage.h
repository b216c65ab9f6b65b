// Small i386 PE32 images built in memory for the importer's tests and
// benchmarks.
//
// The headers take the first bytes (the PE header at 0x80, the optional
// header of 0xE0 bytes, then the section table at kSectionTableOffset); each
// section's stored bytes follow in order, without alignment. Tests patch the
// fields they need to break at the offsets below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tdm::test {

inline constexpr std::uint32_t kPeHeaderOffset = 0x80;
inline constexpr std::uint32_t kSectionTableOffset = kPeHeaderOffset + 24 + 0xE0;

struct TestSection {
    std::string name;
    std::uint32_t virtual_address = 0;
    std::uint32_t virtual_size = 0;  // 0: the size of the data
    std::vector<std::uint8_t> data;  // stored bytes
};

// The image's bytes: image base `image_base`, machine i386.
std::vector<std::uint8_t> BuildPeImage(std::uint32_t image_base, const std::vector<TestSection>& sections);

// Writes `value` little-endian at `offset`.
void PutU16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value);
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);

// An image with a name section ".rdata" at kNameBase and a record section
// ".data" at kRecordBase, for the engine-table search: names are added once
// and records appended as {number, name address}.
class TableImageBuilder {
public:
    static constexpr std::uint32_t kImageBase = 0x400000;
    static constexpr std::uint32_t kNameBase = kImageBase + 0x1000;
    static constexpr std::uint32_t kRecordBase = kImageBase + 0x100000;

    // The address of `name` (NUL-terminated in .rdata).
    std::uint32_t Name(const std::string& name);
    // Appends one record; `name` empty gives an unnamed record.
    void Record(std::uint32_t number, const std::string& name = {});
    void RawRecord(std::uint32_t number, std::uint32_t name_address);
    // Appends `count` zero bytes to the record section.
    void Zeros(std::size_t count);
    // Records numbered 0..count-1, each named prefix + its number.
    void Table(const std::string& prefix, std::uint32_t count);

    std::vector<std::uint8_t> Build() const;

    // The image with `copies` sections in all, the extra ones storing the
    // same bytes as ".data": at its address when `stride` is 0, else each
    // `stride` bytes above the one before.
    std::vector<std::uint8_t> BuildWithCopiesOfData(std::size_t copies, std::uint32_t stride) const;

private:
    std::vector<std::uint8_t> names_;
    std::vector<std::uint8_t> records_;
};

}  // namespace tdm::test
