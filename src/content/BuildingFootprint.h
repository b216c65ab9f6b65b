// The footprint of a building: per tile of the building and of a one-tile
// border around it, what placing the building needs, what the finished
// building writes into the island grid, how actors in front of it are lifted
// and where its body and base plates lie.
//
// A footprint is built once by ParseBuildingFootprint, held by its building
// definition through a shared pointer and never changed afterwards; it is
// freed when the last holder lets go. The cell grid has a fixed size of 25 x 25
// per layer, enough for the largest building (23 x 23) and its border; only
// rows 0 to height + 1 and columns 0 to width + 1 are used, the rest stays 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tdm::tables {

// The largest width or height of a building in tiles, and the side of the
// stored cell grid (the building plus a border on each side).
inline constexpr std::int32_t kFootprintMaxSize = 23;
inline constexpr std::size_t kFootprintGridSize = 25;

// The four layers, in their storage and document order.
enum FootprintLayer : std::size_t {
    // A cell word per cell: 0 free, the margin bit (0x200) a margin cell that
    // needs a reachable edge, anything else blocks the cell as building.
    kFootprintPlacement = 0,
    // A cell word per cell: the flags the finished building writes into the
    // grid, and the builders' work points.
    kFootprintWork = 1,
    // A plain value per cell: the depth offset of actors standing in front of
    // the building; 0 keeps the cell's own offset.
    kFootprintDepth = 2,
    // A plain value per cell: 1 marks the body; the surface bits lay a plate.
    kFootprintBody = 3,
};
inline constexpr std::size_t kFootprintLayerCount = 4;

struct BuildingFootprint {
    std::int32_t width = 0;   // tiles, 1 to 23
    std::int32_t height = 0;  // tiles, 1 to 23
    // Indexed by layer, row, column; row 0 and column 0 are the border.
    std::array<std::array<std::array<std::uint32_t, kFootprintGridSize>, kFootprintGridSize>, kFootprintLayerCount>
        cells{};
};

}  // namespace tdm::tables
