// The grid's geometry members: GridGeometry.h's arithmetic with the grid's
// own size, the footprint walks and the visible tile range.
#include <algorithm>

#include "context/GameContext.h"
#include "foundation/FatalInvariant.h"
#include "object/Grid.h"
#include "object/MapViewServices.h"
#include "object/ObjectCounters_internal.h"

namespace tdm::object {

namespace {

// The size the footprint operations compute with: the game context's grid,
// or cell size 0 on a 1 x 1 grid when there is none.
struct FootprintGrid {
    // Without a grid in the game context these defaults stay in force: the steps and the
    // remainders by width and height then work on a single tile instead of dividing by zero.
    std::uint32_t cell_size = 0;
    std::uint32_t width = 1;
    std::uint32_t height = 1;

    TileCoord UpRight(TileCoord tile, std::uint32_t times) const {
        for (std::uint32_t i = 0; i < times; ++i) {
            tile = StepUpRight(width, height, tile);
        }
        return tile;
    }
    TileCoord UpLeft(TileCoord tile, std::uint32_t times) const {
        for (std::uint32_t i = 0; i < times; ++i) {
            tile = StepUpLeft(width, height, tile);
        }
        return tile;
    }
};

// The steps from a footprint's reference tile to its far side: size - 1 (an
// empty footprint takes none).
std::uint32_t Span(std::uint32_t size) { return size == 0 ? 0 : size - 1; }

// Fetches the size anew for each footprint call. The footprint operations therefore follow the
// grid in the game context, not the members of the Grid they are called on.
FootprintGrid ContextFootprintGrid() {
    const Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return {};
    }
    return {grid->cell_size(), grid->width(), grid->height()};
}

}  // namespace

TileCoord Grid::PointToTile(float x, float y) const {
    detail::g_grid_queries.BumpOnOneThread();
    return TileAtPoint(x, y);
}

WorldPoint Grid::TileToWorld(std::uint32_t column, std::uint32_t row, std::uint32_t anchor) const {
    detail::g_tile_to_world.Bump();
    return TileAnchorPoint(static_cast<std::int32_t>(cell_size_), column, row, anchor);
}

WorldPoint Grid::TileTopPoint(std::uint32_t column, std::uint32_t row) const {
    detail::g_grid_queries.BumpOnOneThread();
    return TileTopOf(cell_size_, column, row);
}

WorldPoint Grid::TileCentreXY(std::uint32_t column, std::uint32_t row) const {
    detail::g_grid_queries.BumpOnOneThread();
    return TileCentreOf(cell_size_, column, row);
}

TileCoord Grid::Neighbour(std::uint32_t column, std::uint32_t row, std::uint32_t direction) const {
    detail::g_grid_neighbour.BumpOnOneThread();
    return StepWrapped(column, row, direction);
}

// The result is indexed by direction, as in Neighbour, and no entry is null. The pointers lead
// into the grid's own cells, so writing through them changes the grid.
std::array<GridCell*, kTileDirections> Grid::GetNeighbourCells(std::uint32_t column, std::uint32_t row) {
    detail::g_grid_queries.BumpOnOneThread();
    std::array<GridCell*, kTileDirections> cells{};
    for (std::uint32_t d = 0; d < kTileDirections; ++d) {
        cells[d] = &CellAt(StepWrapped(column, row, d));
    }
    return cells;
}

// Compares the other tile with the same steps that Neighbour takes, so the two agree at the grid's
// edges. The tile itself is not tested: it counts only if a step leads back to it.
bool Grid::IsNeighbour(std::uint32_t column, std::uint32_t row, std::uint32_t other_column,
                       std::uint32_t other_row) const {
    detail::g_grid_queries.BumpOnOneThread();
    const TileCoord other{other_column, other_row};
    for (std::uint32_t d = 0; d < kTileDirections; ++d) {
        if (StepWrapped(column, row, d) == other) {
            return true;
        }
    }
    return false;
}

