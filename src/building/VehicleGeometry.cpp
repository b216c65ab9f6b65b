// The vehicles' pure arithmetic: turns, heading frames, cell marks, the
// ferry's step, the nearest circuit point and the water searches.
#include "building/VehicleGeometry.h"

#include <cstdlib>

#include "object/Grid.h"
#include "object/TileFlags.h"

namespace tdm::building {

namespace {

using object::TileCoord;

constexpr std::int32_t kDirections = 8;
constexpr std::int32_t kHeadingSectors = 16;
constexpr float kStillSpeed = 0.0001f;
constexpr std::uint32_t kWater = object::tile_flags::kFreeDeep | object::tile_flags::kFreeShallow;
constexpr std::uint32_t kFirstSearchCell = 2;
constexpr std::uint32_t kLastSearchCell = 126;
constexpr std::int32_t kRoamSteps = 8;
constexpr std::int32_t kRoamEnough = 6;
constexpr std::int32_t kFishingSteps = 15;
constexpr std::int32_t kFishingMinimum = 4;
constexpr std::int32_t kFishingNeighbourCheckFrom = 3;
// The diagonal of the 4096 x 8192 island, squared.
constexpr float kIslandDiagonalSquared = 83886080.0f;

// Neighbour indices by mark and by direction 1, 3, 5, 7.
struct MarkRow {
    std::array<std::uint8_t, 4> cells;
    std::uint8_t count;
};
// The outer index is the value of CellMark, so the rows must stay in the order of that enum. The
// inner index is the direction halved. A mooring fills two of its four cells, and its count keeps
// the zero padding from being read as neighbour 0.
constexpr std::array<std::array<MarkRow, 4>, 3> kMarks = {{
    {{{{0, 4}, 2}, {{2, 6}, 2}, {{0, 4}, 2}, {{2, 6}, 2}}},                          // mooring
    {{{{7, 6, 5, 4}, 4}, {{0, 1, 7, 6}, 4}, {{0, 1, 2, 3}, 4}, {{2, 3, 4, 5}, 4}}},  // depart lane
    {{{{0, 7, 6, 5}, 4}, {{2, 1, 0, 7}, 4}, {{4, 3, 1, 2}, 4}, {{3, 4, 5, 6}, 4}}},  // return lane
}};

// Either depth bit is enough, but a building flag rules the tile out even when a water bit is set.
bool IsFreeWater(std::uint32_t flags) {
    return (flags & kWater) != 0 && (flags & object::tile_flags::kBuilding) == 0;
}

TileCoord Step(const object::Grid& grid, TileCoord tile, std::int32_t direction) {
    return object::StepTileInDirection(grid.width(), grid.height(), tile.column, tile.row,
                                       static_cast<std::uint32_t>(direction));
}

// Tests flags only, without the 2 to 126 range of IsOpenWater. The candidate tile has already
// passed that range, so its neighbours may lie one cell outside it, on column or row 1 or 127.
bool NeighboursAreFreeWater(const object::Grid& grid, TileCoord tile) {
    for (std::int32_t d = 0; d < kDirections; ++d) {
        if (!IsFreeWater(grid.CellAt(Step(grid, tile, d)).flags)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TurnPlan PlanTurn(std::int32_t current, std::int32_t target) {
    if (current == target) {
        return {};
    }
    TurnPlan plan{current < target, std::abs(target - current)};
    // More than half a circle is shorter the other way round. From 6 to 1 the difference is 5, so
    // the plan becomes 3 clockwise steps: 7, 0, 1. Exactly 4 steps stay as they are, so 0 to 4
    // turns clockwise and 4 to 0 anticlockwise.
    if (plan.steps > 4) {
        plan.clockwise = current >= target;
        plan.steps = kDirections - plan.steps;
    }
    return plan;
}

std::int32_t TurnStepDirection(std::int32_t direction, bool clockwise) {
    if (clockwise) {
        return (direction + 1) % kDirections;
    }
    return direction == 0 ? kDirections - 1 : direction - 1;
}

std::int32_t HeadingSector(foundation::Vector2f velocity, foundation::Vector2f to_target) {
    foundation::Vector2f heading = velocity;
    if (foundation::FastSqrt(velocity.x * velocity.x + velocity.y * velocity.y) < kStillSpeed) {
        heading = to_target;
    }
    const foundation::Vector2f unit = foundation::NormalizedDirection(heading.x, heading.y, 0.0, 0.0);
    return foundation::DirectionFromVector(unit.x, unit.y, kHeadingSectors);
}

std::span<const std::uint8_t> MarkedNeighbours(CellMark mark, std::int32_t direction) {
    // Halving would otherwise put an even direction on the row of the next odd one, as 2 / 2 and 3
    // / 2 are both 1. The span returned below points into the constant table, so it stays valid
    // after the call.
    if (direction != 1 && direction != 3 && direction != 5 && direction != 7) {
        return {};
    }
    const MarkRow& row = kMarks[static_cast<std::size_t>(mark)][static_cast<std::size_t>(direction / 2)];
    return {row.cells.data(), row.count};
}

foundation::Vector2f FerryStep(std::int32_t direction, float c) {
    // With c = 4, direction 1 gives (2, -2), a path of about 2.83 rather than 4. Negative y is up.
    const float half = 0.5f * c;
    switch (direction) {
    case 0: return {0.0f, -c};
    case 1: return {half, -half};
    case 2: return {c, 0.0f};
    case 3: return {half, half};
    case 4: return {0.0f, c};
    case 5: return {-half, half};
    case 6: return {-c, 0.0f};
    case 7: return {-half, -half};
    default: return {};
    }
}

bool FerryComponentDone(float before, float after) {
    // Looks for a change of sign, since a float step seldom lands exactly on 0: from -3 to 1 is
    // done, from -3 to -1 is not. A component that was already 0 is done whatever the step made of
    // it.
    return (before < 0.0f && after >= 0.0f) || (before >= 0.0f && after <= 0.0f) || before == 0.0f;
}

std::int32_t NearestCircuitPoint(const object::Grid& grid, std::span<const TileCoord> points, TileCoord own) {
    const object::WorldPoint centre = grid.TileCentrePoint(own.column, own.row);
    // The start value is about 9159. A point that far away or farther never replaces it, and index
    // 0 then stands.
    float best = foundation::FastSqrt(kIslandDiagonalSquared);
    std::int32_t index = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const object::WorldPoint p = grid.TileCentrePoint(points[i].column, points[i].row);
        const float dx = p.x - centre.x;
        const float dy = p.y - centre.y;
        const float distance = foundation::FastSqrt(dx * dx + dy * dy);
        if (distance < best) {
            best = distance;
            index = static_cast<std::int32_t>(i);
        }
    }
    return index;
}

bool IsOpenWater(const object::Grid& grid, TileCoord tile) {
    return tile.column >= kFirstSearchCell && tile.column <= kLastSearchCell && tile.row >= kFirstSearchCell &&
           tile.row <= kLastSearchCell && IsFreeWater(grid.CellAt(tile).flags);
}

RoamResult SearchRoamTile(const object::Grid& grid, TileCoord start, std::int32_t first) {
    RoamResult best;
    best.tile = start;
    for (std::int32_t i = 0; i < kDirections; ++i) {
        // Wraps past 7, so first = 6 tries 6, 7, 0 and so on. A negative first would give negative
        // directions here.
        const std::int32_t direction = (first + i) % kDirections;
        TileCoord tile = start;
        std::int32_t steps = 0;
        while (steps < kRoamSteps) {
            const TileCoord next = Step(grid, tile, direction);
            // Only the tiles ahead are tested, never the start, so a craft whose own tile is not
            // open water can still find a way out.
            if (!IsOpenWater(grid, next)) {
                break;
            }
            tile = next;
            ++steps;
        }
        // As best.steps begins at 0, a blocked direction is never recorded. If all eight are
        // blocked, the result keeps direction -1 and the start tile.
        if (steps > best.steps) {
            best = {direction, steps, tile};
        }
        // Earlier directions all had fewer than 6 steps, or the loop would have ended there, so
        // this one is already stored as the best.
        if (steps >= kRoamEnough) {
            break;
        }
    }
    return best;
}

FishingResult SearchFishingTile(const object::Grid& grid, TileCoord start, std::int32_t direction) {
    FishingResult result;
    result.tile = start;
    while (result.steps < kFishingSteps) {
        const TileCoord next = Step(grid, result.tile, direction);
        // The sum is the number of the step about to be taken. Steps 1 and 2 need only open water
        // themselves, which lets a boat leave a start close to land. From step 3 a single
        // neighbour that is not free water ends the walk before that tile is taken.
        if (!IsOpenWater(grid, next) ||
            (result.steps + 1 >= kFishingNeighbourCheckFrom && !NeighboursAreFreeWater(grid, next))) {
            break;
        }
        result.tile = next;
        ++result.steps;
    }
    // Five steps are the least that count. A shorter walk still returns its step count and last
    // tile, so callers must look at found first.
    result.found = result.steps > kFishingMinimum;
    return result;
}

}  // namespace tdm::building
