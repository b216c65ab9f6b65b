/*
 * Checks how path, grass, surface and edge sprites are burned into the map cache for a tile and
 * its neighbours. Drawing a path tile marks a direction bit in the flags of the eight tiles around
 * it; the mask of those bits then picks a tile's edge frame through the tileset's table. Fakes for
 * the sprite bank and the map view record burns and restored areas, and the tests compare these
 * records, order included, with positions computed from column and row. The bank has to be
 * installed before the tiles are created and stay until they are gone.
 */
#include "object/PathTiles.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/scenario/MapDocuments.h"
#include "context/GameContext.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "object/Grid.h"
#include "object/TileFlags.h"
#include "object/fakes/FakeLoadingScreen.h"
#include "object/fakes/FakeMapView.h"
#include "object/fakes/FakeScenery.h"
#include "object/fakes/FakeSprites.h"
#include "support/TestSupport.h"

namespace tdm::object {
namespace {

namespace fs = std::filesystem;
using fakes::BurnRecord;
using ::testing::HasSubstr;

// Written by tests/fixtures/path_tiles_pack.py: mask m shows frame (7 m) % 64,
// mask 16 no frame (255), the full tile is frame 60.
const fs::path kFixtureDir = TDM_PATH_TILES_FIXTURE_DIR;
constexpr std::int32_t kFull = 60;
constexpr std::uint32_t kGrassBits = 0x1000;

// Repeats the fixture's table so that expected frames need no list: mask 3 gives 21 and mask 32
// gives 224 % 64 = 32. Mask 16 is tested first, since the formula would give 48 for it.
std::int32_t EdgeFrame(std::uint32_t mask) { return mask == 16 ? 255 : static_cast<std::int32_t>((7 * mask) % 64); }

// The bottom corner of a tile, where every burn of the tile goes.
WorldPoint Bottom(std::uint32_t column, std::uint32_t row) {
    // Even columns stand half a tile, 32 units, higher than odd ones. For column 10, row 10 the
    // top is 640 - 32 = 608 and the bottom corner (320, 671); column 11 of the same row has its
    // corner at y 703.
    const float top = 64.0f * row - ((column & 1) != 0 ? 0.0f : 32.0f);
    return {32.0f * column, top + 63.0f, 0.0f};
}

// Places a surface number at its position in the flags, ready to be combined with other bits by |.
std::uint32_t Surface(std::uint32_t n) { return n << tile_flags::kSurfaceShift; }

class PathTilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSpriteBankServices(&bank);
        content::SetPackRootDirectory(kFixtureDir);
        view.scroll_offset = {100, 100};
        // Needs the bank and the pack directory set above. The two empty options select
        // PathTile_10 as pavement and PathTile_10b as beach edge.
        tiles = PathTiles::Create(std::nullopt, std::nullopt);
        // The burn records start empty for each test; the list of created sprites is kept, because
        // the creation test reads it.
        bank.burns.clear();
    }

    std::uint32_t& Flags(std::uint32_t column, std::uint32_t row) { return grid.CellAt(column, row).flags; }
    void TearDown() override {
        // The tiles go while the bank they took their sprites from is still installed.
        tiles.reset();
        SetSpriteBankServices(nullptr);
    }

    // SetUp's default tilesets put PathTile_10 in the bank, which the dereference relies on.
    fakes::FakeSpriteInstance& Pavement() const { return *bank.Find("PathTile_10"); }

    Grid grid{128, 128, 64};
    fakes::FakeMapView view;
    fakes::FakeSpriteBank bank;
    std::unique_ptr<PathTiles> tiles;
};