// Finds the footprint tile that holds the corner chosen by the rotation, then turns the offset
// pair with it by quarter turns: (a, b), (b, -a), (-a, -b), (-b, a). With cell size 64, a tile top
// at (100, 200) and offsets (3, -5), rotation 0 gives (103, 258) and rotation 1 gives (127, 229).
// z stays 0, so a caller that needs the terrain height must add it.
WorldPoint Grid::GetFootprintOffsetPoint(std::uint32_t column, std::uint32_t row, std::uint32_t size_a,
                                         std::uint32_t size_b, float offset_a, float offset_b,
                                         std::uint32_t rotation) {
    // The second switch treats everything but 0, 1 and 2 as the left corner, so a larger number
    // has to stop here.
    if (rotation > 3) {
        foundation::FatalInvariant("Grid::GetFootprintOffsetPoint", "a rotation above 3");
    }
    const FootprintGrid grid = ContextFootprintGrid();
    const auto c = static_cast<float>(grid.cell_size);
    // Halved as an integer before the conversion: an odd cell size of 65 gives 32, not 32.5.
    const auto h = static_cast<float>(grid.cell_size / 2);
    TileCoord tile{column, row};
    switch (rotation) {
        case 1:
            tile = grid.UpRight(tile, Span(size_a));
            break;
        case 2:
            // For rotation 2 size_b counts the steps up-right and size_a those up-left; rotation 1
            // uses size_a up-right and rotation 3 uses size_b up-left.
            tile = grid.UpLeft(grid.UpRight(tile, Span(size_b)), Span(size_a));
            break;
        case 3:
            tile = grid.UpLeft(tile, Span(size_b));
            break;
        default:
            break;
    }
    const WorldPoint top = TileTopOf(grid.cell_size, tile.column, tile.row);
    detail::g_grid_queries.BumpOnOneThread();
    switch (rotation) {
        case 0:  // the bottom corner
            return {top.x + offset_a, top.y + c - 1.0f + offset_b, 0.0f};
        case 1:  // the right corner
            return {top.x + h + offset_b, top.y + h - offset_a, 0.0f};
        case 2:  // the top corner
            return {top.x - offset_a, top.y - offset_b, 0.0f};
        default:  // the left corner
            return {top.x - h - offset_b, top.y + h + offset_a, 0.0f};
    }
}

// Moves the caller's tile to the start of a walk and gives the two directions to walk in. Here
// size_a counts steps up-right and size_b steps up-left for every rotation, unlike in
// GetFootprintOffsetPoint. A rotation above 3 leaves both directions as the caller set them,
// though the tile has already moved one row.
void Grid::WalkFootprintCorner(TileCoord& tile, std::uint32_t size_a, std::uint32_t size_b, std::uint32_t rotation,
                               std::uint32_t& direction_1, std::uint32_t& direction_2) {
    detail::g_grid_queries.BumpOnOneThread();
    const FootprintGrid grid = ContextFootprintGrid();
    // The shift by one row comes before the steps, so they start from the tile below the reference
    // tile. The remainder brings the last row round to row 0.
    tile = {tile.column % grid.width, (tile.row + 1) % grid.height};
    switch (rotation) {
        case 0:
            tile = grid.UpLeft(grid.UpRight(tile, Span(size_a)), Span(size_b));
            direction_1 = kDownRight;
            direction_2 = kDownLeft;
            break;
        case 1:
            tile = grid.UpLeft(tile, Span(size_b));
            direction_1 = kDownRight;
            direction_2 = kUpRight;
            break;
        case 2:
            direction_1 = kUpLeft;
            direction_2 = kUpRight;
            break;
        case 3:
            tile = grid.UpRight(tile, Span(size_a));
            direction_1 = kUpLeft;
            direction_2 = kDownLeft;
            break;
        default:
            break;
    }
}

