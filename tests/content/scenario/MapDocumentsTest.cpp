/*
 * Exercises the readers that take an old-style grid path, or a bare map key, and load the matching
 * layer from maps/<key> in a pack. The path functions come first, since a lower-cased key decides
 * which directory is opened. JSON readers run against the generated fixture pack and against small
 * documents written to a scratch pack, the image readers mainly against the fixtures. Failures are
 * checked by their full text where the wording belongs to the reader, because the message has to
 * name the file at fault.
 */
#include "content/scenario/MapDocuments.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;

// Written by tests/fixtures/scenario_map_layers.py; see there for the pixel patterns.
const fs::path kFixturePack = fs::path(TDM_MAP_FIXTURE_DIR) / "packs" / "base";
// Ends the messages about pack files that are missing or hold the wrong content. Messages about a
// malformed path argument, and those about event_area, go without it.
constexpr const char* kImportAgain = " (Import the game data again)";

// Gives the resolved path as the error messages print it, so the key must be passed in lower case
// even where the test asks for a path such as Small/Smallgrid.dat.
std::string MapFile(const char* key, const char* file) {
    return (kFixturePack / "maps" / key / file).string();
}

TEST(MapKeyTest, LastComponentLowerCasedWithoutItsSuffix) {
    // An empty key means refusal. Both slash kinds separate components and the suffix matches in
    // either case, but it must end the path, so the .bak name fails. Nothing may be left over that
    // a key cannot hold: Island-1 fails on its hyphen, and a bare grid.dat leaves no key.
    const struct {
        const char* path;
        const char* suffix;
        const char* key;
    } cases[] = {
        {"data/Scenario/Island1/Island1grid.dat", "grid.dat", "island1"},
        {"data\\Scenario\\x\\xgrid.dat", "grid.dat", "x"},
        {"data/Scenario/Island1/ISLAND1GRID.DAT", "grid.dat", "island1"},
        {"data/Scenario/Island-1/Island-1grid.dat", "grid.dat", ""},
        {"data/Scenario/x/grid.dat", "grid.dat", ""},
        {"data/Scenario/x/xgrid.dat.bak", "grid.dat", ""},
        {"data/Scenario/Isle_2/Isle_2.biz", ".biz", "isle_2"},
        {"", ".biz", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapKeyFromPath(c.path, c.suffix), c.key) << c.path;
    }
    EXPECT_EQ(MapKeyFromBizPath("data/Scenario/Isle/Isle.biz"), "isle");
    EXPECT_EQ(MapKeyFromBizPath("data/Scenario/Isle/Islegrid.dat"), "");
}

TEST(MapKeyTest, GridPathsResolveUnderMapsOrAreRefused) {
    fs::path path;
    std::string error;
    ASSERT_TRUE(MapGridPath(kFixturePack, "data/Scenario/Isle/Islegrid.dat", "map.json", path, error));
    EXPECT_EQ(path, kFixturePack / "maps" / "isle" / "map.json");
    // A .biz path carries a valid map name but the wrong suffix for this function, so no key comes
    // out and the message quotes the argument unchanged.
    EXPECT_FALSE(MapGridPath(kFixturePack, "data/Scenario/Isle/Isle.biz", "map.json", path, error));
    EXPECT_EQ(error, "data/Scenario/Isle/Isle.biz: not a map grid path");
}

TEST(PackRootDirectoryTest, GameDirectoryJoinedWithTheActivePack) {
    test::ScopedEnv pack("TDM_PACK");
    // TDM_PACK picks the directory below packs; with the variable unset the pack is base. The root
    // given may be absolute or relative and is joined as it stands.
    pack.Set("island_pack");
    SetPackRootDirectory("/games/lidoria");
    EXPECT_EQ(PackRootDirectory(), fs::path("/games/lidoria/packs/island_pack"));
    pack.Unset();
    SetPackRootDirectory("game");
    EXPECT_EQ(PackRootDirectory(), fs::path("game/packs/base"));
}

