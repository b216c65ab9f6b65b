// The map view's numbers by their own rules: conversions, terrain heights,
// depths, projection, blocks and coverage, and the sprite-instance helpers.
#include "render/ViewProjection.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "render/SpriteMaths.h"

namespace tdm::render {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ViewProjectionTest, ConversionsTruncateAndGiveTheirNeutralValueOutOfRange) {
    const struct {
        double x;
        std::int64_t to64;
        std::int32_t to32;
    } cases[] = {
        {-1.9, -1, -1},
        {1.9, 1, 1},
        {kNaN, 0, std::numeric_limits<std::int32_t>::min()},
        {9223372036854775808.0, 0, std::numeric_limits<std::int32_t>::min()},
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int32_t>::min()},
        {2147483647.9, 2147483647, 2147483647},
        {2147483648.0, 2147483648, std::numeric_limits<std::int32_t>::min()},
        {-2147483648.9, -2147483648, std::numeric_limits<std::int32_t>::min()},
        {-2147483649.0, -2147483649, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<double>::infinity(), 0, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleToInt64OrZero(c.x), c.to64) << c.x;
        EXPECT_EQ(DoubleToInt32Saturating(c.x), c.to32) << c.x;
    }
    EXPECT_EQ(HalfFloatToIntOrZero(-3.0f), -1);
    EXPECT_EQ(FloatToIntOrZero(std::numeric_limits<float>::infinity()), 0);
}

// A 3 x 2 height image over a 300 x 200 map: cells of 100 x 100.
class TerrainTest : public ::testing::Test {
protected:
    const std::vector<std::uint8_t> samples_ = {10, 20, 40, 100, 80, 0};
    HeightField field_{300, 200, samples_.data(), 3, 2, 0.5f};
};

TEST_F(TerrainTest, InterpolatesInsideAndReusesTheLastPairAtTheEdges) {
    const struct {
        std::int32_t x, y;
        double height;
    } cases[] = {
        {0, 0, 5.0},                  // sample (0, 0) times the scale
        {50, 0, 7.5},                 // halfway to (1, 0)
        {0, 50, 27.5},                // halfway to (0, 1)
        {100, 0, 10.0},               // sample (1, 0)
        {150, 0, 15.0},               // between (1, 0) and (2, 0)
        {299, 0, (20 + 20 * 0.99) * 0.5},  // last column: the last two samples of the row
        {0, 199, (10 + 90 * 0.99) * 0.5},  // last row: the previous pair of rows
        {-1, 0, 0.0},
        {300, 0, 0.0},
        {0, 200, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TerrainHeightAt(field_, c.x, c.y), c.height) << c.x << "," << c.y;
    }
    HeightField flat = field_;
    flat.image = nullptr;
    EXPECT_EQ(TerrainHeightAt(flat, 50, 50), 0.0);
    HeightField one_row = field_;
    one_row.image_height = 1;  // too small to interpolate: read as flat
    EXPECT_EQ(TerrainHeightAt(one_row, 50, 50), 0.0);
    EXPECT_EQ(TerrainHeightAtHalfRow(field_, 50, 100.0f), TerrainHeightAt(field_, 50, 50));
    EXPECT_EQ(TerrainHeightAtHalfRow(field_, 50, -4.0f), 0.0);
}

