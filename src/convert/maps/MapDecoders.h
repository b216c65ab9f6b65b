// Decoders of the original game's map files into plain arrays.
//
// Each takes a file's bytes, fills an output the caller owns and returns
// true, or false with one line naming the first fault it finds (the outputs
// are then partly written; callers discard them). They read only the given
// bytes, never let an output grow past the size the file declares, and keep
// no state: any thread, several maps at once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tdm::convert::maps {

// The grid's seven flag words; a cell's terrain index is its word's position.
inline constexpr std::array<std::uint32_t, 7> TerrainFlagCodes = {
    0x80000001u, 0x80000002u, 0x40000004u, 0x20000008u, 0x00000100u, 0x00000020u, 0x00000080u};

inline constexpr std::size_t MapBlockBytes = 65536;
inline constexpr std::size_t MapBlockWords = MapBlockBytes / 2;
inline constexpr int MapGridSide = 128;

// One compressed map block (flags 0x10 or 0x11, magic 0xFB, a declared size
// of exactly 65536 bytes) into 32768 little-endian 16-bit words. Errors:
// "invalid map RefPack header", "truncated map RefPack header", "map RefPack
// block must decode to 65536 bytes", "truncated RefPack command", "invalid
// RefPack backreference", "invalid RefPack literals", "missing RefPack end",
// "invalid RefPack end".
[[nodiscard]] bool DecodeRefPackBlock(std::span<const std::uint8_t> bytes, std::vector<std::uint16_t>& words,
                                      std::string& error);

// A 128 x 128 grid of 32-bit little-endian flag words, stored column by
// column, into 16384 terrain indices 0 to 6; cell (x, y) at y * 128 + x.
// Errors: "map grid must contain exactly 128 x 128 words", "unrecognized
// terrain flag <word> at <x>,<y>".
[[nodiscard]] bool DecodeMapGrid(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& terrain,
                                 std::string& error);

// A height map stored as a colour-mapped 8-bit TGA (raw or run-length, a
// 24-bit colour map from entry 0, rows bottom-up, left to right) of 2 to 4096
// pixels a side: the width, the height and each pixel's index as its height,
// top row first. Errors: "unsupported height TGA layout", "invalid height TGA".
[[nodiscard]] bool DecodeHeightTga(std::span<const std::uint8_t> bytes, int& width, int& height,
                                   std::vector<std::uint8_t>& heights, std::string& error);

inline constexpr int WaterFrames = 15;
inline constexpr int WaterSheetWidth = 1920;
inline constexpr int WaterSheetHeight = 512;

// A water animation of 15 run-length frames into one 1920 x 512 mask sheet
// (row-major, top row first; frame f in columns 128 f to 128 f + 127), each
// frame four 128 x 128 masks one below the other, 255 where set. Errors:
// "invalid water animation size", "invalid water frame range", "water frame
// does not fill four masks", "water frame overflows masks".
[[nodiscard]] bool DecodeWaterAnimation(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& sheet,
                                        std::string& error);

}  // namespace tdm::convert::maps