// Detects a footprint crossing an edge by the jump that wrapping causes: its left column ends up
// greater than its right one, or its top row greater than the reference row. The steps go the full
// size, not size - 1, so the tiles compared lie one step beyond the footprint.
bool Grid::FootprintLeavesGrid(std::uint32_t column, std::uint32_t row, std::uint32_t size_a,
                               std::uint32_t size_b) {
    detail::g_grid_queries.BumpOnOneThread();
    const FootprintGrid grid = ContextFootprintGrid();
    std::uint32_t x1 = column;
    for (std::uint32_t i = 0; i < size_a; ++i) {
        // Unsigned arithmetic: on a grid 128 wide, column 0 goes to 127, which then fails the
        // comparison with the column on the right.
        x1 = (x1 - 1) % grid.width;
    }
    const TileCoord second = grid.UpRight({column, row}, size_b);
    const TileCoord third = grid.UpLeft(second, size_a);
    const bool fits = static_cast<std::int32_t>(x1) <= static_cast<std::int32_t>(second.column) &&
                      static_cast<std::int32_t>(third.row) <= static_cast<std::int32_t>(row);
    return !fits;
}

// Converts two opposite screen corners to tiles, widens the range where a corner falls beyond its
// tile's centre, and returns the first column and row with the two counts. Without a registered
// map view the range is a default TileRange.
TileRange Grid::VisibleTileRange(std::int32_t left, std::int32_t top, std::int32_t right,
                                 std::int32_t bottom) const {
    const MapViewServices* view = GetMapViewServices();
    if (view == nullptr) {
        return {};
    }
    const WorldPoint w0 = view->ScreenToWorldPoint({left, top});
    const WorldPoint w1 = view->ScreenToWorldPoint({right, bottom});
    const TileCoord t0 = PointToTile(w0.x, w0.y);
    const TileCoord t1 = PointToTile(w1.x, w1.y);
    const ScreenPoint origin = view->ScreenOrigin();
    // Gives the tile's centre in the same coordinates as the rectangle's sides; the origin has to
    // be added before the two can be compared.
    const auto on_screen = [&](TileCoord tile) {
        WorldPoint centre = TileTopOf(cell_size_, tile.column, tile.row);
        centre.y += static_cast<float>(cell_size_ / 2);
        const ScreenPoint s = view->WorldToScreen(centre);
        return ScreenPoint{s.x + origin.x, s.y + origin.y};
    };
    const ScreenPoint s0 = on_screen(t0);
    const ScreenPoint s1 = on_screen(t1);
    // Signed 64-bit copies let the first column or row drop to -1 until the clamp; in the unsigned
    // tile coordinates it would become a huge number.
    std::int64_t c0 = t0.column;
    std::int64_t r0 = t0.row;
    std::int64_t c1 = t1.column;
    std::int64_t r1 = t1.row;
    if (left < s0.x) {
        --c0;
    }
    // The parity is that of the column after the step above. A corner in column 4 that lies left
    // of the centre moves to column 3, which is odd, so the row may drop too.
    if (top < s0.y && (c0 & 1) != 0) {
        --r0;
    }
    if (s1.x < right) {
        ++c1;
    }
    if (s1.y < bottom) {
        ++r1;
    }
    constexpr std::int64_t kLast = 128;
    // A last tile before the first means that the second corner wrapped round the map, so the
    // range runs to the end instead: columns 120 to 5 become 120 to 128, a count of 9.
    if (c1 < c0) {
        c1 = kLast;
    }
    if (r1 < r0) {
        r1 = kLast;
    }
    // Clamping after the wrap test keeps the last index at or above the first, so both counts are
    // at least 1 and at most 129.
    c0 = std::clamp<std::int64_t>(c0, 0, kLast);
    r0 = std::clamp<std::int64_t>(r0, 0, kLast);
    c1 = std::clamp<std::int64_t>(c1, 0, kLast);
    r1 = std::clamp<std::int64_t>(r1, 0, kLast);
    return {static_cast<std::int32_t>(c0), static_cast<std::int32_t>(r0), static_cast<std::int32_t>(c1 - c0 + 1),
            static_cast<std::int32_t>(r1 - r0 + 1)};
}

}  // namespace tdm::object
