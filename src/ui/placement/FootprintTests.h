// Whether a building's or a scenery item's footprint fits the island at a
// tile and rotation. The placement modes, the command layer and the bots
// share these tests; they read the grid and the objects standing on it and
// change nothing (a building test may paint a preview through its
// highlighter).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "content/BuildingFootprint.h"
#include "object/GridGeometry.h"

namespace tdm::object {
class Grid;
class Manager;
}  // namespace tdm::object

namespace tdm::ui {

// Paints one tested footprint tile in a preview colour (16-bit).
struct TileHighlighter {
    void (*highlight)(void* context, object::TileCoord tile, std::uint16_t colour) = nullptr;
    void* context = nullptr;
};

// A building's footprint as placed: its size without the border, the
// rotation (0-3), the building's placement layer (25 x 25 cells covering the
// footprint and a one-tile border), the terrain mask handed to the grid's
// flag test, and the preview.
struct BuildingFootprintRequest {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rotation = 0;
    const tables::BuildingFootprint* footprint = nullptr;
    std::uint32_t placement = 0;
    std::uint16_t fit_colour = 0;
    std::uint16_t refused_colour = 0;
    bool preview = false;
    TileHighlighter highlighter;
};

// True when every non-zero placement cell of the footprint, walked from
// `tile` over the staggered grid, fits its tile: a 512 cell the grid's flag
// test with the request's mask; any other value a tile without the bits
// 0x8050 that matches the value (with bit 0x100 the value needs bit 4, else
// value and flags share a bit); and no object named "Bin" on it. With the
// preview on, the walk visits every cell even after a refusal, highlighting
// each tested tile; without it the walk ends at the first refused cell (the
// answer is the same). A rotation above 3, no footprint, or a walk that would
// leave the 25 x 25 layer gives false without touching the grid.
[[nodiscard]] bool CheckBuildingFootprint(const object::Grid& grid, const object::Manager& objects,
                                          const BuildingFootprintRequest& request, object::TileCoord tile);

// The first tile, row by row and along each row from column 0, where
// CheckBuildingFootprint without the preview gives true; false, leaving
// `found`, when there is none. The map's flags are read once for each
// distinct cell value and only origins whose flags fit every cell are
// walked, so a footprint that fits nowhere costs one pass over the map
// rather than one walk per tile.
[[nodiscard]] bool FindBuildingPlace(const object::Grid& grid, const object::Manager& objects,
                                     const BuildingFootprintRequest& request, object::TileCoord& found);

// True when the item's rectangle stays on the grid from `tile` and every
// tile of it passes the grid's placement test with `placement` and holds no
// object but scenery named "Litter". Lines run along direction 0, each new
// line one step in direction 6 from the previous line's start; odd rotations
// swap width and height.
[[nodiscard]] bool CheckSceneryFootprint(const object::Grid& grid, const object::Manager& objects, std::int32_t width,
                                         std::int32_t height, std::int32_t rotation, std::uint32_t placement,
                                         object::TileCoord tile);

}  // namespace tdm::ui
