// The day-night present, the lines and the palette-modifier specs against an
// independent Python transcription (tests/fixtures/day_night.py), the four
// present variants against golden images, and their edge cases.
#include "render/DayNightPresent.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Fnv1a.h"
#include "render/CaseLines.h"
#include "render/ImageMagick.h"
#include "render/Lines.h"
#include "render/PaletteModifierRanges.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

using Present = void (*)(const DayNightFrame&, std::uint16_t*, std::int32_t);

// Holds one reader over the case file for the whole suite. Its position only moves forward, so
// whatever reads from it must consume every field in the order the file was written.
class DayNightCases : public ::testing::Test {
protected:
    // Loaded once before the suite's first test. A file that cannot be opened gives an empty
    // reader, which the test reports by its path.
    static void SetUpTestSuite() { cases_ = new test::CaseBytes(TDM_DAY_NIGHT_CASES); }
    static void TearDownTestSuite() {
        delete cases_;
        cases_ = nullptr;
    }
    // The file holds the present cases, then the lines, then the specs; each
    // test reads its share in that order.
    static test::CaseBytes* cases_;
};
test::CaseBytes* DayNightCases::cases_ = nullptr;

// Each section starts with its number of cases. Mismatches use ASSERT so that the test stops at
// once: continuing after an early exit from a case would read later fields from the wrong place.
TEST_F(DayNightCases, PresentsLinesAndPaletteSpecsAgreeWithTheTranscription) {
    test::CaseBytes& in = *cases_;
    ASSERT_FALSE(in.empty()) << TDM_DAY_NIGHT_CASES;

    const auto presents = in.Next<std::uint32_t>();
    for (std::uint32_t n = 0; n < presents; ++n) {
        DayNightFrame frame;
        frame.rgb555 = in.Next<std::uint8_t>();
        frame.doubled = in.Next<std::uint8_t>();
        frame.mode = in.Next<std::int32_t>();
        frame.width = in.Next<std::int32_t>();
        frame.height = in.Next<std::int32_t>();
        frame.panel_height = in.Next<std::int32_t>();
        // The pitch in the file counts 16-bit pixels, while PresentDayNight takes bytes, hence the
        // doubling at the call.
        const auto pitch = in.Next<std::int32_t>();
        const bool has_haze = in.Next<std::uint8_t>() != 0;
        const auto table = in.Many<std::uint16_t>(kLightingTableSize);
        // A case without haze has no haze bytes in the file, so nothing may be consumed for it.
        const auto haze = in.Many<std::uint8_t>(has_haze ? kHazeTableSize : 0);
        const std::size_t entries = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
        const auto world = in.Many<std::uint32_t>(entries);
        const auto light = in.Many<std::uint8_t>(entries);
        const auto fill = in.Next<std::uint16_t>();
        const auto expected = in.Many<std::uint16_t>(static_cast<std::size_t>(frame.height) * pitch);
        // Checked before the frame is used, because reads past the end return zeros and would
        // otherwise look like a real case.
        ASSERT_FALSE(in.failed()) << "case file truncated at present " << n;
        // The frame only borrows these buffers; the vectors live until the end of the loop pass,
        // past the call that reads them.
        frame.world = world.data();
        frame.light = light.data();
        frame.lighting = table.data();
        // Null tells the present that there is no haze. The pointer of an empty vector need not be
        // null, so it cannot serve for that.
        frame.haze = has_haze ? haze.data() : nullptr;
        // The target starts with the case's own fill value, and the expected image covers the full
        // pitch. Pixels the present should leave alone, such as the padding right of each row, are
        // therefore compared too.
        std::vector<std::uint16_t> out(expected.size(), fill);
        PresentDayNight(frame, out.data(), pitch * 2);
        ASSERT_EQ(out, expected) << "present " << n << ": " << frame.width << "x" << frame.height << " panel "
                                 << frame.panel_height << (frame.rgb555 ? " 555" : " 565")
                                 << (frame.doubled ? " doubled" : "") << " mode " << frame.mode
                                 << (has_haze ? " haze" : "");
    }
    // Guards against a case file so small that the loop proves little.
    EXPECT_GE(presents, 100u);

    const auto lines = in.Next<std::uint32_t>();
    std::uint32_t drawn = 0;
    for (std::uint32_t n = 0; n < lines; ++n) {
        // In file order: box width, box height, then x and y of the first point and of the second.
        std::int32_t v[6];
        for (auto& x : v) x = in.Next<std::int32_t>();
        const bool ok = in.Next<std::uint8_t>() != 0;
        // The record is stored even for a rejected line, so it is read before the outcome is
        // looked at.
        LineRecord want;
        want.x = in.Next<std::int32_t>();
        want.y = in.Next<std::int32_t>();
        want.dx = in.Next<std::int32_t>();
        want.dy = in.Next<std::int32_t>();
        want.step_x = in.Next<std::int32_t>();
        want.x_major = in.Next<std::uint8_t>();
        const std::string label = "line " + std::to_string(n) + ": " + std::to_string(v[2]) + "," +
                                  std::to_string(v[3]) + " to " + std::to_string(v[4]) + "," + std::to_string(v[5]) +
                                  " in " + std::to_string(v[0]) + "x" + std::to_string(v[1]);
        LineRecord line;
        ASSERT_EQ(SetupLine(v[0], v[1], v[2], v[3], v[4], v[5], line), ok) << label;
        // A rejected line has no counts or hashes in the file, so reading them here would shift
        // every later case.
        if (!ok) {
            continue;
        }
        ASSERT_EQ(line.x, want.x) << label;
        ASSERT_EQ(line.y, want.y) << label;
        ASSERT_EQ(line.dx, want.dx) << label;
        ASSERT_EQ(line.dy, want.dy) << label;
        ASSERT_EQ(line.step_x, want.step_x) << label;
        ASSERT_EQ(line.x_major, want.x_major) << label;
        // Rows are six entries wider than the box. A pixel drawn past the right edge then lands in
        // padding, where it changes the offsets and the count, instead of blending into the next
        // row.
        const std::int32_t pitch = v[0] + 6;
        const std::size_t size = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(v[1]);
        std::vector<std::uint16_t> target(size, 0x1234);
        std::vector<std::uint32_t> world(size);
        for (std::size_t i = 0; i < size; ++i) {
            // The upper half differs from entry to entry, so a draw that damages it shows. The
            // lower half starts at 0x1234, which differs from the drawn 0xABCD, so each written
            // entry can be told apart.
            world[i] = (static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFF0000u) | 0x1234u;
        }
        const std::vector<std::uint32_t> before = world;
        DrawLine16(line, 0xABCD, target.data(), pitch, v[0], v[1]);
        DrawLine32(line, 0xABCD, world.data(), pitch, v[0], v[1]);
        // The offsets each target changed, as the transcription lists them.
        std::vector<std::uint8_t> offsets16;
        std::vector<std::uint8_t> offsets32;
        std::uint32_t count16 = 0;
        std::uint32_t count32 = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const auto o = static_cast<std::uint32_t>(i);
            // Offsets are hashed as four little-endian bytes regardless of the host: offset 515 is
            // 0x0203 and gives 03 02 00 00.
            const std::uint8_t le[4] = {static_cast<std::uint8_t>(o), static_cast<std::uint8_t>(o >> 8),
                                        static_cast<std::uint8_t>(o >> 16), static_cast<std::uint8_t>(o >> 24)};
            if (target[i] != 0x1234) {
                ASSERT_EQ(target[i], 0xABCD) << label;
                offsets16.insert(offsets16.end(), le, le + 4);
                ++count16;
            }
            if (world[i] != before[i]) {
                // Drawing into the world buffer replaces the low 16 bits, the colour, and must
                // keep the high 16 bits.
                ASSERT_EQ(world[i], (before[i] & 0xFFFF0000u) | 0xABCDu) << label;
                offsets32.insert(offsets32.end(), le, le + 4);
                ++count32;
            }
        }
        const auto want_count16 = in.Next<std::uint32_t>();
        const auto want_hash16 = in.Next<std::uint32_t>();
        const auto want_count32 = in.Next<std::uint32_t>();
        const auto want_hash32 = in.Next<std::uint32_t>();
        // The count is compared before the hash, so a wrong number of pixels is told apart from
        // the right number in the wrong places.
        ASSERT_EQ(count16, want_count16) << label << " (16-bit)";
        ASSERT_EQ(foundation::Fnv1a32(foundation::kFnv1a32Seed, offsets16), want_hash16) << label << " (16-bit)";
        ASSERT_EQ(count32, want_count32) << label << " (world)";
        ASSERT_EQ(foundation::Fnv1a32(foundation::kFnv1a32Seed, offsets32), want_hash32) << label << " (world)";
        // Counts the lines that touched the world buffer. The minimum after the loop makes sure
        // that enough of the cases are not simply rejected or clipped away.
        drawn += count32 > 0 ? 1 : 0;
    }
    EXPECT_EQ(lines, 10000u);
    EXPECT_GT(drawn, 1500u);

    const auto specs = in.Next<std::uint32_t>();
    for (std::uint32_t n = 0; n < specs; ++n) {
        const auto type = in.Next<std::int32_t>();
        const auto variant = in.Next<std::int32_t>();
        const auto tone = in.Next<float>();
        const auto override_value = in.Next<float>();
        const bool extra = in.Next<std::uint8_t>() != 0;
        const std::string label = "type " + std::to_string(type) + " variant " + std::to_string(variant) + " tone " +
                                  std::to_string(tone) + " override " + std::to_string(override_value) +
                                  (extra ? " extra" : "");
        const PaletteModifierSpec spec = BuildPaletteModifierSpec(type, variant, tone, override_value, extra);
        // Each assertion takes the next value from the file, so their order is the file's field
        // order and cannot be rearranged.
        ASSERT_EQ(spec.active, in.Next<std::uint8_t>()) << label;
        ASSERT_EQ(spec.from_row, in.Next<std::int32_t>()) << label;
        ASSERT_EQ(spec.to_row, in.Next<std::int32_t>()) << label;
        // Compared as bit patterns, so the weight has to be identical to the last bit; 0.0 and
        // -0.0 would count as different.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(spec.weight), std::bit_cast<std::uint32_t>(in.Next<float>())) << label;
        ASSERT_EQ(spec.range_count, in.Next<std::int32_t>()) << label;
        // All slots are compared, including those at or beyond range_count, so unused slots must
        // hold the expected values too.
        for (const PaletteRange& range : spec.ranges) {
            ASSERT_EQ(range.first, in.Next<std::int32_t>()) << label;
            ASSERT_EQ(range.last, in.Next<std::int32_t>()) << label;
        }
    }
    EXPECT_GT(specs, 1000u);
    // Together the two checks show that the file was used up exactly: no bytes left over and no
    // read past the end.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.failed());
}

