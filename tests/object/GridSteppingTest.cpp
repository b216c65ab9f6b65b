/*
 * Compares a grid's steps, anchors, free test and sea tile search with a Python script's answers
 * on 200 random grids, then pins chosen cases by hand. The random test builds two records side by
 * side: the text of grids, areas, tiles and points that the script reads, and the answer lines the
 * C++ grid gives. A tile or a point adds one answer, in the order of the questions, so the two
 * must be extended together. Flag words and floats travel as hex, which keeps the comparison
 * exact.
 */
#include <bit>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "object/Grid.h"
#include "object/TileFlags.h"
#include "support/TestSupport.h"

namespace tdm::object {
namespace {

using tile_flags::kBuilding;

// A 64-bit value needs at most 16 digits and the terminator, which fit in 24 bytes. There is no
// prefix or padding, so 0 gives "0"; the script's lines must use the same form.
std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

// Takes the engine's output modulo the bound, which must not be 0. The standard fixes what mt19937
// yields but not how its distributions use it, so this keeps the cases the same with another
// standard library.
std::uint32_t Below(std::mt19937& random, std::uint32_t bound) { return static_cast<std::uint32_t>(random() % bound); }

// The bit pattern rather than a decimal text: 1.0f becomes "3f800000", no rounding can hide a
// difference, and 0.0f and -0.0f count as different.
std::string FloatBits(float value) { return Hex(std::bit_cast<std::uint32_t>(value)); }

// One answer line of the transcription for a tile: its steps for directions
// -1 to 9, its six anchors, its flag word and the free test.
std::string DescribeTile(const Grid& grid, std::uint32_t column, std::uint32_t row) {
    std::string line = std::to_string(column) + " " + std::to_string(row) + ":";
    for (std::int32_t direction = -1; direction <= 9; ++direction) {
        line += " " + Hex(grid.StepInDirection(column, row, direction));
    }
    for (std::uint32_t anchor = 0; anchor < 6; ++anchor) {
        const WorldPoint point = grid.TileToWorld(column, row, anchor);
        // The answer line carries x and y alone, so z is checked here instead.
        EXPECT_EQ(point.z, 0.0f);
        line += " " + FloatBits(point.x) + "," + FloatBits(point.y);
    }
    line += " " + Hex(grid.GetTileFlags(column, row));
    line += grid.IsTileAndDiagonalsFree(column, row) ? " 1" : " 0";
    return line;
}

TEST(GridSteppingTest, AgreesWithTheTranscriptionOnRandomGrids) {
    // The fixed seed repeats the same cases on each run. An added, removed or reordered draw
    // changes the cases that follow it.
    std::mt19937 random(36);
    const struct {
        std::uint32_t width, height, cell;
    } sizes[] = {{128, 128, 64}, {16, 16, 64}, {17, 13, 63}, {24, 40, 32}, {9, 31, 2}, {20, 20, 1}};
    std::ostringstream cases;
    std::vector<std::string> answers;
    int found = 0;
    int none = 0;
    for (int g = 0; g < 200; ++g) {
        // The full island once, then the smaller grids in turn.
        const auto size = g == 0 ? sizes[0] : sizes[1 + g % (std::size(sizes) - 1)];
        Grid grid(size.width, size.height, size.cell);
        const std::uint32_t building_share = 1 + g % 6;  // of 16
        cases << "grid " << size.width << " " << size.height << " " << size.cell << "\n";
        for (std::uint32_t row = 0; row < size.height; ++row) {
            for (std::uint32_t column = 0; column < size.width; ++column) {
                // The mask clears bit 0x10 of the random word, and a second draw decides about the
                // building bit. Its share thus follows the grid number, from 1 in 16 tiles up to 6
                // in 16, and crowded and open grids both occur.
                std::uint32_t flags = random() & 0xFFFFFFEFu;
                if (random() % 16 < building_share) {
                    flags |= kBuilding;
                }
                grid.CellAt(column, row).flags = flags;
                cases << Hex(flags) << " ";
            }
        }
        cases << "\n";
        // Each seventh grid has no area at all, and others may draw 0, so the search also meets
        // grids where it must find nothing.
        const std::uint32_t areas = g % 7 == 0 ? 0 : random() % 4;
        for (std::uint32_t a = 0; a < areas; ++a) {
            GridArea area;
            const std::uint32_t count = random() % 3 == 0 ? 0 : random() % 40;
            cases << "area " << count;
            for (std::uint32_t t = 0; t < count; ++t) {
                // Braces evaluate left to right, so the column is drawn before the row; function
                // arguments would leave that order open.
                const TileCoord tile{Below(random, size.width), Below(random, size.height)};
                area.tiles.push_back(tile);
                cases << " " << tile.column << " " << tile.row;
            }
            cases << "\n";
            grid.AddSeaArea(std::move(area));
        }
        std::vector<TileCoord> tiles;
        if (g < 20) {
            for (std::uint32_t row = 0; row < size.height; ++row) {
                for (std::uint32_t column = 0; column < size.width; ++column) {
                    tiles.push_back({column, row});
                }
            }
        } else {
            for (int t = 0; t < 40; ++t) {
                tiles.push_back({Below(random, size.width), Below(random, size.height)});
            }
        }
        // Tiles outside the grid and at the ends of the unsigned range.
        tiles.push_back({size.width + 3, size.height});
        tiles.push_back({0xFFFFFFFFu, 0xFFFFFFFFu});
        // Two columns right of 0xFFFFFFFE is 0 in 32 bits, while 2^32 modulo a width of 17 is 1,
        // so the order of overflow and wrap shows in the answer.
        tiles.push_back({0xFFFFFFFEu, 0});
        for (const TileCoord& tile : tiles) {
            cases << "tile " << tile.column << " " << tile.row << "\n";
            answers.push_back(DescribeTile(grid, tile.column, tile.row));
        }
        for (int p = 0; p < 6; ++p) {
            // Whole and quarter units, so that equal distances happen.
            const float x = static_cast<float>(random() % (size.width * size.cell / 2 + 8)) / (p % 2 == 0 ? 1 : 4);
            const float y = static_cast<float>(random() % (size.height * size.cell + 8)) - 4.0f;
            const float z = p % 3 == 0 ? 0.0f : static_cast<float>(random() % 200) / 8.0f;
            cases << "point " << FloatBits(x) << " " << FloatBits(y) << " " << FloatBits(z) << "\n";
            // Marks the result so that a failed search which still wrote to it is caught below.
            TileCoord result{0xABCD, 0xDCBA};
            if (grid.FindNearestFreeSeaTile({x, y, z}, result)) {
                ++found;
                answers.push_back("sea " + std::to_string(result.column) + " " + std::to_string(result.row));
            } else {
                ++none;
                EXPECT_EQ(result, (TileCoord{0xABCD, 0xDCBA}));
                answers.push_back("none");
            }
        }
    }
    // Both outcomes occur often enough for the comparison to mean something.
    EXPECT_GT(found, 300);
    // The 29 grids without areas, six points each, give 174 of these on their own.
    EXPECT_GT(none, 100);
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_GRID_STEPPING_SCRIPT}, cases.str(), answers);
}

