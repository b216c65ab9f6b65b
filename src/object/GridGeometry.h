// The arithmetic of the island's staggered isometric tiles, without a grid.
//
// Tiles are diamonds and every other column is shifted by half a tile. With c
// the cell size and h = c / 2, the top corner of tile (column, row) lies at
// X = h * column and Y = c * row - h on an even column, c * row on an odd one;
// the centre is (X, Y + h), the left and right corners (X -/+ h, Y + h), and
// the bottom corner is taken as (X, Y + c - 1), one unit above the next tile.
//
// Tile coordinates are unsigned 32-bit values; stepping wraps them modulo the
// grid's width and height in unsigned arithmetic, so column -1 becomes 127 on
// the 128-wide island. Everything here is pure and may run on any thread.
#pragma once

#include <array>
#include <cstdint>

#include "object/WorldPoint.h"

namespace tdm::object {

// The island's standard size: 128 x 128 tiles of 64 world units.
inline constexpr std::uint32_t kGridColumns = 128;
inline constexpr std::uint32_t kGridRows = 128;
inline constexpr std::uint32_t kGridCellSize = 64;

// A tile's column and row.
struct TileCoord {
    std::uint32_t column = 0;
    std::uint32_t row = 0;

    friend bool operator==(const TileCoord&, const TileCoord&) = default;
};

// The packed form that callers keep in one word: column in the low half, row
// in the high half.
std::uint64_t PackTile(TileCoord tile);
TileCoord UnpackTile(std::uint64_t packed);

// The eight neighbours, numbered clockwise from up-right on the screen.
// Directions 0, 2, 4 and 6 share an edge with the tile; 1, 3, 5 and 7 touch
// only a corner.
enum TileDirection : std::uint32_t {
    kUpRight = 0,
    kRight = 1,
    kDownRight = 2,
    kDown = 3,
    kDownLeft = 4,
    kLeft = 5,
    kUpLeft = 6,
    kUp = 7,
};
inline constexpr std::uint32_t kTileDirections = 8;

// The step of each direction as (column, row) offsets, for even and for odd
// columns.
struct TileStep {
    std::int32_t column;
    std::int32_t row;
};
inline constexpr std::array<TileStep, kTileDirections> kEvenColumnSteps = {
    {{1, -1}, {2, 0}, {1, 0}, {0, 1}, {-1, 0}, {-2, 0}, {-1, -1}, {0, -1}}};
inline constexpr std::array<TileStep, kTileDirections> kOddColumnSteps = {
    {{1, 0}, {2, 0}, {1, 1}, {0, 1}, {-1, 1}, {-2, 0}, {-1, 0}, {0, -1}}};

// The tile that holds the world point (x, y). A cell size below 2 gives tile
// (0, 0). x and y are truncated toward zero; a value that is NaN or lies
// beyond the 64-bit range counts as 0, and the low 32 bits of the result are
// used as an unsigned number, so a negative x wraps to the last columns. On a
// shared edge the tile to the right or below wins by the rules in the source.
TileCoord PointToStaggeredTile(std::uint32_t cell_size, std::uint32_t width, std::uint32_t height, float x,
                               float y);

namespace detail {

// PointToStaggeredTile's coordinate: truncated toward zero, the low 32 bits
// unsigned. The range is checked before the conversion, which is undefined
// for NaN and for values beyond the 64-bit range; those count as 0.
inline std::uint32_t TruncatedLow32(float value) {
    constexpr float kTwoTo63 = 9223372036854775808.0f;
    if (!(value > -kTwoTo63 && value < kTwoTo63)) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

// PointToStaggeredTile for the half cell h (at least 1), whose log2 is
// `shift` when h is a power of two (every map's: shifts and masks), else -1
// (divisions). A width or height of 0 counts as 1.
inline TileCoord StaggeredTileOfHalfCell(std::uint32_t h, std::int32_t shift, std::uint32_t width,
                                         std::uint32_t height, float x, float y) {
    const std::uint32_t px = TruncatedLow32(x);
    const std::uint32_t py = TruncatedLow32(y);
    const std::uint32_t cx = shift >= 0 ? px >> shift : px / h;
    const std::uint32_t rx = shift >= 0 ? px & (h - 1) : px % h;
    const std::uint32_t cy = shift >= 0 ? py >> shift : py / h;
    const std::uint32_t ry = shift >= 0 ? py & (h - 1) : py % h;
    // (cx, cy) is a half-cell square; a diagonal through it splits the two
    // diamonds that share it, chosen without branches: on a square of equal
    // parities the anti-diagonal decides (and an odd row pair steps down
    // too), else the diagonal (stepping down instead of right on an odd
    // half-cell row).
    const std::uint32_t same_parity = ~(cx ^ cy) & 1u;
    const std::uint32_t odd_row = cy & 1u;
    const std::uint32_t past_anti = rx > h - ry ? 1u : 0u;
    const std::uint32_t past_diagonal = rx > ry ? 1u : 0u;
    const std::uint32_t step_right = same_parity != 0 ? past_anti : past_diagonal;
    const std::uint32_t step_down = odd_row & (same_parity != 0 ? past_anti : past_diagonal ^ 1u);
    std::uint32_t column = cx + step_right;
    std::uint32_t row = (cy + step_down) / 2;
    width = width == 0 ? 1 : width;
    height = height == 0 ? 1 : height;
    column = column < width ? column : column % width;
    row = row < height ? row : row % height;
    return {column, row};
}

}  // namespace detail

// The tile one step in `direction` from (column, row), wrapped modulo width
// and height; a direction above 7 gives the tile itself, wrapped. A width or
// height of 0 counts as 1.
TileCoord StepTileInDirection(std::uint32_t width, std::uint32_t height, std::uint32_t column, std::uint32_t row,
                              std::uint32_t direction);

// One step up-right (direction 0) and one step up-left (direction 6).
TileCoord StepUpRight(std::uint32_t width, std::uint32_t height, TileCoord tile);
TileCoord StepUpLeft(std::uint32_t width, std::uint32_t height, TileCoord tile);

// The index of tile (column, row) in a row-major cell array:
// (row mod height) * width + (column mod width).
std::uint32_t TileCellIndex(std::uint32_t width, std::uint32_t height, std::uint32_t column, std::uint32_t row);

// The top corner and the centre of a tile for cell size c (z = 0).
inline WorldPoint TileTopOf(std::uint32_t cell_size, std::uint32_t column, std::uint32_t row) {
    const std::int64_t c = cell_size;
    const std::int64_t h = c / 2;
    const std::int64_t top = c * row - ((column & 1) != 0 ? 0 : h);
    return {static_cast<float>(h * column), static_cast<float>(top), 0.0f};
}
WorldPoint TileCentreOf(std::uint32_t cell_size, std::uint32_t column, std::uint32_t row);

// The tile under a world point through the grid that the game context holds
// (Grid::PointToTile), packed; tile (0, 0) when there is no grid.
std::uint64_t WorldPointToTile(float x, float y);

}  // namespace tdm::object
