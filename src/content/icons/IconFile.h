// Windows icon (ICO) and cursor (CUR) files, decoded from memory into 32-bit
// ARGB pixels: the window icon and the pack's own mouse cursors
// ("remaster/cursor_%d.cur").
//
// A file is a 6-byte header (reserved 0, type 1 icon or 2 cursor, image
// count), a directory of 16-byte entries (width with 0 meaning 256, height,
// colour count, reserved, two 16-bit fields that are the planes and depth of
// an icon or the hotspot of a cursor, image size and offset) and the images.
// Only uncompressed BMP images are read (1, 4, 8, 24 or 32 bits per pixel):
// a BITMAPINFOHEADER whose height covers the colour bitmap and the AND mask,
// the palette for indexed depths, then both bitmaps bottom row first, rows
// padded to 4 bytes. PNG-compressed entries are refused.
//
// Every number is little-endian; offsets and sizes are computed in 64 bits and
// every read is checked against the file's length. Failures answer false
// without a message (the callers log their own). Pure; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tdm::content {

inline constexpr std::uint16_t kIconFileType = 1;
inline constexpr std::uint16_t kCursorFileType = 2;

struct IconImage {
    std::int32_t width = 0;   // 1..256
    std::int32_t height = 0;  // half the BMP header's height
    std::int32_t hotspot_x = 0;  // 0, 0 for icons
    std::int32_t hotspot_y = 0;
    // width x height words 0xAARRGGBB, top row first; a fully transparent
    // pixel is 0.
    std::vector<std::uint32_t> pixels;
};

// True when the file holds a header of `type` with at least one image and the
// whole directory.
bool CheckIconHeader(std::span<const std::uint8_t> file, std::uint16_t type);

// Decodes the image of directory entry `index` (which must lie inside the
// header's count and the file); the hotspot comes from the entry when
// `with_hotspot` is set. After a failure in the pixels the size, hotspot and
// the pixels decoded so far stay in `out`.
bool DecodeIconImage(std::span<const std::uint8_t> file, std::size_t index, bool with_hotspot, IconImage& out);

// A cursor file's entry 0, with its hotspot.
bool DecodeCurFile(std::span<const std::uint8_t> file, IconImage& out);

// An icon file's best entry, without hotspot: the widest, and among equally
// wide ones the deepest (directory fields); the first of equal ones.
bool DecodeIcoLargest(std::span<const std::uint8_t> file, IconImage& out);

}  // namespace tdm::content
