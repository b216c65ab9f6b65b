/*
 * Turns camera, tile and world coordinates into one another and into depth values, block ranges
 * and cache offsets. TerrainHeightAt lies under the projection and depth code: WorldDepth,
 * TileToWorld and ScreenToWorldSearch sample it, and the depth functions share RowDepthTerm for
 * the slope. Sums that could leave 32 bits are mostly formed in 64 bits and then cut back by
 * Wrap32, so extreme input wraps instead of overflowing. Nothing is kept between calls, so no
 * order of calls is needed.
 */
#include "render/ViewProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tdm::render {

namespace {

// Depth rows: the map is 4096 half-rows high.
constexpr std::uint32_t kMapRows = 4096;
// An exact power of two, so scaling a row by it adds no rounding error.
constexpr double kDepthScaleUnit = 1.0 / 4096.0;  // 2^-12
// The grid flags of the water layers.
constexpr std::uint32_t kWaterFlagBits = 0x60000000u;
// A corner tile off the map.
constexpr std::uint32_t kOffMapTile = 128;

// Keeps the low 32 bits: 2147483648 becomes -2147483648. Going through the unsigned type makes the
// reduction modulo 2^32 explicit.
std::int32_t Wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// 16 r + trunc(r * 2^-12 * depth_scale).
std::int64_t RowDepthTerm(std::int64_t r, std::int32_t depth_scale) {
    // Only the scaled part is truncated, and toward zero: r = 1 with depth_scale -6144 gives 16 +
    // trunc(-1.5) = 15.
    return 16 * r + DoubleToInt64OrZero(static_cast<double>(r) * kDepthScaleUnit * depth_scale);
}

}  // namespace

std::int32_t DoubleToInt32Saturating(double x) {
    // The open lower bound lies one below the int32 range because -2147483648.5 still truncates to
    // a value that fits. NaN fails both comparisons, so it never reaches the cast, which would be
    // undefined for it.
    if (x > -2147483649.0 && x < 2147483648.0) {
        return static_cast<std::int32_t>(x);
    }
    // Values too large on the positive side also end here, so the result is the minimum and not
    // the maximum.
    return std::numeric_limits<std::int32_t>::min();
}

double TerrainHeightAt(const HeightField& field, std::int32_t x, std::int32_t y) {
    if (x < 0 || x >= field.map_width || y < 0 || y >= field.map_height || field.image == nullptr) {
        return 0.0;
    }
    const std::int32_t iw = field.image_width;
    const std::int32_t ih = field.image_height;
    // The interpolation reads the samples gx + 1 and gy + 1; a smaller image
    // would be read outside its bounds.
    if (iw < 2 || ih < 2) {
        return 0.0;
    }
    // Whole map pixels per sample. A map smaller than its image gives 0 here, and the test below
    // then keeps the divisions and remainders by the cell size from dividing by zero.
    const std::int32_t cell_w = field.map_width / iw;
    const std::int32_t cell_h = field.map_height / ih;
    if (cell_w <= 0 || cell_h <= 0) {
        return 0.0;
    }
    // The clamp leaves room for the sample at gx + 1, but the fraction below comes from the
    // unclamped x. With map width 400 and 4 samples a cell is 100 wide: x = 350 falls back from
    // cell 3 to cell 2 with fx = 0.5, giving the same height as x = 250.
    const std::int32_t gx = std::min(x / cell_w, iw - 2);
    const std::int32_t gy = std::min(y / cell_h, ih - 2);
    const double fx = static_cast<double>(x % cell_w) / cell_w;
    const double fy = static_cast<double>(y % cell_h) / cell_h;
    const auto s = [&](std::int32_t i, std::int32_t j) -> double {
        return field.image[static_cast<std::size_t>(j) * static_cast<std::size_t>(iw) + static_cast<std::size_t>(i)];
    };
    // Interpolates along x on both sample rows, then along y between them. Samples 10, 20 above
    // 30, 40 with fx = 0.5 and fy = 0.25 give top 15, bottom 35 and 20 before the scale.
    const double top = (s(gx + 1, gy) - s(gx, gy)) * fx + s(gx, gy);
    const double bottom = (s(gx + 1, gy + 1) - s(gx, gy + 1)) * fx + s(gx, gy + 1);
    return ((bottom - top) * fy + top) * static_cast<double>(field.height_scale);
}