// --- The goldens: an 800 x 600 scene built as tests/fixtures/day_night.py builds it ---

std::vector<std::uint16_t> DaylightTable(bool rgb555) {
    // Each light level takes 128 entries: red from 0, green from 32, and blue after green. Green
    // has 32 entries in 555 and 64 in 565, so blue starts at 64 or at 96.
    std::vector<std::uint16_t> table(kLightingTableSize);
    for (int level = 0; level < kLightLevels; ++level) {
        const int base = 128 * level;
        // Brightness falls linearly with the level: 31 stays 31 at level 0, becomes 31 * 9 / 18 =
        // 15 at level 9 and 31 / 18 = 1 at level 17.
        const auto scaled = [&](int v) { return static_cast<std::uint16_t>(v * (18 - level) / 18); };
        for (int v = 0; v < 32; ++v) {
            // Entries are stored already shifted into their channel's position, so a lit pixel is
            // the sum of three lookups.
            table[base + v] = static_cast<std::uint16_t>(scaled(v) << (rgb555 ? 10 : 11));
            table[base + (rgb555 ? 64 : 96) + v] = scaled(v);
        }
        for (int v = 0; v < (rgb555 ? 32 : 64); ++v) {
            table[base + 32 + v] = static_cast<std::uint16_t>(scaled(v) << 5);
        }
    }
    return table;
}