// Gives each test its own pack directory in which map.json of the key isle can be rewritten case
// by case.
class MapDocumentTest : public ::testing::Test {
protected:
    void WriteMapJson(const std::string& text) {
        fs::create_directories(pack_root / "maps" / "isle");
        test::WriteFileBytes(pack_root / "maps" / "isle" / "map.json", text);
    }
    std::string MapJsonPath() const { return (pack_root / "maps" / "isle" / "map.json").string(); }

    // Must stay declared before pack_root, whose initializer calls scratch.path(); members are
    // initialized in declaration order.
    test::ScratchDirectory scratch{"mapdoc"};
    const fs::path pack_root = scratch.path() / "packs" / "base";
    static constexpr const char* kGrid = "data/Scenario/Isle/Islegrid.dat";
};

TEST_F(MapDocumentTest, HeightPresenceIsTheMemberWhateverItsValue) {
    bool has_height = false;
    std::string error;
    ASSERT_TRUE(ReadMapHasHeight(kFixturePack, kGrid, has_height, error)) << error;
    EXPECT_TRUE(has_height);

    const struct {
        const char* text;
        bool ok;
        bool has_height;
    } cases[] = {
        {R"({"height": null})", true, true},
        {R"({"format": "tdm.map"})", true, false},
        {R"([{"height": "height.png"}])", false, false},
        {R"({"height": )", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteMapJson(c.text);
        // Starts from the opposite of the expected answer, so a reader that returns true without
        // writing the flag fails the comparison below.
        has_height = !c.has_height;
        EXPECT_EQ(ReadMapHasHeight(pack_root, kGrid, has_height, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(has_height, c.has_height);
        } else {
            // Broken JSON, an empty file and a top-level array share one message here, while the
            // event area reader passes the JSON library's own text through.
            EXPECT_EQ(error, MapJsonPath() + ": not a map document" + kImportAgain);
        }
    }
    // With the file gone the same call must report an open failure instead of a bad document.
    fs::remove(pack_root / "maps" / "isle" / "map.json");
    EXPECT_FALSE(ReadMapHasHeight(pack_root, kGrid, has_height, error));
    EXPECT_EQ(error, MapJsonPath() + ": cannot open" + kImportAgain);
}

TEST_F(MapDocumentTest, EventAreaIsFourIntegerBoundsInOrder) {
    EventArea area;
    std::string error;
    ASSERT_TRUE(ReadMapEventArea(kFixturePack, kGrid, area, error)) << error;
    EXPECT_EQ(area.min_x, 2884);
    EXPECT_EQ(area.min_y, 5054);
    EXPECT_EQ(area.max_x, 3951);
    EXPECT_EQ(area.max_y, 6962);

    const std::string prefix = ": invalid event_area: ";
    // The order is min_x, min_y, max_x, max_y. Equal bounds pass, so four zeros are a valid area,
    // and the 32-bit limits are themselves allowed while one step beyond is refused. In [5, 0, 4,
    // 10] the x bounds are reversed, since 5 is above 4. The cut-off text is 20 characters long,
    // which is why the parse error points at column 21.
    const struct {
        const char* text;
        std::string message;  // empty: accepted
    } cases[] = {
        {R"({"event_area": [0, 0, 0, 0]})", ""},
        {R"({"event_area": [-2147483648, -5, 2147483647, 5]})", ""},
        {R"({"event_area": [0, 0, 4096]})", "expected four coordinates"},
        {R"({"event_area": [0, 0, 1, 2, 3]})", "expected four coordinates"},
        {R"({"event_area": {"x": 1}})", "expected four coordinates"},
        {R"({"event_area": [0, 0, 10.5, 10]})", "expected integer coordinates"},
        {R"({"event_area": [0, 0, "1", 10]})", "expected integer coordinates"},
        {R"({"event_area": [5, 0, 4, 10]})", "reversed bounds"},
        {R"({"event_area": [0, 11, 4, 10]})", "reversed bounds"},
        {R"({"event_area": [0, 0, 2147483648, 1]})", "coordinate out of range"},
        {R"({"event_area": [-2147483649, 0, 0, 1]})", "coordinate out of range"},
        {R"({"cells": [128, 128]})", "[json.exception.out_of_range.403] key 'event_area' not found"},
        {R"([1, 2, 3, 4])", "[json.exception.type_error.304] cannot use at() with array"},
        {R"({"event_area": [0, 0)",
         "[json.exception.parse_error.101] parse error at line 1, column 21: syntax error while parsing array - "
         "unexpected end of input; expected ']'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteMapJson(c.text);
        const bool read = ReadMapEventArea(pack_root, kGrid, area, error);
        EXPECT_EQ(read, c.message.empty());
        if (!read) {
            EXPECT_EQ(error, MapJsonPath() + prefix + c.message);
        }
    }
}

TEST(MapLayerTest, TerrainBecomesTileWordsColumnByColumn) {
    std::vector<std::uint32_t> words;
    std::string error;
    ASSERT_TRUE(ReadMapTerrain(kFixturePack, "data/Scenario/Isle/Islegrid.dat", words, error)) << error;
    ASSERT_EQ(words.size(), 16384u);
    // The fixture picks its legend entry by (x + y) % 7, and x counts runs of 128 words. For x = 1
    // and y = 3 word 131 must be legend[4], which is 0x100.
    const std::uint32_t legend[] = {0x80000001u, 0x80000002u, 0x40000004u, 0x20000008u, 0x100u, 0x20u, 0x80u};
    for (int x : {0, 1, 6, 77, 127}) {
        for (int y : {0, 3, 64, 127}) {
            EXPECT_EQ(words[x * 128 + y], legend[(x + y) % 7]) << x << "," << y;
        }
    }
}

TEST(MapLayerTest, RefusedTerrainLayers) {
    std::vector<std::uint32_t> words;
    std::string error;
    // The three refusals have different causes: a pixel value without a legend entry, a wrong
    // image size and a missing file. A legend with seven entries ends at index 6, for example.
    EXPECT_FALSE(ReadMapTerrain(kFixturePack, "data/Scenario/BadIndex/BadIndexgrid.dat", words, error));
    EXPECT_EQ(error, MapFile("badindex", "terrain.png") + ": terrain index 7 has no legend entry" + kImportAgain);
    EXPECT_FALSE(ReadMapTerrain(kFixturePack, "data/Scenario/Small/Smallgrid.dat", words, error));
    EXPECT_EQ(error, MapFile("small", "terrain.png") + ": terrain is not 128 x 128" + kImportAgain);
    EXPECT_FALSE(ReadMapTerrain(kFixturePack, "data/Scenario/None/Nonegrid.dat", words, error));
    EXPECT_EQ(error, MapFile("none", "terrain.png") + ": cannot open" + kImportAgain);
}

TEST(MapLayerTest, TruncatedAndCorruptLayersGiveTheDecoderMessage) {
    test::ScratchDirectory scratch("maplayer");
    const fs::path root = scratch.path() / "packs" / "base";
    fs::create_directories(root / "maps" / "isle");
    const std::string bytes = test::ReadFileBytes(kFixturePack / "maps" / "isle" / "terrain.png");
    ASSERT_FALSE(bytes.empty());
    const std::string path = (root / "maps" / "isle" / "terrain.png").string();
    // Half a PNG, a foreign signature and an empty file. The decoder's wording is left open; the
    // test asks for the path in front and for at least one character after the two of the colon
    // and space.
    for (const std::string& bad : {bytes.substr(0, bytes.size() / 2), std::string("GIF89a"), std::string()}) {
        test::WriteFileBytes(root / "maps" / "isle" / "terrain.png", bad);
        std::vector<std::uint32_t> words;
        std::string error;
        EXPECT_FALSE(ReadMapTerrain(root, "Islegrid.dat", words, error));
        EXPECT_TRUE(error.starts_with(path + ": ")) << error;
        EXPECT_GT(error.size(), path.size() + 2);
    }
}

TEST(MapLayerTest, HeightImageKeepsItsSize) {
    HeightImage image;
    std::string error;
    ASSERT_TRUE(ReadMapHeightImage(kFixturePack, "data/Scenario/Isle/Islegrid.dat", image, error)) << error;
    // Unlike terrain, the height layer has no fixed size: the image's own 3 x 2 comes back with
    // one byte per pixel, six in total.
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60}));
    EXPECT_FALSE(ReadMapHeightImage(kFixturePack, "data/Scenario/Alpha/Alphagrid.dat", image, error));
    EXPECT_EQ(error, MapFile("alpha", "height.png") + ": cannot open" + kImportAgain);
}

