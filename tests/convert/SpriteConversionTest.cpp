/*
 * Tests the sprite conversion from its parts up to whole runs: the path-tile parser, the sheet
 * layout, a single sprite, the tone groups, then complete conversions of a test installation into
 * a memory sink. The early tests build small records and blocks by hand. The fixture tests share a
 * schema registry and an in-memory installation, and go through ConvertSprites or an opened
 * archive. The last one closes the circle: converted files are written to disk, read back by the
 * content code and compared with the archive's own bytes. Counts such as 45 sprites and 169 files
 * belong to that installation and change with it.
 */
#include "convert/SpriteArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "content/sprites/SpriteDocument.h"
#include "content/sprites/SpriteFrames.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "convert/PathTiles.h"
#include "convert/SpriteSheets.h"
#include "convert/fakes/InProcessExchange.h"
#include "foundation/AsciiCase.h"
#include "foundation/SchemaSet.h"
#include "image/PngReader.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kStamp = "sprites/conversion.stamp";
constexpr const char* kData = "Data/Sprites/LDSprite.dat";
constexpr const char* kHeader = "Data/Sprites/LDSprite.hdr";

// Maps each byte b to 255 - b, so 'A' (65) becomes 190; applying it twice gives the text back. The
// tests write tables and guest scripts as plain text and pass them through here to get the form
// the parsers take.
Bytes Inverted(std::string_view text) {
    Bytes bytes;
    for (const char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(255 - static_cast<unsigned char>(c)));
    }
    return bytes;
}

// A record is eight neighbour bits and a value. Field i adds 1 << i to the mask, so 1 0 0 0 1 0 0
// 0 gives 1 + 16 = 17, and the ninth field becomes that mask's entry. The cases expect the value's
// low byte, read as signed: 511 leaves 255, which is -1, and 256 leaves 0.
TEST(PathTiles, ReadsRecordsAndRefusesDamagedTables) {
    struct Case {
        std::string text;
        std::string error;                   // empty: parses
        std::map<int, int> masks;            // entries that are not 0
    };
    // A slash drops the rest of its line, even directly behind other text. Line breaks are plain
    // white space, so a record may span several lines, and 5x is one field of value 5. The value
    // must fit 32 signed bits before it is cut down: -2147483648 passes, 2147483648 doesn't. Ten
    // fields are refused like five, since the tenth starts a record that never ends.
    const std::vector<Case> cases = {
        {"1 0 0 0 1 0 0 0 12", "", {{17, 12}}},
        {"1 1 1 1 1 1 1 1 -1", "", {{255, -1}}},
        {"1 1 1 1 1 1 1 1 511", "", {{255, -1}}},
        {"1 1 1 1 1 1 1 1 256", "", {}},
        {"0 1 0 0 0 0 0 0 3\n0 1 0 0 0 0 0 0 4", "", {{2, 4}}},  // the later record wins
        {"1 0 0\n/ a comment 9 9 9\n0 1 0\r\n\t0 0 7", "", {{17, 7}}},
        {"0 0 0 0 0 0 0 1;", "", {}},  // ";" is a field of value 0
        {"+1 0 0 0 0 0 0 0 2147483647", "", {{1, -1}}},
        {"0 0 0 0 0 0 0 0 -2147483648", "", {}},
        {"1 0 0 0 0 0 0 0 5x/y", "", {{1, 5}}},
        {"1 0 0 0 0 0 0 0 5\n/ last line without a line feed", "", {{1, 5}}},
        {"0 0 0 0 0 0 0 0 2147483648", "pathtiles.lde: integer overflow", {}},
        {"2 0 0 0 0 0 0 0 1", "pathtiles.lde: neighbour is not a bit", {}},
        {"0 -1 0 0 0 0 0 0 1", "pathtiles.lde: neighbour is not a bit", {}},
        {"1 0 0 0 0 0 0 0 1 0", "pathtiles.lde: incomplete nine-field record", {}},
        {"1 0 0 0 / no line feed", "pathtiles.lde: incomplete nine-field record", {}},
        {"", "pathtiles.lde: no records", {}},
        {"/ only a comment\n \t\r\n", "pathtiles.lde: no records", {}},
    };
    for (const Case& c : cases) {
        // A marker that only a successful parse may replace. The failing cases check that it is
        // still there, so a refused table leaves the caller's document alone.
        nlohmann::ordered_json table = "kept";
        std::string error;
        const bool ok = ParsePathTiles(Inverted(c.text), table, error);
        ASSERT_EQ(ok, c.error.empty()) << c.text << ": " << error;
        if (!ok) {
            EXPECT_EQ(error, c.error) << c.text;
            EXPECT_EQ(table, "kept") << c.text;
            continue;
        }
        ASSERT_EQ(table["masks"].size(), 256u);
        // Walks all 256 masks, not just those the case names, so a record that also changed a
        // neighbouring entry would be noticed.
        for (int m = 0; m < 256; ++m) {
            const auto expected = c.masks.find(m);
            EXPECT_EQ(table["masks"][m], expected == c.masks.end() ? 0 : expected->second) << c.text << " mask " << m;
        }
        EXPECT_EQ(table["full"], 67);
        // ordered_json keeps insertion order, so this pins masks as the first key of the output.
        EXPECT_EQ(table.begin().key(), "masks");
    }
}

