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

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/GameRandom.h"
#include "foundation/ScopedCurrent.h"
#include "object/GridGeometry.h"
#include "object/WorldPoint.h"

namespace tdm::building {
struct Building;
}

namespace tdm::object {
struct Base;
class Grid;
class Manager;
}  // namespace tdm::object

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

// Takes `count` game random numbers as that many GameRand calls would: in
// one step while the default generator is installed (a search that knows
// its draws cannot succeed takes them so).
void SkipRandomNumbers(std::uint64_t count);

// The game random numbers of one search loop, the numbers and the count of
// GameRand calls as GameRand would give them: while the default generator is
// installed, stepped on a copy of the thread's state that is stored back
// with the count when the draws end (at the latest when this goes), instead
// of a call through the installed generator each; otherwise through
// GameRand. Nothing else may draw on the thread while draws are under way.
class SearchDraws {
public:
    SearchDraws();
    ~SearchDraws() { End(); }
    SearchDraws(const SearchDraws&) = delete;
    SearchDraws& operator=(const SearchDraws&) = delete;

    // The next number, 0 to 32767.
    int Next() {
        if (own_.state == nullptr) {
            return foundation::GameRand();
        }
        ++draws_;
        return foundation::NextLcgRand(state_);
    }
    // Next() / 32767, as Fraction gives it.
    double NextFraction() { return Next() / 32767.0; }
    // The next two numbers, as two Next calls give them; on the thread's
    // state the second is stepped straight from the state before the first
    // (one step by the square of the generator's), so that the two steps do
    // not wait for each other.
    void NextPair(int& first, int& second) {
        if (own_.state == nullptr) {
            first = foundation::GameRand();
            second = foundation::GameRand();
            return;
        }
        draws_ += 2;
        std::uint32_t once = state_;
        first = foundation::NextLcgRand(once);
        state_ = state_ * kTwiceMultiplier + kTwiceIncrement;
        second = static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    // Takes `count` numbers, as SkipRandomNumbers.
    void Skip(std::uint64_t count);
    // Stores the state and the count back; later draws go through GameRand.
    void End();

private:
    // Two steps of NextLcgRand as one: state * 214013^2 + 2531011 * (214013 + 1),
    // modulo 2^32.
    static constexpr std::uint32_t kTwiceMultiplier = 214013u * 214013u;
    static constexpr std::uint32_t kTwiceIncrement = 2531011u * (214013u + 1u);

    foundation::GameRandThreadState own_;
    std::uint32_t state_ = 0;
    std::uint64_t draws_ = 0;
};

// The objects the vandals go for, by kind: what Manager::GetObjectsNamed
// gives for "Bin", "Bench" and "STREET_LAMP" (any case, each in the
// manager's order), found in one pass over the objects instead of three and
// put in `found`; while a HeldVandalTargets of the same manager lives, its
// lists instead (and `found` is left alone).
using VandalTargetLists = std::array<std::vector<object::Base*>, 3>;
const VandalTargetLists& FindVandalTargets(const object::Manager& objects, VandalTargetLists& found);

// The vandal targets of a manager found once and given to every
// FindVandalTargets while this lives, for a caller that adds, removes and
// renames no object meanwhile (the harness's forced vandal runs, which
// deliver no message). An inner one holds lists of its own. Main thread.
class HeldVandalTargets : public foundation::ScopedCurrent<HeldVandalTargets> {
public:
    explicit HeldVandalTargets(const object::Manager& objects);

private:
    friend const VandalTargetLists& FindVandalTargets(const object::Manager&, VandalTargetLists&);
    const object::Manager* objects_;
    VandalTargetLists lists_;
};

// The commodity index of a slot in a building type's list; -1 when the type,
// the slot or the commodity is not in the tables.
std::int32_t SlotCommodity(std::int32_t building_type, std::int32_t slot);

// The movement message codes the guests post to themselves.
namespace moves {
inline constexpr std::int32_t kToPoint = 5;       // walk to flags = x, data = y
inline constexpr std::int32_t kOverGround = 8;    // the same over walkable ground
inline constexpr std::int32_t kToObject = 9;      // walk to the object whose id is data
inline constexpr std::int32_t kSwimToPoint = 11;  // swim to flags = x, data = y
inline constexpr std::int32_t kNoTarget = 22;     // handled by the guest's script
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
std::optional<object::TileCoord> StartPathWalk(const object::Grid& grid, object::TileCoord cell,
                                               std::int32_t reach);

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

// Which cells in the reach of the bar tile draw are walkable, each worked out
// once and kept for every FindBarTile round the same bar on the same grid
// while this lives (a draw round another bar starts the cells afresh), for a
// caller that changes no cell's flags meanwhile (the harness's forced fight
// runs, which deliver no message). An inner one keeps cells of its own. Main
// thread.
class HeldBarReach : public foundation::ScopedCurrent<HeldBarReach> {
public:
    // The cells by offset, rows of 15 columns from -7 to 7 each way round
    // the bar: 0 not worked out yet, 1 walkable, -1 not.
    using Cells = std::array<std::int8_t, 15 * 15>;

private:
    friend std::optional<object::TileCoord> FindBarTile(Guest&, bool);
    const object::Grid* grid_ = nullptr;
    object::TileCoord home_{};
    Cells cells_{};
};

// Which cells of a beach area's rectangle are free sand all round, for the
// sunbathing point search: each worked out once and kept for every search on
// the same rectangle of the same grid while this lives (a search of another
// starts the cells afresh), for a caller that changes no cell's flags
// meanwhile (the harness's forced point searches, which post nothing). An
// inner one keeps cells of its own. Main thread.
class HeldBeachCells : public foundation::ScopedCurrent<HeldBeachCells> {
public:
    // The rectangle's `count` cells row by row (0 not worked out yet, 1 free
    // all round, -1 not): those kept for it, or all 0 for another one.
    std::vector<std::int8_t>& CellsOf(const object::Grid& grid, std::int32_t x0, std::int32_t y0,
                                      std::int32_t x1, std::int32_t y1, std::size_t count);

private:
    const object::Grid* grid_ = nullptr;
    std::array<std::int32_t, 4> rectangle_{};
    std::vector<std::int8_t> cells_;
};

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