TEST(DayNightPresentTest, EachVariantPresentsTheGoldenScene) {
    // The PNG conversion and the comparison both run ImageMagick programs, so without them the
    // test is skipped, not failed.
    if (!test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    constexpr int kW = 800;
    constexpr int kH = 600;
    const struct {
        const char* name;
        bool rgb555;
        bool doubled;
        std::int32_t mode;
    } variants[] = {
        {"rows555", true, false, 1},
        {"rows565", false, false, 0},
        {"doubled555", true, true, 0},
        {"doubled565", false, true, 1},
    };
    test::ScratchDirectory scratch("daynight-golden");
    for (const auto& v : variants) {
        std::vector<std::uint32_t> world;
        std::vector<std::uint8_t> light;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const int r = (x * 7 + y) & 31;
                // Green uses six bits in 565 and five in 555, so the two formats show different
                // scenes and each variant has its own golden image.
                const int g = ((x >> 2) + y * 3) & (v.rgb555 ? 31 : 63);
                const int b = (x ^ y) & 31;
                const int c = v.rgb555 ? (r << 10 | g << 5 | b) : (r << 11 | g << 5 | b);
                // The low half of a world entry is the colour. The high half gets an unrelated
                // pattern, which shows in the image if the present lets it through.
                world.push_back((static_cast<std::uint32_t>((x * 13 + y * 5) & 0xFFFF) << 16) |
                                static_cast<std::uint32_t>(c));
                // Tiles of 40 x 30 pixels step through the levels 0 to 17. At x = 80, y = 30 the
                // level is 2 + 1 = 3.
                light.push_back(static_cast<std::uint8_t>((x / 40 + y / 30) % 18));
            }
        }
        std::vector<std::uint8_t> haze(kHazeTableSize);
        for (int i = 0; i < kHazeTableSize; ++i) {
            // Gives offsets from 0 to 3: i = 5 makes 25 >> 3 = 3, and i = 7 makes 35 >> 3 = 4,
            // which wraps to 0.
            haze[i] = static_cast<std::uint8_t>(((i * 5) >> 3) % 4);
        }
        const std::vector<std::uint16_t> table = DaylightTable(v.rgb555);
        DayNightFrame frame{v.mode, kW, kH, 40, static_cast<std::uint8_t>(v.rgb555), static_cast<std::uint8_t>(v.doubled),
                            world.data(), light.data(), table.data(), haze.data()};
        // Starts at zero, so whatever the present does not write comes out black in the image.
        std::vector<std::uint16_t> out(static_cast<std::size_t>(kW) * kH, 0);
        PresentDayNight(frame, out.data(), kW * 2);
        std::string rgb;
        for (const std::uint16_t p : out) {
            const int r = v.rgb555 ? (p >> 10) & 31 : (p >> 11) & 31;
            const int g = v.rgb555 ? (p >> 5) & 31 : (p >> 5) & 63;
            const int b = p & 31;
            // Widens five bits to eight by repeating the top bits, so 31 becomes 248 | 7 = 255 and
            // 16 becomes 128 | 4 = 132. Six-bit green repeats its top two bits for the same
            // reason. Full intensity thus maps to full white.
            rgb.push_back(static_cast<char>((r << 3) | (r >> 2)));
            rgb.push_back(static_cast<char>(v.rgb555 ? (g << 3) | (g >> 2) : (g << 2) | (g >> 4)));
            rgb.push_back(static_cast<char>((b << 3) | (b >> 2)));
        }
        const std::filesystem::path raw = scratch.path() / (std::string(v.name) + ".rgb");
        const std::filesystem::path png = scratch.path() / (std::string(v.name) + ".png");
        test::WriteFileBytes(raw, rgb);
        std::string output;
        // Raw RGB data has no header, so the size and depth must be given and must match the bytes
        // written above.
        ASSERT_TRUE(test::RunConvert({"-size", "800x600", "-depth", "8", "rgb:" + raw.string(), png.string()}, output))
            << output;
        const std::string golden = std::string(TDM_GOLDEN_DIR) + "/daynight/" + v.name + ".png";
        // The AE metric counts differing pixels, and "compare" exits with success only when the
        // images match. "null:" discards the difference picture.
        EXPECT_TRUE(test::RunProgram("compare", {"-metric", "AE", png.string(), golden, "null:"}, output))
            << v.name << " differs from " << golden;
    }
}