// In the cases, columns is 4096 / width, at least 1 and at most the frame count; rows_needed is
// frames over columns, rounded up; rows is that number capped by the sheet height. 1000x1000 with
// 30 frames gives 4 columns, 8 rows needed, 4 rows, 16 frames per sheet and so 2 sheets. A frame
// longer than 4096 on one side still gets one column or row, so such a sheet does exceed the
// limit.
TEST(SpriteSheets, LayoutsKeepSheetsWithin4096Pixels) {
    struct Case {
        std::uint64_t w, h, u;
        SheetLayout expected;
    };
    const std::vector<Case> cases = {
        {100, 60, 50, {40, 2, 2, 80, 1}},
        {1000, 1000, 30, {4, 8, 4, 16, 2}},
        {5000, 10, 3, {1, 3, 3, 3, 1}},
        {10, 5000, 3, {3, 1, 1, 3, 1}},
        {2048, 2048, 5, {2, 3, 2, 4, 2}},
        {7, 7, 1, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const SheetLayout layout = SpriteSheetLayout(c.w, c.h, c.u);
        EXPECT_EQ(layout.columns, c.expected.columns) << c.w << "x" << c.h << " u" << c.u;
        EXPECT_EQ(layout.rows_needed, c.expected.rows_needed) << c.w << "x" << c.h << " u" << c.u;
        EXPECT_EQ(layout.rows, c.expected.rows) << c.w << "x" << c.h << " u" << c.u;
        EXPECT_EQ(layout.per_sheet, c.expected.per_sheet) << c.w << "x" << c.h << " u" << c.u;
        EXPECT_EQ(layout.sheets, c.expected.sheets) << c.w << "x" << c.h << " u" << c.u;
    }
}

// The block of an animation whose stored frames all share one fully
// transparent frame (every offset 0).
Bytes TransparentBlock(const SpriteAnimRecord& animation) {
    // The block opens with a 2-byte map entry per frame and direction, followed by a 4-byte offset
    // per stored frame. Both tables stay zero, so each frame maps to stored frame 0.
    Bytes block(2ull * animation.frames * animation.directions + 4ull * animation.unique_frames, 0);
    Bytes runs;
    for (int y = 0; y < animation.height; ++y) {
        // A transparent run is one byte, its length negated, and covers at most 127 pixels. Wider
        // rows take several: 2049 pixels give sixteen bytes of 129 and one of 239. Runs start
        // afresh on each row.
        for (int left = animation.width; left > 0; left -= 127) {
            runs.push_back(static_cast<std::uint8_t>(256 - std::min(left, 127)));
        }
    }
    block.insert(block.end(), runs.begin(), runs.end());
    return block;
}

// Describes an animation that TransparentBlock can supply. pixel_bytes must equal the run bytes
// built there, one for each started 127 pixels of a row: width 2048 gives (2048 + 126) / 127 = 17
// per row, times the height. Change the two functions together.
SpriteAnimRecord Anim(std::string name, std::uint16_t width, std::uint16_t height, std::uint16_t unique = 1,
                      std::uint16_t frames = 1) {
    SpriteAnimRecord animation;
    animation.name = std::move(name);
    animation.frames = frames;
    animation.directions = 1;
    animation.width = width;
    animation.height = height;
    animation.unique_frames = unique;
    animation.pixel_bytes = static_cast<std::uint32_t>(height * ((width + 126) / 127));
    return animation;
}

// ConvertSprite writes as it goes, palettes first and then the sheets of each animation, and takes
// nothing back on failure. The sprite's name and palettes are checked before the first write, an
// animation only when its turn comes, so the written list shows how far each case got.
TEST(SpriteSheets, ConvertSpriteNamesTheFirstProblem) {
    struct Case {
        std::string label;
        SpriteRecord record;
        std::string error;  // empty: converts
        std::vector<std::string> written;
    };
    // The records below, apart from clash, are copies of this one with a single defect, so each
    // error has one possible cause.
    SpriteRecord good{"Tower", 5, {1, 2, 3, 4}, {SpritePalette{}}, {Anim("Image", 2, 1), Anim("Idle", 2, 1)}};
    SpriteRecord dashed = good;
    dashed.name = "Tree-1";
    SpriteRecord bare = good;
    bare.palettes.clear();
    SpriteRecord spaced = good;
    spaced.animations[1].name = "Walk Left";
    SpriteRecord empty = good;
    empty.animations[1].width = 0;
    // 2049 pixels fit into 4096 only once each way, so Walk's two stored frames need two sheets,
    // walk.png and walk_p1.png. The next animation is itself named walk_p1 and must be refused
    // before it overwrites that second sheet, which is why the name is expected once in the
    // written list.
    SpriteRecord clash{"hero", 3, {}, {SpritePalette{}}, {Anim("Walk", 2049, 2049, 2, 2), Anim("walk_p1", 1, 1)}};
    const std::vector<Case> cases = {
        {"good", good, "", {"tower.palettes.png", "tower/image.png", "tower/idle.png"}},
        {"dashed", dashed, "sprite \"Tree-1\": the name is not a content key", {}},
        {"no palette", bare, "sprite tower: no palette", {}},
        {"spaced", spaced, "sprite tower: animation \"Walk Left\" is not a content key",
         {"tower.palettes.png", "tower/image.png"}},
        {"no size", empty, "sprite tower: animation idle has no size or no frames",
         {"tower.palettes.png", "tower/image.png"}},
        {"clash", clash, "sprite hero: two files named hero/walk_p1.png",
         {"hero.palettes.png", "hero/walk.png", "hero/walk_p1.png"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> written;
        // This callback and the reader below always succeed, so a failure can come only from
        // ConvertSprite's own checks.
        const SpriteFileWriter write = [&written](const std::string& name, std::span<const std::uint8_t>,
                                                  std::string&) {
            written.push_back(name);
            return true;
        };
        const AnimationBlockReader read = [](const SpriteAnimRecord& animation, Bytes& block, std::string&) {
            block = TransparentBlock(animation);
            return true;
        };
        nlohmann::ordered_json document;
        std::string error;
        const bool ok = ConvertSprite(c.record, read, write, document, error, 0, 1);
        EXPECT_EQ(ok, c.error.empty()) << c.label << ": " << error;
        if (!ok) {
            EXPECT_EQ(error, c.error) << c.label;
        }
        EXPECT_EQ(written, c.written) << c.label;
    }
}

TEST(SpriteSheets, DocumentsCarryOnlyWhatDiffersFromTheDefaults) {
    SpriteRecord record{"Crab", 3, {}, {SpritePalette{}, SpritePalette{}}, {Anim("Still", 3, 2), Anim("Twice", 3, 2, 1, 2)}};
    record.animations[1].frames = 2;
    const AnimationBlockReader read = [](const SpriteAnimRecord& animation, Bytes& block, std::string&) {
        block = TransparentBlock(animation);
        return true;
    };
    std::map<std::string, Bytes> files;
    const SpriteFileWriter write = [&files](const std::string& name, std::span<const std::uint8_t> bytes,
                                            std::string&) {
        files[name] = Bytes(bytes.begin(), bytes.end());
        return true;
    };
    nlohmann::ordered_json document;
    std::string error;
    ASSERT_TRUE(ConvertSprite(record, read, write, document, error, 0, 1)) << error;
    // In a PNG the signature (8 bytes), the chunk length (4) and the chunk type (4) precede the
    // IHDR width. Width and height thus fill bytes 16 to 23, which the size check covers.
    ASSERT_GE(files["crab.palettes.png"].size(), 24u);
    // The low byte of the big-endian width is enough for 64 colours. For 256 it would be 0, so the
    // check at the end of this test joins all four bytes.
    EXPECT_EQ(files["crab.palettes.png"][19], 64);
    EXPECT_FALSE(document.contains("tone_group"));
    EXPECT_FALSE(document.contains("depth_extents"));
    EXPECT_EQ(document["palette_colors"], 64);
    EXPECT_EQ(document["palette_count"], 2);
    EXPECT_FALSE(document["animations"][0].contains("frame_map"));  // [0]
    // Two frames share one stored frame, so the map differs from the plain numbering 0, 1 and has
    // to be written out.
    EXPECT_EQ(document["animations"][1]["frame_map"], nlohmann::ordered_json::array({0, 0}));
    EXPECT_FALSE(document["animations"][0].contains("run_length"));
    EXPECT_FALSE(document["animations"][0].contains("plane"));  // only buildings have planes
    // The argument 3 is the tone group; the 0 passed before left the key out.
    ASSERT_TRUE(ConvertSprite(record, read, write, document, error, 3, 1)) << error;
    EXPECT_EQ(document["tone_group"], 3);
    // Key order is part of the output: tone_group comes fifth, not at the end where a later
    // addition would land.
    EXPECT_EQ(std::next(document.begin(), 4).key(), "tone_group");

    record.type = 1;  // the same record as a ui sprite: 256 colours
    ASSERT_TRUE(ConvertSprite(record, read, write, document, error, 0, 1)) << error;
    EXPECT_EQ(document["palette_colors"], 256);
    // The palettes image is as wide as the colours: the IHDR width.
    const Bytes& png = files["crab.palettes.png"];
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ((png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19], 256);
}

// A sheet above 8 MiB of pixels is encoded in row bands: the same bytes on one
// thread and on four, one PNG of the whole sheet.
TEST(SpriteSheets, LargeSheetsGiveTheSameBytesOnAnyNumberOfThreads) {
    // Four stored frames of 2048x1024 are laid out two by two, a sheet of 4096x2048 with two
    // channels: 16 MiB, twice the limit. Much smaller frames would stay below it and leave the
    // banded path untested.
    const SpriteRecord record{"Whale", 3, {}, {SpritePalette{}}, {Anim("Swim", 2048, 1024, 4, 4)}};
    const AnimationBlockReader read = [](const SpriteAnimRecord& animation, Bytes& block, std::string&) {
        block = TransparentBlock(animation);
        return true;
    };
    std::map<int, std::map<std::string, Bytes>> files;
    for (const int jobs : {1, 4}) {
        const SpriteFileWriter write = [&files, jobs](const std::string& name, std::span<const std::uint8_t> bytes,
                                                      std::string&) {
            files[jobs][name] = Bytes(bytes.begin(), bytes.end());
            return true;
        };
        nlohmann::ordered_json document;
        std::string error;
        ASSERT_TRUE(ConvertSprite(record, read, write, document, error, 0, jobs)) << error;
    }
    EXPECT_EQ(files[1], files[4]);
    // Two equal results could be equally wrong, so one of them is decoded as well.
    render::PngImage sheet;
    std::string error;
    ASSERT_TRUE(render::ReadPng(files[1]["whale/swim.png"], sheet, error)) << error;
    EXPECT_EQ(sheet.width, 4096);
    EXPECT_EQ(sheet.height, 2048);
    EXPECT_EQ(sheet.channels, 2);
    // A transparent pixel is 0 in both channels, so the count has to reach all 16777216 bytes.
    EXPECT_EQ(std::count(sheet.pixels.begin(), sheet.pixels.end(), 0), 4096 * 2048 * 2);
}

TEST(SpriteToneGroups, TheFirstFourGuestSpritesInByteOrderGetGroups) {
    const auto script = [](std::string_view text) { return Inverted(text); };
    // The leftover entry shows that the map is replaced rather than added to, even when there is
    // no script at all.
    std::map<std::string, std::int32_t> groups = {{"stale", 1}};
    std::string error;
    ASSERT_TRUE(CollectToneGroups({}, groups, error)) << error;
    EXPECT_TRUE(groups.empty());

    // Names from both scripts are pooled, lowered and counted once, so Zed and zed are one sprite.
    // Byte order gives a, b_10, b_2, c, zed, because '1' sorts before '2'. zed comes fifth and
    // gets no group. Neither the gender nor the order in the scripts affects the numbers.
    ASSERT_TRUE(CollectToneGroups(
        {script("\"GUEST_A\" \"A_GENDER\" \"M\" \"A_SPRITE\" \"Zed\" \"GUEST_B\" \"B_GENDER\" \"F\" \"B_SPRITE\" \"b_2\""),
         script("\"GUEST_C\" \"C_GENDER\" \"M\" \"C_SPRITE\" \"b_10\" \"GUEST_D\" \"D_GENDER\" \"F\" \"D_SPRITE\" \"zed\""
                " \"GUEST_E\" \"E_GENDER\" \"F\" \"E_SPRITE\" \"a\" \"GUEST_F\" \"F_GENDER\" \"F\" \"F_SPRITE\" \"c\"")},
        groups, error))
        << error;
    EXPECT_EQ(groups, (std::map<std::string, std::int32_t>{{"a", 1}, {"b_10", 2}, {"b_2", 3}, {"c", 4}}));

    // The quotes stand at bytes 0, 8 and 10. The third has no partner, and its position is the one
    // reported.
    EXPECT_FALSE(CollectToneGroups({script("\"GUEST_A\" \"A")}, groups, error));
    EXPECT_EQ(error, "guest set: byte 10: odd number of quotes");
}

// Common ground for the whole-archive tests. GoogleTest builds a new fixture for each test, so
// each starts with an undamaged copy of the installation; tests that need a changed one fill a
// MemorySource of their own.
class SpriteConversion : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
        test::PutDirectory(TDM_IMAGES_INSTALLATION, source_);
    }

    // stats works in both directions: the job count and the exchange go in, the counts come out.
    // They are meaningful after a failure too, when they tell how much was stored.
    struct Run {
        bool ok = false;
        std::string error;
        SpriteConversionStats stats;
    };

    // Returns a failure instead of asserting, so tests of refusals can look at the error and the
    // partial counts. The exchange is only pointed to and must outlive the call.
    Run Convert(const ByteSource& source, PackSink& sink, int jobs = 1, const std::string& filter = "",
                UnitExchange* exchange = nullptr) {
        Run run;
        run.stats.jobs = jobs;
        run.stats.exchange = exchange;
        run.ok = ConvertSprites(source, sink, registry_, filter, run.stats, run.error);
        return run;
    }

    json_schema::Registry registry_;
    test::MemorySource source_;
};

TEST_F(SpriteConversion, EveryJobCountStoresTheSameFilesInTheSameOrder) {
    test::MemorySink sequential;
    const Run first = Convert(source_, sequential, 1);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.stats.sprites, 45);
    EXPECT_EQ(first.stats.animations, 78);
    EXPECT_EQ(first.stats.unique_frames, 565);
    EXPECT_EQ(first.stats.files, 169);
    // The stamp goes in last, so it can vouch only for files that are already stored.
    EXPECT_EQ(sequential.order.back(), kStamp);
    // Sprite by sprite: palettes, sheets, document.
    EXPECT_EQ(std::vector<std::string>(sequential.order.begin(), sequential.order.begin() + 5),
              (std::vector<std::string>{"sprites/hero.palettes.png", "sprites/hero/walk.png",
                                        "sprites/hero/walk_1.png", "sprites/hero/swim.png", "sprites/hero.json"}));
    // Threads may finish sprites in any order. Comparing the order as well as the contents shows
    // that the results still reach the sink in archive order.
    for (const int jobs : {2, 8, 16}) {
        test::MemorySink threaded;
        const Run run = Convert(source_, threaded, jobs);
        ASSERT_TRUE(run.ok) << run.error;
        EXPECT_EQ(threaded.order, sequential.order) << jobs;
        EXPECT_EQ(threaded.files, sequential.files) << jobs;
        EXPECT_EQ(run.stats.files, first.stats.files) << jobs;
    }
}