TEST_F(TerrainTest, DepthsGrowWithRowAndHeightAndLeaveTheMapAtZero) {
    // Point (150, 0): row 0, height 15 -> r = 15: 16 * 15 + trunc(15 / 4096 * 8192).
    EXPECT_EQ(WorldDepth(field_, 1000, 8192, WorldPoint{150.0f, 0.0f, 0.0f}), 1000 + 240 + 30);
    EXPECT_EQ(WorldDepth(field_, 1000, 8192, WorldPoint{0.0f, 8192.0f, 0.0f}), 0);
    EXPECT_EQ(WorldDepth(field_, 1000, 8192, WorldPoint{0.0f, -2.0f, 0.0f}), 0);
    // The row depth keeps the offset's high half and wraps the low half.
    EXPECT_EQ(RowDepth(10, 0x00030000, 4096, 5), 0x00030000 | (16 * 15 + 15));
    EXPECT_EQ(RowDepth(4095, 0x0001FFF0, 0, 1), 0x00010000 | ((16 * 4096 + 0xFFF0) & 0xFFFF));
    EXPECT_EQ(RowDepth(4096, 7, 0, 0), 0);
    EXPECT_EQ(RowDepth(-1, 7, 0, 0), 0);
    EXPECT_EQ(AddDepthBias(0x0002FFF0, 0xC), 0x00020004);  // the +8 does not carry
    EXPECT_EQ(AddDepthBias(0x00010100, 0x20), 0x00010128);
    EXPECT_EQ(AddDepthBias8(0x0001FFFF, 0x00020001), 0x10008);
}

TEST_F(TerrainTest, ScreenSearchAndTilesProjectThroughTheHeights) {
    // Flat ground of height 63 (scale 0.5 x 126): maxH = 127, the first guess
    // 63.5 lies within 3 of it, so the first round stops.
    const std::vector<std::uint8_t> level(4, 126);
    const HeightField flat{300, 200, level.data(), 2, 2, 0.5f};
    const WorldPoint found = ScreenToWorldSearch(flat, 40, 20);
    EXPECT_EQ(found.x, 40.0f);
    EXPECT_EQ(found.y, static_cast<float>((63.5 + 20) * 2));
    EXPECT_EQ(found.z, 0.0f);
    // Even tile columns sit a quarter cell higher; the height is subtracted.
    EXPECT_EQ(TileToWorld(flat, 64, 3, 2), (IntPair{96, 64 - 63}));
    EXPECT_EQ(TileToWorld(flat, 64, 2, 2), (IntPair{64, 64 - 16 - 63}));
    // Row 0 of an even column lies above the map: no height there.
    EXPECT_EQ(TileToWorld(flat, 64, 0, 0), (IntPair{0, -16}));
    EXPECT_EQ(WorldPointToPair(WorldPoint{12.9f, 41.0f, 0.0f}), (IntPair{12, 20}));
    EXPECT_EQ(ScreenOffset(500, 300, 25, 100, 50), (IntPair{400, 225}));
    EXPECT_EQ(SpriteWorldBox(IntPair{10, 20}, 100, 200, -5, FrameRect{3, -40, 16, 32, 0}),
              (IntRect{105, 180, 121, 212}));
}

TEST(ViewProjectionTest, MirroredShadowFramesShiftBySideAndDirection) {
    const FrameRect first{-6, 0, 20, 10, 'f'};
    const struct {
        std::int32_t kind, direction;
        char side;
        bool ok;
        std::int32_t offset;
    } cases[] = {
        {3, 1, 's', true, 4},          // other kinds: the rect's own x
        {4, 0, 's', true, 4},          // directions 0 and 2 are not mirrored
        {5, 2, 'x', true, 4},
        {4, 1, 's', true, 4 + 12 - 20},  // side frame: x - 2 first.x - first.width
        {5, 3, 'l', true, 4 + 12 - 20},
        {4, 3, 'f', true, -(8 + 4)},   // other frames: -(width + x)
        {5, 4, 's', false, 99},
        {4, -1, 's', false, 99},
    };
    for (const auto& c : cases) {
        std::int32_t out = 99;
        EXPECT_EQ(MirroredDrawOffsetX(c.kind, c.direction, FrameRect{4, 0, 8, 8, c.side}, first, out), c.ok)
            << c.kind << "/" << c.direction;
        EXPECT_EQ(out, c.offset) << c.kind << "/" << c.direction << " " << c.side;
        EXPECT_EQ(IsMirroredSideFrame(c.kind, c.direction, c.side),
                  (c.kind == 4 || c.kind == 5) && (c.direction == 1 || c.direction == 3) &&
                      (c.side == 's' || c.side == 'l'));
    }
}