// --- Edge cases ---

TEST(DayNightPresentTest, ModesRowCountsAndClearing) {
    // An input of 0 gives mode 0 even with the flag set; for an input of 3 the flag chooses
    // between mode 1 and mode 2.
    EXPECT_EQ(DayNightMode(0, true), 0);
    EXPECT_EQ(DayNightMode(3, true), 1);
    EXPECT_EQ(DayNightMode(3, false), 2);
    // In mode 0 clearing follows the flag. Mode 1 clears without it, and mode 2 does not clear
    // even with it.
    EXPECT_TRUE(ClearLightAfterPresent(0, true));
    EXPECT_FALSE(ClearLightAfterPresent(0, false));
    EXPECT_TRUE(ClearLightAfterPresent(1, false));
    EXPECT_FALSE(ClearLightAfterPresent(2, true));
    DayNightFrame frame;
    frame.width = 10;
    frame.height = 9;
    frame.panel_height = 2;
    // The panel's rows are left out: 9 - 2 = 7. Doubled output handles rows in pairs, so the same
    // frame then gives 7 / 2 = 3, and the odd row is dropped.
    EXPECT_EQ(PresentRowCount(frame), 7);
    frame.doubled = 1;
    EXPECT_EQ(PresentRowCount(frame), 3);
    frame.panel_height = 9;
    // A panel as tall as the frame leaves no rows, and a width of zero gives none either, whatever
    // the height.
    EXPECT_EQ(PresentRowCount(frame), 0);
    frame.panel_height = 0;
    frame.width = 0;
    EXPECT_EQ(PresentRowCount(frame), 0);
}