TEST_F(PathTilesTest, CreationTakesTheDefaultTilesetsAndTheirTable) {
    EXPECT_EQ(game::GameContext::Get().pathTiles, tiles.get());
    // Pavement, grass and edge tileset come first, then the surfaces 1 to 9 in order of their
    // numbers: DarkSquares is 1, Tarmac 3 and QuadBase 9. Grass08 appears twice, as the grass and
    // as surface 7.
    EXPECT_EQ(bank.created,
              (std::vector<std::string>{"PathTile_10", "Grass08", "PathTile_10b", "DarkSquares", "PaleSquares",
                                        "Tarmac", "PaleHerring", "DarkHerring", "BlueHerring", "Grass08",
                                        "QuadSand", "QuadBase"}));
    EXPECT_EQ(Pavement().play_mode, 3);
    EXPECT_EQ(bank.Find("PathTile_10b")->play_mode, 3);
    EXPECT_EQ(bank.Find("Tarmac")->play_mode, 0);
    EXPECT_EQ(tiles->GetFullFrame(), 60u);
    EXPECT_EQ(tiles->autotile_masks()[16], 255);
    EXPECT_EQ(tiles->autotile_masks()[3], 21);
    EXPECT_EQ(tiles->GetPavementName(), "PathTile_10");
    EXPECT_EQ(tiles->GetGrassName(), "Grass08");
    EXPECT_EQ(tiles->GetVariantNumber(), 10);
    auto other = PathTiles::Create(std::string("PathTile_07x"), std::string("Edge"));
    // The number comes from the digits in the name: the leading zero and the letter after them do
    // not count.
    EXPECT_EQ(other->GetVariantNumber(), 7);
    // The first set took places 0 to 11, so the second begins at 12 with its pavement, and its
    // edge tileset is the third, at 14.
    EXPECT_EQ(bank.created[12], "PathTile_07x");
    EXPECT_EQ(bank.created[14], "Edge");

    EXPECT_EQ(game::GameContext::Get().pathTiles, other.get());

    PathTiles::Destroy(std::move(tiles));
    // Just the twelve sprites of the first set; those of the other are still in use.
    EXPECT_EQ(bank.released, 12);
    EXPECT_EQ(game::GameContext::Get().pathTiles, other.get());  // not the destroyed one's slot
    PathTiles::Destroy(std::move(other));
    EXPECT_EQ(game::GameContext::Get().pathTiles, nullptr);
}

TEST_F(PathTilesTest, LonePathTileAndItsRemoval) {
    Flags(10, 10) = tile_flags::kPath;
    tiles->DrawTile(10, 10, false);
    // The neighbours in the order they are told, each with the bit of the
    // direction in which it sees the path.
    const struct {
        TileCoord tile;
        // Bits run clockwise from up-right: (9, 10) has the path up-right and gets 1, (9, 9) has
        // it down-right and gets 4, (10, 11) has it straight above and gets 128.
        std::uint32_t mask;
    } neighbours[] = {
        {{9, 10}, 1},  {{8, 10}, 2},   {{9, 9}, 4},    {{10, 9}, 8},
        {{11, 9}, 16}, {{12, 10}, 32}, {{11, 10}, 64}, {{10, 11}, 128},
    };
    std::vector<BurnRecord> expected = {{"PathTile_10", kFull, Bottom(10, 10), std::nullopt}};
    for (const auto& n : neighbours) {
        // The mask lives in bits 16 to 23 of the flags, so mask 128 is stored as 0x800000.
        EXPECT_EQ(Flags(n.tile.column, n.tile.row), n.mask << 16);
        // Neighbour (11, 9) has mask 16 and is burned too, with frame 255.
        expected.push_back({"PathTile_10", EdgeFrame(n.mask), Bottom(n.tile.column, n.tile.row), std::nullopt});
    }
    EXPECT_EQ(bank.burns, expected);
    // One for the tile itself and one for each of its eight neighbours.
    ASSERT_EQ(view.restores.size(), 9u);
    // The tile's place in the cache: its bottom corner on the screen, plus the
    // scroll offset, less 31 and 32; the mask is the full tile's frame.
    EXPECT_EQ(view.restores[0].x, 320 + 100 - 31);
    // The halving is done on whole numbers: 671 / 2 = 335, and 335 + 100 - 32 = 403.
    EXPECT_EQ(view.restores[0].y, (608 + 63) / 2 + 100 - 32);
    // Compares addresses: the view is handed the pavement frame's own pixels, not a copy.
    EXPECT_EQ(view.restores[0].pixels, Pavement().FramePixels(0, kFull).data());
    EXPECT_EQ(view.restores[0].size, Pavement().FramePixels(0, kFull).size());

    bank.burns.clear();
    view.restores.clear();
    // The path bit goes first, then the redraw with true takes the direction bits back from the
    // neighbours. With no flags left there is nothing to burn, yet all nine areas are restored.
    Flags(10, 10) = 0;
    tiles->DrawTile(10, 10, true);
    EXPECT_TRUE(bank.burns.empty());
    EXPECT_EQ(view.restores.size(), 9u);
    for (const auto& n : neighbours) {
        EXPECT_EQ(Flags(n.tile.column, n.tile.row), 0u);
    }
}