TEST(GridSteppingTest, StepsWrapAndOtherDirectionsStay) {
    const Grid grid(128, 128, 64);
    // Even columns sit half a cell higher than odd ones, so a diagonal step changes the row or not
    // depending on the column. From (11, 127) direction 2 goes down a row and wraps to 0; from (0,
    // 0) direction 6 wraps both ways. The last case is 130 - 128 = 2 and 300 - 2 * 128 = 44.
    const struct {
        std::uint32_t column, row;
        std::int32_t direction;
        TileCoord expected;
    } cases[] = {
        {127, 5, 1, {1, 5}},      // two columns across the right edge
        {4, 0, 7, {4, 127}},      // one row up from the top row
        {10, 6, 0, {11, 5}},      // up-right from an even column climbs a row
        {11, 6, 0, {12, 6}},      // from an odd column it stays in the row
        {11, 127, 2, {12, 0}},
        {0, 0, 6, {127, 127}},
        {30, 40, 8, {30, 40}},
        {30, 40, -1, {30, 40}},
        {130, 300, 9, {2, 44}},   // the tile itself, wrapped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnpackTile(grid.StepInDirection(c.column, c.row, c.direction)), c.expected)
            << c.column << ", " << c.row << " direction " << c.direction;
        // Neighbour takes an unsigned direction, so just the eight real directions are compared;
        // -1 would become 4294967295.
        if (c.direction >= 0 && c.direction < 8) {
            EXPECT_EQ(grid.Neighbour(c.column, c.row, static_cast<std::uint32_t>(c.direction)), c.expected);
        }
    }
}

