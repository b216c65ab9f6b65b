/*
 * Builds a tiny game installation in memory, byte by byte, converts its maps and checks the
 * resulting files, messages and counts. Helper functions encode each input format, and the fixture
 * installs them as two scenarios that share one map. The tests then run ConvertMaps on a
 * MemorySource and a MemorySink, damage inputs or outputs in between, or call single layer
 * converters and the Writer directly. Others put threads on the shared band buffers, or split a
 * conversion over shards and gather it through an InProcessExchange, with a one-job run as the
 * yardstick.
 */
#include "convert/MapConversion.h"

#include <atomic>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/ConversionUnits.h"
#include "convert/MapLayers.h"
#include "convert/maps/MapDecoders.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "convert/fakes/InProcessExchange.h"
#include "foundation/Sha256.h"
#include "image/PngReader.h"

namespace tdm::convert::maps {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The .lde texts are stored with each byte as 255 minus its value, so 'A' (65) becomes 190.
// Applying it twice gives the text back, and a single appended space has to be written as 255 - '
// '.
Bytes Inverted(std::string_view text) {
    Bytes out;
    for (const char c : text) {
        out.push_back(static_cast<std::uint8_t>(255 - static_cast<std::uint8_t>(c)));
    }
    return out;
}

// Low byte first: 0x1234 is stored as 34 12.
void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Overwrites four bytes in place, low byte first, and does not grow the vector: at + 4 must not
// pass its end. This lets tables be reserved as zeros and filled in once offsets and sizes are
// known.
void Put32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// 32768 bytes: `pattern` (4 to 112 bytes, a multiple of 4) as literals, then
// repeated by copies at the pattern's distance.
void RepeatPattern(Bytes& out, const Bytes& pattern) {
    // The RefPack command for a run of literals, counted in fours from 4: an 8-byte pattern gives
    // 0xE1. The limit of 112 bytes gives 0xFB; four more would give 0xFC, which is the end
    // command.
    out.push_back(static_cast<std::uint8_t>(0xE0 | ((pattern.size() - 4) >> 2)));
    out.insert(out.end(), pattern.begin(), pattern.end());
    std::size_t left = 32768 - pattern.size();
    // The format stores the distance less one, so a pattern of 8 bytes is copied from 7.
    const std::size_t distance = pattern.size() - 1;
    while (left > 0) {
        // 1028 is the longest copy of the four-byte command used here, whose length field holds 0
        // to 1023 and counts from 5.
        std::size_t count = std::min<std::size_t>(left, 1028);
        if (left - count != 0 && left - count < 5) {
            // This command cannot copy fewer than 5 bytes, so a rest of 1 to 4 must not be left
            // over. With 1030 left, taking 1028 would leave 2; taking 1025 leaves 5, which the
            // last copy can do.
            count = left - 5;
        }
        // The two high bits of the length less 5 go into bits 2 and 3, the low eight into the last
        // byte: 1028 gives 1023, so 0xCC here and 0xFF at the end. The bits left zero mean no
        // literals before the copy and no high distance bit, which is enough for distances up to
        // 111.
        out.push_back(static_cast<std::uint8_t>(0xC0 | (((count - 5) >> 8) << 2)));
        out.push_back(static_cast<std::uint8_t>(distance >> 8));
        out.push_back(static_cast<std::uint8_t>(distance));
        out.push_back(static_cast<std::uint8_t>(count - 5));
        left -= count;
    }
}

// One block whose tile repeats four colours and four depths.
Bytes Block(const std::array<std::uint16_t, 4>& colors, const std::array<std::uint16_t, 4>& depths) {
    // The RefPack header: two signature bytes, then the unpacked size with the high byte first,
    // 0x010000 or 65536. That is a tile of 128 x 128 colours of two bytes, 32768 in all, followed
    // by as many bytes of depths.
    Bytes block = {0x10, 0xFB, 0x01, 0x00, 0x00};
    Bytes pattern;
    // Four values make an 8-byte pattern. As 128 is a multiple of 4, each row of the tile starts
    // again with the first colour, so the column alone decides a pixel's value.
    for (const std::uint16_t c : colors) Put16(pattern, c);
    RepeatPattern(block, pattern);
    // Without clearing, the depth tile would begin with the colours.
    pattern.clear();
    for (const std::uint16_t d : depths) Put16(pattern, d);
    RepeatPattern(block, pattern);
    // The end command, with no literals after it.
    block.push_back(0xFC);
    return block;
}

// A map image: block b is `special` for b == 33 (row 1, column 1), else `plain`.
Bytes Biz(const Bytes& plain, const Bytes& special) {
    // Room for two tables of 1024 numbers: block offsets first, then block sizes from byte 4096.
    // The blocks follow, so the first offset is 8192. 1024 blocks are 32 x 32 tiles of 128 pixels,
    // a map of 4096 x 4096.
    Bytes out(8192, 0);
    for (std::uint32_t b = 0; b < 1024; ++b) {
        const Bytes& block = b == 33 ? special : plain;
        // The offset is the file's length before the block is appended, so this must stay ahead of
        // the insert.
        Put32(out, b * 4, static_cast<std::uint32_t>(out.size()));
        Put32(out, 4096 + b * 4, static_cast<std::uint32_t>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

// Stores one 32-bit word per cell, column by column: cell (x, y) is word x * 128 + y. The factor 2
// on y makes (x, y) and (y, x) differ in general, so a conversion that mixed up the axes would be
// noticed. The file is 128 * 128 * 4 = 65536 bytes.
Bytes Grid() {
    Bytes out;
    for (int x = 0; x < 128; ++x) {
        for (int y = 0; y < 128; ++y) {
            const std::uint32_t word = maps::TerrainFlagCodes[(x + 2 * y) % 7];
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        }
    }
    return out;
}

// A raw colour-mapped 8-bit TGA of 3 x 2 pixels, rows stored bottom-up.
Bytes HeightTga() {
    // The 18-byte header: colour-mapped, two palette entries of 24 bits, 3 wide, 2 high, 8 bits
    // per pixel. The last byte, 0, means the rows start at the bottom.
    Bytes out = {0, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 3, 0, 2, 0, 8, 0};
    out.insert(out.end(), 6, 0);          // two palette entries
    // The pixel values lie far beyond the two palette entries. That is deliberate input for a
    // height map, where the stored index is itself the height and no palette colour is looked up.
    out.insert(out.end(), {40, 50, 60});  // bottom row
    out.insert(out.end(), {10, 20, 30});  // top row
    return out;
}

// A water animation whose frame f sets its first f + 1 runs of 127 pixels.
Bytes Water() {
    Bytes payload;
    // The 124-byte header: the payload's size, then 15 frame offsets from byte 4, then 15 frame
    // sizes from byte 64. Offsets count from the start of the payload, not of the file.
    Bytes out(124, 0);
    for (int f = 0; f < 15; ++f) {
        Put32(out, 4 + 4 * f, static_cast<std::uint32_t>(payload.size()));
        const std::size_t start = payload.size();
        // A frame has 65536 pixels, which are four masks of 128 x 128.
        int left = 65536;
        for (int run = 0; left > 0; ++run) {
            const int n = std::min(left, 127);
            // A positive count sets that many pixels and a negative one clears them, so a run is
            // at most 127 in a signed byte. 65536 takes 516 full runs and a last one of 4.
            payload.push_back(static_cast<std::uint8_t>(run <= f ? n : -n));
            left -= n;
        }
        Put32(out, 64 + 4 * f, static_cast<std::uint32_t>(payload.size() - start));
    }
    Put32(out, 0, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// `extra` comes last on purpose: when a name is given twice, the later line counts. The tests use
// this to replace one of the standard values and keep the others.
std::string Pis(std::string_view map, std::string_view extra) {
    return "'WORLD_MAPFILENAME' \"Data\\Maps\\" + std::string(map) +
           ".BIZ\"\r\n'WORLD_MAPGRID' \"Data\\Maps\\" + std::string(map) +
           "grid.dat\"\r\n'WORLD_MAPHEIGHTMAP' \"Data\\Maps\\" + std::string(map) +
           ".tga\"\r\n'WORLD_HEIGHTMAPSCALE' 2.5\r\n'WORLD_WATERANIM' \"Data\\Water\\WaterAnim3.bin\"\r\n"
           "'WORLD_SCRIPT' \"Data\\Scenario\\World.lws\"\r\n" +
           std::string(extra);
}

// Each test gets a fresh registry and installation. Convert reports through count_ and error_,
// which the tests read after the call.
class MapConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
        Install();
    }

    // Replaces the whole installation and leaves the registry as it is. Tests that loop over
    // damaged inputs call it again to start each round from a sound state.
    void Install() {
        source_ = std::make_unique<test::MemorySource>();
        source_->Put("Data/Script/BuildingList.lde",
                    Inverted("\"SCENERY_PALMTREE\" \"PALMTREE_NAME\" \"Palm Tree\"\r\n"
                             "\"SCENERY_HUT\" \"HUT_NAME\" \"Beach Hut\"\r\n"));
        // All blocks but one use the first tile. The special one has full white, black, pure red
        // and pure green, which are easy to recognise once widened, and a depth of 0x1234, whose
        // two bytes differ so that swapping them would show.
        source_->Put("Data/Maps/Isle.BIZ", Biz(Block({0x1111, 0x2222, 0x3333, 0x4444}, {1, 2, 3, 4}),
                                             Block({0xFFFF, 0x0000, 0xF800, 0x07E0}, {0x1234, 0, 0xFFFF, 7})));
        source_->Put("Data/Maps/Islegrid.dat", Grid());
        source_->Put("Data/Maps/Isle.tga", HeightTga());
        source_->Put("Data/Water/WaterAnim3.bin", Water());
        // The parameter files ask for World.lws, but the installation holds World.lde: the
        // converter swaps the ending. The text also has a name with a hyphen, an optional Number,
        // and a comment in the middle of a command, all of which must still give a scenery name.
        source_->Put("Data/Scenario/World.lde",
                    Inverted("OnStart\r\nCreate Scenery PalmTree random Number 4 Palm-Tree;\r\n"
                             "Create Scenery HUT 10 20 1 // a hut\nhut;\r\n"));
        PutText("Data/Scenario/Scenario1/Scenario1.pis", Pis("Isle", ""));
        // The second scenario names the same map and spells out a plane offset of 0. The shared
        // map converts without a conflict, so writing 0 must mean the same as leaving the line
        // out.
        PutText("Data/Scenario/Scenario2/scenario2.PIS", Pis("Isle", "'WORLD_DEPTH_PLANE_OFFSET' 0\r\n"));
    }

    void PutText(const std::string& path, std::string_view text) { source_->Put(path, Bytes(text.begin(), text.end())); }

    // Count and error start afresh, so each call is judged alone. The sink is the caller's, and
    // passing the same one again is how the tests reach the check that skips an unchanged
    // conversion.
    bool Convert(test::MemorySink& sink, int jobs = 1, const UnitExchange* exchange = nullptr,
                 bool* skipped = nullptr) {
        count_ = 0;
        error_.clear();
        return ConvertMaps(*source_, sink, registry_, count_, error_, {}, skipped, jobs, exchange);
    }

    static Bytes Of(const test::MemorySink& sink, const std::string& path) {
        const std::string& text = sink.files.at(path);
        return Bytes(text.begin(), text.end());
    }

    json_schema::Registry registry_;
    std::unique_ptr<test::MemorySource> source_;
    int count_ = 0;
    std::string error_;
};

TEST_F(MapConversionTest, SharedMapIsConvertedOnceWithItsLayersDocumentsAndStamp) {
    test::MemorySink sink;
    ASSERT_TRUE(Convert(sink)) << error_;
    const std::vector<std::string> files = {"maps/conversion.stamp", "maps/isle/color.png", "maps/isle/depth.png",
                                            "maps/isle/height.png",  "maps/isle/map.json",  "maps/isle/terrain.png",
                                            "maps/props.json",       "maps/water/3.json",   "maps/water/3.png"};
    std::vector<std::string> written;
    // The sink's files are a map sorted by path, so this list is in alphabetical order whatever
    // order they were written in.
    for (const auto& [path, bytes] : sink.files) written.push_back(path);
    EXPECT_EQ(written, files);
    // Nine files are stored, but the stamp does not count.
    EXPECT_EQ(count_, 8);

    const nlohmann::json map = nlohmann::json::parse(sink.files.at("maps/isle/map.json"));
    EXPECT_EQ(map["height_scale"], 2.5);
    EXPECT_EQ(map["height"], "height.png");
    // No parameter file of the installation gives a slant offset, so 16 is what the converter uses
    // in its absence.
    EXPECT_EQ(map["depth_slant_offset"], 16);
    EXPECT_EQ(map["water_anim"], "water/3");
    EXPECT_EQ(map["terrain_types"].size(), 7u);
    EXPECT_EQ(map["terrain_types"][3], nlohmann::json({{"index", 3}, {"type", "deep_sea"}}));
    // Two sources feed this table: the building list's names and the names in the script. "Palm
    // Tree" and the script's "Palm-Tree" both become palm_tree and share an entry, while the
    // script's "hut" adds a second key beside beach_hut for the same scenery.
    EXPECT_EQ(nlohmann::json::parse(sink.files.at("maps/props.json"))["props"],
              nlohmann::json({{"beach_hut", {"hut"}}, {"hut", {"hut"}}, {"palm_tree", {"palmtree"}}}));
    EXPECT_EQ(nlohmann::json::parse(sink.files.at("maps/water/3.json")),
              nlohmann::json({{"format", "tdm.water_anim"}, {"version", 1}, {"sheet", "3.png"},
                              {"mask_size", {128, 128}}, {"frames", 15}, {"masks_per_frame", 4}, {"rate", 7.5}}));

    // Pixels: colours widened from 5-6-5, depths high byte first, terrain indices.
    render::PngImage color;
    std::string error;
    ASSERT_TRUE(render::ReadPng(Of(sink, "maps/isle/color.png"), color, error)) << error;
    ASSERT_EQ(color.width, 4096);
    ASSERT_EQ(color.channels, 3);
    const auto rgb = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 4096 + x) * 3;
        return std::vector<int>{color.pixels[at], color.pixels[at + 1], color.pixels[at + 2]};
    };
    // Block 33 covers pixels 128 to 255 both ways, so its four colours start at x = 128. The rows
    // vary between the checks because the column alone decides the colour.
    EXPECT_EQ(rgb(128, 128), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(rgb(129, 128), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgb(130, 255), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(131, 200), (std::vector<int>{0, 255, 0}));
    // From an ordinary block: 0x1111 splits into red 2, green 8 and blue 17, which widen to 16, 32
    // and 140.
    EXPECT_EQ(rgb(0, 0), (std::vector<int>{16, 32, 140}));  // 0x1111
    render::PngImage depth;
    ASSERT_TRUE(render::ReadPng(Of(sink, "maps/isle/depth.png"), depth, error)) << error;
    ASSERT_EQ(depth.bitDepth, 16);
    // The byte position of pixel (128, 128), at two bytes per pixel. The four bytes compared below
    // are the depths 0x1234 and 0.
    const std::size_t at = (128 * 4096 + 128) * 2;
    EXPECT_EQ(std::vector<int>(depth.pixels.begin() + at, depth.pixels.begin() + at + 4),
              (std::vector<int>{0x12, 0x34, 0, 0}));

    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
    ASSERT_TRUE(render::ReadPngIndexed(Of(sink, "maps/isle/terrain.png"), width, height, pixels, error));
    // Column 3, row 5 gives (3 + 10) % 7 = 6. With the axes swapped it would be (5 + 6) % 7 = 4,
    // so this pixel shows that the column-wise grid was turned into rows.
    EXPECT_EQ(pixels[5 * 128 + 3], (3 + 2 * 5) % 7);
    ASSERT_TRUE(render::ReadPngIndexed(Of(sink, "maps/isle/height.png"), width, height, pixels, error));
    // The file stores 40, 50, 60 first, but that is the bottom row; the picture has the top row
    // first.
    EXPECT_EQ(pixels, (Bytes{10, 20, 30, 40, 50, 60}));
    ASSERT_TRUE(render::ReadPngIndexed(Of(sink, "maps/water/3.png"), width, height, pixels, error));
    // Fifteen frames side by side, each 128 wide, so frame 2 starts at x = 256. Its 381 set pixels
    // are two full rows of 128 and 125 more.
    ASSERT_EQ(width, 1920);
    // Frame 2 sets its first 381 pixels: row 2 of its columns up to 124.
    EXPECT_EQ(pixels[2 * 1920 + 256 + 124], 255);
    EXPECT_EQ(pixels[2 * 1920 + 256 + 125], 0);

    // The stamp lists every file written, and a second run writes nothing.
    const std::string stamp = sink.files.at("maps/conversion.stamp");
    // The stamp ties the outputs to the hash of the inputs manifest. A later run can compare the
    // hash and the listed files to decide whether there is anything to do.
    EXPECT_TRUE(stamp.starts_with("tdm.map output 1\ninputs " + foundation::Sha256Hex(*MapInputsManifest(*source_)) +
                                  "\nfile maps/isle/color.png\n"));
    EXPECT_TRUE(stamp.ends_with("file maps/water/3.png\nend\n"));
    const int writes = sink.writes;
    bool skipped = false;
    ASSERT_TRUE(Convert(sink, 1, nullptr, &skipped)) << error_;
    EXPECT_TRUE(skipped);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(sink.writes, writes);
}

TEST_F(MapConversionTest, ManifestListsInputsAndAbsentOnes) {
    // The height map is optional. Its absence is recorded by name, so adding the file later
    // changes the manifest and with it the stamp's hash.
    source_->Erase("Data/Maps/Isle.tga");
    const std::optional<std::string> manifest = MapInputsManifest(*source_);
    ASSERT_TRUE(manifest);
    const Bytes grid = Grid();
    EXPECT_NE(manifest->find("data/maps/isle.tga absent\n"), std::string::npos) << *manifest;
    EXPECT_NE(manifest->find("data/maps/islegrid.dat 65536 " + foundation::Sha256Hex(grid) + "\n"),
              std::string::npos);
    // Paths appear in lower case whatever their spelling in the installation, so the expected
    // names differ from those given to Put.
    EXPECT_TRUE(manifest->starts_with("data/maps/isle.biz "));
    EXPECT_NE(manifest->find("data/scenario/scenario2/scenario2.pis "), std::string::npos);

    // A required input missing: no manifest, and the conversion fails on it without a stamp.
    source_->Erase("Data/Maps/Islegrid.dat");
    EXPECT_FALSE(MapInputsManifest(*source_));
    test::MemorySink sink;
    EXPECT_FALSE(Convert(sink));
    EXPECT_EQ(error_, "missing map source: data/maps/islegrid.dat");
    EXPECT_FALSE(sink.files.contains("maps/conversion.stamp"));
}

TEST_F(MapConversionTest, ChangedInputsOrOutputsConvertAgain) {
    // The changes run later and find source_ through the fixture, so they act on the installation
    // that Install has just made, not on the one that existed when this list was built.
    const std::vector<std::pair<const char*, std::function<void(test::MemorySink&)>>> changes = {
        {"grid word", [&](test::MemorySink&) {
             Bytes& grid = source_->At("Data/Maps/Islegrid.dat");
             grid[0] = 0x00;  // 0x80000001 becomes 0x00000100
             grid[1] = 0x01;
             grid[3] = 0x00;
         }},
        {"parameter file", [&](test::MemorySink&) { source_->At("Data/Scenario/Scenario1/Scenario1.pis").push_back(' '); }},
        {"script", [&](test::MemorySink&) { source_->At("Data/Scenario/World.lde").push_back(255 - ' '); }},
        {"building list", [&](test::MemorySink&) { source_->At("Data/Script/BuildingList.lde").push_back(255 - ' '); }},
        {"deleted output", [](test::MemorySink& sink) { sink.files.erase("maps/isle/height.png"); }},
        {"cut stamp", [](test::MemorySink& sink) {
             std::string& stamp = sink.files.at("maps/conversion.stamp");
             // Takes off exactly the closing "end" line, four characters with its line break. The
             // stamp's hash and file list are still right, yet without its end it must not be
             // accepted.
             stamp.resize(stamp.size() - 4);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The round before has altered the source, so it is rebuilt before the first conversion of
        // this one.
        Install();
        test::MemorySink sink;
        ASSERT_TRUE(Convert(sink)) << error_;
        const std::string stamp = sink.files.at("maps/conversion.stamp");
        change(sink);
        // Starts as true so that the check below also proves that Convert writes false when it
        // does not skip.
        bool skipped = true;
        ASSERT_TRUE(Convert(sink, 1, nullptr, &skipped)) << error_;
        EXPECT_FALSE(skipped);
        // One small change converts everything again: the count is the full 8, not only the files
        // that depend on the changed input.
        EXPECT_EQ(count_, 8);
        EXPECT_TRUE(sink.files.at("maps/conversion.stamp").ends_with("\nend\n"));
    }
}

// The first scenario is sound and the second is broken in a different way per case. The error must
// name the second's problem, and the first's files must already be stored, as they would be if
// scenarios were converted one after another.
TEST_F(MapConversionTest, PlanningFailuresComeAfterTheUnitsPlannedBefore) {
    struct Case {
        const char* name;
        std::string second;  // the second scenario's parameter file
        std::string error;
    };
    // In the first case the same map is asked for with slant offset 3 and, by default, 16.
    // 3000000000 is beyond the 2147483647 of a signed 32-bit number. The last case's path would
    // lead back to a file that exists, yet it is refused because of its ".." step.
    const std::vector<Case> cases = {
        {"conflicting map", Pis("Isle", "'WORLD_DEPTH_SLANT_OFFSET' 3\r\n"), "conflicting map references: isle"},
        {"bad map key", Pis("Is-le", ""), "invalid map key in scenario2"},
        {"no height scale", Pis("Isle", "'WORLD_HEIGHTMAPSCALE' \"x\"\r\n"),
         "invalid map scale or depth offset in scenario2"},
        {"offset out of range", Pis("Isle", "'WORLD_DEPTH_PLANE_OFFSET' 3000000000\r\n"),
         "invalid map scale or depth offset in scenario2"},
        {"water name", Pis("Isle", "'WORLD_WATERANIM' \"wateranim3b.bin\"\r\n"), "invalid water animation name"},
        {"bare water name", Pis("Isle", "'WORLD_WATERANIM' \"WaterAnim.bin\"\r\n"), "invalid water animation name"},
        {"short script", Pis("Isle", "'WORLD_SCRIPT' \"a.b\"\r\n"), "missing WORLD_SCRIPT in scenario2"},
        {"script outside", Pis("Isle", "'WORLD_SCRIPT' \"..\\World.lws\"\r\n"), "missing map source: ../world.lde"},
        {"unknown scenery", Pis("Isle", "'WORLD_SCRIPT' \"Data\\Other.lws\"\r\n"),
         "script names unrecognized scenery: Boat"},
        {"grid outside", Pis("Other", "'WORLD_MAPGRID' \"Data\\..\\Data\\Maps\\Islegrid.dat\"\r\n"),
         "missing map source: data/../data/maps/islegrid.dat"},
    };
    source_->Put("Data/Other.lde", Inverted("Create Scenery Boat random boat;"));
    // Gives the map "Other" a valid image, so that its case fails on the grid path and not on a
    // missing image.
    source_->Put("Data/Maps/Other.BIZ", source_->At("Data/Maps/Isle.BIZ"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutText("Data/Scenario/Scenario2/scenario2.PIS", c.second);
        for (const int jobs : {1, 8}) {
            if (jobs == 1 && &c != &cases.front()) continue;  // one job count is enough past the first case
            test::MemorySink sink;
            EXPECT_FALSE(Convert(sink, jobs));
            EXPECT_EQ(error_, c.error);
            // The first scenario's map is written; no props, no stamp.
            EXPECT_TRUE(sink.files.contains("maps/isle/map.json"));
            EXPECT_TRUE(sink.files.contains("maps/water/3.json"));
            EXPECT_FALSE(sink.files.contains("maps/props.json"));
            EXPECT_FALSE(sink.files.contains("maps/conversion.stamp"));
        }
    }
}

// These problems are found while the inputs are being listed, before any unit is planned, so
// unlike the planning failures they leave the sink empty.
TEST_F(MapConversionTest, ListingFailures) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string error;
    };
    // Scenario keys are file names without regard to case or folder, so SCENARIO1.pis elsewhere
    // clashes with Scenario1.pis. A file called just ".pis" has no key and is not counted. A name
    // like "!!" has no character that can stand in a prop key.
    const std::vector<Case> cases = {
        {"duplicate key", [&] { PutText("Data/Scenario/Other/SCENARIO1.pis", Pis("Isle", "")); },
         "duplicate scenario file: scenario1"},
        {"no parameter file",
         [&] {
             source_->Erase("Data/Scenario/Scenario1/Scenario1.pis");
             source_->Erase("Data/Scenario/Scenario2/scenario2.PIS");
             PutText("Data/Scenario/Scenario1/.pis", Pis("Isle", ""));
         },
         "no scenario PIS files found"},
        {"empty prop key", [&] {
             source_->Put("Data/Script/BuildingList.lde", Inverted("\"SCENERY_X\" \"X_NAME\" \"!!\"\r\n"));
         }, "empty prop key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install();
        c.change();
        test::MemorySink sink;
        EXPECT_FALSE(Convert(sink));
        EXPECT_EQ(error_, c.error);
        EXPECT_TRUE(sink.files.empty());
    }
}

TEST_F(MapConversionTest, AbsentHeightMapAndNoWater) {
    PutText("Data/Scenario/Scenario2/scenario2.PIS",
            "'WORLD_MAPFILENAME' \"Data\\Maps\\Isle.BIZ\"\r\n'WORLD_MAPGRID' \"Data\\Maps\\Islegrid.dat\"\r\n"
            "'WORLD_MAPHEIGHTMAP' \"Data\\Maps\\none.tga\"\r\n'WORLD_SCRIPT' \"Data\\Scenario\\World.lws\"\r\n");
    // Leaves the second scenario as the only one. With both, the shared map would be asked for
    // with two different sets of values.
    source_->Erase("Data/Scenario/Scenario1/Scenario1.pis");
    test::MemorySink sink;
    ASSERT_TRUE(Convert(sink)) << error_;
    const nlohmann::json map = nlohmann::json::parse(sink.files.at("maps/isle/map.json"));
    // Without a height map and a scale line the scale is 0 and the "height" entry is left out, so
    // a reader of map.json must expect it to be missing.
    EXPECT_EQ(map["height_scale"], 0);
    EXPECT_FALSE(map.contains("height"));
    EXPECT_FALSE(map.contains("water_anim"));
    EXPECT_FALSE(sink.files.contains("maps/isle/height.png"));
    EXPECT_NE(MapInputsManifest(*source_)->find("data/maps/none.tga absent\n"), std::string::npos);
}

TEST_F(MapConversionTest, LayerFailures) {
    // Tables of zeros: each block claims offset 0, which lies inside the tables and is refused.
    Bytes tables(8192, 0);
    Bytes toEnd = tables;
    const Bytes block = Block({1, 2, 3, 4}, {5, 6, 7, 8});
    Put32(toEnd, 0, 8192);
    Put32(toEnd, 4096, static_cast<std::uint32_t>(block.size()));
    toEnd.insert(toEnd.end(), block.begin(), block.end());
    Bytes pastEnd = toEnd;
    // One byte more than the file has, the smallest overrun.
    Put32(pastEnd, 4096, static_cast<std::uint32_t>(block.size() + 1));
    Bytes emptyBlock = tables;
    // Offset 8192 in a file of 8192 bytes with length 0 is a range that fits, so it passes the
    // range check and fails only when the empty block is unpacked.
    Put32(emptyBlock, 0, 8192);
    const struct {
        const char* name;
        Bytes biz;
        const char* error;
    } cases[] = {
        {"short tables", Bytes(8191, 0), "truncated BIZ tables"},
        {"exactly the tables, offset 0", tables, "invalid BIZ block range"},
        {"offset 8192, length 0", emptyBlock, "invalid map RefPack header"},
        {"block past the end", pastEnd, "invalid BIZ block range"},
        // The first block reaches exactly to the end; the second's offset 0 is refused.
        {"block to the end", toEnd, "invalid BIZ block range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source_->Put("Data/Maps/Isle.BIZ", c.biz);
        // The layer converter is called directly, without planning, so its own error text is seen
        // and the result can be checked for leftover files.
        const ConversionUnitResult result = ConvertColorDepthLayers(*source_, "data/maps/isle.biz", "isle/", 1);
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.files.empty());
    }
    EXPECT_EQ(ConvertTerrainLayer(*source_, "data/maps/none.dat", "isle/").error, "missing map source: data/maps/none.dat");
    EXPECT_EQ(ConvertWaterSheet(*source_, "data/maps/isle.biz", "1").error, "invalid water animation size");
}

// Band buffers come back for the next band, also across conversions, and a
// set given back empty (or lost) still frees its place under the limit.
TEST_F(MapConversionTest, BandBuffersAreReusedWithinTheirLimit) {
    LayerBandBuffers buffers(1);
    std::unique_ptr<LayerBandBuffers::Set> set = buffers.Take();
    set->colour.resize(10);
    // Kept only to compare addresses, to tell a reused set from a new one.
    const LayerBandBuffers::Set* first = set.get();
    buffers.Give(std::move(set));
    set = buffers.Take();
    EXPECT_EQ(set.get(), first);
    // The size is kept as well, so a borrower gets buffers as the last one left them and must not
    // expect them to be empty.
    EXPECT_EQ(set->colour.size(), 10u);
    buffers.Give(nullptr);  // the place comes back without a set
    // With a limit of 1 this call would wait for ever if giving back nothing had not freed the
    // place.
    EXPECT_NE(buffers.Take(), nullptr);

    const ConversionUnitResult alone = ConvertColorDepthLayers(*source_, "data/maps/isle.biz", "isle/", 2);
    LayerBandBuffers shared(2);
    // Two runs on the same sets: the second gets buffers already used by the first, and the files
    // must still equal those made without sharing.
    for (int k = 0; k < 2; ++k) {
        const ConversionUnitResult lent = ConvertColorDepthLayers(*source_, "data/maps/isle.biz", "isle/", 3, &shared);
        ASSERT_EQ(lent.files.size(), 2u);
        EXPECT_EQ(lent.files[0].bytes, alone.files[0].bytes);
        EXPECT_EQ(lent.files[1].bytes, alone.files[1].bytes);
    }
}

// Waiting bands get the buffers lowest turn first, whatever order they came
// in, so an earlier map's bands are never held up by a later map's.
TEST_F(MapConversionTest, BandBuffersGoToTheLowestWaitingTurnFirst) {
    LayerBandBuffers buffers(1);
    // The only set is taken before the threads start, so all of them have to wait and the order of
    // lending is decided by turn.
    std::unique_ptr<LayerBandBuffers::Set> held = buffers.Take(0);
    std::mutex mutex;
    std::vector<std::uint64_t> order;
    std::vector<std::thread> bands;
    // The turns come neither sorted nor reversed, so serving in order of arrival or latest first
    // would both give a wrong list.
    for (const std::uint64_t turn : {17u, 3u, 9u, 11u}) {
        bands.emplace_back([&buffers, &mutex, &order, turn] {
            std::unique_ptr<LayerBandBuffers::Set> set = buffers.Take(turn);
            {
                std::lock_guard lock(mutex);
                // Noted before the set is given back. With a single set the next thread cannot get
                // it until then, so the list is in the order of lending.
                order.push_back(turn);
            }
            buffers.Give(std::move(set));
        });
        // Each waits before the next comes, so arrival order is fixed.
        while (buffers.Waiting() < bands.size()) {
            std::this_thread::yield();
        }
    }
    buffers.Give(std::move(held));
    for (std::thread& band : bands) {
        band.join();
    }
    EXPECT_EQ(order, (std::vector<std::uint64_t>{3, 9, 11, 17}));
    EXPECT_EQ(buffers.Waiting(), 0u);
}

// Many bands on few sets: never more lent than the limit, and every waiter is
// woken in the end (a lost wake-up hangs here), sets given back with or
// without their buffers.
TEST_F(MapConversionTest, BandBuffersWakeEveryWaiterWithinTheLimit) {
    // A limit of 1 makes the eight threads queue for a single set, and 3 lets several hold sets at
    // the same time.
    for (const int limit : {1, 3}) {
        SCOPED_TRACE(limit);
        LayerBandBuffers buffers(limit);
        std::atomic<int> lent = 0;
        std::atomic<int> most = 0;
        std::atomic<int> done = 0;
        std::vector<std::thread> bands;
        for (int thread = 0; thread < 8; ++thread) {
            bands.emplace_back([&, thread] {
                for (int k = 0; k < 200; ++k) {
                    // Only five turns for eight threads, so several waiters often share one turn
                    // and none may be forgotten.
                    std::unique_ptr<LayerBandBuffers::Set> set = buffers.Take(static_cast<std::uint64_t>(k % 5));
                    // Raised after Take and lowered before Give, so the counter is never higher
                    // than the number of sets really out and cannot report a false excess.
                    const int now = ++lent;
                    int seen = most.load();
                    // Raises the maximum without a lock. A failed exchange loads the current value
                    // into `seen`, and the loop ends once that is at least `now`.
                    while (now > seen && !most.compare_exchange_weak(seen, now)) {
                    }
                    --lent;
                    // About a third of the returns are empty, spread differently per thread:
                    // thread 0 does it at k = 0, 3, 6 and thread 1 at k = 2, 5, 8. The set not
                    // returned is destroyed at the end of the round.
                    buffers.Give((k + thread) % 3 == 0 ? nullptr : std::move(set));
                    ++done;
                }
            });
        }
        for (std::thread& band : bands) {
            band.join();
        }
        EXPECT_EQ(done.load(), 8 * 200);
        EXPECT_LE(most.load(), limit);
        EXPECT_EQ(buffers.Waiting(), 0u);
    }
}

TEST_F(MapConversionTest, JobCountsShardsAndGathererGiveTheSamePack) {
    // Two water keys, 3 and 03, and two maps.
    source_->Put("Data/Maps/Second.BIZ", source_->At("Data/Maps/Isle.BIZ"));
    // The second map borrows the first one's grid and names a height map that does not exist, so
    // it has one unit fewer.
    PutText("Data/Scenario/Scenario2/scenario2.PIS",
            Pis("Second", "'WORLD_MAPGRID' \"Data\\Maps\\Islegrid.dat\"\r\n'WORLD_MAPHEIGHTMAP' \"none\"\r\n"
                          "'WORLD_WATERANIM' \"Data\\Water\\wateranim03.bin\"\r\n"));
    source_->Put("Data/Water/wateranim03.bin", Water());
    test::MemorySink one;
    ASSERT_TRUE(Convert(one, 1)) << error_;
    // Kept aside because each Convert resets count_.
    const int count = count_;
    EXPECT_TRUE(one.files.contains("maps/water/03.png"));
    EXPECT_TRUE(one.files.contains("maps/second/map.json"));
    test::MemorySink eight;
    ASSERT_TRUE(Convert(eight, 8)) << error_;
    EXPECT_EQ(eight.files, one.files);  // the stamp too, whose header eight jobs make beside the conversion
    EXPECT_EQ(eight.order, one.order);
    EXPECT_EQ(count_, count);
    bool skipped = false;
    // The stamp written by the eight-job run must be accepted by the next run like any other.
    ASSERT_TRUE(Convert(eight, 8, nullptr, &skipped)) << error_;
    EXPECT_TRUE(skipped);

    testing::InProcessExchange exchange;
    // Both shards deliver into the same exchange and store nothing themselves, and each still
    // reports success.
    for (int shard = 0; shard < 2; ++shard) {
        test::MemorySink nothing;
        const UnitExchange mine = exchange.Shard(shard, 2);
        ASSERT_TRUE(Convert(nothing, 2, &mine)) << error_;
        EXPECT_TRUE(nothing.files.empty());
    }
    EXPECT_EQ(exchange.emitted.size(), 7u);  // terrain, height, colour, water; terrain, colour, water
    const UnitExchange gatherer = exchange.Gatherer();
    test::MemorySink gathered;
    ASSERT_TRUE(Convert(gathered, 3, &gatherer)) << error_;
    EXPECT_EQ(gathered.files, one.files);

    // A lost result, and a result naming a file its unit does not make.
    exchange.Forget("maps", 4);
    // Units are numbered across maps in planning order: 0 to 3 are the first map's terrain,
    // height, colour and water, so 4 is the second map's terrain.
    test::MemorySink lost;
    EXPECT_FALSE(Convert(lost, 3, &gatherer));
    EXPECT_EQ(error_, "no result from the worker that converted map image 4");
    // The result is there again but names a path outside the unit's own files. It must be refused
    // by name, not written into the pack.
    exchange.Put("maps", 4, {{{"../x.png", {1}}}, ""});
    EXPECT_FALSE(Convert(lost, 3, &gatherer));
    EXPECT_EQ(error_, "map image 4: the worker's result names the file ../x.png");
}

TEST_F(MapConversionTest, ShardStopsAtItsFirstFailedUnitAndStillSucceeds) {
    // Ten bytes instead of 65536: the grid is present, so planning succeeds and the failure comes
    // from the terrain unit itself.
    source_->Put("Data/Maps/Islegrid.dat", Bytes(10, 0));
    testing::InProcessExchange exchange;
    const UnitExchange mine = exchange.Shard(0, 1);
    test::MemorySink sink;
    // The shard returns true because the failure travels inside the delivered result; reporting it
    // is left to the gatherer.
    ASSERT_TRUE(Convert(sink, 1, &mine)) << error_;
    // Unit 0 (the terrain) failed: delivered, and nothing after it.
    ASSERT_EQ(exchange.emitted.size(), 1u);
    EXPECT_EQ(exchange.emitted[0].second, 0u);
    EXPECT_TRUE(sink.files.empty());
}

TEST_F(MapConversionTest, PropsCollectCandidatesOnce) {
    test::MemorySink sink;
    // The Writer is used on its own, bound to the fixture's count_ and error_, so the collecting
    // of props can be tested without a map conversion.
    Writer writer(*source_, sink, registry_, count_, error_, {}, 1, nullptr);
    ASSERT_TRUE(writer.AddCatalogScenery("Palm Tree", "palm_tree_1"));
    ASSERT_TRUE(writer.AddCatalogScenery("Palm Tree", "Palm_Tree_2"));
    // The two commands spell the prop differently, "palm tree" and "palm_tree", and both lead to
    // the key already filled from the catalogue. The candidates must not be added a second time.
    const std::string script = "Create Scenery Palm_Tree_2 random palm tree; Create Scenery palm_tree_1 random palm_tree;";
    ASSERT_TRUE(writer.CheckScriptScenery(Bytes(script.begin(), script.end()))) << error_;
    EXPECT_EQ(writer.PropCandidates().at("palm_tree"), (std::vector<std::string>{"palm_tree_1", "palm_tree_2"}));
    const std::string unknown = "Create Scenery Palm_Tree_3 random p;";
    EXPECT_FALSE(writer.CheckScriptScenery(Bytes(unknown.begin(), unknown.end())));
    // The message keeps the script's own spelling, although keys are compared and stored in lower
    // case.
    EXPECT_EQ(error_, "script names unrecognized scenery: Palm_Tree_3");
    // Number and its value are taken off before the name is read, so nothing is left here to serve
    // as one.
    const std::string broken = "Create Scenery Palm_Tree_2 random Number 4;";
    EXPECT_FALSE(writer.CheckScriptScenery(Bytes(broken.begin(), broken.end())));
    EXPECT_EQ(error_, "empty scenery name");
    // A scenery key the schema refuses fails the document, not the collection.
    ASSERT_TRUE(writer.AddProp("odd", "odd-key"));
    EXPECT_FALSE(writer.WritePropsDocument());
    EXPECT_NE(error_.find("odd-key"), std::string::npos) << error_;
    EXPECT_TRUE(sink.files.empty());
    EXPECT_FALSE(writer.WriteOutput("maps/empty.png", {}));
    EXPECT_EQ(error_, "empty map output: maps/empty.png");
}

TEST_F(MapConversionTest, SchemasBoundTheWaterAndPropsDocuments) {
    const nlohmann::json water = {{"format", "tdm.water_anim"}, {"version", 1}, {"sheet", "3.png"},
                                  {"mask_size", {128, 128}}, {"frames", 15}, {"masks_per_frame", 4}, {"rate", 7.5}};
    EXPECT_TRUE(registry_.Validate("tdm.water_anim", water).empty());
    // One wrong value per entry, put into an otherwise valid document, so a refusal can only come
    // from that field: zero rates and counts, a size with one number, a path leaving the folder, a
    // fraction.
    const std::vector<std::pair<const char*, nlohmann::json>> badWater = {
        {"/rate", 0}, {"/frames", 0}, {"/mask_size", {128}}, {"/sheet", "../3.png"}, {"/masks_per_frame", 1.5}};
    for (const auto& [pointer, value] : badWater) {
        nlohmann::json bad = water;
        bad[nlohmann::json::json_pointer(pointer)] = value;
        EXPECT_FALSE(registry_.Validate("tdm.water_anim", bad).empty()) << pointer;
    }
    const auto props = [](nlohmann::json value) {
        return nlohmann::json{{"format", "tdm.map_props"}, {"version", 1}, {"props", std::move(value)}};
    };
    EXPECT_TRUE(registry_.Validate("tdm.map_props", props({{"palm", {"palm_1", "palm_2"}}})).empty());
    // A pack without any props is valid, although a prop that is listed must have at least one
    // candidate.
    EXPECT_TRUE(registry_.Validate("tdm.map_props", props(nlohmann::json::object())).empty());
    // In turn: a capital in the prop key, an empty list, a repeated candidate, a capital in a
    // scenery key, and an array where an object is needed.
    for (const nlohmann::json& bad : {nlohmann::json({{"Palm", {"p"}}}), nlohmann::json({{"palm", nlohmann::json::array()}}),
                                      nlohmann::json({{"palm", {"p", "p"}}}), nlohmann::json({{"palm", {"P"}}}),
                                      nlohmann::json::array()}) {
        EXPECT_FALSE(registry_.Validate("tdm.map_props", props(bad)).empty()) << bad.dump();
    }
}

}  // namespace
}  // namespace tdm::convert::maps
