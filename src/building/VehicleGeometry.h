// The arithmetic of the vehicles that needs no vehicle: turning plans, the
// heading frame of a moving craft, the cell marks of moorings and lanes, the
// ferry's step, the nearest circuit point and the two water searches over
// the grid. The vehicle calls these; the tests compare them with plain
// transcriptions. Pure functions of their arguments (the searches only read
// the grid); any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "foundation/DeterministicMath.h"
#include "object/GridGeometry.h"

namespace tdm::object {
class Grid;
}

namespace tdm::building {

// A turn on the spot from one sprite direction (0-7) to another: its sense
// and its number of one-direction steps; none (0 steps) when they are equal.
struct TurnPlan {
    bool clockwise = false;
    std::int32_t steps = 0;
};
TurnPlan PlanTurn(std::int32_t current, std::int32_t target);

// The direction after one turn step: (d + 1) mod 8 clockwise, else d - 1
// with 7 after 0.
std::int32_t TurnStepDirection(std::int32_t direction, bool clockwise);

// The heading sector (0-15) of a jet ski or speed boat: of its velocity, or
// of the way to its target when the velocity's FastSqrt length is below
// 0.0001; the vector is normalised by its FastSqrt length first.
std::int32_t HeadingSector(foundation::Vector2f velocity, foundation::Vector2f to_target);

// The neighbour indices (Grid::GetNeighbourCells order) a mark covers for a
// sprite direction; the odd directions 1, 3, 5, 7 have four (the mooring two),
// every other value none.
enum class CellMark { kMooring, kDepartLane, kReturnLane };
std::span<const std::uint8_t> MarkedNeighbours(CellMark mark, std::int32_t direction);

// One frame of a ferry's sailing in or out: c = frame step x max velocity,
// along the compass direction 0-7 (0 up, clockwise), diagonals at half c on
// each axis; any other direction does not move.
foundation::Vector2f FerryStep(std::int32_t direction, float c);

// Whether an offset component has reached its end this step: it was below 0
// and is now 0 or more, or was 0 or more and is now 0 or less, or was 0.
bool FerryComponentDone(float before, float after);

// The index of the circuit point (tiles) whose tile centre lies nearest the
// centre of `own` (FastSqrt distances, strictly nearer wins, so the first of
// equal points); 0 for an empty list.
std::int32_t NearestCircuitPoint(const object::Grid& grid, std::span<const object::TileCoord> points,
                                 object::TileCoord own);

// Whether a tile takes a searching vehicle: column and row within 2-126,
// water (free_deep or free_shallow) and no building flag.
bool IsOpenWater(const object::Grid& grid, object::TileCoord tile);

// The pedalo's search from `start`: grid directions first, first + 1, ...
// mod 8, each walked over open water for at most 8 steps; the direction
// with the most steps wins (strictly more), the search stops at one of 6 or
// more. steps 0: nowhere to go.
struct RoamResult {
    std::int32_t direction = -1;
    std::int32_t steps = 0;
    object::TileCoord tile;
};
RoamResult SearchRoamTile(const object::Grid& grid, object::TileCoord start, std::int32_t first);

// The fishing boat's search from `start` in grid direction `direction` over
// open water whose eight neighbours, from the third step on, are open water
// too; at most 15 steps. Found only with more than 4 steps.
struct FishingResult {
    bool found = false;
    std::int32_t steps = 0;
    object::TileCoord tile;
};
FishingResult SearchFishingTile(const object::Grid& grid, object::TileCoord start, std::int32_t direction);

}  // namespace tdm::building
