#include "object/GridGeometry.h"

#include <csignal>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "object/Grid.h"
#include "object/ObjectCounters.h"
#include "object/fakes/FakeMapView.h"

namespace tdm::object {
namespace {

constexpr std::uint32_t kSide = 128;

TEST(PointToStaggeredTileTest, FindsTheDiamondHoldingThePoint) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x;
        float y;
        TileCoord tile;
    } cases[] = {
        {1, 1, {0, 0}},
        {40, 4, {2, 0}},
        {10, 40, {1, 0}},
        {40, 8, {1, 0}},  // on the edge between (1, 0) and (2, 0)
        {0, 31, {0, 0}},  // bottom corner of (0, 0)
        {0, 33, {0, 1}},
        {32, 63, {1, 0}},
        {32, 64, {1, 1}},  // the top corner of (1, 1)
        {32, 65, {1, 1}},
        {4095.9f, 8191.9f, {0, 0}},  // the far corner wraps to column 0, row 0
        {-20, 40, {127, 0}},  // a negative x wraps as an unsigned number
        {kNaN, 100, {0, 2}},   // NaN counts as 0
        {1e30f, 100, {0, 2}},  // beyond the 64-bit range counts as 0
        {-1e30f, -1e30f, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointToStaggeredTile(64, kSide, kSide, c.x, c.y), c.tile) << c.x << ", " << c.y;
    }
    EXPECT_EQ(PointToStaggeredTile(1, kSide, kSide, 500, 500), (TileCoord{0, 0}));
}

TEST(PointToStaggeredTileTest, EveryTileCentreMapsBackToItsTile) {
    // The usual cell of 64 (a half cell of 32, a power of two) and one whose
    // half cell is not (48).
    for (const std::uint32_t cell : {64u, 48u}) {
        for (std::uint32_t column = 0; column < kSide; ++column) {
            for (std::uint32_t row = 0; row < kSide; ++row) {
                const WorldPoint centre = TileCentreOf(cell, column, row);
                ASSERT_EQ(PointToStaggeredTile(cell, kSide, kSide, centre.x, centre.y), (TileCoord{column, row}))
                    << cell << ": " << column << ", " << row;
            }
        }
    }
}