double TerrainHeightAtHalfRow(const HeightField& field, std::int32_t x, float y) {
    const std::int64_t row = HalfFloatToIntOrZero(y);
    // The upper limit is tested while the row still has 64 bits; narrowed first, a huge row could
    // wrap back onto the map. Truncation goes toward zero, so y = -1 still counts as row 0.
    if (x < 0 || row < 0 || row > std::numeric_limits<std::int32_t>::max()) {
        return 0.0;
    }
    return TerrainHeightAt(field, x, static_cast<std::int32_t>(row));
}

std::int32_t WorldDepth(const HeightField& field, std::int32_t depth_offset, std::int32_t depth_scale,
                        WorldPoint point) {
    const std::int64_t row = HalfFloatToIntOrZero(point.y);
    if (row < 0 || row >= kMapRows) {
        return 0;
    }
    // A column off the map is not rejected like a row: TerrainHeightAt returns 0 for it and the
    // point gets the depth of flat ground.
    const std::int32_t column32 = Wrap32(FloatToIntOrZero(point.x));
    return WorldDepthAtHeight(depth_offset, depth_scale, point,
                              TerrainHeightAt(field, column32, static_cast<std::int32_t>(row)));
}

std::int32_t WorldDepthAtHeight(std::int32_t depth_offset, std::int32_t depth_scale, const WorldPoint& point,
                                double height) {
    const std::int64_t row = HalfFloatToIntOrZero(point.y);
    if (row < 0 || row >= kMapRows) {
        return 0;
    }
    // The height is truncated before it joins the row, so its fraction never reaches the depth.
    // For y = 200, height 10.7 and depth_scale 4096, r is 100 + 10 = 110 and the result is
    // depth_offset + 1760 + 110.
    const std::int64_t r = row + DoubleToInt64OrZero(height);
    return Wrap32(depth_offset + RowDepthTerm(r, depth_scale));
}

std::int32_t RowDepth(std::int32_t row, std::int32_t depth_offset, std::int32_t depth_scale, std::int32_t height) {
    // As an unsigned value a negative row becomes very large, so one comparison rejects both ends
    // of the range.
    if (static_cast<std::uint32_t>(row) >= kMapRows) {
        return 0;
    }
    const std::int64_t r = static_cast<std::int64_t>(row) + height;
    // Unlike WorldDepthAtHeight, a carry out of the low half is dropped. With depth_offset
    // 0x1FFF0, row 1, height 0 and depth_scale 0 the low half wraps to 0 and the result is
    // 0x10000, not 0x20000.
    const std::uint32_t low = static_cast<std::uint32_t>(RowDepthTerm(r, depth_scale) + depth_offset) & 0xFFFFu;
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(depth_offset) & 0xFFFF0000u) | low);
}

std::int32_t AddDepthBias(std::int32_t depth, std::int32_t bias) {
    const std::uint32_t s = static_cast<std::uint32_t>(depth) + static_cast<std::uint32_t>(bias);
    // The high half is taken before the 8 is added, so a carry from depth + bias itself is kept
    // while one caused by the 8 is lost: depth 0xFFFC with bias 0 gives 4.
    return static_cast<std::int32_t>((s & 0xFFFF0000u) | ((s + 8u) & 0xFFFFu));
}

std::int32_t AddDepthBias8(std::int32_t a, std::int32_t b) {
    // The sum is not masked again, so the result runs from 8 to 131078 and may need 17 bits.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(a) & 0xFFFFu) + (static_cast<std::uint32_t>(b) & 0xFFFFu) +
                                     8u);
}

WorldPoint ScreenToWorldSearch(const HeightField& field, std::int32_t x, std::int32_t row) {
    const std::int64_t max_h = DoubleToInt64OrZero(static_cast<double>(field.height_scale) * 255.0);
    // d is the guessed terrain height, starting in the middle of the possible range; e is the
    // step, halved before each move.
    float d = static_cast<float>(static_cast<double>(max_h) * 0.5);
    float e = d;
    for (int round = 0; round < 100; ++round) {
        const float f = d;
        // The guess also picks the map row to sample, since ground of height f seen at `row`
        // stands f rows further down. A row off the map reads as height 0, which pushes a positive
        // guess down.
        const double h = TerrainHeightAt(field, x, Wrap32(row + FloatToIntOrZero(f)));
        if (std::fabs(h - static_cast<double>(f)) <= 3.0) {
            break;
        }
        e = e * 0.5f;
        // Ground higher than the guess raises it, lower ground reduces it. At height_scale 1 over
        // ground of constant height 40 the guesses run 127.5, 63.75, 31.875, 47.8125, 39.84375,
        // and the last is within 3.
        d = h > static_cast<double>(f) ? f + e : f - e;
    }
    // Without a match the last guess is used, so a caller gets a point in every case. The doubling
    // turns map rows back into the half-rows of a world point.
    return WorldPoint{static_cast<float>(x), static_cast<float>((static_cast<double>(d) + row) * 2.0), 0.0f};
}

