/*
 * Tests grids built from fixture map documents, the tile map file they write, and the areas, boat
 * markers and placement tests of a bare grid. GridTest points the content reader at the fixture
 * directory before each test and compares with grid_expected.json, which is parsed once and
 * shared. GridAreaTest reads no documents: each test starts from a new 128 x 128 grid and adds its
 * own areas. Calls meant to end the program run in gtest exit tests, so the changes they make to
 * process state stay in the child. Classes and file words are both ordered column first, unlike
 * the view's water blocks.
 */
#include "object/Grid.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/scenario/MapDocuments.h"
#include "context/GameContext.h"
#include "foundation/FatalInvariant.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "object/TileFlags.h"
#include "object/fakes/FakeMapView.h"
#include "support/TestSupport.h"

namespace tdm::object {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Written by tests/fixtures/grid_map.py; see there for the island's shape.
const fs::path kFixtureDir = TDM_GRID_FIXTURE_DIR;
constexpr std::uint32_t kSide = 128;
// The path picks a map rather than a file to open as it stands: the message cases below show
// data/Scenario/Gone/Gonegrid.dat being looked up as packs/base/maps/gone/map.json, with the name
// in lower case.
constexpr const char* kAtollGrid = "data/Scenario/Atoll/Atollgrid.dat";
constexpr const char* kAtollHeight = "data/Scenario/Atoll/Atollheight.tga";

struct Expected {
    std::int32_t island_size = 0;
    std::vector<std::uint32_t> classes;  // tile map order: x * 128 + y
};

// The static is filled on the first call and lives until the program ends, so the reference stays
// valid. If the file is missing or lacks a member, the JSON library throws, and the next call
// tries again.
const Expected& GeneratorExpectations() {
    static const Expected expected = [] {
        std::ifstream in(kFixtureDir / "grid_expected.json");
        const nlohmann::json document = nlohmann::json::parse(in);
        return Expected{document.at("island_size").get<std::int32_t>(),
                        document.at("classes").get<std::vector<std::uint32_t>>()};
    }();
    return expected;
}

// Column first: (70, 10) is entry 70 * 128 + 10 = 8970. The index is not checked, so both
// coordinates must be below 128.
std::uint32_t ExpectedClass(std::uint32_t x, std::uint32_t y) {
    return GeneratorExpectations().classes[x * kSide + y];
}

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { content::SetPackRootDirectory(kFixtureDir); }
    // The hook set by CaptureLog holds a pointer to this fixture, which gtest destroys after the
    // test. Without the reset, a later log line would write into a dead object.
    void TearDown() override { foundation::SetLogRawHook(nullptr); }

    void CaptureLog() {
        foundation::SetLogRawHook([this](const char* message) { log_.emplace_back(message); });
    }

    std::vector<std::string> log_;
    test::ScratchDirectory scratch_{"grid"};
};

