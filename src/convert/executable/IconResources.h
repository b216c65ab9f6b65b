// The program icon and the mouse cursors of the original executable, taken
// out of its resource section and assembled as stand-alone Windows icon
// (.ico) and cursor (.cur) files.
//
// The resource section is the last section named exactly ".rsrc"; its view
// is its stored bytes, cut at the end of the file. The resource directory is
// the usual tree of type, id and language directories: a 16-byte header
// whose 16-bit values at bytes 12 and 14 count the named and the numbered
// entries, then 8-byte entries (id, then an offset whose highest bit marks a
// subdirectory) leading to 16-byte data entries (an image-relative address
// and a size). Every offset and size is checked against the view before it
// is used; a malformed directory reads as an absent resource.
//
// A group resource (type 14 icon, 12 cursor) lists its images: a 6-byte head
// (reserved, type 1 icon or 2 cursor, count) and 14-byte entries whose
// 16-bit value at byte 12 is the id of the image resource (type 3 icon, 1
// cursor). A cursor image begins with its hotspot (two 16-bit values), which
// the file keeps in its directory entry instead. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/executable/PeImage.h"

namespace tdm::convert {

inline constexpr std::uint32_t kCursorImageResource = 1;
inline constexpr std::uint32_t kIconImageResource = 3;
inline constexpr std::uint32_t kGroupCursorResource = 12;
inline constexpr std::uint32_t kGroupIconResource = 14;

// The subdirectory offset of the first numbered entry of the directory at
// `offset` whose id is `id`; none when the directory's header or the entry
// lies outside the view, no entry has the id, or the first that has it is a
// data entry.
std::optional<std::uint32_t> FindResourceDirectory(std::span<const std::uint8_t> view, std::uint32_t offset,
                                                   std::uint32_t id);

// The bytes of the resource of `type` and `id` (its first language), as a
// part of the view; none when any step of the way is missing or lies outside
// the view. `virtual_address` is the section's, which the data entry's
// address is relative to.
std::optional<std::span<const std::uint8_t>> FindResourceData(std::span<const std::uint8_t> view,
                                                              std::uint32_t virtual_address, std::uint32_t type,
                                                              std::uint32_t id);

// Assembles the .ico file of group icon `group_id` (`cursor` false) or the
// .cur file of group cursor `group_id` (`cursor` true) into `bytes`.
// Messages ("<kind>" is "icon" or "cursor"): "no .rsrc section", "no group
// <kind> resource <id>", "group <kind> <id> is truncated" (no entries, or
// fewer bytes than they need), "group <kind> <id> names the missing image
// <image id>", and "group <kind> <id> is too large" when its images add up
// to more than the file's 32-bit offsets reach.
[[nodiscard]] bool BuildIconFile(const PeImage& image, std::uint32_t group_id, bool cursor,
                                 std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace tdm::convert