TEST(StepTileInDirectionTest, StepsByTheColumnParityAndWraps) {
    const struct {
        TileCoord from;
        std::uint32_t direction;
        TileCoord to;
    } cases[] = {
        {{0, 0}, kUpLeft, {127, 127}}, {{0, 0}, kRight, {2, 0}},   {{4, 4}, kUpRight, {5, 3}},
        {{5, 4}, kUpRight, {6, 4}},    {{4, 4}, kDownLeft, {3, 4}}, {{5, 4}, kDownLeft, {4, 5}},
        {{5, 127}, kDown, {5, 0}},     {{1, 5}, kLeft, {127, 5}},  {{9, 9}, 8, {9, 9}},
        {{130, 129}, 8, {2, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepTileInDirection(kSide, kSide, c.from.column, c.from.row, c.direction), c.to)
            << c.from.column << ", " << c.from.row << " direction " << c.direction;
    }
    // The packed form keeps the column in the low half.
    EXPECT_EQ(PackTile({3, 7}), 0x0000000700000003u);
    EXPECT_EQ(UnpackTile(0x0000000700000003u), (TileCoord{3, 7}));
}

class GridGeometryTest : public ::testing::Test {
protected:
    Grid grid{kSide, kSide, 64};
};

TEST_F(GridGeometryTest, TileToWorldGivesEachAnchor) {
    const struct {
        TileCoord tile;
        std::uint32_t anchor;
        WorldPoint point;
    } cases[] = {
        {{0, 0}, kTileBottom, {0, 31, 0}}, {{1, 0}, kTileTop, {32, 0, 0}},   {{0, 0}, 7, {0, -32, 0}},
        {{2, 3}, kTileLeft, {32, 192, 0}}, {{2, 3}, kTileRight, {96, 192, 0}}, {{3, 3}, kTileCentre, {96, 224, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.TileToWorld(c.tile.column, c.tile.row, c.anchor), c.point)
            << c.tile.column << ", " << c.tile.row << " anchor " << c.anchor;
    }
    EXPECT_EQ(grid.TileCentrePoint(3, 3), grid.TileToWorld(3, 3, kTileCentre));
    // The centre by columns: h x column across, c x row down plus h on odd columns.
    EXPECT_EQ(grid.TileCentreXY(3, 3), (WorldPoint{96, 224, 0}));
    EXPECT_EQ(grid.TileCentreXY(2, 3), (WorldPoint{64, 192, 0}));
    EXPECT_EQ(grid.TileCentreXY(0, 0), (WorldPoint{0, 0, 0}));
    EXPECT_EQ(grid.TileTopPoint(2, 3), grid.TileToWorld(2, 3, kTileTop));
}

TEST_F(GridGeometryTest, IsNeighbourAgreesWithNeighbourInEveryDirection) {
    const TileCoord tiles[] = {{0, 0}, {1, 0}, {64, 64}, {65, 64}, {127, 127}, {126, 0}};
    for (const TileCoord& tile : tiles) {
        int neighbours = 0;
        for (std::uint32_t d = 0; d < kTileDirections; ++d) {
            const TileCoord next = grid.Neighbour(tile.column, tile.row, d);
            EXPECT_TRUE(grid.IsNeighbour(tile.column, tile.row, next.column, next.row));
        }
        // Exactly the eight steps are neighbours among the tiles around.
        for (std::uint32_t dc = 0; dc < 5; ++dc) {
            for (std::uint32_t dr = 0; dr < 5; ++dr) {
                const TileCoord other{(tile.column + dc + kSide - 2) % kSide, (tile.row + dr + kSide - 2) % kSide};
                neighbours += grid.IsNeighbour(tile.column, tile.row, other.column, other.row) ? 1 : 0;
            }
        }
        EXPECT_EQ(neighbours, 8) << tile.column << ", " << tile.row;
        EXPECT_FALSE(grid.IsNeighbour(tile.column, tile.row, tile.column, tile.row));
    }
    const auto cells = grid.GetNeighbourCells(0, 0);
    EXPECT_EQ(cells[kUpLeft], &grid.CellAt(127, 127));
    EXPECT_EQ(cells[kRight], &grid.CellAt(2, 0));
}

TEST_F(GridGeometryTest, FootprintPointsSitAtTheCornerOfTheRotation) {
    const struct {
        std::uint32_t rotation;
        WorldPoint point;
    } cases[] = {
        // Reference tile (10, 10), footprint 3 x 2, offsets a = 5, b = 7.
        {0, {320 + 5, 608 + 63 + 7, 0}},     // (10, 10) bottom corner
        {1, {384 + 32 + 7, 544 + 32 - 5, 0}},  // two steps up-right: (12, 9)
        {2, {288 - 5, 512 - 7, 0}},            // one step up-right, two up-left: (9, 8)
        {3, {288 - 32 - 7, 576 + 32 + 5, 0}},  // one step up-left: (9, 9)
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Grid::GetFootprintOffsetPoint(10, 10, 3, 2, 5, 7, c.rotation), c.point) << c.rotation;
    }
}

void ReportInvariant(const char* check, const char* message) {
    std::fprintf(stderr, "invariant %s: %s\n", check, message);
}

TEST_F(GridGeometryTest, RotationAboveThreeIsABrokenInvariant) {
    EXPECT_EXIT(
        {
            foundation::SetAddressSymbolizer({nullptr, &ReportInvariant});
            (void)Grid::GetFootprintOffsetPoint(10, 10, 2, 2, 0, 0, 4);
        },
        ::testing::KilledBySignal(SIGABRT), "invariant Grid::GetFootprintOffsetPoint: a rotation above 3");
}

TEST_F(GridGeometryTest, FootprintCornerWalksAndEdgeTests) {
    const struct {
        std::uint32_t rotation;
        TileCoord corner;
        std::uint32_t direction_1;
        std::uint32_t direction_2;
    } cases[] = {
        // From (5, 5), footprint 3 x 2; the walk starts one row down, at (5, 6).
        {0, {6, 5}, kDownRight, kDownLeft},  // up-right twice to (7, 5), up-left once
        {1, {4, 6}, kDownRight, kUpRight},   // up-left once
        {2, {5, 6}, kUpLeft, kUpRight},
        {3, {7, 5}, kUpLeft, kDownLeft},  // up-right twice
        {4, {5, 6}, 99, 99},              // the first move only, directions untouched
    };
    for (const auto& c : cases) {
        TileCoord tile{5, 5};
        std::uint32_t d1 = 99;
        std::uint32_t d2 = 99;
        Grid::WalkFootprintCorner(tile, 3, 2, c.rotation, d1, d2);
        EXPECT_EQ(tile, c.corner) << c.rotation;
        EXPECT_EQ(d1, c.direction_1) << c.rotation;
        EXPECT_EQ(d2, c.direction_2) << c.rotation;
    }
    EXPECT_TRUE(Grid::FootprintLeavesGrid(0, 10, 1, 1));  // the step left wraps to column 127
    EXPECT_FALSE(Grid::FootprintLeavesGrid(10, 10, 2, 2));
    EXPECT_TRUE(Grid::FootprintLeavesGrid(10, 0, 2, 2));  // the steps up wrap to the last rows
}

TEST_F(GridGeometryTest, WorldPointToTileGoesThroughTheContextGrid) {
    EXPECT_EQ(UnpackTile(WorldPointToTile(40, 4)), (TileCoord{2, 0}));
    Grid small(8, 8, 64);  // registers itself in place of the first grid
    EXPECT_EQ(UnpackTile(WorldPointToTile(32 * 9, 32)), (TileCoord{1, 0}));
}

TEST_F(GridGeometryTest, VisibleTileRangeStaysInsideTheIsland) {
    fakes::FakeMapView view;
    view.origin = {10, 20};
    const struct {
        WorldPoint scroll;
        std::int32_t left, top, right, bottom;
    } cases[] = {
        {{0, 0, 0}, 10, 20, 810, 620},
        {{-500, -900, 0}, 10, 20, 810, 620},   // the island's top-left corner in view
        {{3800, 7800, 0}, 10, 20, 810, 620},   // its bottom-right corner
        {{1000, 2000, 0}, 300, 300, 301, 301},  // a one-pixel rectangle
    };
    for (const auto& c : cases) {
        view.scroll = c.scroll;
        const TileRange range = grid.VisibleTileRange(c.left, c.top, c.right, c.bottom);
        EXPECT_GE(range.first_column, 0);
        EXPECT_LE(range.first_column, 128);
        EXPECT_GE(range.first_row, 0);
        EXPECT_LE(range.first_row, 128);
        EXPECT_GE(range.columns, 1);
        EXPECT_LE(range.first_column + range.columns - 1, 128);
        EXPECT_LE(range.first_row + range.rows - 1, 128);
    }
    // A view on the middle of the island covers the tiles under its corners
    // with one tile to spare where a corner lies beyond the corner tile's centre.
    view.scroll = {1000, 2000, 0};
    const TileRange range = grid.VisibleTileRange(10, 20, 810, 620);
    const TileCoord top_left = grid.PointToTile(1000, 2000);
    const TileCoord bottom_right = grid.PointToTile(1800, 3200);
    EXPECT_LE(range.first_column, static_cast<std::int32_t>(top_left.column));
    EXPECT_GE(range.first_column, static_cast<std::int32_t>(top_left.column) - 1);
    EXPECT_LE(range.first_row, static_cast<std::int32_t>(top_left.row));
    EXPECT_GE(range.first_column + range.columns - 1, static_cast<std::int32_t>(bottom_right.column));
    EXPECT_GE(range.first_row + range.rows - 1, static_cast<std::int32_t>(bottom_right.row));
}

// The point lookup's inline path against the plain one (the tile of
// PointToStaggeredTile, wrapped again by TileCellIndex): power-of-two and
// other half cells, a grid small enough that points wrap, and points on the
// diamonds' edges, off the map, NaN and beyond the 64-bit range; the
// tile PointToTile gives for them, and the cell and the neighbours of a
// tile given directly.
TEST(GridCellAtPointTest, FindsTheCellOfThePointsTile) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    const struct {
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t cell_size;
    } grids[] = {{kSide, kSide, 64}, {5, 3, 64},        {kSide, kSide, 16}, {7, 9, 2},
                 {7, 9, 3},          {kSide, kSide, 6}, {4, 4, 1}};
    std::vector<std::pair<float, float>> points = {
        {kNaN, 100}, {100, kNaN},    {kInf, 5},          {5, -kInf},   {1e30f, 1e30f}, {-1e30f, 7},
        {-20, 40},   {-0.5f, -0.5f}, {4095.9f, 8191.9f}, {4e9f, 8e9f}, {-4e9f, 3},     {16777216.0f, 33},
    };
    // Every integer and half point of a few cells (the edges and corners),
    // and points spread over and around the map.
    for (float y = -70.0f; y <= 200.0f; y += 0.5f) {
        for (float x = -70.0f; x <= 200.0f; x += 0.5f) {
            points.emplace_back(x, y);
        }
    }
    std::uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        const float x = static_cast<float>(state >> 8) / 16777216.0f * 12000.0f - 4000.0f;
        state = state * 1664525u + 1013904223u;
        const float y = static_cast<float>(state >> 8) / 16777216.0f * 24000.0f - 8000.0f;
        points.emplace_back(x, y);
    }
    for (const auto& g : grids) {
        Grid grid{g.width, g.height, g.cell_size};
        for (const auto& [x, y] : points) {
            const TileCoord tile = PointToStaggeredTile(g.cell_size, g.width, g.height, x, y);
            const std::size_t index = TileCellIndex(g.width, g.height, tile.column, tile.row);
            ASSERT_EQ(grid.CellIndexAtPoint(x, y), index)
                << "cell size " << g.cell_size << " grid " << g.width << "x" << g.height << " at " << x
                << ", " << y;
            ASSERT_EQ(&grid.GetCellAtPoint(x, y), &grid.cells()[index]);
            ASSERT_EQ(grid.PointToTile(x, y), tile)
                << "cell size " << g.cell_size << " at " << x << ", " << y;
        }
        // A tile's cell, wrapped as TileCellIndex wraps it, inside the grid and
        // beyond it on either axis.
        const std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
        for (const std::uint32_t column :
             {0u, 1u, g.width - 1, g.width, g.width + 1, 3 * g.width + 2, kMax}) {
            for (const std::uint32_t row : {0u, 1u, g.height - 1, g.height, 2 * g.height + 1, kMax}) {
                ASSERT_EQ(&grid.CellAt(column, row),
                          &grid.cells()[TileCellIndex(g.width, g.height, column, row)])
                    << "grid " << g.width << "x" << g.height << " tile " << column << ", " << row;
                for (std::uint32_t direction = 0; direction <= kTileDirections + 1; ++direction) {
                    ASSERT_EQ(grid.Neighbour(column, row, direction),
                              StepTileInDirection(g.width, g.height, column, row, direction))
                        << "grid " << g.width << "x" << g.height << " tile " << column << ", " << row
                        << " direction " << direction;
                }
            }
        }
    }
}