TEST(DayNightPresentTest, EmptyLightBufferEqualsLevelZeroAndNarrowDoubledWorlds) {
    const std::vector<std::uint16_t> table = DaylightTable(false);
    std::vector<std::uint32_t> world(8 * 4);
    for (std::size_t i = 0; i < world.size(); ++i) {
        world[i] = static_cast<std::uint32_t>(i * 0x9E3779B9u);
    }
    // A light buffer of zeros, so mode 1 does its lookups at level 0 throughout and can be
    // compared with mode 2.
    const std::vector<std::uint8_t> dark(world.size(), 0);
    for (const bool doubled : {false, true}) {
        DayNightFrame lit{1, 8, 4, 0, 0, static_cast<std::uint8_t>(doubled), world.data(), dark.data(), table.data(),
                          nullptr};
        DayNightFrame level0 = lit;
        level0.mode = 2;
        // Both targets are 8 x 4 pixels with a pitch of 16 bytes. They start with the same 7, so
        // pixels that neither run writes also compare equal.
        std::vector<std::uint16_t> a(32, 7);
        std::vector<std::uint16_t> b(32, 7);
        PresentDayNight(lit, a.data(), 16);
        PresentDayNight(level0, b.data(), 16);
        if (doubled) {
            // The 565 lit present copies the row's last interpolated value into
            // its last pixel; apart from that the two agree.
            for (int e = 0; e < 2; ++e) {
                // For e = 0 and e = 1 the index is 7 and 23, the last pixel of output rows 0 and
                // 2. Only those two are taken over from the lit result.
                b[static_cast<std::size_t>(2 * e * 8 + 7)] = a[static_cast<std::size_t>(2 * e * 8 + 7)];
            }
        }
        EXPECT_EQ(a, b) << (doubled ? "doubled" : "rows");
    }
    // One pixel wide and doubled: nothing; two pixels wide: one source column
    // becomes two output columns in two rows, the even one interpolated with
    // the entry before it in memory.
    const std::vector<std::uint16_t> table555 = DaylightTable(true);
    // Mode 2 is given no light buffer here, so it has to work with a null pointer.
    DayNightFrame narrow{2, 1, 4, 0, 1, 1, world.data(), nullptr, table555.data(), nullptr};
    std::vector<std::uint16_t> out(8, 7);
    PresentDayNight(narrow, out.data(), 4);
    // The target still holds its starting 7 everywhere, so a width of one writes nothing at all.
    EXPECT_EQ(out, std::vector<std::uint16_t>(8, 7));
    narrow.width = 2;
    PresentDayNight(narrow, out.data(), 4);
    const auto lit = [&](std::uint32_t entry) {
        return LightChannels555(table555.data(), static_cast<std::uint16_t>(entry), 0);
    };
    // The first entry has nothing before it, so it is averaged with itself.
    const std::uint16_t a0 = AverageLit555(lit(world[0]), lit(world[0]));
    const std::uint16_t s0 = lit(world[0]).Sum();
    // At width 2, entry 2 starts the second source row, and the entry before it in memory is entry
    // 1, the end of the first row.
    const std::uint16_t a1 = AverageLit555(lit(world[2]), lit(world[1]));
    const std::uint16_t s1 = lit(world[2]).Sum();
    // The target is two pixels wide and four rows high. Source row 0 fills output rows 0 and 1
    // with a0, s0, and source row 1 fills rows 2 and 3 with a1, s1.
    EXPECT_EQ(out, (std::vector<std::uint16_t>{a0, s0, a0, s0, a1, s1, a1, s1}));
}

