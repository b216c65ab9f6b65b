// Sprite documents read from the generated sprite directories: the listing,
// the records, the page layouts and frame maps, and one damaged document per
// error of the reader.
#include "content/sprites/SpriteDocument.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FileRead.h"
#include "image/PngReader.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;

// The two directories below are built from this path, and objects in one source file are
// initialized from top to bottom, so it has to stay first.
const fs::path kFixtures = TDM_SPRITE_FIXTURE_DIR;
const fs::path kSprites = kFixtures / "sprites/packs/base/sprites";
const fs::path kDamaged = kFixtures / "damaged/packs/base/sprites";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// read the test goes on with whatever the document then holds.
SpriteDocument Read(const std::string& name, bool rgb555 = false, bool palettes = true) {
    SpriteDocument document;
    std::string error;
    EXPECT_TRUE(ReadSpriteDocument(kSprites, name, rgb555, document, error, palettes)) << error;
    return document;
}

// The result refers into the document, so callers keep the document in a named variable instead of
// passing a temporary.
const SpriteDocumentAnimation& Animation(const SpriteDocument& document, const std::string& name) {
    for (const SpriteDocumentAnimation& animation : document.animations) {
        if (animation.name == name) {
            return animation;
        }
    }
    ADD_FAILURE() << "no animation " << name;
    // Static, so that the reference returned for an unknown name stays valid after the call; the
    // test has already been marked as failed.
    static const SpriteDocumentAnimation none;
    return none;
}

// The frame map of an animation in which frame i simply uses image i. Entries are 16 bits wide, so
// the values stay distinct up to a count of 65536.
std::vector<std::uint16_t> Identity(std::size_t count) {
    std::vector<std::uint16_t> map(count);
    for (std::size_t i = 0; i < count; ++i) {
        map[i] = static_cast<std::uint16_t>(i);
    }
    return map;
}

TEST(SpriteDocumentTest, KindTable) {
    struct Case {
        const char* name;
        std::int32_t kind;
        std::int32_t colors;
    };
    const Case cases[] = {{"ui", 1, 256},       {"special", 2, 256},          {"character", 3, 64},
                          {"building", 5, 256}, {"object_variants", 6, 64}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpriteKindFromName(c.name), c.kind) << c.name;
        EXPECT_EQ(SpritePaletteSize(c.kind), c.colors) << c.name;
    }
    EXPECT_EQ(SpritePaletteSize(kSpriteKindUnnamed), 256);
    // Names must match exactly, including case and trailing spaces; anything else here gives 0.
    for (const char* other : {"Building", "building ", "", "rgba"}) {
        EXPECT_EQ(SpriteKindFromName(other), 0) << other;
    }
    // 0 is also what an unknown name gives, so a failed name lookup passed on to SpritePaletteSize
    // throws instead of yielding a size.
    for (const std::int32_t kind : {0, 4, 7, 10, 12, -1}) {
        EXPECT_THROW(SpritePaletteSize(kind), std::runtime_error) << kind;
    }
}

TEST(SpriteDocumentTest, ListsTheSpritesOfPackAndOverlayButNotThePaletteModifiers) {
    // The old entry must disappear: the listing replaces the vector and does not append to it.
    std::vector<std::string> names = {"stale"};
    std::string error;
    ASSERT_TRUE(ListConvertedSprites(kSprites, names, error)) << error;
    EXPECT_EQ(names, (std::vector<std::string>{"grid", "hero", "modonly", "nocount", "pathtile_sand", "tower"}));

    // The overlay's own document is read; its palettes come from the pack.
    const SpriteDocument modonly = Read("modonly");
    EXPECT_EQ(modonly.name, "modonly");
    EXPECT_EQ(modonly.palettes.size(), 1u);

    const fs::path only_modifiers = kFixtures / "onlymods/packs/base/sprites";
    EXPECT_FALSE(ListConvertedSprites(only_modifiers, names, error));
    // A failed listing empties the vector too, so the names from the successful call above do not
    // linger.
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(error, only_modifiers.string() + ": no converted sprites (Import the game data again)");
}