TEST_F(GridTest, GridFromAGeneratedMapHasItsTerrainRingAndWater) {
    // Must exist before Create: it is not passed in, yet its water blocks are compared below with
    // no other call to fill them.
    fakes::FakeMapView view;
    auto grid = Grid::Create(kSide, kSide, 64, kAtollHeight, 2.5f, kAtollGrid);
    ASSERT_EQ(game::GameContext::Get().grid, grid.get());
    EXPECT_EQ(grid->island_size(), GeneratorExpectations().island_size);
    EXPECT_GT(grid->island_size(), 4000);

    int shore = 0;
    for (std::uint32_t x = 0; x < kSide; ++x) {
        for (std::uint32_t y = 0; y < kSide; ++y) {
            const std::uint32_t flags = grid->CellAt(x, y).flags;
            const bool ring = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            if (ring) {
                // The whole word is compared, so a border tile keeps nothing of its former class.
                // ASSERT ends the test at the first wrong tile instead of reporting up to 16384 of
                // them.
                ASSERT_EQ(flags, tile_flags::kBorder) << x << ", " << y;
            } else if (ExpectedClass(x, y) == tile_flags::kBeach) {
                ASSERT_EQ(flags, tile_flags::kBeach) << x << ", " << y;
                ++shore;
            }
        }
    }
    // Shows that the beach branch above really ran, on 288 tiles; a map without a shore would
    // otherwise pass the loop.
    EXPECT_EQ(shore, 4 * 72);

    // Block (j, h) shows the world from (128 j, 256 h) in this view; it is
    // water when one of the 5 x 5 tiles from the one there is water (the ring
    // was deep sea before the grid drew its border).
    int marked = 0;
    for (std::uint32_t j = 0; j < 32; ++j) {
        for (std::uint32_t h = 0; h < 32; ++h) {
            const TileCoord tile = grid->PointToTile(128.0f * j, 256.0f * h);
            bool water = false;
            for (std::uint32_t dx = 0; dx < 5; ++dx) {
                for (std::uint32_t dy = 0; dy < 5; ++dy) {
                    // The 5 x 5 tiles may run over the grid's edge and go on at the other side:
                    // from column 126, dx = 4 gives 130, which is column 2.
                    const std::uint32_t x = (tile.column + dx) % kSide;
                    const std::uint32_t y = (tile.row + dy) % kSide;
                    const bool ring = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
                    water = water || ring || ExpectedClass(x, y) == tile_flags::kShallowWaterWord;
                }
            }
            // Blocks are stored row by row, 32 to a row: block j = 3, h = 2 is entry 67. Swapping
            // the factors would compare with the wrong block.
            EXPECT_EQ(view.water_blocks[h * 32 + j], water ? 1 : 0) << "block " << j << ", " << h;
            marked += water ? 1 : 0;
        }
    }
    // Of the 1024 blocks some must be water and some dry, or a view filled with one value could
    // agree.
    EXPECT_GT(marked, 100);
    EXPECT_LT(marked, 1000);

    EXPECT_TRUE(grid->has_height());
    EXPECT_EQ(grid->height_scale(), 2.5f);
    EXPECT_EQ(grid->height_image().width, 2);
    EXPECT_EQ(grid->height_image().pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    // The map name is the height path given to Create, not the grid path.
    EXPECT_EQ(game::GameContext::Get().mapName, kAtollHeight);

    // Takes ownership of the grid, and must also clear the pointer that Create put in the context,
    // or the context would go on pointing at a destroyed grid.
    Grid::Destroy(std::move(grid));
    EXPECT_EQ(game::GameContext::Get().grid, nullptr);
}

TEST_F(GridTest, MapWithoutHeightImageHasNoHeightScale) {
    const auto grid = Grid::Create(kSide, kSide, 64, "x", 2.5f, "data/Scenario/Flat/Flatgrid.dat");
    EXPECT_FALSE(grid->has_height());
    // The 2.5 given to Create is dropped when the map has no height image.
    EXPECT_EQ(grid->height_scale(), 0.0f);
    EXPECT_EQ(grid->island_size(), GeneratorExpectations().island_size);
}

TEST_F(GridTest, UnreadableMapDocumentsEndTheProgramWithTheReadersMessage) {
    // Three ways to fail: the terrain picture is missing, the map document itself is missing, and
    // a name with a hyphen is refused as a path before a document is named.
    const struct {
        const char* grid_path;
        std::string message;
    } cases[] = {
        {"data/Scenario/NoTerrain/NoTerraingrid.dat",
         (kFixtureDir / "packs" / "base" / "maps" / "noterrain" / "terrain.png").string() +
             ": cannot open (Import the game data again)"},
        {"data/Scenario/Gone/Gonegrid.dat",
         (kFixtureDir / "packs" / "base" / "maps" / "gone" / "map.json").string() +
             ": cannot open (Import the game data again)"},
        {"data/Scenario/Bad-Name/Bad-Namegrid.dat", "data/Scenario/Bad-Name/Bad-Namegrid.dat: not a map grid path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid_path);
        const fs::path log = scratch_.path() / "tidemoor.log";
        // Removed for each case, so that a message left by the case before cannot satisfy the
        // check.
        fs::remove(log);
        // The block runs in a child process, so the opened log and the Headless setting do not
        // reach the parent. The empty pattern accepts whatever the child prints; the message is
        // looked for in the log file, which the parent reads once the child has ended with code 5.
        EXPECT_EXIT(
            {
                foundation::CloseLogFile();
                foundation::OpenLogFile(log);
                foundation::GetLaunchOptions().Headless = false;
                (void)Grid::Create(kSide, kSide, 64, "x", 1.0f, c.grid_path);
            },
            ::testing::ExitedWithCode(5), "");
        EXPECT_THAT(test::ReadFileBytes(log), HasSubstr("FatalError: " + c.message + "\n"));
    }
}

// The words of a file as `od -A d -t x4 -v` prints them.
std::vector<std::uint32_t> OdWords(const fs::path& file) {
    std::vector<std::uint32_t> words;
    // Without -v, od replaces repeated lines with a single "*", and a long run of equal tiles
    // would lose its words. The path stands in single quotes, so it must not contain one itself.
    const std::string command = "od -A d -t x4 -v '" + file.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    // A failure is recorded here and the empty list returned, so a caller that indexes the result
    // should check its size first.
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run od";
        return words;
    }
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        text.append(buffer, n);
    }
    EXPECT_EQ(::pclose(pipe), 0);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string offset;
        // The first field is the byte offset, not data. The last line holds nothing else, so it
        // adds no word.
        fields >> offset;
        for (std::string word; fields >> word;) {
            words.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
        }
    }
    return words;
}

