// The bits of a grid tile's 32-bit flag word, under the names with which the
// save document's cell-state layers store them. Several parts set and read
// them: the grid's map loading, the route finder's tile tests, the path tiles,
// placement and construction.
#pragma once

#include <cstdint>

namespace tdm::object::tile_flags {

// "terrain", bits 0-3: one bit at a time from the terrain map.
inline constexpr std::uint32_t kGrass = 0x1;
inline constexpr std::uint32_t kSand = 0x2;
inline constexpr std::uint32_t kShallowWater = 0x4;
inline constexpr std::uint32_t kDeepSea = 0x8;
inline constexpr std::uint32_t kTerrain = 0xF;
inline constexpr std::uint32_t kBuilding = 0x10;        // a building stands on the tile
inline constexpr std::uint32_t kBorder = 0x20;          // rock; the map's outer ring
inline constexpr std::uint32_t kBorderBlocked = 0x40;   // no placement
inline constexpr std::uint32_t kAroundBuilding = 0x80;  // walkable ground next to buildings
inline constexpr std::uint32_t kBeach = 0x100;          // shoreline
inline constexpr std::uint32_t kBuilt = 0x800;          // built over by construction
inline constexpr std::uint32_t kGrassLayer = 0x7000;    // "grass", bits 12-14
inline constexpr std::uint32_t kBlocked = 0x8000;       // closed to walking routes
inline constexpr std::uint32_t kNeighbours = 0xFF0000;  // "neighbours", bits 16-23
inline constexpr std::uint32_t kNeighboursShift = 16;
inline constexpr std::uint32_t kSurface = 0xF000000;  // "surface", bits 24-27
inline constexpr std::uint32_t kSurfaceShift = 24;
inline constexpr std::uint32_t kPath = 0x10000000;
inline constexpr std::uint32_t kFreeDeep = 0x20000000;
inline constexpr std::uint32_t kFreeShallow = 0x40000000;
inline constexpr std::uint32_t kFreeLand = 0x80000000;

// The words the terrain map's legend gives each kind of ground.
inline constexpr std::uint32_t kGrassWord = kFreeLand | kGrass;
inline constexpr std::uint32_t kSandWord = kFreeLand | kSand;
inline constexpr std::uint32_t kShallowWaterWord = kFreeShallow | kShallowWater;
inline constexpr std::uint32_t kDeepSeaWord = kFreeDeep | kDeepSea;

}  // namespace tdm::object::tile_flags
