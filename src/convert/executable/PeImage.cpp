/*
 * Parses a 32-bit PE file's headers and section table, then translates between addresses and file
 * offsets. ParsePeImage moves the bytes into the image, checks them, fills sections_ and finally
 * derives served_ from it through ServedRanges. SectionOf searches served_, and FileOffsetOf,
 * BytesAt, U32At and CStringAt all rest on it; VirtualAddressOf goes the other way and scans the
 * section table itself. served_ holds indexes into sections_, so a change to one requires
 * rebuilding the other.
 */
#include "convert/executable/PeImage.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace tdm::convert {

namespace {

constexpr std::uint32_t kPeSignature = 0x4550;  // "PE\0\0"
constexpr std::uint16_t kMachineI386 = 0x014C;
constexpr std::uint16_t kMagicPe32 = 0x010B;
// The size of a PE32 optional header up to its data directories.
constexpr std::uint64_t kMinimumOptionalHeader = 96;
constexpr std::uint64_t kSectionEntrySize = 40;
constexpr std::uint64_t kFileHeaderSize = 24;  // signature and COFF file header

std::uint16_t U16(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

PeSection ReadSection(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    PeSection section;
    const auto name = bytes.subspan(at, 8);
    // A name that uses all 8 bytes has no NUL; find then returns the end and the whole field is
    // kept.
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    section.name.assign(name.begin(), end);
    section.virtual_size = U32(bytes, at + 8);
    section.virtual_address = U32(bytes, at + 12);
    section.raw_size = U32(bytes, at + 16);
    section.raw_offset = U32(bytes, at + 20);
    section.characteristics = U32(bytes, at + 36);
    return section;
}

// Returning false lets a check set its message and leave the parse in one statement.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

std::uint64_t Extent(const PeSection& section) { return std::max(section.virtual_size, section.raw_size); }

// Which section serves each address: a sweep over the sections' range ends
// with the covering sections in a set ordered by table index, whose first
// member is the server. O(n log n) in the number of sections.
std::vector<PeImage::ServedRange> ServedRanges(const std::vector<PeSection>& sections) {
    // One end of a section's range; `section` is its index in the table, which also ranks it in
    // the covering set.
    struct Edge {
        std::uint64_t at;
        bool opens;
        std::size_t section;
    };
    std::vector<Edge> edges;
    edges.reserve(sections.size() * 2);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // An empty range would open and close at the same address. The sort does not fix the order
        // of equal addresses, so the close could come first and leave the section in the set for
        // good.
        if (Extent(sections[i]) != 0) {
            edges.push_back({sections[i].virtual_address, true, i});
            // The end is computed in 64 bits because start plus extent can pass the 32-bit limit.
            edges.push_back({std::uint64_t{sections[i].virtual_address} + Extent(sections[i]), false, i});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.at < b.at; });
    std::vector<PeImage::ServedRange> served;
    std::set<std::size_t> covering;
    std::uint64_t last = 0;  // the previous edge: the stretch [last, at) is served by covering's first
    for (std::size_t e = 0; e < edges.size();) {
        const std::uint64_t at = edges[e].at;
        if (!covering.empty()) {
            const std::size_t server = *covering.begin();
            // Neighbouring stretches with the same server are merged. If section 0 covers 0x1000
            // to 0x3000 and section 1 covers 0x2000 to 0x4000, the result is 0x1000 to 0x3000 for
            // section 0 and 0x3000 to 0x4000 for section 1.
            if (!served.empty() && served.back().end == last && served.back().section == server) {
                served.back().end = at;
            } else {
                served.push_back({last, at, server});
            }
        }
        // All edges at one address are applied before the next stretch is looked at, so their
        // order among themselves has no effect.
        for (; e < edges.size() && edges[e].at == at; ++e) {
            if (edges[e].opens) {
                covering.insert(edges[e].section);
            } else {
                covering.erase(edges[e].section);
            }
        }
        last = at;
    }
    return served;
}

}  // namespace