TEST(GridSteppingTest, AnchorsOfATile) {
    // Cell 64, column 5, row 4: x is 5 * 32 = 160 and the top y is 4 * 64 = 256. Left and right
    // lie 32 to either side, 32 further down. The unknown anchor 7 gives the top.
    const struct {
        std::uint32_t anchor;
        WorldPoint expected;
    } cases[] = {
        {kTileTop, {160, 256, 0}},      // column 5 is odd: no half-cell lift
        {kTileBottom, {160, 319, 0}},   // 63 below the top corner, not 64
        {kTileLeft, {128, 288, 0}},
        {kTileRight, {192, 288, 0}},
        {kTileCentre, {160, 288, 0}},
        {7, {160, 256, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Grid::TileAnchorPoint(64, 5, 4, c.anchor), c.expected) << c.anchor;
    }
    // An even column is lifted by half a cell: x is 6 * 32 = 192 and y is 256 - 32 = 224.
    EXPECT_EQ(Grid::TileAnchorPoint(64, 6, 4, kTileTop), (WorldPoint{192, 224, 0}));
}

TEST(GridSteppingTest, FreeTestAndSeaSearchEdges) {
    Grid grid(128, 128, 64);
    // Direction 4 of the even tile (10, 10) is (9, 10).
    grid.CellAt(9, 10).flags = kBuilding;
    EXPECT_FALSE(grid.IsTileAndDiagonalsFree(10, 10));
    EXPECT_TRUE(grid.IsTileAndDiagonalsFree(20, 20));
    // Straight neighbours do not count.
    grid.CellAt(22, 20).flags = kBuilding;
    grid.CellAt(20, 21).flags = kBuilding;
    EXPECT_TRUE(grid.IsTileAndDiagonalsFree(20, 20));

    TileCoord tile{7, 7};
    EXPECT_FALSE(grid.FindNearestFreeSeaTile({100, 100, 0}, tile));
    EXPECT_EQ(tile, (TileCoord{7, 7}));
    // Neither tile is free: (9, 10) is the building itself, and (10, 10) has it as a diagonal
    // neighbour. The marker from above must survive.
    grid.AddSeaArea({.tiles = {{9, 10}, {10, 10}}});
    EXPECT_FALSE(grid.FindNearestFreeSeaTile({100, 100, 0}, tile));
    EXPECT_EQ(tile, (TileCoord{7, 7}));

    // (41, 40) and (43, 40) have their tops at x 1312 and 1376, y 2560: equal
    // distances from x 1344. The earlier area's tile wins either way round.
    grid.AddSeaArea({});
    grid.AddSeaArea({.tiles = {{43, 40}}});
    grid.AddSeaArea({.tiles = {{41, 40}, {60, 60}}});
    // Both tops are 32 away in x and share y, and the height of 5 adds the same to each. (43, 40)
    // wins by its area's place in the list, not by its column; the empty area before it is passed
    // over.
    ASSERT_TRUE(grid.FindNearestFreeSeaTile({1344, 2560, 5}, tile));
    EXPECT_EQ(tile, (TileCoord{43, 40}));
}

}  // namespace
}  // namespace tdm::object