TEST_F(GridTest, TileMapFileHoldsTheClassOfEveryTile) {
    const auto grid = Grid::Create(kSide, kSide, 64, kAtollHeight, 1.0f, kAtollGrid);
    // A word with no class of its own repeats the class written before it.
    grid->CellAt(70, 10).flags = 0x10040;
    grid->CellAt(71, 0).flags = 0x10040;  // first of its column: the last tile of column 70
    const fs::path game_dir = scratch_.path();
    // The grid's path begins with data/Scenario. The writer has to find this folder despite the
    // different case and make just Atoll inside it; a second data folder would leave the file
    // missing at the path checked below.
    fs::create_directories(game_dir / "DATA" / "scenario");  // an existing folder in another case
    ASSERT_TRUE(grid->WriteTileMapFileUnder(game_dir));

    const fs::path file = game_dir / "DATA" / "scenario" / "Atoll" / "Atollgrid.dat";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), kTileMapFileBytes);
    // The file is alone in its folder, so no temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    const std::vector<std::uint32_t> words = OdWords(file);
    // 16384 words of 4 bytes, 65536 bytes in all. The size is asserted because the loop below
    // indexes the list unchecked.
    ASSERT_EQ(words.size(), std::size_t{kSide} * kSide);
    for (std::uint32_t x = 0; x < kSide; ++x) {
        for (std::uint32_t y = 0; y < kSide; ++y) {
            std::uint32_t expected = ExpectedClass(x, y);
            // Column 71 begins at word 9088, right after word 9087, which is (70, 127): the
            // repeated class carries over from one column to the next. The ring gets no exception
            // here, so its tiles must be written with the generator's class although the grid
            // marks them as border.
            if ((x == 70 && y == 10) || (x == 71 && y == 0)) {
                expected = x == 70 ? ExpectedClass(70, 9) : ExpectedClass(70, 127);
            }
            ASSERT_EQ(words[x * kSide + y], expected) << x << ", " << y;
        }
    }

    // Writing again replaces the file whole.
    grid->CellAt(70, 10).flags = tile_flags::kSandWord;
    ASSERT_TRUE(grid->WriteTileMapFileUnder(game_dir));
    EXPECT_EQ(OdWords(file)[70 * kSide + 10], tile_flags::kSandWord);
}

