// The grid's stepping queries: the packed neighbour step, tile anchors, the
// free-tile test and the nearest free sea tile.
#include <cmath>

#include "object/Grid.h"
#include "object/ObjectCounters_internal.h"
#include "object/TileFlags.h"

namespace tdm::object {

namespace {

constexpr std::uint32_t kDiagonals[] = {kUpRight, kDownRight, kDownLeft, kUpLeft};

}  // namespace

// The cast turns a direction of -1 into 4294967295, so negative directions land out of range at
// the high end, together with those above 7.
std::uint64_t Grid::StepInDirection(std::uint32_t column, std::uint32_t row, std::int32_t direction) const {
    return PackTile(Neighbour(column, row, static_cast<std::uint32_t>(direction)));
}

WorldPoint Grid::TileAnchorPoint(std::int32_t cell_size, std::uint32_t column, std::uint32_t row,
                                 std::uint32_t anchor) {
    // Widening to 64 bits keeps the products below from wrapping as 32-bit values would.
    const std::int64_t c = cell_size;
    const std::int64_t signed_half = c / 2;
    const auto x0 = static_cast<float>(signed_half * column);
    // Even columns sit half a cell higher than odd ones. With a cell size of 64, tile (3, 2) has
    // its top corner at (96, 128), while tile (2, 2) has it at (64, 96).
    const auto y0 = static_cast<float>(c * row - ((column & 1) != 0 ? 0 : signed_half));
    // This half equals signed_half for a cell size of zero or more; the two differ only for a
    // negative size, where the unsigned shift gives a huge value.
    const double half = static_cast<double>(static_cast<std::uint32_t>(cell_size) >> 1);
    const double x = x0;
    const double y = y0;
    switch (anchor) {
        case kTileBottom:
            // One unit short of the full cell: with a size of 64 this is y0 + 63, since y0 + 64 is
            // already the top corner of the next row's tile in the same column.
            return {x0, static_cast<float>(y + static_cast<double>(cell_size) - 1.0), 0.0f};
        case kTileLeft:
            return {static_cast<float>(x - half), static_cast<float>(y + half), 0.0f};
        case kTileRight:
            return {static_cast<float>(x + half), static_cast<float>(y + half), 0.0f};
        case kTileCentre:
            return {x0, static_cast<float>(y + half), 0.0f};
        default:
            return {x0, y0, 0.0f};
    }
}

std::uint32_t Grid::GetTileFlags(std::uint32_t column, std::uint32_t row) const {
    detail::g_grid_queries.BumpOnOneThread();
    return CellAt(column, row).flags;
}

// Reads cells through the uncounted lookups, so a FindNearestFreeSeaTile scan adds a single query
// however many candidates it tests here.
bool Grid::IsTileAndDiagonalsFree(std::uint32_t column, std::uint32_t row) const {
    if ((CellAt(column, row).flags & tile_flags::kBuilding) != 0) {
        return false;
    }
    for (const std::uint32_t direction : kDiagonals) {
        const TileCoord next = StepWrapped(column, row, direction);
        if ((CellAt(next).flags & tile_flags::kBuilding) != 0) {
            return false;
        }
    }
    return true;
}

bool Grid::FindNearestFreeSeaTile(WorldPoint point, TileCoord& tile) const {
    detail::g_grid_queries.BumpOnOneThread();
    const auto cell = static_cast<std::int32_t>(cell_size_);
    const double px = point.x;
    const double py = point.y;
    const double pz = point.z;
    bool found = false;
    // Holds no meaning until `found` is set; the test below checks `found` first, so the first
    // free candidate is taken at whatever distance it has.
    double best = 0.0;
    TileCoord best_tile;
    for (const GridArea& area : sea_areas_) {
        for (const TileCoord& candidate : area.tiles) {
            const WorldPoint top = TileAnchorPoint(cell, candidate.column, candidate.row, kTileTop);
            const double dx = px - top.x;
            const double dy = py - top.y;
            const double distance = std::sqrt(dx * dx + dy * dy + pz * pz);
            // The distance is the cheaper test; the result is the same in
            // either order.
            if ((!found || distance < best) && IsTileAndDiagonalsFree(candidate.column, candidate.row)) {
                found = true;
                best = distance;
                best_tile = candidate;
            }
        }
    }
    if (found) {
        tile = best_tile;
    }
    return found;
}

}  // namespace tdm::object