std::optional<PeImage> ParsePeImage(std::vector<std::uint8_t> bytes, std::string& error) {
    PeImage image;
    image.bytes_ = std::move(bytes);
    // This view points into image.bytes_, which must therefore not be resized or replaced during
    // the parse.
    const std::span<const std::uint8_t> data = image.bytes_;
    const std::uint64_t size = data.size();

    const bool parsed = [&] {
        // 64 bytes are just enough to read the header offset at 0x3C.
        if (size < 64 || data[0] != 'M' || data[1] != 'Z') {
            return Fail(error, "not an MZ executable");
        }
        const std::uint64_t pe = U32(data, 0x3C);
        // Testing pe > size first keeps the subtraction from wrapping; the 24 bytes then
        // guaranteed cover every file header field read below.
        if (pe > size || size - pe < kFileHeaderSize || U32(data, pe) != kPeSignature) {
            return Fail(error, "no PE header");
        }
        if (U16(data, pe + 4) != kMachineI386) {
            return Fail(error, "not an i386 image");
        }
        const std::uint64_t count = U16(data, pe + 6);
        const std::uint64_t optional_size = U16(data, pe + 20);
        // The size test must come before the magic is read, as it proves that the optional header
        // and the section table are in the file. Both counts are 16-bit, so the 64-bit sum cannot
        // overflow.
        if (optional_size < kMinimumOptionalHeader ||
            size < pe + optional_size + kSectionEntrySize * count + kFileHeaderSize ||
            U16(data, pe + 24) != kMagicPe32) {
            return Fail(error, "not a PE32 optional header or truncated section table");
        }
        image.image_base_ = U32(data, pe + 52);
        // The table's place follows from the optional header's declared size, which may be more
        // than the minimum.
        const std::uint64_t table = pe + kFileHeaderSize + optional_size;
        for (std::uint64_t i = 0; i < count; ++i) {
            PeSection section = ReadSection(data, table + kSectionEntrySize * i);
            // The lookups index the bytes on the strength of this check. It also applies to a
            // section with no stored bytes, whose offset must still not pass the end of the file.
            if (section.raw_offset > size || section.raw_size > size - section.raw_offset) {
                return Fail(error, "section " + section.name + " lies outside the file");
            }
            image.sections_.push_back(std::move(section));
        }
        image.served_ = ServedRanges(image.sections_);
        return true;
    }();
    if (!parsed) {
        return std::nullopt;
    }
    return image;
}

const PeSection* PeImage::SectionOf(std::uint32_t address) const {
    if (address < image_base_) {
        return nullptr;
    }
    const std::uint64_t rva = address - image_base_;
    // Finds the first range that begins after the address. As the ranges are sorted and disjoint,
    // only the one before it can hold the address, and its end is tested too because there may be
    // a gap.
    const auto after = std::upper_bound(served_.begin(), served_.end(), rva,
                                        [](std::uint64_t at, const ServedRange& range) { return at < range.begin; });
    if (after == served_.begin() || rva >= std::prev(after)->end) {
        return nullptr;
    }
    return &sections_[std::prev(after)->section];
}

std::optional<std::uint32_t> PeImage::FileOffsetOf(std::uint32_t address) const {
    const PeSection* section = SectionOf(address);
    if (section == nullptr) {
        return std::nullopt;
    }
    // Cannot wrap, since SectionOf only returns a section that covers the address. With base
    // 0x400000, section address 0x1000 and raw offset 0x400, address 0x401010 gives delta 0x10 and
    // file offset 0x410.
    const std::uint32_t delta = address - image_base_ - section->virtual_address;
    if (delta >= section->raw_size) {
        return std::nullopt;
    }
    return section->raw_offset + delta;
}

std::optional<std::uint32_t> PeImage::VirtualAddressOf(std::uint32_t offset) const {
    for (const PeSection& section : sections_) {
        if (section.raw_offset <= offset && offset - section.raw_offset < section.raw_size) {
            // 32-bit arithmetic, as the 32-bit program computes it.
            return static_cast<std::uint32_t>(section.virtual_address + image_base_ + (offset - section.raw_offset));
        }
    }
    return std::nullopt;
}

std::span<const std::uint8_t> PeImage::BytesAt(std::uint32_t address, std::uint32_t count) const {
    const PeSection* section = SectionOf(address);
    if (section == nullptr) {
        return {};
    }
    const std::uint32_t delta = address - image_base_ - section->virtual_address;
    // In the zero-filled tail delta can exceed raw_size, so that is tested before subtracting. A
    // count of 0 also gives an empty view, so callers should compare the size they get with the
    // size they asked for.
    if (delta > section->raw_size || section->raw_size - delta < count) {
        return {};
    }
    return std::span<const std::uint8_t>(bytes_).subspan(std::uint64_t{section->raw_offset} + delta, count);
}

std::optional<std::uint32_t> PeImage::U32At(std::uint32_t address) const {
    const std::span<const std::uint8_t> word = BytesAt(address, 4);
    if (word.size() != 4) {
        return std::nullopt;
    }
    return U32(word, 0);
}

std::optional<std::string_view> PeImage::CStringAt(std::uint32_t address, std::uint32_t max_length) const {
    const std::optional<std::uint32_t> offset = FileOffsetOf(address);
    if (!offset) {
        return std::nullopt;
    }
    // Not null here: FileOffsetOf succeeded through the same lookup.
    const PeSection* section = SectionOf(address);
    const std::uint64_t stored_end = std::uint64_t{section->raw_offset} + section->raw_size;
    // The extra 1 leaves room for the NUL: with max_length 4, five bytes are scanned and a
    // four-character string is still accepted.
    const std::uint64_t scan_end = std::min<std::uint64_t>(stored_end, std::uint64_t{*offset} + max_length + 1);
    for (std::uint64_t at = *offset; at < scan_end; ++at) {
        if (bytes_[at] == 0) {
            return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + *offset, at - *offset);
        }
    }
    return std::nullopt;
}

}  // namespace tdm::convert