// A held copy gives each cell's flag word in the order of the cells, for its
// own grid only and while it is the innermost one.
TEST(HeldCellFlagsTest, GivesTheFlagsOfItsGridWhileItIsTheInnermost) {
    Grid first{5, 3, 64};
    Grid second{4, 4, 64};
    for (std::size_t i = 0; i < first.cells().size(); ++i) {
        first.cells()[i].flags = static_cast<std::uint32_t>(i * 2654435761u);
    }
    EXPECT_EQ(HeldCellFlags::Of(first), nullptr);
    {
        const HeldCellFlags held(first);
        const std::uint32_t* flags = HeldCellFlags::Of(first);
        ASSERT_NE(flags, nullptr);
        for (std::size_t i = 0; i < first.cells().size(); ++i) {
            EXPECT_EQ(flags[i], first.cells()[i].flags) << i;
        }
        EXPECT_EQ(HeldCellFlags::Of(second), nullptr);
        {
            const HeldCellFlags inner(second);
            EXPECT_NE(HeldCellFlags::Of(second), nullptr);
            EXPECT_EQ(HeldCellFlags::Of(first), nullptr);
        }
        EXPECT_EQ(HeldCellFlags::Of(first), flags);
    }
    EXPECT_EQ(HeldCellFlags::Of(first), nullptr);
}