TEST_F(GridTest, TileMapFileOutsideTheGameDirectoryIsRefusedAndLogged) {
    CaptureLog();
    const fs::path game_dir = scratch_.path() / "game";
    fs::create_directories(game_dir);
    // One path climbs out through "..", one is absolute and one is empty. The grids are made by
    // the constructor, which takes the path as it is, so no map documents are involved.
    for (const char* path : {"data/../../evilgrid.dat", "/tmp/evilgrid.dat", ""}) {
        log_.clear();
        Grid grid(kSide, kSide, 64, path);
        EXPECT_FALSE(grid.WriteTileMapFileUnder(game_dir)) << path;
        // Exactly one line per refusal; the log is cleared at the start of each round.
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_EQ(log_[0], std::string("grid: tile map not written to ") + path +
                               " (not a relative path inside the game directory)");
    }
    EXPECT_TRUE(fs::is_empty(game_dir));
    // This is where the first path would land: game/data/../../evilgrid.dat is evilgrid.dat in the
    // scratch directory, next to game.
    EXPECT_FALSE(fs::exists(scratch_.path() / "evilgrid.dat"));

    // A folder that cannot be made is reported the same way.
    log_.clear();
    // Comes after the check that the directory is empty, since it puts a file there. The name data
    // is then taken, so the folder cannot be created.
    test::WriteFileBytes(game_dir / "data", "a file where a folder belongs");
    Grid grid(kSide, kSide, 64, kAtollGrid);
    EXPECT_FALSE(grid.WriteTileMapFileUnder(game_dir));
    ASSERT_EQ(log_.size(), 1u);
    // Only the start of the message is compared; the reason in the brackets is left open.
    EXPECT_THAT(log_[0], HasSubstr(std::string("grid: tile map not written to ") + kAtollGrid + " ("));
}

// The corners and the tile list are independent: several tests put the tiles outside the rectangle
// to tell the two lookups apart. The area starts open, since closed keeps its default.
GridArea Area(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::vector<TileCoord> tiles) {
    GridArea area;
    area.x0 = x0;
    area.y0 = y0;
    area.x1 = x1;
    area.y1 = y1;
    area.tiles = std::move(tiles);
    return area;
}

// Prints the failed check to stderr, where the exit tests match it. It returns normally; the abort
// they expect comes from the invariant code that calls it.
void ReportInvariant(const char* check, const char* message) {
    std::fprintf(stderr, "invariant %s: %s\n", check, message);
}

class GridAreaTest : public ::testing::Test {
protected:
    // The point at the top corner of a tile.
    WorldPoint Top(std::uint32_t column, std::uint32_t row) const { return grid.TileTopPoint(column, row); }
    WorldPoint Centre(std::uint32_t column, std::uint32_t row) const { return grid.TileCentrePoint(column, row); }

    Grid grid{kSide, kSide, 64};
};

TEST_F(GridAreaTest, RectangleHoldingThePointWinsLastThenNearestTile) {
    grid.AddBeachArea(Area(10, 10, 20, 20, {{10, 10}}));
    grid.AddBeachArea(Area(15, 15, 30, 30, {{40, 40}, {60, 60}}));
    grid.AddBeachArea(Area(100, 100, 101, 101, {{100, 100}}));
    // Outside the rectangles the area with the nearest tile answers: (59, 58) is next to tile (60,
    // 60) of area 1, (8, 8) next to (10, 10) of area 0, and (90, 90) is closer to (100, 100) of
    // area 2 than to (60, 60).
    const struct {
        WorldPoint point;
        std::int32_t area;
    } cases[] = {
        {Centre(12, 12), 0},
        {Centre(16, 16), 1},   // both rectangles hold it: the later one
        {Centre(100, 101), 2},
        {Centre(59, 58), 1},   // outside every rectangle: the nearest area tile
        {Centre(8, 8), 0},
        {Centre(90, 90), 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.GetBeachAreaOfPoint(c.point), c.area) << c.point.x << ", " << c.point.y;
    }
    // On equal distances the earlier tile, and so the earlier area, answers.
    Grid ties(kSide, kSide, 64);
    // The rectangles cover just the corner at (0, 0), far from the point, so the tile search has
    // to decide. Both areas list the same tile, which makes the distances equal.
    ties.AddSeaArea(Area(0, 0, 0, 0, {{50, 50}}));
    ties.AddSeaArea(Area(0, 0, 0, 0, {{50, 50}}));
    EXPECT_EQ(ties.GetSeaAreaOfPoint(Top(52, 52)), 0);
    // A strictly nearer tile of a later area wins.
    Grid lifted(kSide, kSide, 64);
    lifted.AddSeaArea(Area(1, 1, 1, 1, {{40, 40}}));
    lifted.AddSeaArea(Area(1, 1, 1, 1, {{44, 40}}));
    WorldPoint between = Top(42, 40);
    EXPECT_EQ(lifted.GetSeaAreaOfPoint(between), 0);
    // Columns 40 and 44 have their tops at x 1280 and 1408, both 64 from x 1344. One unit to the
    // right makes that 65 and 63, so area 1 is strictly nearer.
    between.x += 1.0f;
    EXPECT_EQ(lifted.GetSeaAreaOfPoint(between), 1);
}