TEST_F(SpriteConversion, ShardsAndTheGathererStoreWhatALocalRunStores) {
    test::MemorySink local;
    ASSERT_TRUE(Convert(source_, local, 1).ok);
    // The shards and the gatherer below call the archive's own Convert, which stores no stamp; the
    // fixture's Convert goes through ConvertSprites, which does. Without this line the final
    // comparison would fail on that one file.
    local.files.erase(kStamp);

    testing::InProcessExchange exchange;
    // Each shard opens the archive for itself, as a separate worker would, and hands its results
    // to the exchange. Its own sink has to stay empty.
    for (int shard = 0; shard < 3; ++shard) {
        test::MemorySink nothing;
        SpriteArchive archive;
        std::string error;
        ASSERT_TRUE(OpenSpriteArchive(source_, archive, error)) << error;
        UnitExchange mine = exchange.Shard(shard, 3);
        SpriteConversionStats stats;
        stats.exchange = &mine;
        ASSERT_TRUE(archive.Convert(nothing, registry_, "", stats, error)) << error;
        EXPECT_TRUE(nothing.files.empty());
    }
    // One result per sprite, over all three shards together.
    ASSERT_EQ(exchange.emitted.size(), 45u);

    SpriteArchive archive;
    std::string error;
    ASSERT_TRUE(OpenSpriteArchive(source_, archive, error)) << error;
    UnitExchange gatherer = exchange.Gatherer();
    SpriteConversionStats stats;
    stats.exchange = &gatherer;
    test::MemorySink gathered;
    ASSERT_TRUE(archive.Convert(gathered, registry_, "", stats, error)) << error;
    EXPECT_EQ(gathered.files, local.files);
    EXPECT_EQ(stats.sprites, 45);
    EXPECT_EQ(stats.files, 169);

    // A result naming a file outside its sprite, and a missing result.
    ConversionUnitResult foreign;
    foreign.files.push_back({"../hero.json", Bytes{1}});
    // Unit 1 is the second sprite, tower. This replaces its good result, and the gatherer made
    // earlier sees the change because it looks into the exchange while converting.
    exchange.Put("sprites", 1, foreign);
    test::MemorySink refused;
    SpriteConversionStats again;
    again.exchange = &gatherer;
    EXPECT_FALSE(archive.Convert(refused, registry_, "", again, error));
    EXPECT_EQ(error, "sprite tower: the worker's result names the file ../hero.json");
    // The name is checked before anything is stored under it, so a path leading out of the sprites
    // directory never reaches the sink.
    EXPECT_EQ(refused.files.count("sprites/../hero.json"), 0u);
    // With the result gone, the gatherer reports the gap and doesn't convert the sprite itself.
    exchange.Forget("sprites", 1);
    EXPECT_FALSE(archive.Convert(refused, registry_, "", again, error));
    EXPECT_EQ(error, "sprite tower: no result from the worker that converted it");
}