TEST_F(GridGeometryTest, EveryQueryCountsOnceUnderItsLabel) {
    const struct {
        const char* label;
        void (*call)(Grid&);
    } cases[] = {
        {counters::kGridQueries, [](Grid& g) { (void)g.PointToTile(1, 1); }},
        {counters::kGridQueries, [](Grid& g) { (void)g.IsNeighbour(1, 1, 2, 1); }},
        {counters::kGridQueries, [](Grid& g) { (void)g.GetCellAtPoint(1, 1); }},
        {counters::kGridQueries, [](Grid& g) { g.CountPointQueries(1); }},
        {counters::kGridQueries, [](Grid& g) { (void)g.TestTileFlags(1, 1, 0); }},
        {counters::kGridQueries, [](Grid&) { (void)Grid::FootprintLeavesGrid(10, 10, 2, 2); }},
        {counters::kTileToWorld, [](Grid& g) { (void)g.TileToWorld(1, 1, kTileTop); }},
        {counters::kGridNeighbour, [](Grid& g) { (void)g.Neighbour(1, 1, kUp); }},
        {counters::kGridAreas, [](Grid& g) { g.AddBoatPoint(0, 0, 0, 0); }},
    };
    for (const auto& c : cases) {
        const foundation::Counter* counter = foundation::FindCounter(c.label);
        ASSERT_NE(counter, nullptr) << c.label;
        const std::uint64_t before = counter->calls.load();
        c.call(grid);
        EXPECT_EQ(counter->calls.load(), before + 1) << c.label;
    }
}

}  // namespace
}  // namespace tdm::object