TEST(ViewProjectionTest, BlockRectanglesFollowTheZoomAndTheSeaPassEnds) {
    EXPECT_EQ(VisibleBlockRect(300, 130, 128, 800, 600, 1), (IntRect{2, 1, 8, 5}));
    EXPECT_EQ(VisibleBlockRect(300, 130, 128, 800, 600, 0), (IntRect{2, 1, 5, 3}));
    EXPECT_EQ(VisibleBlockRect(300, 130, 128, 800, 600, 2), (IntRect{2, 1, 14, 10}));
    EXPECT_EQ(VisibleBlockRect(300, 130, 0, 800, 600, 1), (IntRect{0, 0, 0, 0}));
    EXPECT_TRUE(RectExcludes(IntRect{2, 1, 8, 5}, 9, 3));
    EXPECT_FALSE(RectExcludes(IntRect{2, 1, 8, 5}, 8, 5));
    EXPECT_TRUE(RectExcludes(IntRect{2, 1, 8, 5}, 2, 0));
    EXPECT_EQ(SeaBlockRect(300, 130, 800, 600, 128, 0.5f), (IntRect{2, 1, (300 + 1600) / 128 + 1, (1200 + 130) / 128 + 1}));
    EXPECT_EQ(SeaBlockRect(300, 130, 800, 600, 0, 1.0f), (IntRect{}));
    EXPECT_EQ(SeaBlockEnd(2.0f, 100, 800), (400 + 100) / 128 + 1);
    EXPECT_EQ(BlockScreenPos(128, 3, 2, 300, 130), (IntPair{84, 126}));
    const auto mapping = BlockMapping(32, 128, 3, 2);
    EXPECT_EQ(mapping.first, 4ull * 128 * 128 * (3 + 64));
    EXPECT_EQ(mapping.second, 4ull * 128 * 128);
    EXPECT_EQ(SafeDivide(7, 0), 0);
    EXPECT_EQ(SafeDivide(-7, 2), -3);
    EXPECT_EQ(RatioToInt(801, 2.0f), 400);
    EXPECT_EQ(InverseZoomScale(3), 1.0);
}

TEST(ViewProjectionTest, CoverageCountsWaterTilesInsideTheCornerTiles) {
    // A 4 x 3 grid; water bits on (1, 0) (bit 29), (2, 1) (bit 30) and (3, 2)
    // (both), a foreign bit on (0, 0).
    std::vector<object::GridCell> cells(12);
    cells[1].flags = 0x20000000u;
    cells[4 + 2].flags = 0x40000000u;
    cells[8 + 3].flags = 0x60000000u;
    cells[0].flags = 0x80000001u;
    EXPECT_EQ(CountFlaggedTiles(cells.data(), 4, 3, 0, 0, 4, 3), 3);
    EXPECT_EQ(CountFlaggedTiles(cells.data(), 4, 3, 1, 0, 3, 2), 2);
    // Coordinates past the grid wrap round it.
    EXPECT_EQ(CountFlaggedTiles(cells.data(), 4, 3, 5, 3, 6, 4), 1);
    EXPECT_EQ(CountFlaggedTiles(cells.data(), 4, 3, 2, 2, 2, 3), 0);
    EXPECT_EQ(CountFlaggedTiles(cells.data(), 0, 3, 0, 0, 4, 3), 0);
    EXPECT_EQ(TileRectFromCorners(TileCoord{128, 5}, TileCoord{0, 7}), (IntRect{0, 5, 128, 7}));
    EXPECT_DOUBLE_EQ(CoverageFraction(3, IntRect{0, 0, 4, 3}), 0.25);
    EXPECT_EQ(CoverageFraction(0, IntRect{0, 0, 0, 0}), 0.0);
    const WorldPoint corner = TileCornerPoint(800, 600, 100, 50);
    EXPECT_EQ(corner.x, 899.0f);
    EXPECT_EQ(corner.y, 1298.0f);
    EXPECT_EQ(CameraTilePoint(100, 50).y, 100.0f);
}