TEST_F(GridAreaTest, NoAreaToAnswerGivesMinusOne) {
    EXPECT_EQ(grid.GetBeachAreaOfPoint(Centre(5, 5)), -1);
    // An area without tiles ahead of the other ends the nearest tile search with no answer: (9, 9)
    // gives -1 although the second area lists that very tile. The rectangles are still tried
    // first, and of the two that hold (0, 0) the later one wins.
    grid.AddSeaArea(Area(0, 0, 0, 0, {}));
    grid.AddSeaArea(Area(0, 0, 0, 0, {{9, 9}}));
    EXPECT_EQ(grid.GetSeaAreaOfPoint(Centre(9, 9)), -1);
    EXPECT_EQ(grid.GetSeaAreaOfPoint(Centre(0, 0)), 1);  // its rectangle still holds (0, 0)
    // With a cell size of 1 even the origin trips the invariant, although the grid has no areas,
    // where the grid of cell size 64 above answered -1. The reporter is installed inside the
    // block, so it stays in the child process.
    EXPECT_EXIT(
        {
            foundation::SetAddressSymbolizer({nullptr, &ReportInvariant});
            Grid tiny(kSide, kSide, 1);
            (void)tiny.GetBeachAreaOfPoint({});
        },
        ::testing::KilledBySignal(SIGABRT), "invariant Grid::GetBeachAreaOfPoint: a point outside every area search");
}

TEST_F(GridAreaTest, OpenStateByKindAndIndex) {
    grid.AddBeachArea(Area(0, 0, 1, 1, {}));
    grid.AddBeachArea(Area(0, 0, 1, 1, {}));
    grid.AddSeaArea(Area(0, 0, 1, 1, {}));
    // The "both" kind asks for beach area 0 and sea area 0 together and is true when both are
    // open: closing the sea area alone makes it false, while setting through this kind changes the
    // two at once.
    EXPECT_TRUE(grid.IsAreaOpen(kBothAreaKind, 0));
    grid.SetAreaClosed(kSeaAreaKind, 0);
    EXPECT_TRUE(grid.IsAreaOpen(kBeachAreaKind, 0));
    EXPECT_FALSE(grid.IsAreaOpen(kSeaAreaKind, 0));
    EXPECT_FALSE(grid.IsAreaOpen(kBothAreaKind, 0));
    grid.SetAreaOpen(kBothAreaKind, 0);
    EXPECT_TRUE(grid.IsAreaOpen(kSeaAreaKind, 0));
    grid.SetAreaClosed(kBothAreaKind, 0);
    EXPECT_FALSE(grid.IsAreaOpen(kBeachAreaKind, 0));
    EXPECT_TRUE(grid.IsAreaOpen(kBeachAreaKind, 1));
    // Other kinds answer false and change nothing.
    grid.SetAreaOpen(3, 0);
    EXPECT_FALSE(grid.IsAreaOpen(3, 0));
    EXPECT_FALSE(grid.IsAreaOpen(kBeachAreaKind, 0));

    // The grid has two beach areas and one sea area. Index 1 is therefore valid for a beach but
    // out of range for "both", which needs it in the two lists. The brackets in the patterns are
    // escaped because gtest reads them as regular expressions.
    const struct {
        void (*call)(Grid&);
        const char* pattern;
    } broken[] = {
        {[](Grid& g) { (void)g.IsAreaOpen(kBothAreaKind, 1); },
         "invariant Grid::IsAreaOpen: an area kind or index out of range"},
        {[](Grid& g) { (void)g.IsAreaOpen(kBeachAreaKind, -1); },
         "invariant Grid::IsAreaOpen: an area kind or index out of range"},
        {[](Grid& g) { g.SetAreaOpen(kSeaAreaKind, 1); },
         "invariant Grid::SetAreaOpen: an area kind or index out of range \\(kind 1, area 1\\)"},
        {[](Grid& g) { g.SetAreaClosed(kBothAreaKind, 1); },
         "invariant Grid::SetAreaClosed: an area kind or index out of range \\(kind 2, area 1\\)"},
    };
    for (const auto& b : broken) {
        EXPECT_EXIT(
            {
                foundation::SetAddressSymbolizer({nullptr, &ReportInvariant});
                b.call(grid);
            },
            ::testing::KilledBySignal(SIGABRT), b.pattern);
    }
}