TEST(MapLayerTest, ColourAndDepthBecomeSixteenBitPixels) {
    MapImages images;
    std::string error;
    // This reader takes the map key itself, not a grid path from which a key must be cut.
    ASSERT_TRUE(ReadMapColorAndDepth(kFixturePack, "isle", images, error)) << error;
    ASSERT_EQ(images.color.size(), 4096u * 4096u);
    ASSERT_EQ(images.depth.size(), 4096u * 4096u);
    for (std::uint32_t x : {0u, 1u, 300u, 4095u}) {
        for (std::uint32_t y : {0u, 5u, 17u, 4095u}) {
            // Colour is packed as 5, 6 and 5 bits. At x = 300, y = 17 the components are 44, 18
            // and 17, which shift down to 5, 4 and 2 and pack to 0x2882.
            const std::uint32_t r = x & 255, g = (x >> 4) & 255, b = y & 255;
            EXPECT_EQ(images.color[y * 4096 + x], ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)) << x << "," << y;
            // Depth holds the low 16 bits of the pixel number, so the pattern repeats after 16
            // rows. Row 17, column 300 is pixel 69932 and must read 4396.
            EXPECT_EQ(images.depth[y * 4096 + x], (y * 4096 + x) & 0xFFFF) << x << "," << y;
        }
    }
}