TEST_F(PathTilesTest, SandEdgesComeFromTheBeachEdgeTileset) {
    Flags(9, 10) = tile_flags::kSandWord;             // the neighbour down-left: sand
    Flags(11, 10) = tile_flags::kSandWord | tile_flags::kPath;  // a path on sand
    // Drawn first, so that (10, 10) and (9, 10) already carry their direction bits when the later
    // draws read them.
    tiles->DrawTile(11, 10, false);
    tiles->DrawTile(10, 10, false);  // between the two: edge from both sides
    ASSERT_FALSE(bank.burns.empty());
    EXPECT_EQ(bank.burns[0], (BurnRecord{"PathTile_10", kFull, Bottom(11, 10), std::nullopt}));
    // (10, 10) sees the path in direction 2: bit 2, the pavement edge.
    EXPECT_EQ(bank.burns.back(), (BurnRecord{"PathTile_10", EdgeFrame(4), Bottom(10, 10), std::nullopt}));

    bank.burns.clear();
    // The sand tile sees the path two columns to its right (bit 1); add one up-right (bit 0).
    EXPECT_EQ(Flags(9, 10), tile_flags::kSandWord | (2u << 16));
    Flags(9, 10) |= 1u << 16;
    tiles->DrawTile(9, 10, false);
    // Mask 2 | 1 = 3 selects frame 21, taken from the beach tileset since the tile itself is sand.
    EXPECT_EQ(bank.burns, (std::vector<BurnRecord>{{"PathTile_10b", EdgeFrame(3), Bottom(9, 10), std::nullopt}}));
}

TEST_F(PathTilesTest, GrassAndSurfacesInDrawingOrder) {
    // Grass comes first, then the surface, then the path. Surfaces 10, 12 and 15 have no sprite,
    // as the surface tilesets end at 9.
    const struct {
        std::uint32_t flags;
        std::vector<std::string> sprites;
    } cases[] = {
        {kGrassBits | Surface(3), {"Grass08", "Tarmac"}},
        {Surface(7), {"Grass08"}},
        {Surface(1), {"DarkSquares"}},
        {Surface(9), {"QuadBase"}},
        {Surface(10), {}}, {Surface(12), {}}, {Surface(15), {}},
        {kGrassBits | tile_flags::kPath | Surface(5), {"Grass08", "DarkHerring", "PathTile_10"}},
    };
    for (const auto& c : cases) {
        bank.burns.clear();
        // Overwrites all flags, so the direction bits and surface of the case before are gone.
        Flags(20, 20) = c.flags;
        tiles->DrawTile(20, 20, false);
        std::vector<std::string> burned;
        for (const BurnRecord& burn : bank.burns) {
            // A path also burns its neighbours' edges; only burns at this tile's own corner count
            // here.
            if (burn.point == Bottom(20, 20)) {
                burned.push_back(burn.sprite);
            }
        }
        EXPECT_EQ(burned, c.sprites) << std::hex << c.flags;
    }
    Flags(20, 20) = Surface(7);
    EXPECT_EQ(tiles->SetSurface(20, 20, 0x1F), Surface(15));  // bits 0-3 only
    // The old number is replaced, not combined: 15 | 2 would have stayed 15.
    EXPECT_EQ(tiles->SetSurface(20, 20, 2), Surface(2));
    EXPECT_EQ(Flags(20, 20), Surface(2));
}

TEST_F(PathTilesTest, RowsOutsideOneTo127AndTilesOffTheCacheDrawNothing) {
    for (const TileCoord tile : {TileCoord{5, 0}, TileCoord{5, 128}, TileCoord{128, 5}}) {
        Flags(tile.column, tile.row) = tile_flags::kPath | kGrassBits;
        tiles->DrawTile(tile.column, tile.row, false);
    }
    // Moves the tile's place far outside the cache, for a tile that would otherwise be drawn.
    view.scroll_offset = {-10000, -10000};
    Flags(40, 40) = tile_flags::kPath;
    tiles->DrawTile(40, 40, false);
    EXPECT_TRUE(bank.burns.empty());
    EXPECT_TRUE(view.restores.empty());
    EXPECT_EQ(Flags(41, 40), 0u);  // no neighbour told either
}

