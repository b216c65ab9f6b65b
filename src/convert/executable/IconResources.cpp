/*
 * Rebuilds one icon or cursor group from an executable's resource section as a stand-alone file.
 * BuildIconFile gets the section's bytes from ResourceView, looks up the group with
 * FindResourceData, then looks up each image the group names in the same way. FindResourceData
 * goes down the tree through FindResourceDirectory. Directory offsets count from the start of the
 * view, but data entries hold image-relative addresses, so the section's virtual address travels
 * along with the view. Directory entries are written first and image bytes last, with the images
 * held as spans into the PeImage in between.
 */
#include "convert/executable/IconResources.h"

#include <algorithm>

namespace tdm::convert {

namespace {

constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr std::size_t kGroupHeadSize = 6;
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::size_t kFileEntrySize = 16;
constexpr std::size_t kHotspotSize = 4;

// Neither reader checks bounds: the caller must already have shown that the two or four bytes at
// `at` lie inside the span.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFFu);
    PutU16(out, value >> 16);
}

// The stored bytes of the last ".rsrc" section, cut at the end of the file.
std::optional<std::span<const std::uint8_t>> ResourceView(const PeImage& image, std::uint32_t& virtual_address) {
    // The loop has no break, so a later match replaces an earlier one and the last section wins.
    const PeSection* found = nullptr;
    for (const PeSection& section : image.sections()) {
        if (section.name == ".rsrc") {
            found = &section;
        }
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    virtual_address = found->virtual_address;
    const std::span<const std::uint8_t> file = image.bytes();
    // Without this test the subtraction below could wrap. The result is an empty view, not none,
    // so the caller reports a missing group instead of a missing section.
    if (found->raw_offset > file.size()) {
        return std::span<const std::uint8_t>{};
    }
    const std::size_t size = std::min<std::size_t>(found->raw_size, file.size() - found->raw_offset);
    return file.subspan(found->raw_offset, size);
}

}  // namespace

std::optional<std::uint32_t> FindResourceDirectory(std::span<const std::uint8_t> view, std::uint32_t offset,
                                                   std::uint32_t id) {
    // The sum is widened to 64 bits so that an offset near the 32-bit limit cannot wrap past the
    // check.
    if (std::uint64_t{offset} + kDirectoryHeaderSize > view.size()) {
        return std::nullopt;
    }
    const std::uint32_t named = U16(view, offset + 12);
    const std::uint32_t numbered = U16(view, offset + 14);
    // Numbered entries are stored after the named ones, so the search starts at index `named`.
    // With 2 named and 3 numbered entries, n runs from 2 to 4 and the first entry read is at
    // offset + 16 + 2 * 8 = offset + 32.
    for (std::uint32_t n = named; n < named + numbered; ++n) {
        const std::uint64_t entry = std::uint64_t{offset} + kDirectoryHeaderSize + std::uint64_t{n} * kDirectoryEntrySize;
        if (entry + kDirectoryEntrySize > view.size()) {
            break;
        }
        if (U32(view, entry) != id) {
            continue;
        }
        const std::uint32_t target = U32(view, entry + 4);
        if ((target & kSubdirectoryBit) == 0) {
            return std::nullopt;
        }
        // The offset is returned unchecked; whoever reads the directory there must test it against
        // the view, as FindResourceData does.
        return target & ~kSubdirectoryBit;
    }
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> FindResourceData(std::span<const std::uint8_t> view,
                                                              std::uint32_t virtual_address, std::uint32_t type,
                                                              std::uint32_t id) {
    const std::optional<std::uint32_t> types = FindResourceDirectory(view, 0, type);
    if (!types) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> languages = FindResourceDirectory(view, *types, id);
    // Room for one entry is required besides the header, because that entry is read directly below
    // without a search.
    if (!languages || std::uint64_t{*languages} + kDirectoryHeaderSize + kDirectoryEntrySize > view.size()) {
        return std::nullopt;
    }
    // With no entries, the 8 bytes after the header belong to something else and must not be read
    // as one.
    if (U16(view, *languages + 12) + U16(view, *languages + 14) == 0) {
        return std::nullopt;
    }
    const std::uint32_t data_entry = U32(view, *languages + kDirectoryHeaderSize + 4);
    // At this level the entry has to be a leaf; a set high bit would mean yet another directory.
    if ((data_entry & kSubdirectoryBit) != 0 || std::uint64_t{data_entry} + kDataEntrySize > view.size()) {
        return std::nullopt;
    }
    const std::uint32_t address = U32(view, data_entry);
    const std::uint32_t size = U32(view, data_entry + 4);
    // The order matters: each test keeps the subtraction in the next one from wrapping. With
    // virtual_address 0x5000, address 0x5120 and a view of 0x200 bytes, the data starts at 0x120
    // and may be at most 0xE0 bytes long.
    if (address < virtual_address || address - virtual_address > view.size() ||
        size > view.size() - (address - virtual_address)) {
        return std::nullopt;
    }
    return view.subspan(address - virtual_address, size);
}

bool BuildIconFile(const PeImage& image, std::uint32_t group_id, bool cursor, std::vector<std::uint8_t>& bytes,
                   std::string& error) {
    // Use `bytes` only after a true result: a failure inside the image loop returns with the
    // entries written so far still in it.
    bytes.clear();
    std::uint32_t virtual_address = 0;
    const std::optional<std::span<const std::uint8_t>> view = ResourceView(image, virtual_address);
    if (!view) {
        error = "no .rsrc section";
        return false;
    }
    const std::string kind = cursor ? "cursor" : "icon";
    const std::string group_name = "group " + kind + " " + std::to_string(group_id);
    const std::uint16_t file_type = cursor ? 2 : 1;

    const std::optional<std::span<const std::uint8_t>> group =
        FindResourceData(*view, virtual_address, cursor ? kGroupCursorResource : kGroupIconResource, group_id);
    if (!group || group->size() < kGroupHeadSize || U16(*group, 2) != file_type) {
        error = "no group " + kind + " resource " + std::to_string(group_id);
        return false;
    }
    const std::uint32_t count = U16(*group, 4);
    // The count is a 16-bit value, so the product cannot overflow. Extra bytes after the last
    // entry are accepted.
    if (count == 0 || group->size() < kGroupHeadSize + kGroupEntrySize * count) {
        error = group_name + " is truncated";
        return false;
    }

    PutU16(bytes, 0);
    PutU16(bytes, file_type);
    PutU16(bytes, count);
    std::vector<std::span<const std::uint8_t>> images;
    // Image data starts right after the head and all file entries: two images give 6 + 2 * 16 =
    // 38.
    std::uint32_t offset = static_cast<std::uint32_t>(kGroupHeadSize + kFileEntrySize * count);
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::span<const std::uint8_t> entry = group->subspan(kGroupHeadSize + kGroupEntrySize * n, kGroupEntrySize);
        const std::uint32_t image_id = U16(entry, 12);
        const std::optional<std::span<const std::uint8_t>> resource =
            FindResourceData(*view, virtual_address, cursor ? kCursorImageResource : kIconImageResource, image_id);
        if (!resource || (cursor && resource->size() < kHotspotSize)) {
            error = group_name + " names the missing image " + std::to_string(image_id);
            return false;
        }
        if (cursor) {
            // A cursor group entry holds 16-bit sizes, and its height counts the colour image and
            // the mask together, so it is halved: 32 by 64 is written as 32 and 32. A width of 256
            // becomes 0, which is how the format spells 256 in one byte.
            bytes.push_back(static_cast<std::uint8_t>(U16(entry, 0)));
            bytes.push_back(static_cast<std::uint8_t>(U16(entry, 2) / 2));
            bytes.push_back(0);
            bytes.push_back(0);
            // The hotspot fills the four bytes where an icon entry has its planes and bit count,
            // and is cut from the image data.
            bytes.insert(bytes.end(), resource->begin(), resource->begin() + kHotspotSize);
            images.push_back(resource->subspan(kHotspotSize));
        } else {
            // The first 8 bytes are laid out alike in the group and the file. The group's own size
            // field is left out; the size written below is the resource's real length.
            bytes.insert(bytes.end(), entry.begin(), entry.begin() + 8);
            images.push_back(*resource);
        }
        // The file's offsets are 32-bit: a group whose images add up to more
        // cannot be written (checked before any image is copied).
        if (images.back().size() > 0xFFFFFFFFu - offset) {
            error = group_name + " is too large";
            return false;
        }
        const auto size = static_cast<std::uint32_t>(images.back().size());
        PutU32(bytes, size);
        PutU32(bytes, offset);
        offset += size;
    }
    // The images must follow in entry order, since each offset above was computed as the sum of
    // the sizes before it.
    for (const std::span<const std::uint8_t> part : images) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return true;
}

}  // namespace tdm::convert