// One sink serves the whole test, so each run meets the files and the stamp the previous steps
// left, and the steps can't be reordered. Its order list is cleared before a run to show that
// run's writes alone.
TEST_F(SpriteConversion, TheStampDecidesWhatARerunWrites) {
    test::MemorySink sink;
    ASSERT_TRUE(Convert(source_, sink).ok);
    // A copy, because later runs replace the stamp in the sink.
    const std::string stamp = sink.files[kStamp];

    // Unchanged: nothing written.
    sink.order.clear();
    Run rerun = Convert(source_, sink);
    ASSERT_TRUE(rerun.ok) << rerun.error;
    EXPECT_TRUE(rerun.stats.up_to_date);
    EXPECT_TRUE(sink.order.empty());
    EXPECT_EQ(rerun.stats.files, 0);

    // A new path-tile table: only the path-tile document, then the stamp.
    test::MemorySource changed;
    test::PutDirectory(TDM_IMAGES_INSTALLATION, changed);
    // A single record for mask 0 with value 9, the number masks[0] must show in the rewritten
    // document.
    changed.Put("Data/pathtiles.lde", Inverted("0 0 0 0 0 0 0 0 9\n"));
    sink.order.clear();
    Run refresh = Convert(changed, sink);
    ASSERT_TRUE(refresh.ok) << refresh.error;
    EXPECT_EQ(sink.order, (std::vector<std::string>{"sprites/pathtile_grass.json", "sprites/pathtile_10.json",
                                                     "sprites/pathtile_10b.json", "sprites/pathtile_stone.json",
                                                     "sprites/pathtile_sand.json", kStamp}));
    EXPECT_EQ(refresh.stats.sprites, 5);
    const nlohmann::json refreshed = nlohmann::json::parse(sink.files["sprites/pathtile_grass.json"]);
    EXPECT_EQ(refreshed["autotile"]["masks"][0], 9);

    // A stamp of the older output over the same files refreshes too.
    const std::string three = "tdm.sprite output 3" + stamp.substr(stamp.find('\n'), stamp.find("path tiles ") -
                                                                                        stamp.find('\n'));
    // The text keeps what lies between the first line break and the path tiles line, so it
    // describes the same archive but lacks that line. It is cut from the first stamp, not from the
    // one now in the sink, which belongs to the changed table.
    sink.files[kStamp] = three;
    sink.order.clear();
    ASSERT_TRUE(Convert(source_, sink).ok);
    EXPECT_EQ(sink.order, (std::vector<std::string>{"sprites/pathtile_grass.json", "sprites/pathtile_10.json",
                                                     "sprites/pathtile_10b.json", "sprites/pathtile_stone.json",
                                                     "sprites/pathtile_sand.json", kStamp}));
    // Back on the first table, the stamp has to match byte for byte, so it can't hold anything
    // that varies between runs.
    EXPECT_EQ(sink.files[kStamp], stamp);

    // A sprite's document gone: the stamp no longer counts.
    sink.files.erase("sprites/splash.json");
    sink.order.clear();
    Run full = Convert(source_, sink);
    ASSERT_TRUE(full.ok) << full.error;
    EXPECT_EQ(full.stats.files, 169);

    // A filtered run keeps a current stamp and removes one of another archive.
    sink.order.clear();
    // A filtered run handles only part of the archive, so it must not write a stamp, but one that
    // still holds may stay.
    ASSERT_TRUE(Convert(source_, sink, 1, "TOWER").ok);
    EXPECT_EQ(sink.files[kStamp], stamp);
    EXPECT_EQ(std::count(sink.order.begin(), sink.order.end(), kStamp), 0);
    sink.files[kStamp] = "tdm.sprite output 4\nheader 00\n";
    // No sprite matches xyz, yet the run succeeds and still removes the stamp, so the removal
    // doesn't depend on a sprite being stored.
    Run filtered = Convert(source_, sink, 1, "xyz");
    ASSERT_TRUE(filtered.ok) << filtered.error;
    EXPECT_EQ(filtered.stats.sprites, 0);
    EXPECT_EQ(sink.files.count(kStamp), 0u);
}