TEST_F(PathTilesTest, RedrawAllSkipsTheFirstRowAndColumnAndEmptyTiles) {
    fakes::FakeLoadingScreen loading;
    for (const TileCoord tile : {TileCoord{0, 5}, TileCoord{5, 0}, TileCoord{5, 5}, TileCoord{127, 127}}) {
        Flags(tile.column, tile.row) = kGrassBits;
    }
    tiles->RedrawAll();
    EXPECT_EQ(bank.burns, (std::vector<BurnRecord>{{"Grass08", 0, Bottom(5, 5), std::nullopt},
                                             {"Grass08", 0, Bottom(127, 127), std::nullopt}}));
    std::vector<float> expected;
    // Progress is told once in four columns and fills the second half of the bar: 4 / 256 + 0.5 =
    // 0.515625 at first, 0.984375 at column 124. The divisor is a power of two, so these floats
    // are exact and can be compared with ==.
    for (int column = 4; column <= 124; column += 4) {
        expected.push_back(static_cast<float>(column) / 256.0f + 0.5f);
    }
    EXPECT_EQ(loading.fractions, expected);
}

TEST_F(PathTilesTest, SceneryOverTheTileIsBurnedAgainClippedToTheOverlap) {
    fakes::FakeScenery scenery;
    SpriteInstance* palm = bank.NewInstance("Palm");
    SpriteInstance* rock = bank.NewInstance("Rock");
    SpriteInstance* shell = bank.NewInstance("Shell");
    // Palm and shell reach into the tile's box, (709, 723) to (771, 756); rock begins at x 800 and
    // is not burned again. The shell's overlap starts at (730, 740), which is 21 and 17 inside the
    // box.
    scenery.standing = {{{700, 700, 720, 730}, palm, {1, 2, 3}},
                        {{800, 800, 900, 900}, rock, {4, 5, 6}},
                        {{730, 740, 800, 750}, shell, {7, 8, 9}}};
    Flags(20, 20) = kGrassBits;
    tiles->DrawTile(20, 20, false);
    // The tile's box: its cache point (740, 755) moved by the pavement frame's
    // draw offsets (-31, -32), 62 x 33 pixels. Each clipped burn says where
    // its clip starts inside that box.
    EXPECT_EQ(bank.burns,
              (std::vector<BurnRecord>{{"Grass08", 0, Bottom(20, 20), std::nullopt},
                                       {"Palm", 0, {1, 2, 3}, ScreenRect{709, 723, 720, 730}, ScreenPoint{0, 0}},
                                       {"Shell", 0, {7, 8, 9}, ScreenRect{730, 740, 771, 750}, ScreenPoint{21, 17}}}));
    bank.ReleaseInstance(palm);
    bank.ReleaseInstance(rock);
    bank.ReleaseInstance(shell);
}

TEST_F(PathTilesTest, DrawRectDrawsTheVisibleTilesRowByRow) {
    Flags(3, 3) = kGrassBits;
    Flags(4, 3) = kGrassBits;
    Flags(3, 4) = kGrassBits;
    tiles->DrawRect({0, 0, 200, 160});
    // Within a row the columns go left to right, so (4, 3) follows (3, 3) although its corner lies
    // higher on the screen.
    EXPECT_EQ(bank.burns, (std::vector<BurnRecord>{{"Grass08", 0, Bottom(3, 3), std::nullopt},
                                             {"Grass08", 0, Bottom(4, 3), std::nullopt},
                                             {"Grass08", 0, Bottom(3, 4), std::nullopt}}));
}

TEST(PathTilesFailureTest, TilesetWithoutTableEndsTheProgramWithCodeOne) {
    test::ScratchDirectory scratch("pathtiles");
    const fs::path log = scratch.path() / "tidemoor.log";
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"PathTile_Bare", "FatalError: path tiles PathTile_Bare: missing autotile table\n"},
        {"PathTile_Gone", "FatalError: path tiles PathTile_Gone: " +
                              (kFixtureDir / "packs" / "base" / "sprites" / "pathtile_gone.json").string() +
                              ": cannot open (Import the game data again)\n"},
    };
    for (const auto& c : cases) {
        // A log left from the case before could otherwise satisfy the check below.
        fs::remove(log);
        // The statement runs in a child process, so its exit does not end the test run, and the
        // parent then reads the log the child wrote. The empty pattern accepts any error output,
        // as the message is looked for in the log.
        EXPECT_EXIT(
            {
                foundation::CloseLogFile();
                foundation::OpenLogFile(log);
                content::SetPackRootDirectory(kFixtureDir);
                (void)PathTiles::Create(std::string(c.name), std::nullopt);
            },
            ::testing::ExitedWithCode(1), "");
        EXPECT_THAT(test::ReadFileBytes(log), HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace tdm::object