TEST(SpriteDocumentTest, CharacterWithPalettesAndFrameMap) {
    const SpriteDocument hero = Read("hero");
    EXPECT_EQ(hero.name, "hero");
    EXPECT_EQ(hero.kind, kSpriteKindCharacter);
    EXPECT_EQ(hero.tone_group, 2);
    EXPECT_EQ(hero.depth_extents, 0u);
    EXPECT_FALSE(hero.has_autotile);
    ASSERT_EQ(hero.animations.size(), 2u);

    const SpriteDocumentAnimation& swim = hero.animations[0];
    EXPECT_EQ(swim.name, "swim");
    EXPECT_EQ(swim.plane, "");
    EXPECT_EQ(swim.directions, 2);
    EXPECT_EQ(swim.frames, 7);
    EXPECT_EQ(swim.width, 13);
    EXPECT_EQ(swim.height, 7);
    EXPECT_EQ(swim.hotspot_x, 6);
    EXPECT_EQ(swim.hotspot_y, -3);
    // 2 directions of 7 frames make 14 images. A page holds 12 of them, in 4 rows of 3 columns, so
    // the last 2 need a second sheet.
    EXPECT_EQ(swim.unique_frames, 14);
    EXPECT_EQ(swim.columns, 3);
    EXPECT_EQ(swim.frames_per_page, 12);
    EXPECT_EQ(swim.run_length, 5);
    EXPECT_EQ(swim.sheets, (std::vector<std::string>{"hero/swim.png", "hero/swim_p1.png"}));
    EXPECT_EQ(swim.frame_map, Identity(14));

    const SpriteDocumentAnimation& idle = hero.animations[1];
    // 127 is the largest run length that passes; the damaged document with 128 is refused.
    EXPECT_EQ(idle.run_length, 127);
    ASSERT_EQ(idle.frame_map.size(), 40u);
    // The map has one entry per direction and frame, direction by direction, and 40 entries share
    // 10 images. Direction 7, frame 4 is entry 39 and points at image 1.
    for (std::size_t d = 0; d < 8; ++d) {
        for (std::size_t f = 0; f < 5; ++f) {
            EXPECT_EQ(idle.frame_map[d * 5 + f], (d + f) % 10);
        }
    }
}

// Each colour from the palette PNG's own bytes in both 16-bit layouts.
TEST(SpriteDocumentTest, PalettesInBothLayouts) {
    render::PngImage png;
    std::string error;
    const auto bytes = foundation::ReadBinaryFile(kSprites / "hero.palettes.png");
    // The test stops here if the file cannot be read, because the result is dereferenced next.
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(render::ReadPng(*bytes, png, error)) << error;
    ASSERT_EQ(png.width, 64);
    ASSERT_EQ(png.height, 3);

    const SpriteDocument rgb565 = Read("hero", false);
    const SpriteDocument rgb555 = Read("hero", true);
    EXPECT_EQ(rgb565.palette_count, 3);
    ASSERT_EQ(rgb565.palettes.size(), 3u);
    ASSERT_EQ(rgb555.palettes.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        ASSERT_EQ(rgb565.palettes[p].size(), 64u);
        for (std::size_t c = 0; c < 64; ++c) {
            // A PNG row is one palette, with three bytes per colour. Colour 2 of palette 1
            // therefore starts at byte (64 + 2) * 3 = 198.
            const unsigned r = png.pixels[(p * 64 + c) * 3];
            const unsigned g = png.pixels[(p * 64 + c) * 3 + 1];
            const unsigned b = png.pixels[(p * 64 + c) * 3 + 2];
            EXPECT_EQ(rgb565.palettes[p][c], (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)) << p << " " << c;
            EXPECT_EQ(rgb555.palettes[p][c], (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)) << p << " " << c;
        }
    }

    // With palettes switched off no colours are loaded, yet the count and the animations still
    // come from the document.
    const SpriteDocument metadata = Read("hero", false, false);
    EXPECT_TRUE(metadata.palettes.empty());
    EXPECT_EQ(metadata.palette_count, 3);
    EXPECT_EQ(metadata.animations.size(), 2u);

    // Without "palette_count" the PNG's rows decide.
    EXPECT_EQ(Read("nocount").palette_count, 4);
    EXPECT_EQ(Read("nocount").palettes.size(), 4u);
}

