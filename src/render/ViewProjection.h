// The numbers of the isometric map view: conversions, terrain heights, depth
// values, the projection between world points, tiles and screen pixels, and
// the addressing of the view's block cache.
//
// A world point has floats (x, y, z); the map is 4096 half-rows high, so the
// map row of a world point is trunc(y * 0.5). Screen and camera values are
// integers in world pixels at zoom level 1; the zoom levels 0, 1, 2 draw at
// scale 2.0, 1.0 and 0.5.
//
// Every function is pure and computes with plain IEEE float and double
// operations in a fixed order, so that its results are the same bits on
// every machine; every float-to-integer conversion goes through
// DoubleToInt64OrZero. Any thread.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/DeterministicMath.h"
#include "object/Grid.h"
#include "object/GridGeometry.h"
#include "object/WorldPoint.h"

namespace tdm::render {

using object::TileCoord;
using object::WorldPoint;

// A pair of 32-bit integers (a screen position, a tile, an offset and length).
struct IntPair {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const IntPair&, const IntPair&) = default;
};

// A rectangle of blocks or tiles; which ends are inclusive is said by each user.
struct IntRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const IntRect&, const IntRect&) = default;
};

// The terrain as the projection sees it: the map size in world pixels and a
// height image of image_width x image_height unsigned samples, row after row
// (null: flat ground), scaled by height_scale world units per step. The
// image, when present, holds at least image_width * image_height bytes.
struct HeightField {
    std::int32_t map_width = 0;
    std::int32_t map_height = 0;
    const std::uint8_t* image = nullptr;
    std::int32_t image_width = 0;
    std::int32_t image_height = 0;
    float height_scale = 0.0f;
};

// A sprite frame's rectangle: offsets, size and side letter ('s', 'l', ...).
struct FrameRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    char side = 0;
};

// --- Conversions ---

// Truncation toward zero for -2^63 <= x < 2^63; 0 otherwise and for NaN.
// Inline: every placed figure converts several times.
using foundation::DoubleToInt64OrZero;
// The same for a float, and for trunc(x * 0.5).
inline std::int64_t FloatToIntOrZero(float x) { return DoubleToInt64OrZero(static_cast<double>(x)); }
inline std::int64_t HalfFloatToIntOrZero(float x) { return DoubleToInt64OrZero(static_cast<double>(x) * 0.5); }
// Truncation for -2147483649 < x < 2147483648; INT32_MIN otherwise and for NaN.
std::int32_t DoubleToInt32Saturating(double x);

// --- Terrain and depth ---

// The bilinear terrain height at world column x and map row y: 0 outside the
// map or without a height image. The map is cut into cells of map width /
// image width by map height / image height; the last cell row and column
// reuse the previous pair of samples with their unclamped fractions. An image
// smaller than 2 x 2 samples counts as flat ground (0).
double TerrainHeightAt(const HeightField& field, std::int32_t x, std::int32_t y);
// TerrainHeightAt(x, trunc(y * 0.5)); 0 when x or that row is negative.
double TerrainHeightAtHalfRow(const HeightField& field, std::int32_t x, float y);

// The depth value of a world point (only its low 16 bits are significant):
// r = row + trunc(height), depth_offset + 16 r + trunc(r * 2^-12 *
// depth_scale); 0 for a map row outside 0..4095.
std::int32_t WorldDepth(const HeightField& field, std::int32_t depth_offset, std::int32_t depth_scale,
                        WorldPoint point);
// WorldDepth with the terrain height under the point already known (the
// height TerrainHeightAt gives at the point's column and row).
std::int32_t WorldDepthAtHeight(std::int32_t depth_offset, std::int32_t depth_scale, const WorldPoint& point,
                                double height);
// The depth of a map row standing at `height`: the high 16 bits of
// depth_offset and, in the low 16 bits, 16 r + trunc(r * 2^-12 * depth_scale)
// + depth_offset with r = row + height; 0 for a row outside 0..4095.
std::int32_t RowDepth(std::int32_t row, std::int32_t depth_offset, std::int32_t depth_scale, std::int32_t height);
// depth + bias, with 8 added to the low 16 bits only (no carry into the high half).
std::int32_t AddDepthBias(std::int32_t depth, std::int32_t bias);
// (a mod 65536) + (b mod 65536) + 8.
std::int32_t AddDepthBias8(std::int32_t a, std::int32_t b);

// --- Projection ---

// The world point under screen column x of map row `row`: a bisection of up
// to 100 rounds for the terrain row whose height matches (within 3.0) the
// distance from `row`; the point is (x, 2 (d + row), 0).
WorldPoint ScreenToWorldSearch(const HeightField& field, std::int32_t x, std::int32_t row);
// The world pixel of tile (column, row) raised by its terrain height; even
// columns sit a quarter cell higher (the grid is staggered by column).
IntPair TileToWorld(const HeightField& field, std::uint32_t cell_size, std::uint32_t column, std::uint32_t row);
// (trunc(x), trunc(y * 0.5)).
IntPair WorldPointToPair(const WorldPoint& point);
// (x - camera_x, row - height - camera_y).
IntPair ScreenOffset(std::int32_t x, std::int32_t row, std::int32_t height, std::int32_t camera_x,
                     std::int32_t camera_y);
