// Where guests go: the records and small searches that the movement targets
// and the desire places share with the desire choice and the fights.
//
// The place searches (a spot on the beach, a spot in the sea) answer with a
// record of two points: the nearest point of the area found and the target
// in it. Each search has one process-wide record that its next call
// overwrites. The last provider pick is the process-wide pair that the
// desire choice hands to the provider search and reads back.
//
// The operations themselves are members of Guest (Guest.h); the grid tests
// they share are here. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "object/GridGeometry.h"
#include "object/WorldPoint.h"

namespace tdm::building {
struct Building;
}

namespace tdm::object {
class Grid;
}

namespace tdm::guest {

struct Guest;

// The answer of a place search: the nearest point and the target point.
struct PlaceRecord {
    object::WorldPoint nearest;
    object::WorldPoint target;
};

// The most recent provider pick of any guest: the building id and the
// commodity slot. Zero at start; nothing clears it between choices.
struct ProviderPick {
    std::int32_t building = 0;
    std::int32_t slot = 0;
};
ProviderPick& LastProviderPick();

// The small helpers the searches share: the world's grid (an invariant stop
// naming `check` when there is none), a world coordinate cut to a whole
// number towards zero, and r / 32767 of a fresh game random number.
object::Grid& GridOf(const char* check);
inline std::int32_t Truncated(float value) { return static_cast<std::int32_t>(value); }
double Fraction();

// The commodity index of a slot in a building type's list; -1 when the type,
// the slot or the commodity is not in the tables.
std::int32_t SlotCommodity(std::int32_t building_type, std::int32_t slot);

// The movement message codes the guests post to themselves.
namespace moves {
inline constexpr std::int32_t kToPoint = 5;      // walk to flags = x, data = y
inline constexpr std::int32_t kOverGround = 8;   // the same over walkable ground
inline constexpr std::int32_t kToObject = 9;     // walk to the object whose id is data
inline constexpr std::int32_t kSwimToPoint = 11; // swim to flags = x, data = y
inline constexpr std::int32_t kNoTarget = 22;    // handled by the guest's script
}  // namespace moves

// The cell tests of the guests' searches, on a tile's flag word.
namespace cells {
// Walkable ground: a path or the ground round a building that is not
// blocked, or sand without a building that is not blocked.
bool Walkable(std::uint32_t flags);
// Walkable or blocked ground: a path, the ground round a building, or sand
// without a building that is not blocked.
bool ReachableGround(std::uint32_t flags);
// Sand without a building.
bool Beach(std::uint32_t flags);
// Shallow water without a building.
bool OpenSea(std::uint32_t flags);
// Sand without a building, shoreline or block.
bool FreeBeach(std::uint32_t flags);
}  // namespace cells

// The path-walk start: four rays from `cell` in the directions 0, 2, 4 and 6,
// stepped in turn up to `reach` steps each, stop at the first tile of
// walkable or blocked ground (ReachableGround); that tile, or none when no
// ray meets one.
std::optional<object::TileCoord> StartPathWalk(const object::Grid& grid, object::TileCoord cell, std::int32_t reach);

// Whether the cell under the world point is walkable (Walkable); false
// without a grid.
bool IsWalkablePoint(float x, float y);

// The nearest open bar: among the buildings in list order those that are
// open and whose type sells a commodity of the family "ALCOHOL", the one at
// the smallest tile distance from `tile` (the first building of the list when
// none is open and selling; none when the world has no building).
building::Building* FindNearestOpenBar(object::TileCoord tile);
// A walkable tile within 7 columns and rows of the nearest open bar, drawn
// as the fights draw it (once the draws give up: the bar's own tile, or none
// without `fall_back_on_bar`); none when the world has no building.
std::optional<object::TileCoord> FindBarTile(Guest& guest, bool fall_back_on_bar = true);

// The counter labels of the movement targets and the desire places.
namespace counters {
inline constexpr const char* kGetSeaEntry = "objects.guest-get-sea-entry";
inline constexpr const char* kHeadForEntryPoint = "objects.guest-head-for-entry-point";
inline constexpr const char* kGotoWorldUnloadPoint = "objects.guest-goto-world-unload-point";
inline constexpr const char* kHeadForBin = "objects.guest-head-for-bin";
inline constexpr const char* kWalkToWindSurf = "objects.guest-walk-to-wind-surf";
inline constexpr const char* kWanderBeach = "objects.guest-wander-beach";
inline constexpr const char* kGotoDancePoint = "objects.guest-goto-dance-point";
inline constexpr const char* kGetonPath = "objects.guest-geton-path";
inline constexpr const char* kSurfToBeach = "objects.guest-surf-to-beach";
inline constexpr const char* kWalkAlongPath = "objects.guest-walk-along-path";
inline constexpr const char* kWindSurfStraight = "objects.guest-wind-surf-straight";
inline constexpr const char* kSetSurfacePoint = "objects.guest-set-surface-point";
inline constexpr const char* kFindSomeWhereToStay = "objects.guest-find-some-where-to-stay";
inline constexpr const char* kIsEntryPointClear = "objects.guest-is-entry-point-clear";
inline constexpr const char* kGetConsumePoint = "objects.guest-get-consume-point";
inline constexpr const char* kCreateLitter = "objects.guest-create-litter";
inline constexpr const char* kLookForTotty = "objects.guest-look-for-totty";
inline constexpr const char* kMoveActionPerson = "objects.guest-move-action-person";
inline constexpr const char* kLookForBench = "objects.guest-look-for-bench";
inline constexpr const char* kLookForIllPoint = "objects.guest-look-for-ill-point";
inline constexpr const char* kHuddleComplaintsOffice = "objects.guest-huddle-complaints-office";
inline constexpr const char* kHuddleWharf = "objects.guest-huddle-wharf";
inline constexpr const char* kSetRepeatAction = "objects.guest-set-repeat-action";
inline constexpr const char* kFindSunbathePoint = "objects.guest-find-sunbathe-point";
inline constexpr const char* kFindNearestSeaPoint = "objects.guest-find-nearest-sea-point";
inline constexpr const char* kFindSwimPoint = "objects.guest-find-swim-point";
}  // namespace counters

}  // namespace tdm::guest