TEST(MapLayerTest, RefusedColourAndDepthLayers) {
    MapImages images;
    std::string error;
    EXPECT_FALSE(ReadMapColorAndDepth(kFixturePack, "alpha", images, error));
    EXPECT_EQ(error, MapFile("alpha", "color.png") + ": colour is not 4096 x 4096 RGB8" + kImportAgain);
    EXPECT_FALSE(ReadMapColorAndDepth(kFixturePack, "none", images, error));
    EXPECT_EQ(error, MapFile("none", "color.png") + ": cannot open" + kImportAgain);
    // A key that would climb out of the pack reaches no file at all.
    EXPECT_FALSE(ReadMapColorAndDepth(kFixturePack / "maps" / "small", "../isle", images, error));
    // No path was built, so the message has nothing in front of its colon.
    EXPECT_EQ(error, std::string(": cannot open") + kImportAgain);
}

TEST(MapLayerTest, WaterSheetsByAnimationNumber) {
    std::vector<std::uint8_t> pixels;
    std::string error;
    ASSERT_TRUE(ReadWaterAnimation(kFixturePack, "data/wateranims/WaterAnim1.bin", pixels, error)) << error;
    ASSERT_EQ(pixels.size(), 1920u * 512u);
    // A sheet holds one byte per pixel in rows of 1920; this is row 7, column 300, where the
    // pattern's low byte is 44.
    EXPECT_EQ(pixels[1920 * 7 + 300], 300 & 255);

    EXPECT_FALSE(ReadWaterAnimation(kFixturePack, "data/wateranims/WaterAnim2.bin", pixels, error));
    EXPECT_EQ(error, MapFile("water", "2.png") + ": water sheet is not 1920 x 512" + kImportAgain);
    // The lower-case file name is still understood: the number 12 is taken from it, and the read
    // fails later because that sheet does not exist.
    EXPECT_FALSE(ReadWaterAnimation(kFixturePack, "data/wateranims/wateranim12.bin", pixels, error));
    EXPECT_EQ(error, MapFile("water", "12.png") + ": cannot open" + kImportAgain);
    // A missing number, another stem and a minus sign are refused as paths, so the message quotes
    // the argument and gives no import hint.
    for (const char* bad : {"data/wateranims/WaterAnim.bin", "data/wateranims/Water1.bin", "WaterAnim-1.bin"}) {
        EXPECT_FALSE(ReadWaterAnimation(kFixturePack, bad, pixels, error));
        EXPECT_EQ(error, std::string(bad) + ": not a water animation path");
    }
}

}  // namespace
}  // namespace tdm::content
