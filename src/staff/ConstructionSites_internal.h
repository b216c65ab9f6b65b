// The walk over a building site that the work points and the grid marking
// share: the footprint's cells with their grid tiles, row by row.
#pragma once

#include <cstdint>
#include <string>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "object/Grid.h"
#include "object/GridGeometry.h"

namespace tdm::staff::detail {

// The scenery name of a hoarding piece of the building: "HOARDING_" and the
// id in base 20 (digits 0-9, a-j), most significant digit first.
std::string HoardingName(std::int32_t building);

// The live building of the id, or null.
building::Building* FindSiteBuilding(std::int32_t building);

// One cell of the walk: its tile and its layer cell (row, column).
struct SiteCell {
    object::TileCoord tile;
    std::uint32_t layer_row = 0;
    std::uint32_t layer_column = 0;
};

// Visits the footprint of `definition` (its size plus a border) for the
// rotation from `anchor`: the corner from Grid::WalkFootprintCorner, rows one
// step apart in its second direction and the cells of a row one step apart in
// its first; an odd rotation swaps width and height and reads the layers
// transposed. Layer cells past the stored 25 x 25 are not visited.
template <typename Visit>
void WalkSite(const object::Grid& grid, const content::BuildingDefinition& definition, object::TileCoord anchor,
              std::int32_t rotation, Visit&& visit) {
    const bool odd = (rotation & 1) != 0;
    const auto width = static_cast<std::uint32_t>(definition.width);
    const auto height = static_cast<std::uint32_t>(definition.height);
    const std::uint32_t columns = (odd ? height : width) + 2;
    const std::uint32_t rows = (odd ? width : height) + 2;
    object::TileCoord row_start = anchor;
    std::uint32_t along = 0;
    std::uint32_t across = 0;
    object::Grid::WalkFootprintCorner(row_start, rows, columns, static_cast<std::uint32_t>(rotation), along, across);
    for (std::uint32_t j = 0; j < rows; ++j) {
        if (j > 0) {
            row_start = grid.Neighbour(row_start.column, row_start.row, across);
        }
        object::TileCoord tile = row_start;
        for (std::uint32_t k = 0; k < columns; ++k) {
            if (k > 0) {
                tile = grid.Neighbour(tile.column, tile.row, along);
            }
            const SiteCell cell{tile, odd ? k : j, odd ? j : k};
            if (cell.layer_row < tables::kFootprintGridSize && cell.layer_column < tables::kFootprintGridSize) {
                visit(cell);
            }
        }
    }
}

}  // namespace tdm::staff::detail