TEST(DayNightPresentTest, HazeAndLastRowReadsStayInsideTheBuffers) {
    // Haze offsets of 255 at every entry, the table's last entry's neighbour,
    // and light levels above 17, at 640 x 480 with no panel: the sanitizer
    // build checks the reads; here the shifted reads land on the row's last entry.
    constexpr int kW = 640;
    constexpr int kH = 480;
    const std::vector<std::uint16_t> table = DaylightTable(true);
    std::vector<std::uint32_t> world(static_cast<std::size_t>(kW) * kH);
    for (std::size_t i = 0; i < world.size(); ++i) {
        world[i] = static_cast<std::uint32_t>(i % kW);  // colour = column
    }
    const std::vector<std::uint8_t> light(world.size(), 255);
    const std::vector<std::uint8_t> haze(kHazeTableSize, 255);
    for (const bool doubled : {false, true}) {
        for (const std::int32_t mode : {0, 1}) {
            for (const bool rgb555 : {true, false}) {
                DayNightFrame frame{mode, kW, kH, 0, static_cast<std::uint8_t>(rgb555), static_cast<std::uint8_t>(doubled),
                                    world.data(), light.data(), table.data(), haze.data()};
                std::vector<std::uint16_t> out(world.size(), 0);
                PresentDayNight(frame, out.data(), kW * 2);
                // All eight combinations run for the sake of their reads. Only the plain 555
                // present in mode 0 is also checked for its colours.
                if (mode == 0 && !doubled && rgb555) {
                    const std::uint16_t last = LightChannels555(table.data(), kW - 1, 0).Sum();
                    // Column 600 plus an offset of 255 would be 855, beyond the last column, 639.
                    // The expected colour is therefore that of column 639, whose entry holds the
                    // value 639.
                    EXPECT_EQ(out[static_cast<std::size_t>(kH - 1) * kW + 600], last);
                    EXPECT_EQ(out[static_cast<std::size_t>(kH - 1) * kW + 601], last);
                }
            }
        }
    }
    // Light level 255 is lit as level 17.
    std::vector<std::uint32_t> one = {0x7FFF, 0x7FFF};
    const std::vector<std::uint8_t> high = {255, 255};
    const std::vector<std::uint8_t> top = {17, 17};
    DayNightFrame a{1, 2, 1, 0, 1, 0, one.data(), high.data(), table.data(), nullptr};
    DayNightFrame b = a;
    b.light = top.data();
    std::vector<std::uint16_t> oa(2);
    std::vector<std::uint16_t> ob(2);
    PresentDayNight(a, oa.data(), 4);
    PresentDayNight(b, ob.data(), 4);
    EXPECT_EQ(oa, ob);
}