IntPair TileToWorld(const HeightField& field, std::uint32_t cell_size, std::uint32_t column, std::uint32_t row) {
    const std::uint32_t half = cell_size / 2;
    const std::uint32_t quarter = cell_size / 4;
    const std::uint32_t x = half * column;
    std::uint32_t y = half * row;
    if ((column & 1u) == 0) {
        // Unsigned arithmetic lets this go below zero in row 0; the cast below makes it negative
        // again. With cell_size 128, column 2, row 0 gives y = -32, which is off the map and so
        // has height 0. In row 2, column 3 gives 128 and column 2 gives 96.
        y -= quarter;
    }
    const std::int32_t xi = static_cast<std::int32_t>(x);
    const std::int32_t yi = static_cast<std::int32_t>(y);
    return IntPair{xi, Wrap32(static_cast<std::int64_t>(yi) - DoubleToInt64OrZero(TerrainHeightAt(field, xi, yi)))};
}

IntPair WorldPointToPair(const WorldPoint& point) {
    return IntPair{Wrap32(FloatToIntOrZero(point.x)), Wrap32(HalfFloatToIntOrZero(point.y))};
}

IntPair ScreenOffset(std::int32_t x, std::int32_t row, std::int32_t height, std::int32_t camera_x,
                     std::int32_t camera_y) {
    return IntPair{Wrap32(static_cast<std::int64_t>(x) - camera_x),
                   Wrap32(static_cast<std::int64_t>(row) - height - camera_y)};
}

IntRect SpriteWorldBox(IntPair screen, std::int32_t camera_x, std::int32_t camera_y, std::int32_t offset_x,
                       const FrameRect& frame) {
    IntRect box;
    // Adding the camera undoes the subtraction made by ScreenOffset. frame.x is not read: the
    // horizontal offset comes in as offset_x, so a mirrored one can be passed.
    box.left = Wrap32(static_cast<std::int64_t>(offset_x) + screen.x + camera_x);
    box.right = Wrap32(static_cast<std::int64_t>(box.left) + frame.width);
    box.top = Wrap32(static_cast<std::int64_t>(frame.y) + screen.y + camera_y);
    box.bottom = Wrap32(static_cast<std::int64_t>(box.top) + frame.height);
    return box;
}

bool IsMirroredSideFrame(std::int32_t kind, std::int32_t direction, char side) {
    return (kind == 4 || kind == 5) && (direction == 1 || direction == 3) && (side == 's' || side == 'l');
}

bool MirroredDrawOffsetX(std::int32_t kind, std::int32_t direction, const FrameRect& rect, const FrameRect& first,
                         std::int32_t& out) {
    if ((kind != 4 && kind != 5) || direction == 0 || direction == 2) {
        out = rect.x;
        return true;
    }
    if (direction != 1 && direction != 3) {
        return false;
    }
    if (IsMirroredSideFrame(kind, direction, rect.side)) {
        // Equals the first frame's own mirrored offset, -(first.width + first.x), plus this
        // frame's unmirrored distance from it, rect.x - first.x. With first.x = -20, first.width =
        // 50 and rect.x = 5 that is -30 + 25 = -5.
        out = Wrap32(static_cast<std::int64_t>(rect.x) - 2 * static_cast<std::int64_t>(first.x) - first.width);
    } else {
        // Reflects the frame's span about 0: offset -10 with width 30 covers -10 to 20, and
        // mirrored it starts at -20.
        out = Wrap32(-(static_cast<std::int64_t>(rect.width) + rect.x));
    }
    return true;
}

double InverseZoomScale(std::int32_t zoom_level) {
    if (zoom_level == 0) {
        return 0.5;
    }
    return zoom_level == 2 ? 2.0 : 1.0;
}

std::int32_t SafeDivide(std::int32_t a, std::int32_t b) {
    if (b == 0) {
        return 0;
    }
    // The 64-bit division keeps INT32_MIN / -1 defined; its quotient wraps back to INT32_MIN.
    // Division truncates toward zero, so -1 / 128 is block 0, not block -1.
    return Wrap32(static_cast<std::int64_t>(a) / b);
}