TEST_F(GridAreaTest, BoatMarkersKeepTenPointsAndTheLastOfEachKind) {
    // Point 3 has kind 1, points 5 and 7 have kind 2, and the rest have kind 0. The eleventh point
    // finds the list full and is dropped, so index 9 still holds i = 9.
    for (int i = 0; i < 11; ++i) {
        grid.AddBoatPoint(static_cast<float>(i), 2.0f * i, 0.5f, i == 3 ? 1 : (i == 5 || i == 7 ? 2 : 0));
    }
    EXPECT_EQ(grid.boat_point_count(), kMaxBoatPoints);
    EXPECT_EQ(grid.boat_points()[9], (WorldPoint{9, 18, 0.5f}));
    EXPECT_EQ(grid.boat_unload_point(), 3u);
    // A marker is the index of its point, and a later point of the same kind replaces it: 7 takes
    // over from 5.
    EXPECT_EQ(grid.boat_destroy_point(), 7u);
    grid.SetBoatEntry(1, 2, 3, 42, 4, 5);
    EXPECT_EQ(grid.boat_entry().value, 42);
    EXPECT_EQ(grid.boat_entry().x1, 4.0f);
    EXPECT_EQ(grid.boat_entry().y1, 5.0f);
    // Setting the entry must leave the exit at its default.
    EXPECT_EQ(grid.boat_exit().value, 0);
}

TEST_F(GridAreaTest, PlacementTestsReadTheTileWord) {
    using namespace tile_flags;
    // One shared bit is enough, so sand passes mask 0x3 as well as 0x2. A building or a blocked
    // border refuses the tile even when the mask fits, and shallow water passes with an empty
    // mask.
    const struct {
        std::uint32_t flags;
        std::uint32_t mask;
        bool allowed;
    } flag_cases[] = {
        {kGrassWord, 0x1, true},       {kSandWord, 0x1, false},  {kSandWord, 0x2, true},
        {kSandWord, 0x3, true},        {kGrassWord | kBuilding, 0x3, false},
        {kGrassWord | kBorderBlocked, 0x1, false},
        {kBeach, 0x0, false},          // shoreline: a bit of 0xE0000100 but the "beach" bit
        {kShallowWaterWord, 0x0, true}, {kShallowWaterWord, 0x4, true},
        {kBorder, 0x8, false},         // no bit of the mask or the classes
    };
    for (const auto& c : flag_cases) {
        grid.CellAt(3, 3).flags = c.flags;
        EXPECT_EQ(grid.TestTileFlags(3, 3, c.mask), c.allowed) << std::hex << c.flags << " mask " << c.mask;
    }
    // The class bit alone does not suffice: kGrassWord passes for kind 1 and plain kGrass does
    // not. A path or a building on the tile refuses it even when the class fits.
    const struct {
        std::uint32_t flags;
        std::uint32_t kind;
        bool allowed;
    } kind_cases[] = {
        {kGrassWord, 1, true},           {kGrassWord | kPath, 1, false}, {kGrass, 1, false},
        {kSandWord, 1, false},           {kSandWord, 2, true},           {kSandWord | kBuilding, 2, false},
        {kDeepSeaWord, 8, true},         // 0x20000008 lies just above 0x20000000
        {kFreeDeep, 0x20000000, false},  // 0x20000000 itself does not
        {kShallowWaterWord, 4, true},
    };
    for (const auto& c : kind_cases) {
        // CellAt wraps 131 to 131 - 128 = 3, so this sets the cell that the next line tests. The
        // whole word is replaced, so nothing carries over from the case before.
        grid.CellAt(131, 3).flags = c.flags;  // (3, 3), wrapped
        EXPECT_EQ(grid.TestTileForPlacement(3, 3, c.kind), c.allowed) << std::hex << c.flags << " kind " << c.kind;
    }
}

}  // namespace
}  // namespace tdm::object