// The box of a drawn frame in world pixels: left = offset_x + screen.x +
// camera_x, top = frame.y + screen.y + camera_y, right and bottom one frame
// size further.
IntRect SpriteWorldBox(IntPair screen, std::int32_t camera_x, std::int32_t camera_y, std::int32_t offset_x,
                       const FrameRect& frame);
// Kind 4 or 5, direction 1 or 3, side letter 's' or 'l'.
bool IsMirroredSideFrame(std::int32_t kind, std::int32_t direction, char side);
// The horizontal draw offset of a frame: rect.x except for the mirrored shadow
// directions 1 and 3 of kinds 4 and 5, which give rect.x - 2 first.x -
// first.width for side frames and -(rect.width + rect.x) otherwise. False
// (out unchanged) for kinds 4 and 5 in a direction other than 0-3.
bool MirroredDrawOffsetX(std::int32_t kind, std::int32_t direction, const FrameRect& rect, const FrameRect& first,
                         std::int32_t& out);

// --- Blocks and coverage ---

// World pixels per screen pixel: 0.5 at zoom 0, 2.0 at zoom 2, else 1.0.
double InverseZoomScale(std::int32_t zoom_level);
// a / b, 0 when b is 0.
std::int32_t SafeDivide(std::int32_t a, std::int32_t b);
// The blocks (inclusive) the view covers at the zoom level.
IntRect VisibleBlockRect(std::int32_t camera_x, std::int32_t camera_y, std::int32_t block_size,
                         std::int32_t screen_width, std::int32_t screen_height, std::int32_t zoom_level);
// Whether (x, y) lies outside the inclusive rectangle.
bool RectExcludes(const IntRect& rect, std::int32_t x, std::int32_t y);
// Byte offset (x) and length (y) of block (column, row) in the view's cache
// mapping: 4 block_size^2 bytes a block, blocks_per_row to a row.
std::pair<std::uint64_t, std::uint64_t> BlockMapping(std::int32_t blocks_per_row, std::int32_t block_size,
                                                     std::int32_t column, std::int32_t row);
// The blocks the sea pass visits; empty for block size 0.
IntRect SeaBlockRect(std::int32_t camera_x, std::int32_t camera_y, std::int32_t screen_width,
                     std::int32_t screen_height, std::int32_t block_size, float scale);
// (trunc(b / scale) + a) / 128 + 1, the end term of SeaBlockRect.
std::int32_t SeaBlockEnd(float scale, std::int32_t a, std::int32_t b);
// (block_size column - camera_x, block_size row - camera_y).
IntPair BlockScreenPos(std::int32_t block_size, std::int32_t column, std::int32_t row, std::int32_t camera_x,
                       std::int32_t camera_y);
// trunc(a / scale).
std::int32_t RatioToInt(std::int32_t a, float scale);
// The world points whose tiles are the view's corners: (camera_x,
// 2 camera_y, 0) and ((a - 1) + camera_x, 2 (b + camera_y - 1), 0), a and b
// the visible extent.
WorldPoint CameraTilePoint(std::int32_t camera_x, std::int32_t camera_y);
WorldPoint TileCornerPoint(std::int32_t a, std::int32_t b, std::int32_t camera_x, std::int32_t camera_y);
// The visible tiles from the two corner tiles: a first corner of 128 (off
// the map) becomes 0, a second corner of 0 becomes 128; right and bottom are
// outside.
IntRect TileRectFromCorners(TileCoord first, TileCoord second);
// The tiles (column, row) of [left, right) x [top, bottom) whose flags word at
// width (row mod height) + (column mod width) has bit 29 or 30 set; 0 for an
// empty rectangle or a 0 size.
std::int32_t CountFlaggedTiles(const object::GridCell* cells, std::int32_t width, std::int32_t height,
                               std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// count / area of the rectangle; 0 when count <= 0.
double CoverageFraction(std::int32_t count, const IntRect& rect);
// x + pitch y.
std::int32_t GridIndex(std::int32_t pitch, std::int32_t x, std::int32_t y);
// out[n i + j] = (source[32768 i + j], source[32768 i + j + 16384]) for i <
// rows, j < n: the two 16-bit planes of a cached block row.
void InterleavePlanes(const std::uint16_t* source, std::int32_t rows, std::int32_t n,
                      std::pair<std::uint16_t, std::uint16_t>* out);
// out[i] = (first[i], second[i]) for i < n.
void ZipPairs(const std::uint16_t* first, const std::uint16_t* second, std::int32_t n,
              std::pair<std::uint16_t, std::uint16_t>* out);
// a / b * x in double.
double RatioTimes(double a, double b, double x);

// The start of an object's screen box: x = a + f - d, y = b + g - c - e, two
// stored values and a zeroed field.
struct ObjectScreenBox {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t value = 0;
    std::int32_t value2 = 0;
    std::int32_t zero = 0;
};
ObjectScreenBox ObjectScreenBoxInit(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
                                    std::int32_t f, std::int32_t g, std::int32_t value, std::int32_t value2);
// k (as a byte) is neither 1 nor 2; k (as a byte) is 3.
bool IsNotOneOrTwo(std::int32_t k);
bool IsThree(std::int32_t k);

}  // namespace tdm::render