TEST(ViewProjectionTest, SmallHelpers) {
    EXPECT_EQ(GridIndex(128, 3, 2), 259);
    std::vector<std::uint16_t> planes(2 * 32768);
    planes[5] = 1;
    planes[5 + 16384] = 2;
    planes[32768 + 1] = 3;
    planes[32768 + 1 + 16384] = 4;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs(2 * 8);
    InterleavePlanes(planes.data(), 2, 8, pairs.data());
    EXPECT_EQ(pairs[5], (std::pair<std::uint16_t, std::uint16_t>{1, 2}));
    EXPECT_EQ(pairs[8 + 1], (std::pair<std::uint16_t, std::uint16_t>{3, 4}));
    const std::uint16_t a[] = {1, 2};
    const std::uint16_t b[] = {3, 4};
    ZipPairs(a, b, 2, pairs.data());
    EXPECT_EQ(pairs[1], (std::pair<std::uint16_t, std::uint16_t>{2, 4}));
    EXPECT_EQ(RatioTimes(1.0, 4.0, 10.0), 2.5);
    const ObjectScreenBox box = ObjectScreenBoxInit(10, 20, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(box.x, 12);
    EXPECT_EQ(box.y, 19);
    EXPECT_EQ(box.value, 8);
    EXPECT_EQ(box.value2, 9);
    EXPECT_EQ(box.zero, 0);
    EXPECT_FALSE(IsNotOneOrTwo(0x102));  // only the low byte counts
    EXPECT_TRUE(IsNotOneOrTwo(3));
    EXPECT_TRUE(IsThree(0x203));
    EXPECT_FALSE(IsThree(0));
}

TEST(SpriteMathsTest, DirectionIndexCountsClockwiseFromUp) {
    const struct {
        float dx, dy;
        std::int32_t count, expected;
    } cases[] = {
        {0.0f, -1.0f, 8, 0},
        {0.0f, 1.0f, 8, 4},
        {0.0f, 1.0f, 4, 3},  // straight down is 4, held to the last direction
        {1.0f, 0.0f, 8, 2},
        {-1.0f, 0.0f, 8, 6},
        {0.70710677f, -0.70710677f, 8, 1},
        {-0.70710677f, 0.70710677f, 8, 5},
        {1.0f, 0.0f, 4, 1},
        {0.5f, 0.5f, 0, 0},
        {0.5f, 0.5f, -3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirectionIndex(c.dx, c.dy, c.count), c.expected) << c.dx << "," << c.dy << " /" << c.count;
    }
}

TEST(SpriteMathsTest, AnimationStepsByMode) {
    const struct {
        float start, now;
        std::int32_t mode;
        std::int32_t previous, frames;
        float out_start;
        std::int32_t frame;
        bool finished, wrapped;
    } cases[] = {
        // 10 fps: 0.45 s is 4 frames.
        {1.0f, 1.45f, 0, 2, 3, 1.0f, 1, false, true},   // loop: 4 mod 3, below previous
        {1.0f, 1.45f, 0, 0, 3, 1.0f, 1, false, false},
        {1.0f, 1.45f, 0, 0, 0, 1.0f, 0, false, false},  // no frames
        {1.0f, 1.45f, 1, 0, 6, 1.0f, 1, false, false},  // backwards: 6 - 4 - 1
        {1.0f, 1.45f, 1, 0, 4, 1.0f, 0, false, false},  // ran out: the first frame
        {1.0f, 1.45f, 2, 0, 6, 1.0f, 4, false, false},
        {1.0f, 1.45f, 2, 0, 3, 1.0f, 2, false, false},  // stops at the last frame
        {1.0f, 1.45f, 3, 5, 5, 1.0f, 5, true, false},
        {1.0f, 1.45f, 3, 4, 5, 1.0f, 4, false, false},
        {2.0f, 1.5f, 0, 7, 3, 1.5f, 0, false, true},    // a start after now is held to now
    };
    for (const auto& c : cases) {
        const AnimationStep step = AnimationFrameStep(c.start, c.now, c.mode, 10.0f, c.previous, c.frames);
        EXPECT_EQ(step.start, c.out_start);
        EXPECT_EQ(step.frame, c.frame) << "mode " << c.mode << " frames " << c.frames;
        EXPECT_EQ(step.finished, c.finished) << "mode " << c.mode;
        EXPECT_EQ(step.wrapped, c.wrapped) << "mode " << c.mode << " frames " << c.frames;
    }
}

TEST(SpriteMathsTest, LoopFrameIsTheRemainderOfAnyElapsedCount) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int32_t kMaxFrames = std::numeric_limits<std::int32_t>::max();
    // Worked values around the 32-bit edge and the ends of the range.
    const struct {
        std::int64_t elapsed;
        std::int32_t frames, frame;
    } known[] = {
        {0, 1, 0},           {0, 8, 0},          {7, 8, 7},          {8, 8, 0},
        {4294967295, 7, 3},  {4294967296, 7, 4}, {4294967297, 8, 1}, {-1, 7, -1},
        {-8, 8, 0},          {-9, 8, -1},        {kMin, 7, -1},      {kMax, 7, 0},
        {kMax, kMaxFrames, 1}, {4294967295, kMaxFrames, 1},
    };
    for (const auto& c : known) {
        EXPECT_EQ(LoopFrame(c.elapsed, c.frames), c.frame) << c.elapsed << " mod " << c.frames;
    }
    // A sweep across every edge against the 64-bit remainder.
    const std::int64_t edges[] = {0, 1, 65535, 65536, 2147483647, 2147483648, 4294967295, 4294967296,
                                  kMax / 2, kMax};
    const std::int32_t frame_counts[] = {1, 2, 3, 7, 8, 64, 65537, kMaxFrames - 1, kMaxFrames};
    for (const std::int64_t edge : edges) {
        for (std::int64_t d = -3; d <= 3; ++d) {
            if ((d > 0 && edge > kMax - d) || (d < 0 && edge < kMin - d)) {
                continue;
            }
            for (const std::int64_t elapsed : {edge + d, -(edge + d)}) {
                for (const std::int32_t frames : frame_counts) {
                    EXPECT_EQ(LoopFrame(elapsed, frames), static_cast<std::int32_t>(elapsed % frames))
                        << elapsed << " mod " << frames;
                }
            }
        }
    }
}

