#include "object/GridGeometry.h"

#include <bit>
#include <cmath>

#include "context/GameContext.h"
#include "object/Grid.h"

namespace tdm::object {

namespace {

// x truncated toward zero, its low 32 bits as an unsigned number. The range is
// checked before the conversion, which is undefined for NaN and for values
// beyond the 64-bit range; those count as 0.
std::uint32_t TruncatedLow32(float value) {
    constexpr float kTwoTo63 = 9223372036854775808.0f;
    if (!(value > -kTwoTo63 && value < kTwoTo63)) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

std::uint32_t AtLeastOne(std::uint32_t size) { return size == 0 ? 1 : size; }

// `value` modulo `size` (at least one), without a division when it is inside.
std::uint32_t Wrapped(std::uint32_t value, std::uint32_t size) {
    size = AtLeastOne(size);
    return value < size ? value : value % size;
}

}  // namespace

std::uint64_t PackTile(TileCoord tile) { return (std::uint64_t{tile.row} << 32) | tile.column; }

TileCoord UnpackTile(std::uint64_t packed) {
    return {static_cast<std::uint32_t>(packed), static_cast<std::uint32_t>(packed >> 32)};
}

TileCoord PointToStaggeredTile(std::uint32_t cell_size, std::uint32_t width, std::uint32_t height, float x,
                               float y) {
    if (cell_size < 2) {
        return {0, 0};
    }
    const std::uint32_t h = cell_size / 2;
    const std::uint32_t px = TruncatedLow32(x);
    const std::uint32_t py = TruncatedLow32(y);
    // The half cell is a power of two in every map: a shift and a mask then
    // (tested without a population count, which the baseline target lacks).
    const bool power_of_two = (h & (h - 1)) == 0;
    const int shift = std::countr_zero(h);
    std::uint32_t cx = power_of_two ? px >> shift : px / h;
    const std::uint32_t rx = power_of_two ? px & (h - 1) : px % h;
    std::uint32_t cy = power_of_two ? py >> shift : py / h;
    const std::uint32_t ry = power_of_two ? py & (h - 1) : py % h;
    // (cx, cy) is a half-cell square; a diagonal through it splits the two
    // diamonds that share it. Which diagonal depends on the square's parity.
    if ((cx & 1) == (cy & 1)) {
        if (rx > h - ry) {
            ++cx;
            if ((cy & 1) != 0) {
                ++cy;
            }
        }
    } else if ((cy & 1) != 0) {
        if (rx <= ry) {
            ++cy;
        } else {
            ++cx;
        }
    } else if (rx > ry) {
        ++cx;
    }
    return {Wrapped(cx, width), Wrapped(cy / 2, height)};
}

TileCoord StepTileInDirection(std::uint32_t width, std::uint32_t height, std::uint32_t column, std::uint32_t row,
                              std::uint32_t direction) {
    width = AtLeastOne(width);
    height = AtLeastOne(height);
    if (direction >= kTileDirections) {
        return {column % width, row % height};
    }
    const TileStep step = (column & 1) != 0 ? kOddColumnSteps[direction] : kEvenColumnSteps[direction];
    return {(column + static_cast<std::uint32_t>(step.column)) % width,
            (row + static_cast<std::uint32_t>(step.row)) % height};
}

TileCoord StepUpRight(std::uint32_t width, std::uint32_t height, TileCoord tile) {
    return StepTileInDirection(width, height, tile.column, tile.row, kUpRight);
}

TileCoord StepUpLeft(std::uint32_t width, std::uint32_t height, TileCoord tile) {
    return StepTileInDirection(width, height, tile.column, tile.row, kUpLeft);
}

std::uint32_t TileCellIndex(std::uint32_t width, std::uint32_t height, std::uint32_t column, std::uint32_t row) {
    width = AtLeastOne(width);
    height = AtLeastOne(height);
    return (row % height) * width + (column % width);
}

WorldPoint TileCentreOf(std::uint32_t cell_size, std::uint32_t column, std::uint32_t row) {
    WorldPoint point = TileTopOf(cell_size, column, row);
    point.y += static_cast<float>(cell_size / 2);
    return point;
}

std::uint64_t WorldPointToTile(float x, float y) {
    const Grid* grid = game::GameContext::Get().grid;
    return grid != nullptr ? PackTile(grid->PointToTile(x, y)) : PackTile({0, 0});
}

}  // namespace tdm::object
