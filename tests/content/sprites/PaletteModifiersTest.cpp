// The palette toning tables read from the generated packs: both 16-bit
// layouts, the metadata and image checks with the paths in front, and the mod
// overlay.
#include "content/sprites/PaletteModifiers.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace tdm::content {
namespace {

namespace fs = std::filesystem;

const fs::path kPacks = fs::path(TDM_SPRITE_FIXTURE_DIR) / "modifiers";

// Returns the pack root; the reader itself goes on to the sprites directory below it, as the error
// paths in the last test show.
fs::path PackRoot(const std::string& name) {
    return kPacks / name / "packs/base";
}

using Table = std::array<std::uint16_t, kPaletteModifierEntries>;

TEST(PaletteModifiersTest, WhiteAndDarkGrayInBothLayouts) {
    Table rgb565{};
    Table rgb555{};
    std::string error;
    ASSERT_TRUE(ReadPaletteModifiers(PackRoot("good"), true, rgb565, error)) << error;
    ASSERT_TRUE(ReadPaletteModifiers(PackRoot("good"), false, rgb555, error)) << error;
    // White fills all 16 bits in the 5-6-5 layout but leaves the top bit clear in 5-5-5.
    EXPECT_EQ(rgb565[0], 0xFFFF);
    EXPECT_EQ(rgb555[0], 0x7FFF);
    // A gray of 8, 8, 8 shifts down to 1, 2, 1 with six green bits and to 1, 1, 1 with five, which
    // gives 0x0841 and 0x0421.
    EXPECT_EQ(rgb565[1], 0x0841);
    EXPECT_EQ(rgb555[1], 0x0421);
    // Entry t * 64 + c is table t, colour c: (c * 4, t * 20, (c + t) * 3).
    for (unsigned t = 0; t < 12; ++t) {
        // Table 0 starts at colour 2 because its first two entries are the white and gray checked
        // above, not the pattern. For t = 1 and c = 10 entry 74 comes from (40, 20, 33), so it is
        // 0x28A4 in the first layout and 0x1444 in the second.
        for (unsigned c = (t == 0 ? 2 : 0); c < 64; ++c) {
            const unsigned r = c * 4 % 256;
            const unsigned g = t * 20 % 256;
            const unsigned b = (c + t) * 3 % 256;
            EXPECT_EQ(rgb565[t * 64 + c], (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)) << t << " " << c;
            EXPECT_EQ(rgb555[t * 64 + c], (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)) << t << " " << c;
        }
    }
}

TEST(PaletteModifiersTest, FloatingColorsAndTheOverlayAreAccepted) {
    // The first entry is enough here: white shows that the colours were read and scaled as in the
    // plain pack.
    for (const char* pack : {"colors_float", "overlay"}) {
        Table colors{};
        std::string error;
        EXPECT_TRUE(ReadPaletteModifiers(PackRoot(pack), true, colors, error)) << pack << ": " << error;
        EXPECT_EQ(colors[0], 0xFFFF) << pack;
    }
}

TEST(PaletteModifiersTest, ErrorsNameTheFileBeingRead) {
    // file is the one the message must name, since the metadata and the image are separate files
    // that fail separately.
    struct Case {
        const char* pack;
        const char* file;
        std::string message;
    };
    const Case cases[] = {
        {"tables13", "palette_modifiers.json", "invalid palette modifiers metadata"},
        {"alpha", "palette_modifiers.png", "palette modifiers image must be 64 x 12 RGB8"},
        {"missing", "palette_modifiers.json", "cannot open (Import the game data again)"},
        {"notjson", "palette_modifiers.json",
         "[json.exception.parse_error.101] parse error at line 1, column 12: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"absent_pack", "palette_modifiers.json", "cannot open (Import the game data again)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        Table colors{};
        // The filler differs from the zeros of a fresh table, so a failing read that cleared or
        // partly filled the output would be noticed.
        colors.fill(0x1234);
        std::string error;
        EXPECT_FALSE(ReadPaletteModifiers(PackRoot(c.pack), true, colors, error));
        EXPECT_EQ(error, (PackRoot(c.pack) / "sprites" / c.file).string() + ": " + c.message);
        EXPECT_EQ(colors[0], 0x1234) << "written only on success";
    }
}

}  // namespace
}  // namespace tdm::content