TEST(SpriteMathsTest, LoopingClockWrapsAtAnyTime) {
    // Times from the start to far past 2^32 frames, forwards and (negative
    // rate) backwards; the frame is the 64-bit remainder of the whole frames.
    const float nows[] = {0.0f, 0.05f, 1.0f, 100.5f, 4.0e5f, 4.2949673e8f, 4.2949678e8f, 1.0e9f, 3.0e12f};
    const float rates[] = {10.0f, 30.0f, -10.0f};
    for (const float now : nows) {
        for (const float fps : rates) {
            for (const std::int32_t frames : {1, 7, 8, 3000}) {
                const double whole = std::trunc((static_cast<double>(now) - 0.0) * static_cast<double>(fps));
                const auto elapsed = static_cast<std::int64_t>(whole);
                const AnimationStep step = AnimationFrameStep(0.0f, now, 0, fps, frames - 1, frames);
                EXPECT_EQ(step.frame, static_cast<std::int32_t>(elapsed % frames))
                    << now << " s at " << fps << " fps, " << frames << " frames";
                EXPECT_EQ(step.wrapped, step.frame < frames - 1) << now << " s at " << fps << " fps";
            }
        }
    }
}

TEST(SpriteMathsTest, FrameStreamsAreWalkedRunByRun) {
    // A 6 x 3 colour frame. Row 0: 2 transparent, 2 pixels, 2 transparent.
    // Row 1: 3 pixels, 3 transparent. Row 2: 1 transparent, an empty run, 5
    // pixels.
    const std::vector<std::uint8_t> colour = {
        0xFE, 2, 7, 7, 0xFE,        // row 0: -2, [2 px], -2
        3, 1, 1, 1, 0xFD,           // row 1: [3 px], -3
        0xFF, 0, 5, 2, 2, 2, 2, 2,  // row 2: -1, empty run, [5 px]
    };
    std::int32_t x = -1;
    std::int32_t y = -1;
    ASSERT_TRUE(FirstMarkedRun(colour.data(), colour.size(), 6, 3, x, y));
    EXPECT_EQ(x, 4);  // the run of row 0 is followed by 0xFE
    EXPECT_EQ(y, 0);
    const std::vector<std::uint8_t> unmarked = {0xFE, 2, 7, 7, 0, 0xFE};
    EXPECT_FALSE(FirstMarkedRun(unmarked.data(), unmarked.size(), 6, 1, x, y));

    const struct {
        std::int32_t x, row;
        bool hit;
    } colour_cases[] = {
        {1, 0, false}, {2, 0, false}, {3, 0, true}, {4, 0, true}, {5, 0, false},
        {1, 1, true},  {3, 1, true},  {4, 1, false}, {6, 1, false},
        {1, 2, false}, {2, 2, true},  {6, 2, true},  {0, 2, false}, {3, 5, false},
    };
    for (const auto& c : colour_cases) {
        EXPECT_EQ(FrameHitTest(colour.data(), colour.size(), 6, c.x, c.row, false), c.hit) << c.x << "," << c.row;
    }
    // The same shape as a mask frame: counts only.
    const std::vector<std::uint8_t> mask = {0xFE, 2, 0xFE, 3, 0xFD, 0xFF, 0, 5};
    for (const auto& c : colour_cases) {
        EXPECT_EQ(FrameHitTest(mask.data(), mask.size(), 6, c.x, c.row, true), c.hit) << c.x << "," << c.row;
    }
    // A stream cut in the middle of a row ends the walk.
    EXPECT_FALSE(FrameHitTest(colour.data(), 12, 6, 2, 2, false));
}