IntRect VisibleBlockRect(std::int32_t camera_x, std::int32_t camera_y, std::int32_t block_size,
                         std::int32_t screen_width, std::int32_t screen_height, std::int32_t zoom_level) {
    const double s = InverseZoomScale(zoom_level);
    // The screen extent in world pixels. For camera_x 1000, width 800, zoom level 2 and block size
    // 256 it is 1600, and the blocks run from 1000 / 256 = 3 to 2600 / 256 = 10.
    const std::int32_t l = Wrap32(DoubleToInt64OrZero(screen_width * s));
    const std::int32_t m = Wrap32(DoubleToInt64OrZero(screen_height * s));
    return IntRect{SafeDivide(camera_x, block_size), SafeDivide(camera_y, block_size),
                   SafeDivide(Wrap32(static_cast<std::int64_t>(camera_x) + l), block_size),
                   SafeDivide(Wrap32(static_cast<std::int64_t>(camera_y) + m), block_size)};
}

bool RectExcludes(const IntRect& rect, std::int32_t x, std::int32_t y) {
    return x < rect.left || rect.right < x || y < rect.top || rect.bottom < y;
}

std::pair<std::uint64_t, std::uint64_t> BlockMapping(std::int32_t blocks_per_row, std::int32_t block_size,
                                                     std::int32_t column, std::int32_t row) {
    const std::uint64_t length = 4ull * static_cast<std::uint64_t>(block_size) * static_cast<std::uint64_t>(block_size);
    // The index is not checked: column and row must lie inside the cache, as a negative index
    // would become a huge offset. Block size 128 gives 65536 bytes a block, so column 3, row 2 at
    // 10 blocks a row is index 23, offset 1507328.
    const std::int64_t index = static_cast<std::int64_t>(column) + static_cast<std::int64_t>(blocks_per_row) * row;
    return {length * static_cast<std::uint64_t>(index), length};
}

std::int32_t RatioToInt(std::int32_t a, float scale) {
    // A scale of 0 gives an infinity or NaN, which the conversion turns into 0.
    return Wrap32(DoubleToInt64OrZero(static_cast<double>(a) / static_cast<double>(scale)));
}

std::int32_t SeaBlockEnd(float scale, std::int32_t a, std::int32_t b) {
    // The + 1 puts the end one past the block reached. With a = 100, b = 800 and scale 0.5 this is
    // (1600 + 100) / 128 + 1 = 14.
    return Wrap32((static_cast<std::int64_t>(RatioToInt(b, scale)) + a) / 128 + 1);
}

IntRect SeaBlockRect(std::int32_t camera_x, std::int32_t camera_y, std::int32_t screen_width,
                     std::int32_t screen_height, std::int32_t block_size, float scale) {
    // SafeDivide alone would not make the rectangle empty, because the end terms do not depend on
    // block_size.
    if (block_size == 0) {
        return IntRect{};
    }
    return IntRect{SafeDivide(camera_x, block_size), SafeDivide(camera_y, block_size),
                   SeaBlockEnd(scale, camera_x, screen_width), SeaBlockEnd(scale, camera_y, screen_height)};
}

IntPair BlockScreenPos(std::int32_t block_size, std::int32_t column, std::int32_t row, std::int32_t camera_x,
                       std::int32_t camera_y) {
    return IntPair{Wrap32(static_cast<std::int64_t>(block_size) * column - camera_x),
                   Wrap32(static_cast<std::int64_t>(block_size) * row - camera_y)};
}

WorldPoint CameraTilePoint(std::int32_t camera_x, std::int32_t camera_y) {
    // Doubling in floating point avoids the integer overflow that a large camera_y would cause.
    return WorldPoint{static_cast<float>(camera_x), static_cast<float>(camera_y * 2.0), 0.0f};
}

WorldPoint TileCornerPoint(std::int32_t a, std::int32_t b, std::int32_t camera_x, std::int32_t camera_y) {
    // The - 1 picks the last visible pixel rather than the first one beyond it: extent 800 at
    // camera_x 100 gives 899.
    const std::int64_t x = static_cast<std::int64_t>(a) - 1 + camera_x;
    const std::int64_t y = static_cast<std::int64_t>(b) + camera_y - 1;
    return WorldPoint{static_cast<float>(Wrap32(x)), static_cast<float>(Wrap32(y) * 2.0), 0.0f};
}

