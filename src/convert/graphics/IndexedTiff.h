// The importer's strict reader of the original game's palette TIFF files.
//
// The six haze images and the font atlases are TIFF files of one narrow form:
// one little-endian image of 8-bit palette indices in strips, uncompressed or
// PackBits. DecodeIndexedTiff accepts that form only and names the first
// fault of anything else in one short message, which reaches the user as the
// import error; it yields the indices (the colour map is not read). In font
// mode 4-bit indices are accepted too and widened to one byte per pixel, high
// nibble first.
//
// Only the eleven tags the form needs are read (any other is skipped unread);
// each must be SHORT or LONG with 1 to 65,536 values and appear once. Widths
// and heights of 1 to 4096 bound the memory a damaged file can ask for. No
// state; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tdm::convert {

// True with the size and width x height indices, top row first. False with
// `error` set to exactly one of: "unsupported TIFF header", "truncated TIFF
// IFD", "truncated TIFF tags", "tiled indexed TIFF is unsupported", "invalid
// TIFF tag", "truncated TIFF tag values", "unsupported indexed TIFF layout",
// "invalid TIFF strips", "odd font TIFF width", "truncated TIFF strip",
// "invalid TIFF strip size", "invalid TIFF PackBits run", "short TIFF PackBits
// strip" (the outputs are then unspecified). Out-of-memory propagates.
[[nodiscard]] bool DecodeIndexedTiff(std::span<const std::uint8_t> bytes, std::uint32_t& width,
                                     std::uint32_t& height, std::vector<std::uint8_t>& pixels, std::string& error,
                                     bool fontMode);

// DecodeIndexedTiff in font mode.
[[nodiscard]] bool DecodeFontTiff(std::span<const std::uint8_t> bytes, std::uint32_t& width,
                                  std::uint32_t& height, std::vector<std::uint8_t>& pixels, std::string& error);

}  // namespace tdm::convert