TEST(LinesTest, RejectionAndTheShortLastColumnOfTheSixteenBitTarget) {
    LineRecord line;
    EXPECT_FALSE(SetupLine(800, 600, 10, 10, 10, 0, line));  // y1 <= 0, before the swap
    // Columns run from 0 to 799, so a first point at x = 800 lies just outside and the line is
    // rejected. Row 600 in the next check is outside in the same way.
    EXPECT_FALSE(SetupLine(800, 600, 800, 10, 10, 20, line));
    EXPECT_FALSE(SetupLine(800, 600, 10, 600, 10, 700, line));
    EXPECT_FALSE(SetupLine(800, 600, 10, 10, -1, 20, line));
    // After the swap the line runs from 10,5 to 30,20. That makes dx 20 and dy 15, and since 20 is
    // larger, x is the major axis.
    ASSERT_TRUE(SetupLine(800, 600, 30, 20, 10, 5, line));  // swapped to run downwards
    EXPECT_EQ(line.x, 10);
    EXPECT_EQ(line.y, 5);
    EXPECT_EQ(line.step_x, 1);
    EXPECT_EQ(line.dy, 15);
    EXPECT_EQ(line.x_major, 1);

    // A horizontal line across an 8 x 3 box: on the 16-bit target it stops
    // one short of the last column; the world buffer takes the whole row.
    ASSERT_TRUE(SetupLine(8, 3, 0, 1, 20, 1, line));
    std::vector<std::uint16_t> target(24, 0);
    // The 5 in the upper half has to survive the drawing, which the check for 0x00050009 confirms.
    std::vector<std::uint32_t> world(24, 0x00050000u);
    DrawLine16(line, 9, target.data(), 8, 8, 3);
    DrawLine32(line, 9, world.data(), 8, 8, 3);
    // Eight entries a row, so entries 8 to 15 are row 1, the row the line is on.
    EXPECT_EQ(std::vector<std::uint16_t>(target.begin() + 8, target.begin() + 16),
              (std::vector<std::uint16_t>{9, 9, 9, 9, 9, 9, 9, 0}));
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(world[8 + x], 0x00050009u) << x;
    }
    // On the bottom row only the start point reaches the 16-bit target.
    ASSERT_TRUE(SetupLine(8, 3, 0, 2, 20, 2, line));
    // The target is reused without clearing. The first line was on row 1, so row 2 still holds
    // zeros apart from what this call draws.
    DrawLine16(line, 5, target.data(), 8, 8, 3);
    EXPECT_EQ(std::vector<std::uint16_t>(target.begin() + 16, target.end()),
              (std::vector<std::uint16_t>{5, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PaletteModifierRangesTest, TypeTwoVariantThreeAtHalfTone) {
    const PaletteModifierSpec spec = BuildPaletteModifierSpec(2, 3, 0.5f, 0.0f, false);
    EXPECT_EQ(spec.active, 1);
    EXPECT_EQ(spec.from_row, 4);
    EXPECT_EQ(spec.to_row, 5);
    // Exact comparison works here because 0.5 has an exact binary representation.
    EXPECT_EQ(spec.weight, 0.5f);
    ASSERT_EQ(spec.range_count, 3);
    EXPECT_EQ(spec.ranges[0], kPaletteRangeA);
    EXPECT_EQ(spec.ranges[1], kPaletteRangeD);
    EXPECT_EQ(spec.ranges[2], kPaletteRangeE);
    // Type 0 stays inactive even with a tone, an override value and the extra flag given.
    EXPECT_EQ(BuildPaletteModifierSpec(0, 0, 2.0f, 0.5f, true).active, 0);
    // Works on a copy and checks that clearing resets both the active flag and the number of
    // ranges.
    PaletteModifierSpec cleared = spec;
    ClearPaletteModifierSpec(cleared);
    EXPECT_EQ(cleared.active, 0);
    EXPECT_EQ(cleared.range_count, 0);
}

}  // namespace
}  // namespace tdm::render