IntRect TileRectFromCorners(TileCoord first, TileCoord second) {
    // Each coordinate is adjusted on its own: a first corner (128, 5) and a second corner (0, 40)
    // give columns 0 to 128 and rows 5 to 40.
    const auto low = [](std::uint32_t v) { return static_cast<std::int32_t>(v == kOffMapTile ? 0 : v); };
    const auto high = [](std::uint32_t v) { return static_cast<std::int32_t>(v == 0 ? kOffMapTile : v); };
    return IntRect{low(first.column), low(first.row), high(second.column), high(second.row)};
}

std::int32_t CountFlaggedTiles(const object::GridCell* cells, std::int32_t width, std::int32_t height,
                               std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    // The zero sizes must be caught here because width and height are divisors in the remainders
    // below.
    if (top >= bottom || width == 0 || height == 0 || left >= right) {
        return 0;
    }
    // The remainders are taken as unsigned values, so that a negative corner
    // still lands inside the grid.
    const std::uint32_t w = static_cast<std::uint32_t>(width);
    const std::uint32_t h = static_cast<std::uint32_t>(height);
    std::int32_t count = 0;
    for (std::int32_t row = top; row < bottom; ++row) {
        const std::size_t base = static_cast<std::size_t>(w) * (static_cast<std::uint32_t>(row) % h);
        for (std::int32_t column = left; column < right; ++column) {
            // A tile with both bits set counts once, but a rectangle larger than the grid wraps
            // round and counts tiles again.
            if ((cells[base + static_cast<std::uint32_t>(column) % w].flags & kWaterFlagBits) != 0) {
                ++count;
            }
        }
    }
    return count;
}

double CoverageFraction(std::int32_t count, const IntRect& rect) {
    if (count <= 0) {
        return 0.0;
    }
    // The differences are taken in 64 bits so that far-apart edges cannot overflow. A positive
    // count from CountFlaggedTiles over the same rectangle implies an area of at least 1, so the
    // division has no zero divisor.
    const double area = static_cast<double>(static_cast<std::int64_t>(rect.right) - rect.left) *
                        static_cast<double>(static_cast<std::int64_t>(rect.bottom) - rect.top);
    return count / area;
}

std::int32_t GridIndex(std::int32_t pitch, std::int32_t x, std::int32_t y) {
    return Wrap32(static_cast<std::int64_t>(x) + static_cast<std::int64_t>(pitch) * y);
}

void InterleavePlanes(const std::uint16_t* source, std::int32_t rows, std::int32_t n,
                      std::pair<std::uint16_t, std::uint16_t>* out) {
    for (std::int32_t i = 0; i < rows; ++i) {
        // Rows lie 32768 samples apart and the second plane starts 16384 into each, so n may be at
        // most 16384 before the planes overlap. `out` needs room for rows * n pairs, packed
        // without gaps: for n = 4, out[6] is (source[32770], source[49154]).
        const std::uint16_t* row = source + static_cast<std::size_t>(i) * 32768u;
        for (std::int32_t j = 0; j < n; ++j) {
            out[static_cast<std::size_t>(n) * i + j] = {row[j], row[j + 16384]};
        }
    }
}

void ZipPairs(const std::uint16_t* first, const std::uint16_t* second, std::int32_t n,
              std::pair<std::uint16_t, std::uint16_t>* out) {
    for (std::int32_t i = 0; i < n; ++i) {
        out[i] = {first[i], second[i]};
    }
}

// Divides first, then multiplies; another order could round differently. A zero b is not caught
// and yields an infinity or NaN.
double RatioTimes(double a, double b, double x) { return a / b * x; }

ObjectScreenBox ObjectScreenBoxInit(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
                                    std::int32_t f, std::int32_t g, std::int32_t value, std::int32_t value2) {
    ObjectScreenBox box;
    // The `zero` field is left at its default, as no argument feeds it.
    box.x = Wrap32(static_cast<std::int64_t>(a) + f - d);
    box.y = Wrap32(static_cast<std::int64_t>(b) + g - c - e);
    box.value = value;
    box.value2 = value2;
    return box;
}

bool IsNotOneOrTwo(std::int32_t k) {
    // Only the low byte decides, so 257 is treated as 1.
    const auto b = static_cast<std::uint8_t>(k);
    return b != 1 && b != 2;
}

bool IsThree(std::int32_t k) { return static_cast<std::uint8_t>(k) == 3; }

}  // namespace tdm::render