TEST(SpriteMathsTest, PreviewMarginsAndFrameArguments) {
    PreviewMargins margins{100, 0, 0};
    EXPECT_EQ(PreviewMarginLow(margins, 0.75, 40), -10);
    EXPECT_EQ(PreviewMarginLow(margins, 0.875, 40), -5);
    EXPECT_EQ(margins.low, -10);
    EXPECT_EQ(PreviewMarginHigh(margins, 0.75, 40), 30.0);  // margin 10
    EXPECT_EQ(PreviewMarginHigh(margins, 0.9, 40), 36.0);   // margin 4: no change
    EXPECT_EQ(PreviewMarginHigh(margins, 0.5, 40), 20.0);   // margin 20: total grows by 10
    EXPECT_EQ(margins.high, 20);
    EXPECT_EQ(margins.total, 20);
    EXPECT_EQ(IntRatio(1, 4), 0.25);
    EXPECT_TRUE(IsPositive(0.1f));
    EXPECT_FALSE(IsPositive(0.0f));
    EXPECT_FALSE(FrameArgsActive(1.0f, 0.0f));
    EXPECT_FALSE(FrameArgsActive(1.0f, -2.0f));
    EXPECT_TRUE(FrameArgsActive(1.0f, 0.5f));
    EXPECT_TRUE(FrameArgsActive(0.5f, 0.0f));
}

}  // namespace
}  // namespace tdm::render
