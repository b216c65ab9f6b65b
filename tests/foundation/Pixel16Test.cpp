/*
 * Checks the 16-bit pixel routines (packing, filling, colour-keyed copying, tinting) and the
 * rectangle arithmetic that decides what is drawn. The drawing tests run on small vectors and
 * compare the whole surface afterwards, so a pixel written outside the target shows up as well as
 * a wrong one inside. The clipping tests pass their values by reference and check both the changed
 * values and, on a miss, that they stayed as they were. The tests share no state.
 */
#include "foundation/Pixel16.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tdm::foundation {
namespace {

TEST(Pixel16Test, PackRgb16DropsLowBitsPerFormat) {
    struct Case {
        bool rgb555;
        std::uint8_t r, g, b;
        std::uint16_t expected;
    };
    // Each channel keeps its top bits: five, or six for green in 565. Green 0x04 is 0x04 >> 2 = 1
    // in 565, placed at bit 5 as 0x0020, while 0x04 >> 3 is 0 in 555. Red 0xF8 is 31, which gives
    // 0x7C00 at bit 10 and 0xF800 at bit 11.
    const Case cases[] = {
        {true, 255, 255, 255, 0x7FFF},   {false, 255, 255, 255, 0xFFFF},
        {true, 0xF8, 0, 0, 0x7C00},      {true, 0, 0xF8, 0, 0x03E0},     {true, 0, 0, 0xF8, 0x001F},
        {false, 0xF8, 0, 0, 0xF800},     {false, 0, 0xFC, 0, 0x07E0},    {false, 0, 0, 0xF8, 0x001F},
        {false, 0x07, 0x03, 0x07, 0x0000},  // below one step of every channel
        {true, 0, 0x04, 0, 0x0000},         // green has only five bits in 555
        {false, 0, 0x04, 0, 0x0020},        // but six in 565
    };
    for (const Case& c : cases) {
        // The casts to int make the channels print as numbers; a std::uint8_t would be streamed as
        // a character.
        EXPECT_EQ(PackRgb16(c.rgb555, c.r, c.g, c.b), c.expected)
            << (c.rgb555 ? "555 " : "565 ") << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(Pixel16Test, FillsTouchOnlyTheirPixels) {
    std::vector<std::uint16_t> line(6, 0);
    // The fill returns the value it wrote. It covers indices 1 to 4 of 6, which leaves one
    // untouched pixel on either side as a check.
    EXPECT_EQ(FillPixels16(line.data() + 1, 4, 0xABCD), 0xABCD);
    EXPECT_EQ(line, (std::vector<std::uint16_t>{0, 0xABCD, 0xABCD, 0xABCD, 0xABCD, 0}));

    // A 4 x 3 surface with a row step of 5; the start pointer is already at (1, 1).
    std::vector<std::uint16_t> surface(5 * 3, 0);
    FillRect16(surface.data() + 5 + 1, 5, SizeRect{99, 99, 2, 2}, 7);
    const std::vector<std::uint16_t> expected{0, 0, 0, 0, 0,  //
                                              0, 7, 7, 0, 0,  //
                                              0, 7, 7, 0, 0};
    EXPECT_EQ(surface, expected) << "x and y of the size rectangle are not used";

    // A zero or negative extent must draw nothing. ClipRectToSurface gives such sizes for
    // rectangles off the surface, so the fill has to accept them.
    for (const SizeRect empty : {SizeRect{0, 0, 0, 2}, SizeRect{0, 0, 2, 0}, SizeRect{0, 0, -1, 2}}) {
        FillRect16(surface.data(), 5, empty, 9);
    }
    EXPECT_EQ(surface, expected);
}

TEST(Pixel16Test, FillRectColorKeepHighKeepsUpperHalfAndOffsetsByCorner) {
    std::vector<std::uint32_t> pixels(3 * 3, 0x12340000u);
    // All bits set, to show that the low half is replaced and not merely combined with the colour.
    pixels[4] = 0xFFFFFFFFu;
    // Unlike FillRect16, this fill applies the corner itself: (1, 1) in rows of 3 is index 4, and
    // the width of 2 covers 4 and 5.
    FillRectColorKeepHigh(pixels.data(), 3, SizeRect{1, 1, 2, 1}, 0x00AA);
    const std::vector<std::uint32_t> expected{0x12340000u, 0x12340000u, 0x12340000u,  //
                                              0x12340000u, 0xFFFF00AAu, 0x123400AAu,  //
                                              0x12340000u, 0x12340000u, 0x12340000u};
    EXPECT_EQ(pixels, expected);
    FillRectColorKeepHigh(pixels.data(), 3, SizeRect{0, 0, 3, -3}, 0x5555);
    EXPECT_EQ(pixels, expected);
}

TEST(Pixel16Test, ColorKeyedBlitSkipsKeyPixelsAndHonoursBothRowSteps) {
    constexpr std::uint16_t kKey = 0xF81F;
    // A 3 x 2 source inside rows of 4; the destination has rows of 5.
    const std::vector<std::uint16_t> source{1, kKey, 3, 0xEEEE,  //
                                            kKey, 5, kKey, 0xEEEE};
    std::vector<std::uint16_t> destination(5 * 2, 9);
    // Row steps are counted in pixels, not bytes. The 0xEEEE in the fourth source column lies past
    // the width of 3 and must not be copied; the 9s mark destination pixels that a key left alone.
    BlitColorKeyed16(source.data(), 4, destination.data(), 5, 3, 2, kKey);
    EXPECT_EQ(destination, (std::vector<std::uint16_t>{1, 9, 3, 9, 9,  //
                                                       9, 5, 9, 9, 9}));
}

TEST(Pixel16Test, ColorKeyedBlitOfWideRowsEqualsThePixelByPixelRule) {
    // Widths around the eight-pixel steps, a negative row step, key pixels
    // and the key's neighbours (one bit off) mixed in.
    constexpr std::uint16_t kKey = 0x8001;
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::uint32_t seed = 72;
    const auto next = [&seed] {
        // The unsigned arithmetic wraps by definition. The upper 16 bits are used, as the low bits
        // of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint16_t>(seed >> 16);
    };
    for (const std::int32_t width : {1, 7, 8, 9, 15, 16, 17, 33}) {
        const std::int32_t height = 3;
        std::vector<std::uint16_t> source(static_cast<std::size_t>(width * height));
        for (std::uint16_t& pixel : source) {
            const std::uint16_t pick = next() % 4;
            // About a quarter of the pixels are the key and another quarter differ from it in one
            // bit, so a comparison that overlooks any bit would skip a pixel it should copy.
            pixel = pick == 0 ? kKey : pick == 1 ? static_cast<std::uint16_t>(kKey ^ (1u << (next() % 16))) : next();
        }
        std::vector<std::uint16_t> destination(source.size());
        for (std::uint16_t& pixel : destination) {
            pixel = next();
        }
        // Starts as a copy of the destination, because a key pixel leaves what was there before.
        std::vector<std::uint16_t> expected = destination;
        // The source read bottom-up: its last row first.
        for (std::int32_t row = 0; row < height; ++row) {
            for (std::int32_t column = 0; column < width; ++column) {
                const std::uint16_t pixel = source[static_cast<std::size_t>((height - 1 - row) * width + column)];
                if (pixel != kKey) {
                    expected[static_cast<std::size_t>(row * width + column)] = pixel;
                }
            }
        }
        // Starts at the first pixel of the last source row and steps back by a row each time,
        // matching the index height - 1 - row above.
        BlitColorKeyed16(source.data() + (height - 1) * width, -width, destination.data(), width, width, height,
                         kKey);
        EXPECT_EQ(destination, expected) << "width " << width;
    }
}

TEST(Pixel16Test, TintModesMixHalvesQuartersAndColoursWithWrap) {
    // The 565 masks that keep a halved or quartered channel from bleeding into
    // its neighbour.
    constexpr std::uint32_t kMasks = (0xE79Cu << 16) | 0xF7DEu;
    const std::uint16_t colours[3] = {0x0100, 0x0020, 0x0003};
    const std::uint16_t p = 0xFFFF;
    const std::uint16_t half = (p & 0xF7DE) >> 1;     // 0x7BEF
    const std::uint16_t quarter = (p & 0xE79C) >> 2;  // 0x39E7
    struct Case {
        std::int32_t mode;
        std::uint16_t expected;
    };
    // Modes 1 to 3 each add their own entry of colours. For white, mode 1 gives 0x7BEF + 0x39E7 +
    // 0x0100 = 0xB6D6, mode 2 gives 0x7BEF + 0x0020 = 0x7C0F and mode 3 gives 0x39E7 + 0x0003 =
    // 0x39EA. Numbers outside 1 to 4 leave the pixels as they are.
    const Case cases[] = {
        {1, static_cast<std::uint16_t>(half + quarter + 0x0100)},
        {2, static_cast<std::uint16_t>(half + 0x0020)},
        {3, static_cast<std::uint16_t>(quarter + 0x0003)},
        {4, 0xFFFF},
        {0, p},
        {5, p},
        {-1, p},
    };
    for (const Case& c : cases) {
        std::array<std::uint16_t, 4> pixels{p, p, p, p};
        TintPixels16(pixels.data(), 2, 2, c.mode, kMasks, colours);
        EXPECT_EQ(pixels, (std::array<std::uint16_t, 4>{c.expected, c.expected, c.expected, c.expected}))
            << "mode " << c.mode;
    }

    // Sums wrap at 16 bits instead of saturating.
    std::uint16_t white = 0xFFFF;
    const std::uint16_t big[3] = {0x8000, 0, 0};
    // Full masks keep every bit, so the parts are 0x7FFF and 0x3FFF. With 0x8000 the sum is
    // 0x13FFE, of which 0x3FFE remains.
    TintPixels16(&white, 1, 1, 1, 0xFFFFFFFFu, big);
    EXPECT_EQ(white, static_cast<std::uint16_t>(0x7FFF + 0x3FFF + 0x8000));
}

TEST(Pixel16Test, ClipRectToSurfaceCutsEachEdge) {
    struct Case {
        Rect rect;
        SizeRect expected;
    };
    // Takes edges and gives corner and size: {2, 3, 7, 9} becomes width 5 and height 6. In the row
    // off the right edge, left stays 20 while right is cut to 15, so the width is 15 - 20 = -5.
    // Callers must treat a size of zero or less as empty.
    const Case cases[] = {
        {{-10, -10, 20, 20}, {0, 0, 15, 15}},
        {{2, 3, 7, 9}, {2, 3, 5, 6}},
        {{-4, 5, 3, 8}, {0, 5, 3, 3}},
        {{10, -2, 15, 1}, {10, 0, 5, 1}},
        {{20, 0, 30, 5}, {20, 0, -5, 5}},  // wholly off the right edge: nothing to draw
        {{5, 5, 5, 5}, {5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        // Filled with 77 so that a field left unwritten is noticed.
        SizeRect out{77, 77, 77, 77};
        ClipRectToSurface(out, 15, 15, c.rect);
        EXPECT_EQ(out, c.expected) << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    }
}

TEST(Pixel16Test, IntersectCountsEdgesAsInside) {
    Rect out{-1, -1, -1, -1};
    ASSERT_TRUE(Rect::Intersect(Rect{0, 0, 5, 5}, Rect{5, 2, 9, 8}, out));
    EXPECT_EQ(out, (Rect{5, 2, 5, 5})) << "a shared border column is one column wide";

    ASSERT_TRUE(Rect::Intersect(Rect{0, 0, 10, 10}, Rect{2, 3, 4, 5}, out));
    EXPECT_EQ(out, (Rect{2, 3, 4, 5}));

    const Rect untouched = out;
    // Columns 4 and 5 are neighbours but share no edge, so there is no overlap. On a miss the
    // output keeps its earlier value, which callers can rely on.
    EXPECT_FALSE(Rect::Intersect(Rect{0, 0, 4, 4}, Rect{5, 0, 9, 4}, out));
    EXPECT_FALSE(Rect::Intersect(Rect{0, 5, 4, 9}, Rect{0, 0, 4, 4}, out));
    EXPECT_EQ(out, untouched);
}

TEST(Pixel16Test, ScaleOfModeKnowsOnlyThreeModes) {
    float out = -1.0f;
    ASSERT_TRUE(ScaleOfMode(0, out));
    EXPECT_EQ(out, 2.0f);
    ASSERT_TRUE(ScaleOfMode(1, out));
    EXPECT_EQ(out, 1.0f);
    ASSERT_TRUE(ScaleOfMode(2, out));
    EXPECT_EQ(out, 0.5f);
    // A value no mode gives, to show that an unknown mode returns false without writing to the
    // output.
    out = 42.0f;
    EXPECT_FALSE(ScaleOfMode(3, out));
    EXPECT_FALSE(ScaleOfMode(-1, out));
    EXPECT_EQ(out, 42.0f);
}

// Holds the six values ClipBlit changes, in the order of its parameters, so that a row can be
// compared as a whole. sx2 and sy2 are the ends of the source area, not its size.
struct Blit {
    std::int32_t dx, dy, sx, sy, sx2, sy2;
    friend bool operator==(const Blit&, const Blit&) = default;
};

TEST(Pixel16Test, ClipBlitClipsEachSideAndReportsTheChangedArea) {
    // Spans columns 10 to 110 and rows 10 to 60. It is marked fixed, so its half-size mode must
    // have no effect.
    const ClipRegion fixed_region{10, 10, 100, 50, true, kScaleHalf, false};
    struct Case {
        const char* name;
        ClipRegion clip;
        Blit in;
        bool visible;
        Blit out;
    };
    // Cutting on the left or top moves the target and the source start together: from 5 to the
    // edge at 10 is 5 columns, so sx becomes 5. On the right only the source end moves: 110 - 100
    // leaves 10. Edges count as inside, so a blit from -20 that ends at 10 is still visible,
    // though its source runs from 30 to 30 and is empty. An invisible blit keeps all its values.
    const Case cases[] = {
        {"inside", fixed_region, {20, 20, 0, 0, 30, 10}, true, {20, 20, 0, 0, 30, 10}},
        {"left and top", fixed_region, {5, 7, 0, 0, 30, 10}, true, {10, 10, 5, 3, 30, 10}},
        {"right and bottom", fixed_region, {100, 55, 0, 0, 30, 10}, true, {100, 55, 0, 0, 10, 5}},
        {"right of it", fixed_region, {111, 20, 0, 0, 30, 10}, false, {111, 20, 0, 0, 30, 10}},
        {"below it", fixed_region, {20, 61, 0, 0, 30, 10}, false, {20, 61, 0, 0, 30, 10}},
        {"left of it", fixed_region, {-30, 20, 0, 0, 30, 10}, false, {-30, 20, 0, 0, 30, 10}},
        {"touching the left edge", fixed_region, {-20, 20, 0, 0, 30, 10}, true, {10, 20, 30, 0, 30, 10}},
        // A blit that starts off the screen's left edge compares as negative.
        {"negative start", ClipRegion{0, 0, 50, 50, true, kScaleNormal, false}, {-5, -2, 0, 0, 20, 20}, true,
         {0, 0, 5, 2, 20, 20}},
        // Unless fixed, half size halves the region and double size doubles it.
        {"half size", ClipRegion{0, 0, 100, 100, false, kScaleHalf, false}, {40, 0, 0, 0, 30, 5}, true,
         {40, 0, 0, 0, 10, 5}},
        {"half size beyond", ClipRegion{0, 0, 100, 100, false, kScaleHalf, false}, {51, 0, 0, 0, 30, 5}, false,
         {51, 0, 0, 0, 30, 5}},
        {"double size", ClipRegion{0, 0, 100, 100, false, kScaleDouble, false}, {190, 0, 0, 0, 30, 5}, true,
         {190, 0, 0, 0, 10, 5}},
    };
    for (const Case& c : cases) {
        Blit b = c.in;
        // Starts with both flags set and a filled rectangle, to show that ClipBlit resets the
        // report even when none is asked for.
        ClipResult result{true, true, Rect{1, 2, 3, 4}};
        ClipBlit(result, c.clip, b.dx, b.dy, b.sx, b.sy, b.sx2, b.sy2);
        EXPECT_EQ(result.visible, c.visible) << c.name;
        EXPECT_FALSE(result.reported) << c.name;
        EXPECT_EQ(result.changed, Rect{}) << c.name;
        EXPECT_EQ(b, c.out) << c.name;
    }

    ClipRegion reporting = fixed_region;
    reporting.report = true;
    Blit b{5, 7, 0, 0, 30, 10};
    ClipResult result;
    ClipBlit(result, reporting, b.dx, b.dy, b.sx, b.sy, b.sx2, b.sy2);
    ASSERT_TRUE(result.visible);
    EXPECT_TRUE(result.reported);
    // The area is the clipped target: from (10, 10), with the remaining 25 columns and 7 rows
    // added.
    EXPECT_EQ(result.changed, (Rect{10, 10, 35, 17}));
}

TEST(Pixel16Test, SpriteRectVisibilityFollowsScaleMode) {
    struct Case {
        const char* name;
        SpriteRect sprite;
        std::int32_t dx, dy;
        bool visible;
    };
    // The blit is always 20 x 10 source pixels.
    const Case cases[] = {
        {"inside", {100, 100, 50, 50, kScaleNormal, false, false}, 120, 120, true},
        {"touching right edge", {100, 100, 50, 50, kScaleNormal, false, false}, 150, 120, true},
        {"past right edge", {100, 100, 50, 50, kScaleNormal, false, false}, 151, 120, false},
        {"past bottom edge", {100, 100, 50, 50, kScaleNormal, false, false}, 120, 151, false},
        {"ends left of it", {100, 100, 50, 50, kScaleNormal, false, false}, 79, 120, false},
        {"ends above it", {100, 100, 50, 50, kScaleNormal, false, false}, 120, 89, false},
        {"double size grows", {100, 100, 50, 50, kScaleDouble, false, false}, 190, 190, true},
        {"half size shrinks", {100, 100, 50, 50, kScaleHalf, false, false}, 130, 110, false},
        {"fixed ignores scale", {100, 100, 50, 50, kScaleDouble, true, false}, 190, 120, false},
        {"fixed scaled anyway", {100, 100, 50, 50, kScaleDouble, true, true}, 190, 120, true},
        {"other mode uses size", {100, 100, 50, 50, 7, false, false}, 400, 400, true},
        {"other mode beyond size", {100, 100, 50, 50, 7, false, false}, 501, 120, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpriteRectVisible(c.sprite, c.dx, c.dy, 5, 5, 25, 15, 500), c.visible) << c.name;
    }
}

}  // namespace
}  // namespace tdm::foundation