TEST(SpriteDocumentTest, BuildingPlanesAndDepthExtents) {
    const SpriteDocument tower = Read("tower");
    EXPECT_EQ(tower.kind, kSpriteKindBuilding);
    // Four extents share one word, the first in the lowest byte: 1, 2, 3 and 250 give 0xFA030201.
    // The operands are unsigned because 250 shifted by 24 would not fit a signed int.
    EXPECT_EQ(tower.depth_extents, 1u | 2u << 8 | 3u << 16 | 250u << 24);
    EXPECT_EQ(tower.palettes.size(), 2u);
    // The palette length follows the kind: 256 colours for a building, against 64 for the
    // character above.
    EXPECT_EQ(tower.palettes.at(0).size(), 256u);
    EXPECT_EQ(Animation(tower, "image").plane, "color");
    EXPECT_EQ(Animation(tower, "shadow").plane, "shadow");
    EXPECT_EQ(Animation(tower, "pick").plane, "pick");
}

TEST(SpriteDocumentTest, RowsAndPages) {
    const SpriteDocument grid = Read("grid");
    struct Case {
        const char* animation;
        std::int32_t frames_per_page;
        std::size_t sheets;
    };
    // 40 frames of 6 columns: 7 rows, one page. 10 frames of 3 columns: 4
    // rows and one page, or with "rows" 2 two pages of 6.
    const Case cases[] = {{"walk", 42, 1}, {"norows", 12, 1}, {"tworows", 6, 2}};
    for (const Case& c : cases) {
        const SpriteDocumentAnimation& animation = Animation(grid, c.animation);
        // The figure counts the cells of a page, not the frames in use, so walk has 42 cells for
        // its 40 frames.
        EXPECT_EQ(animation.frames_per_page, c.frames_per_page) << c.animation;
        EXPECT_EQ(animation.sheets.size(), c.sheets) << c.animation;
        // Without repeated images the reader still supplies a full map, so code using it needs no
        // special case for these animations.
        EXPECT_EQ(animation.frame_map, Identity(animation.unique_frames)) << c.animation;
    }
    EXPECT_EQ(Animation(grid, "walk").frame_map.size(), 40u);
}

TEST(SpriteDocumentTest, AutotileTable) {
    const SpriteDocument sand = Read("pathtile_sand", false, false);
    EXPECT_TRUE(sand.has_autotile);
    EXPECT_EQ(sand.autotile_full, 67);
    for (std::size_t m = 0; m < 256; ++m) {
        // Masks 17 and 255 have no frame number of the pattern and must read 255; the others
        // repeat from 0 to 69, so mask 75 gives 5.
        const std::uint8_t expected = (m == 17 || m == 255) ? 255 : static_cast<std::uint8_t>(m % 70);
        EXPECT_EQ(sand.autotile_masks[m], expected) << m;
    }
    // A record read earlier leaves nothing behind.
    SpriteDocument reused = sand;
    std::string error;
    ASSERT_TRUE(ReadSpriteDocument(kSprites, "grid", false, reused, error, false)) << error;
    EXPECT_FALSE(reused.has_autotile);
    // Mask 5 held 5 in the sand document, so 0 proves that the table was reset along with the
    // flag.
    EXPECT_EQ(reused.autotile_masks[5], 0);
}

