// Darkening by row depth and the tile highlight diamond, by their own rules.
#include "render/DepthShading.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::render {
namespace {

constexpr std::uint16_t kHalf565 = 0xF7DE;

TEST(DepthShadingTest, DarkensEntriesAtOrBehindTheRowsGroundDepth) {
    // Ground depth of buffer row i: 100 + 16 (camera_y + i) with scale 0.
    std::vector<std::uint32_t> pixels = {
        (100u << 16) | 0xFFFF, (101u << 16) | 0xFFFF, (0u << 16) | 0x0842,  // row 0 (map row 0): limit 100
        (116u << 16) | 0xFFFF, (117u << 16) | 0xFFFF, (50u << 16) | 0x0001,  // row 1: limit 116
    };
    DarkenBelowRows(WorldBufferView{pixels.data(), 3, 2}, 0, 100, 0, kHalf565);
    EXPECT_EQ(pixels[0], (100u << 16) | ((0xFFFFu & kHalf565) >> 1));
    EXPECT_EQ(pixels[1], (101u << 16) | 0xFFFF);
    EXPECT_EQ(pixels[2], (0u << 16) | ((0x0842u & kHalf565) >> 1));
    EXPECT_EQ(pixels[3], (116u << 16) | ((0xFFFFu & kHalf565) >> 1));
    EXPECT_EQ(pixels[4], (117u << 16) | 0xFFFF);
    EXPECT_EQ(pixels[5], (50u << 16) | 0x0000);
    // Rows of the buffer past map row 4095 have ground depth 0: only depth 0 darkens.
    std::vector<std::uint32_t> far = {(0u << 16) | 0x0842, (1u << 16) | 0x0842};
    DarkenBelowRows(WorldBufferView{far.data(), 2, 1}, 4096, 100, 0, kHalf565);
    EXPECT_EQ(far[0], (0x0842u & kHalf565) >> 1);
    EXPECT_EQ(far[1], (1u << 16) | 0x0842);
}

TEST(DepthShadingTest, SpansDotEveryOtherPixelAndTestDepth) {
    std::vector<std::uint32_t> pixels(16 * 3, 10u << 16);
    pixels[1 * 16 + 6] = 30u << 16;  // nearer than the span
    const WorldBufferView view{pixels.data(), 16, 3};
    HighlightCounters counters;
    // Row 1 (odd), centre 8, width 7: g = (8 - 3 - 1) * 2 + 2 = 10, dots 3 at
    // columns 5, 7, 9 (entry 6 is not touched at all).
    HighlightSpan(view, 1, 8, 7, 20, 0x1234, &counters);
    for (int x = 0; x < 16; ++x) {
        const bool dot = x == 5 || x == 7 || x == 9;
        EXPECT_EQ(pixels[16 + x] & 0xFFFF, dot ? 0x1234u : 0u) << x;
    }
    EXPECT_EQ(counters.drawn, 3u);
    EXPECT_EQ(counters.hidden, 0u);
    // Row 0 (even), centre 6, width 5: g = (6 - 2) * 2 + 2 = 10, dots 3 at 5, 7, 9.
    pixels[5] = 40u << 16;
    HighlightSpan(view, 0, 6, 5, 20, 0x4321, &counters);
    EXPECT_EQ(pixels[5], 40u << 16);  // hidden
    EXPECT_EQ(pixels[7] & 0xFFFF, 0x4321u);
    EXPECT_EQ(counters.hidden, 1u);
    EXPECT_EQ(counters.drawn, 5u);
    // Without counters the depth test still holds.
    HighlightSpan(view, 0, 6, 5, 20, 0x0F0F, nullptr);
    EXPECT_EQ(pixels[5], 40u << 16);
    EXPECT_EQ(pixels[9] & 0xFFFF, 0x0F0Fu);
    // Outside the buffer, a width not above the row parity, dots off the row's ends.
    const std::vector<std::uint32_t> before = pixels;
    HighlightSpan(view, 3, 6, 5, 20, 1, nullptr);
    HighlightSpan(view, -1, 6, 5, 20, 1, nullptr);
    HighlightSpan(view, 1, 6, 1, 20, 1, nullptr);
    EXPECT_EQ(pixels, before);
    HighlightSpan(view, 2, -2, 9, 20, 0x0777, nullptr);  // g from -10: columns -5 .. 3
    EXPECT_EQ(pixels[32 + 1] & 0xFFFF, 0x0777u);
    EXPECT_EQ(pixels[32 + 3] & 0xFFFF, 0x0777u);
    EXPECT_EQ(pixels[32 + 5] & 0xFFFF, 0u);
}

TEST(DepthShadingTest, TileDiamondWidensToTheMiddleCornerAndNarrowsToTheBottom) {
    // Flat ground, cell 64: tile (3, 4) has its top at (96, 128), the
    // neighbour (4, 5) at y 144 and (3, 5) at y 160.
    std::vector<std::uint32_t> pixels(200 * 200, 0);
    const WorldBufferView view{pixels.data(), 200, 200};
    const HeightField flat{4096, 4096, nullptr, 0, 0, 0.0f};
    TileHighlight tile;
    tile.cell_size = 64;
    tile.tile = {3, 4};
    tile.neighbour2 = {4, 5};
    tile.neighbour3 = {3, 5};
    tile.top_point = WorldPoint{96.0f, 256.0f, 0.0f};  // map row 128: depth 16 x 128 + 16 on the top row
    tile.colour = 0x00FF;
    pixels[144 * 200 + 67] = (2064u + 16 * 16 + 1) << 16;  // nearer than the middle row
    HighlightCounters counters;
    EXPECT_EQ(DrawTileHighlight(view, flat, tile, &counters), 16.0f);
    const auto lit = [&](int x, int y) { return (pixels[static_cast<std::size_t>(y) * 200 + x] & 0xFFFF) == 0x00FF; };
    EXPECT_TRUE(lit(97, 128));  // the top: one dot
    EXPECT_FALSE(lit(95, 128));
    EXPECT_TRUE(lit(65, 144));  // the middle row: 65 wide, dots 65, 67 (hidden), ..., 129
    EXPECT_FALSE(lit(67, 144));
    EXPECT_TRUE(lit(129, 144));
    EXPECT_FALSE(lit(66, 144));
    EXPECT_FALSE(lit(131, 144));
    EXPECT_TRUE(lit(97, 160));  // the bottom: one dot again
    EXPECT_FALSE(lit(97, 161));
    EXPECT_FALSE(lit(97, 127));
    EXPECT_EQ(counters.hidden, 1u);
    // 17 widening rows of 1, 5, ..., 65 pixels give 281 dots, 16 narrowing
    // rows of 61 .. 1 pixels 248; one of them is hidden.
    std::uint32_t dots = 0;
    for (const std::uint32_t p : pixels) {
        dots += (p & 0xFFFF) == 0x00FF ? 1u : 0u;
    }
    EXPECT_EQ(counters.drawn, 528u);
    EXPECT_EQ(dots, 528u);

    // At zoom level 2 the corners are halved and the depth steps by 32.
    std::vector<std::uint32_t> small(200 * 200, 0);
    tile.zoom_level = 2;
    tile.scale = 0.5f;
    EXPECT_EQ(DrawTileHighlight(WorldBufferView{small.data(), 200, 200}, flat, tile, nullptr), 32.0f);
    EXPECT_EQ(small[64 * 200 + 49] & 0xFFFF, 0x00FFu);
    EXPECT_EQ(small[80 * 200 + 49] & 0xFFFF, 0x00FFu);
}

}  // namespace
}  // namespace tdm::render