TEST_F(SpriteConversion, RefusalsAreOneLineAndLeaveNoStamp) {
    struct Case {
        std::string label;
        std::function<void(test::MemorySource&)> damage;
        std::string error;
        // Shows how far the run got. Problems of the archive as a whole appear before the first
        // sprite, hence 0. A missing last byte is noticed only at the sprite whose block needs it,
        // the last one, after 44 of 45 are stored.
        int sprites_stored;
    };
    const std::vector<Case> cases = {
        {"another revision", [](test::MemorySource& s) { s.At(kData)[3] ^= 1; },
         "LDSprite.dat does not start with the stamp and version of LDSprite.hdr (files of different revisions)",
         0},
        {"one byte short", [](test::MemorySource& s) { s.At(kData).pop_back(); },
         "sprite waiter: animation WALK_NORMAL: block outside LDSprite.dat", 44},
        {"no header", [](test::MemorySource& s) { s.Erase(kHeader); },
         "no Data/Sprites/LDSprite.hdr and LDSprite.dat under mem:", 0},
        {"no path tiles", [](test::MemorySource& s) { s.Erase("Data/pathtiles.lde"); },
         "no Data/pathtiles.lde under mem:", 0},
        {"damaged path tiles", [](test::MemorySource& s) { s.Put("Data/pathtiles.lde", Inverted("1")); },
         "pathtiles.lde: incomplete nine-field record", 0},
        {"header cut", [](test::MemorySource& s) { s.At(kHeader).resize(27); },
         "sprite header: truncated file header", 0},
    };
    for (const Case& c : cases) {
        // A new source for each case, since damage edits it in place and would otherwise carry
        // over.
        test::MemorySource source;
        test::PutDirectory(TDM_IMAGES_INSTALLATION, source);
        c.damage(source);
        test::MemorySink sink;
        // Two jobs, so the error and the count have to follow archive order even when sprites are
        // converted side by side.
        const Run run = Convert(source, sink, 2);
        EXPECT_FALSE(run.ok) << c.label;
        EXPECT_EQ(run.error, c.error) << c.label;
        EXPECT_EQ(run.stats.sprites, c.sprites_stored) << c.label;
        EXPECT_EQ(sink.files.count(kStamp), 0u) << c.label;
    }
}