TEST(SpriteDocumentTest, DamagedDocumentsGiveTheirMessages) {
    // own_path marks failures to open or decode the palette file itself, whose message starts with
    // that file. A palette that decodes but has the wrong shape is reported under the document's
    // path, followed by the palette's.
    struct Case {
        const char* name;
        std::string message;  // after "<document path>: ", unless `own_path`
        bool own_path = false;
    };
    const std::string palette_dir = kDamaged.string() + "/";
    // Covers the JSON syntax, the header, the autotile table, the palettes and then the counts,
    // sheets, paths and types of an animation. The number 65538 has to be refused rather than cut
    // to 16 bits, where it would turn into a plausible 2.
    const Case cases[] = {
        {"missing_palettes", palette_dir + "absent.palettes.png: cannot open (Import the game data again)", true},
        {"undecodable_palettes", palette_dir + "garbage.palettes.png: not a PNG file", true},
        {"version2", "not an tdm.sprite version 1 document"},
        {"other_format", "not an tdm.sprite version 1 document"},
        {"not_json", "[json.exception.parse_error.101] parse error at line 1, column 39: syntax error while "
                     "parsing object key - unexpected end of input; expected string literal"},
        {"rgba", "only indexed sprites are supported"},
        {"capital_kind", "unrecognized kind"},
        {"masks255", "autotile requires 256 masks"},
        {"mask_minus2", "autotile mask frame outside -1..255"},
        {"full256", "autotile full frame outside 0..255"},
        {"character256", "palette_colors does not fit the kind"},
        {"negative_count", "metadata requires a positive palette_count (Import the game data again)"},
        {"gray_palettes", palette_dir + "gray.palettes.png: not an RGB palette of 64 colors"},
        {"narrow_palettes", palette_dir + "narrow.palettes.png: not an RGB palette of 64 colors"},
        {"count_mismatch", "palette_count does not match the palette PNG"},
        {"run_length128", "animation walk: empty or out-of-range counts"},
        {"run_length0", "animation walk: empty or out-of-range counts"},
        {"zero_frames", "animation walk: empty or out-of-range counts"},
        {"zero_columns", "animation walk: empty or out-of-range counts"},
        {"huge_page", "animation walk: empty or out-of-range counts"},
        {"zero_rows", "animation walk: empty sheet page"},
        {"negative_rows", "animation walk: empty sheet page"},
        {"sheets_for_pages", "animation walk: 2 sheets for 1 pages"},
        {"frame_map_size", "animation walk: frame_map size"},
        {"frame_map_outside", "animation walk: frame_map outside the unique frames"},
        {"frames_differ", "animation walk: no frame_map, but frames differ"},
        {"unsafe_sheet", "animation walk: ../walk.png: not a relative path inside the pack"},
        {"unsafe_palettes", "/tmp/x.png: not a relative path inside the pack"},
        {"no_palette_colors", "[json.exception.out_of_range.403] key 'palette_colors' not found"},
        {"short_size", "[json.exception.out_of_range.401] array index 1 is out of range"},
        {"short_hotspot", "[json.exception.out_of_range.401] array index 1 is out of range"},
        {"short_depth_extents", "[json.exception.out_of_range.401] array index 3 is out of range"},
        {"string_frames", "[json.exception.type_error.302] type must be number, but is string"},
        {"wide_frames", "number outside engine range: 65538"},
        {"animations_object", "[json.exception.type_error.302] type must be array, but is object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteDocument document;
        std::string error;
        // Palettes are switched on, since the cases about palette files would not reach their
        // checks otherwise.
        EXPECT_FALSE(ReadSpriteDocument(kDamaged, c.name, false, document, error, true));
        const std::string path = (kDamaged / (std::string(c.name) + ".json")).string();
        EXPECT_EQ(error, c.own_path ? c.message : path + ": " + c.message);
    }

    // Metadata only and no count fails, although nothing else is wrong.
    SpriteDocument nocount;
    std::string message;
    // The same document reads well with palettes on, where the four rows of the PNG supply the
    // count.
    EXPECT_FALSE(ReadSpriteDocument(kSprites, "nocount", false, nocount, message, false));
    EXPECT_EQ(message, (kSprites / "nocount.json").string() +
                           ": metadata requires a positive palette_count (Import the game data again)");

    // The good base document reads, with and without palettes.
    SpriteDocument document;
    std::string error;
    EXPECT_TRUE(ReadSpriteDocument(kDamaged, "base", true, document, error, true)) << error;
    EXPECT_TRUE(ReadSpriteDocument(kDamaged, "base", true, document, error, false)) << error;

    EXPECT_FALSE(ReadSpriteDocument(kDamaged, "absent", false, document, error, true));
    EXPECT_EQ(error, (kDamaged / "absent.json").string() + ": cannot open (Import the game data again)");
    // The name is checked with its .json ending before it is joined to the directory, so the
    // message shows neither the directory nor an open failure.
    EXPECT_FALSE(ReadSpriteDocument(kDamaged, "../base", false, document, error, true));
    EXPECT_EQ(error, "../base.json: not a relative path inside the pack");
}

// A failed read leaves what was read before the failing check.
TEST(SpriteDocumentTest, FailedReadKeepsWhatWasRead) {
    SpriteDocument document;
    std::string error;
    ASSERT_FALSE(ReadSpriteDocument(kDamaged, "frames_differ", false, document, error, true));
    // The name comes from inside the document, not from the file, which is called frames_differ.
    EXPECT_EQ(document.name, "base");
    EXPECT_EQ(document.palettes.size(), 2u);
    // The animation that fails is already in the list with its counts filled in. Unlike
    // ReadScenario, this reader writes straight into the caller's record, so callers must go by
    // the return value and not by what the record holds.
    ASSERT_EQ(document.animations.size(), 1u);
    EXPECT_EQ(document.animations[0].frames, 3);
}

}  // namespace
}  // namespace tdm::content
