/*
 * Converts between world points, tile coordinates, packed words and cell indices for the staggered
 * tile layout. The stepping and index functions reduce their results modulo the grid size after
 * raising a zero width or height to 1, so no division by zero can occur. WorldPointToTile alone
 * reads shared state, the grid in the game context; the rest work from their arguments.
 */
#include "object/GridGeometry.h"

#include <bit>
#include <cmath>

#include "context/GameContext.h"
#include "object/Grid.h"

namespace tdm::object {

namespace {

std::uint32_t AtLeastOne(std::uint32_t size) { return size == 0 ? 1 : size; }

}  // namespace

// The row is widened before the shift, which would otherwise exceed its 32 bits. Column 3, row 2
// packs to 0x200000003.
std::uint64_t PackTile(TileCoord tile) { return (std::uint64_t{tile.row} << 32) | tile.column; }

TileCoord UnpackTile(std::uint64_t packed) {
    return {static_cast<std::uint32_t>(packed), static_cast<std::uint32_t>(packed >> 32)};
}

TileCoord PointToStaggeredTile(std::uint32_t cell_size, std::uint32_t width, std::uint32_t height, float x,
                               float y) {
    if (cell_size < 2) {
        return {0, 0};
    }
    // The check above keeps h at least 1, as the divisions need. Cell size 64 gives h = 32 and
    // shift 5; cell size 48 gives h = 24 and shift -1.
    const std::uint32_t h = cell_size / 2;
    // Tested without a population count, which the baseline target lacks.
    const std::int32_t shift = (h & (h - 1)) == 0 ? std::countr_zero(h) : -1;
    return detail::StaggeredTileOfHalfCell(h, shift, width, height, x, y);
}

TileCoord StepTileInDirection(std::uint32_t width, std::uint32_t height, std::uint32_t column, std::uint32_t row,
                              std::uint32_t direction) {
    width = AtLeastOne(width);
    height = AtLeastOne(height);
    if (direction >= kTileDirections) {
        return {column % width, row % height};
    }
    // Odd columns sit half a tile lower, so the row offset depends on the column's parity. From
    // (0, 5) on a 128 x 128 grid, up-left adds (-1, -1): column 4294967295 % 128 = 127, row 4.
    // Landing on the last column relies on the width dividing 2^32.
    const TileStep step = (column & 1) != 0 ? kOddColumnSteps[direction] : kEvenColumnSteps[direction];
    return {(column + static_cast<std::uint32_t>(step.column)) % width,
            (row + static_cast<std::uint32_t>(step.row)) % height};
}

TileCoord StepUpRight(std::uint32_t width, std::uint32_t height, TileCoord tile) {
    return StepTileInDirection(width, height, tile.column, tile.row, kUpRight);
}

TileCoord StepUpLeft(std::uint32_t width, std::uint32_t height, TileCoord tile) {
    return StepTileInDirection(width, height, tile.column, tile.row, kUpLeft);
}

std::uint32_t TileCellIndex(std::uint32_t width, std::uint32_t height, std::uint32_t column, std::uint32_t row) {
    width = AtLeastOne(width);
    height = AtLeastOne(height);
    return (row % height) * width + (column % width);
}

WorldPoint TileCentreOf(std::uint32_t cell_size, std::uint32_t column, std::uint32_t row) {
    WorldPoint point = TileTopOf(cell_size, column, row);
    // Integer halving matches the h in TileTopOf. For cell size 64, tile (1, 0) has its top at
    // (32, 0) and its centre at (32, 32).
    point.y += static_cast<float>(cell_size / 2);
    return point;
}

std::uint64_t WorldPointToTile(float x, float y) {
    const Grid* grid = game::GameContext::Get().grid;
    // Tile (0, 0) packs to 0, so a caller can't tell a missing grid from that tile.
    return grid != nullptr ? PackTile(grid->PointToTile(x, y)) : PackTile({0, 0});
}

}  // namespace tdm::object
