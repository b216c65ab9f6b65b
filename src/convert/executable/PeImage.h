// The original executable as an i386 PE32 image: its section table and the
// translation between virtual addresses (as the game's code and pointer tables
// use them) and offsets into the file.
//
// ParsePeImage checks the MZ and PE headers, the machine (i386) and the
// optional header's magic (PE32), and keeps the section table; it follows no
// imports, relocations or resources. Every bound is computed in 64 bits, so
// no header value can make a check wrap: after a successful parse every
// section's stored bytes lie inside the file, and every view handed out below
// points into the image's own bytes. All multi-byte fields are little-endian.
//
// A PeImage owns the file's bytes; views stay valid while it lives. The
// lookups are const and may be called from any thread. Section ranges may
// overlap in a damaged or hostile file; the parse sorts out once which
// section serves each address (the first in table order), so a lookup costs
// a binary search however many sections there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::convert {

struct PeSection {
    std::string name;  // the 8-byte name field up to its first NUL
    std::uint32_t virtual_address = 0;  // relative to the image base
    std::uint32_t virtual_size = 0;
    std::uint32_t raw_offset = 0;  // file offset of the stored bytes
    std::uint32_t raw_size = 0;    // number of stored bytes
    std::uint32_t characteristics = 0;  // kept, not interpreted
};

class PeImage {
public:
    // The section holding `address`: the first in table order whose range
    // (the larger of its virtual and stored size) covers it; null below the
    // image base or outside every section.
    const PeSection* SectionOf(std::uint32_t address) const;

    // The file offset of `address`; none in a section's zero-filled tail
    // (past its stored bytes) or outside every section.
    std::optional<std::uint32_t> FileOffsetOf(std::uint32_t address) const;

    // The virtual address of file offset `offset`: the first section storing
    // that byte decides; none when no section stores it.
    std::optional<std::uint32_t> VirtualAddressOf(std::uint32_t offset) const;

    // The `count` stored bytes at `address`, or an empty view when they are
    // not all stored in the section of `address`.
    std::span<const std::uint8_t> BytesAt(std::uint32_t address, std::uint32_t count) const;

    // The little-endian 32-bit value at `address`; none unless all four bytes
    // are stored.
    std::optional<std::uint32_t> U32At(std::uint32_t address) const;

    // The NUL-terminated byte string at `address`, at most `max_length` bytes
    // before its NUL, wholly within the stored bytes of its section; none
    // otherwise. An empty string is a valid result.
    std::optional<std::string_view> CStringAt(std::uint32_t address, std::uint32_t max_length) const;

    // A stretch of relative virtual addresses [begin, end) served by one
    // section, the first in table order whose range covers it.
    struct ServedRange {
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        std::size_t section = 0;  // index into sections()
    };

    // The served ranges in address order; they do not overlap.
    const std::vector<ServedRange>& served_ranges() const { return served_; }

    std::uint32_t image_base() const { return image_base_; }
    const std::vector<PeSection>& sections() const { return sections_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    friend std::optional<PeImage> ParsePeImage(std::vector<std::uint8_t> bytes, std::string& error);

    std::vector<std::uint8_t> bytes_;
    std::uint32_t image_base_ = 0;
    std::vector<PeSection> sections_;
    std::vector<ServedRange> served_;
};

// Parses the whole file, which the image takes over. On failure returns none,
// releases the bytes and sets `error` to "not an MZ executable", "no PE
// header", "not an i386 image", "not a PE32 optional header or truncated
// section table" or "section <name> lies outside the file" (the first check
// that fails, in that order).
[[nodiscard]] std::optional<PeImage> ParsePeImage(std::vector<std::uint8_t> bytes, std::string& error);

}  // namespace tdm::convert