TEST_F(SpriteConversion, NamesDifferingOnlyInCaseStopAfterTheFirst) {
    test::MemorySource source;
    test::PutDirectory(TDM_SPRITE_CASE_INSTALLATION, source);
    test::MemorySink sink;
    Run run = Convert(source, sink, 2);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error, "sprite guest occurs twice (names differ only in case)");
    // The clash is found when the second guest's turn comes, not up front, so 46 sprites are
    // already stored. The first guest's document stays, but without a stamp a later run can't take
    // the output for complete.
    EXPECT_EQ(run.stats.sprites, 46);
    EXPECT_EQ(sink.files.count("sprites/guest.json"), 1u);
    EXPECT_EQ(sink.files.count(kStamp), 0u);

    test::MemorySink none;
    // The filter leaves out both sprites named guest, so their clash doesn't stop this run.
    // Nothing is stored, not even a stamp.
    run = Convert(source, none, 1, "nosuchsprite");
    EXPECT_TRUE(run.ok) << run.error;
    EXPECT_TRUE(none.files.empty());
}

// The game reads every converted document and rebuilds, from the sheets, the
// run bytes the archive held.
TEST_F(SpriteConversion, TheGameRebuildsTheArchiveRunsFromTheSheets) {
    test::MemorySink sink;
    ASSERT_TRUE(Convert(source_, sink, 8).ok);
    test::ScratchDirectory scratch("sprite-pack");
    const std::filesystem::path sprites = scratch.path() / "packs" / "base" / "sprites";
    // The content code reads from a directory, so the sink's files are first laid out as a pack on
    // disk.
    for (const auto& [path, bytes] : sink.files) {
        const std::filesystem::path target = scratch.path() / "packs" / "base" / path;
        std::filesystem::create_directories(target.parent_path());
        test::WriteFileBytes(target, bytes);
    }
    SpriteHeader header;
    std::string error;
    ASSERT_TRUE(ParseSpriteHeader(source_.At(kHeader), header, error)) << error;
    const Bytes& data = source_.At(kData);
    for (const SpriteRecord& record : header.records) {
        content::SpriteDocument document;
        const std::string name = foundation::AsciiLowerText(record.name);
        ASSERT_TRUE(content::ReadSpriteDocument(sprites, name, false, document, error, true)) << error;
        // Animations are paired by position, so the counts must agree before the loop indexes both
        // lists.
        ASSERT_EQ(document.animations.size(), record.animations.size()) << name;
        for (std::size_t a = 0; a < record.animations.size(); ++a) {
            const SpriteAnimRecord& original = record.animations[a];
            const content::SpriteDocumentAnimation& animation = document.animations[a];
            // Skips the frame map and the offset table, the layout TransparentBlock also builds.
            // With 4 frames, 1 direction and 4 stored frames, the runs start 8 + 16 = 24 bytes
            // into the block.
            const std::size_t runs = original.block_offset + 2ull * original.frames * original.directions +
                                     4ull * original.unique_frames;
            std::vector<std::uint32_t> offsets(animation.unique_frames);
            Bytes rebuilt;
            ASSERT_TRUE(content::EncodeAnimationFrames(sprites, animation, 0, animation.unique_frames, 0, rebuilt,
                                                       offsets, error))
                << error;
            // std::equal compares only as many bytes as were rebuilt, so a result cut short would
            // pass without the size check. pixel_bytes counts the run bytes alone, without the two
            // tables.
            EXPECT_TRUE(std::equal(rebuilt.begin(), rebuilt.end(), data.begin() + static_cast<std::ptrdiff_t>(runs)) &&
                        rebuilt.size() == original.pixel_bytes)
                << name << " " << original.name;
            for (std::size_t u = 0; u < offsets.size(); ++u) {
                std::uint32_t stored = 0;
                // The offset table ends where the runs begin, so 4 bytes back per stored frame is
                // its start. memcpy is used because the table may begin at any byte, where reading
                // through a cast pointer could be misaligned. Offsets count from the first run
                // byte, so those of the rebuilt buffer compare directly.
                std::memcpy(&stored, data.data() + runs - 4ull * original.unique_frames + 4 * u, 4);
                EXPECT_EQ(offsets[u], stored) << name << " " << original.name << " frame " << u;
            }
        }
    }
}

}  // namespace
}  // namespace tdm::convert
