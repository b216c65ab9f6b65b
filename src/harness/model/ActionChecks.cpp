// The checks of the fight, vandalism, illness, repeat-action and drowning
// routines.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "building/Building.h"
#include "building/Scenery.h"
#include "content/BuildingDefinition.h"
#include "content/GuestDefinition.h"
#include "content/SceneryDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "guest/Guest.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestServices.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/MessageCapture.h"
#include "harness/model/ModelChecks.h"
#include "harness/model/ModelStats.h"
#include "object/Grid.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "object/ScriptStrings.h"
#include "object/SpriteInstance.h"
#include "world/World.h"

namespace tdm::test::model {

namespace {

// Runs one live guest routine at a time and holds what it did against an expectation worked out
// beside it. A check reads the world and the guest first, because the routine may change both,
// then runs the routine once and hands its result back unchanged, so the guest acts the same with
// checks on or off. Most checks run it through RunObservedOp, which fills the shared message
// capture that they then compare word by word. Outcomes go into a HelperStats per routine: calls,
// the branch taken and the single findings. With checks disabled, or without the grid, manager or
// world a check needs, the routine runs unjudged.
constexpr std::uint8_t kLifeguardClass = 7;
// Message types, compared with the type word of captured messages. They have to equal the numbers
// the routines send, or the checks fail for a routine that behaves well.
constexpr std::int32_t kMoveToPoint = 5;
constexpr std::int32_t kPavementToPoint = 8;
constexpr std::int32_t kMoveStop = 21;
constexpr std::int32_t kDrowningAlarm = 53;
constexpr std::int32_t kPlayAnimation = 60;
constexpr std::int32_t kImDead = 62;
constexpr std::int32_t kSpotOpinion = 73;
constexpr std::int32_t kLookAround = 84;
// States a routine asks for; they travel in the data word of a kChangeState message, not in its
// type.
constexpr std::int32_t kFightingState = 32;
constexpr std::int32_t kBadGutsState = 56;
constexpr std::int32_t kActionSearchDesire = 12;
// Upper bounds on how many entries of a list are looked at when an expected answer is worked out.
// Entries past the bound are ignored, so an expectation only covers the front of a longer list.
constexpr std::size_t kMostBuildings = 512;
constexpr std::size_t kMostNamed = 512;
constexpr std::size_t kMostPeople = 4096;
constexpr std::size_t kMostLifeguards = 256;

// A grid without columns or rows counts as no grid, so callers need a single null test before they
// turn points into cells.
object::Grid* TheGrid() {
    object::Grid* grid = game::GameContext::Get().grid;
    return grid != nullptr && grid->width() != 0 && grid->height() != 0 ? grid : nullptr;
}

object::TileCoord CellOf(const object::Grid& grid, const object::Base& object) {
    return grid.PointToTile(object.pos.x, object.pos.y);
}

// The capture is reset right before the call, so the records afterwards belong to this run alone,
// and the observed guest is cleared again once the routine returns. The records stay readable
// until the next reset. A routine that is not set gives false and leaves nothing recorded by this
// call.
bool RunObservedOp(guest::GuestOperation live, guest::Guest& guest) {
    ResetCapture(&guest);
    const bool result = live != nullptr && live(guest);
    Capture().current_guest = nullptr;
    return result;
}

// The way out when a check cannot judge: the routine still runs once and its result counts, but no
// capture is reset and no statistics change.
bool Passthrough(guest::GuestOperation live, guest::Guest& guest) {
    return live != nullptr && live(guest);
}

// Cuts towards zero, as 80.7 to 80 and -0.5 to 0, which is the form in which points are compared
// with the whole numbers in a message. The value has to fit 32 bits.
std::int32_t Truncated(double value) {
    return static_cast<std::int32_t>(value);
}

// A cell within reach of another and the whole parts of its top corner
// (x in the high word, y in the low one, as compared with a message's flags
// and data).
struct ReachCell {
    std::uint64_t top = 0;
    std::uint32_t column = 0;
    std::uint32_t row = 0;
};

std::uint64_t CornerKey(std::int32_t x, std::int32_t y) {
    // Both halves go through an unsigned 32-bit type first. A negative y widened directly would
    // fill the high word with ones and wipe out x; this way x = 1, y = -1 gives
    // 0x00000001FFFFFFFF.
    return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(y);
}

// The cells within 7 columns and rows of a cell (rows of 15 from -7 to 7
// each way, those of the map's 128 x 128 cells inside the grid only) with
// their top corners, in that order, for a grid's size: a cell's corner
// depends on nothing else, and the fight point checks look round the same
// bar again and again.
struct ReachCorners {
    // Tells a filled table from the initial one, whose zero sizes and home cell could otherwise
    // pass for a match.
    bool known = false;
    std::uint32_t cell_size = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    object::TileCoord home;
    std::array<ReachCell, 15 * 15> cells{};
    // How many entries at the front of cells are in use; fewer than 225 when the home cell lies
    // near an edge. Entries from count on are not meant to be read.
    std::size_t count = 0;
};

// Keeps one table and refills it when the cell size, the grid's size or the home cell differs from
// the last call. The returned reference points at that one table, so a later call for another home
// changes what an earlier caller still holds. Cell flags are left out on purpose: they are not
// part of the key, and a kept copy could go stale.
const ReachCorners& CornersRound(const object::Grid& grid, object::TileCoord home) {
    static ReachCorners reach;
    const std::uint32_t cell_size = grid.cell_size();
    if (reach.known && reach.cell_size == cell_size && reach.width == grid.width() &&
        reach.height == grid.height() && reach.home.column == home.column && reach.home.row == home.row) {
        return reach;
    }
    reach = ReachCorners{true, cell_size, grid.width(), grid.height(), home, {}, 0};
    for (std::int32_t dy = -7; dy <= 7; ++dy) {
        for (std::int32_t dx = -7; dx <= 7; ++dx) {
            // Signed 64-bit arithmetic, because the coordinates are unsigned: column 3 with dx =
            // -7 has to become -4 and be dropped below, not wrap round to a huge column.
            const std::int64_t x = static_cast<std::int64_t>(home.column) + dx;
            const std::int64_t y = static_cast<std::int64_t>(home.row) + dy;
            if (x < 0 || y < 0 || x > 127 || y > 127 || x >= grid.width() || y >= grid.height()) {
                continue;
            }
            const auto column = static_cast<std::uint32_t>(x);
            const auto row = static_cast<std::uint32_t>(y);
            const object::WorldPoint top = object::TileTopOf(cell_size, column, row);
            // Cannot run past the array: the two loops make at most 15 * 15 = 225 entries, which
            // is its size.
            reach.cells[reach.count++] = {CornerKey(Truncated(top.x), Truncated(top.y)), column, row};
        }
    }
    return reach;
}

// The expected fight partner: the first same-gender guest within two cells
// in state 13 or 31 whose point 20 to its left is walkable.
object::Base* ExpectedFightTarget(const guest::Guest& guest, const object::Grid& grid) {
    // The answer depends on the order in which GetPeopleNearTile lists people, as the first match
    // wins and not the nearest one. It must therefore be asked before the live routine runs, while
    // states and positions are still those the routine will see.
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return nullptr;
    }
    const object::TileCoord cell = CellOf(grid, guest);
    const std::vector<object::Base*> people = objects->GetPeopleNearTile(
        static_cast<std::int32_t>(cell.column), static_cast<std::int32_t>(cell.row), 2);
    const std::size_t count = std::min(people.size(), kMostPeople);
    for (std::size_t i = 0; i < count; ++i) {
        object::Base* other = people[i];
        const guest::Guest* candidate = guest::AsGuest(other);
        if (other == nullptr || other->id == guest.id || candidate == nullptr ||
            candidate->Type().gender != guest.Type().gender || (other->state != 13 && other->state != 31)) {
            continue;
        }
        // The guest is to stand 20 to the left of its opponent, so that point decides and not the
        // opponent's own cell: for an opponent at x = 100 the cell at x = 80 is tested. The bounds
        // are compared before the cell's flags are read.
        const object::TileCoord left = grid.PointToTile(other->pos.x - 20.0f, other->pos.y);
        if (left.column < grid.width() && left.row < grid.height() &&
            IsGuestWalkableCell(grid.CellAt(left).flags)) {
            return other;
        }
    }
    return nullptr;
}

}  // namespace

// Works out the partner first, then expects either no trace at all or exactly three messages: stop
// and fight to the partner, and a walk order from the guest to itself.
bool CheckFindFightPerson(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().find_fight_person;
    object::Grid* grid = TheGrid();
    if (!ModelChecksEnabled() || grid == nullptr) {
        return Passthrough(live, guest);
    }
    HelperStats& stats = Stats().fight_person;
    object::Base* target = ExpectedFightTarget(guest, *grid);
    // Id and position are copied before the run, so the later comparisons use the values from
    // before the routine acted. -1 stands for no partner.
    const std::int32_t target_id = target != nullptr ? target->id : -1;
    const float target_x = target != nullptr ? target->pos.x : 0.0f;
    const float target_y = target != nullptr ? target->pos.y : 0.0f;
    const std::int32_t old_action = guest.action_state;
    const std::int32_t old_fight = guest.fight_person;
    const bool result = RunObservedOp(live, guest);
    ++stats.calls;
    const GuestMessageCapture& capture = Capture();
    if (target == nullptr) {
        ++stats.branches[0];
        // Without a partner both fields have to keep their old values, not merely hold some
        // neutral one.
        RecordHelperCheck(
            stats, "no target: nothing happens",
            capture.record_count == 0 && guest.action_state == old_action && guest.fight_person == old_fight,
            &guest);
        return result;
    }
    ++stats.branches[1];
    RecordHelperCheck(stats, "ActionState = 1, FightPerson set",
                      guest.action_state == 1 && guest.fight_person == target_id, &guest);
    RecordHelperCheck(stats, "MT_MOVESTOP to the target",
                      CapturedMessageSeen(guest.id, target_id, kMoveStop, 0, 0), &guest);
    RecordHelperCheck(stats, "MT_STATECHANGE(FIGHTING) to the target",
                      CapturedMessageSeen(guest.id, target_id, object::kChangeState, 0, kFightingState),
                      &guest);
    // The flags word carries x and the data word y. The subtraction comes before the cut: a
    // partner at x = 100.7 gives 80.
    RecordHelperCheck(stats, "MT_MOVE2POINT next to the target",
                      CapturedMessageSeen(guest.id, guest.id, kMoveToPoint, Truncated(target_x - 20.0f),
                                          Truncated(target_y)),
                      &guest);
    // The three checks above only ask whether a message is there; the count rules out extra ones.
    RecordHelperCheck(stats, "exactly three messages", capture.record_count == 3, &guest);
    return result;
}

// Finds the nearest open building that sells alcohol and expects one walk order to a walkable cell
// around it. The exact cell is not foretold; any cell within 7 columns and rows passes if its
// corner matches the message. An empty building list goes to Passthrough, since the search needs a
// first building to fall back on.
bool CheckFindFightPoint(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().find_fight_point;
    object::Grid* grid = TheGrid();
    const object::Manager* objects = game::GetObjectManager();
    if (!ModelChecksEnabled() || grid == nullptr || objects == nullptr || objects->buildings().empty()) {
        return Passthrough(live, guest);
    }
    HelperStats& stats = Stats().fight_point;
    const float fight = guest.desires[guest::kFight];
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t alcohol = params != nullptr ? params->FindCommodityFamilyId("ALCOHOL") : -1;
    const std::vector<object::Base*>& buildings = objects->buildings();
    // The fallback: when no open building sells alcohol, the target is expected around the first
    // building of the list. best_distance then stays at 50000, which is how the branch count below
    // tells the two cases apart.
    object::Base* best = buildings.front();
    double best_distance = 50000.0;
    const object::TileCoord cell = CellOf(*grid, guest);
    const std::size_t count = std::min(buildings.size(), kMostBuildings);
    // Whether each commodity is of the family, looked up once a call (most
    // buildings sell the same few): 0 not yet, 1 yes, -1 no.
    std::vector<std::int8_t> alcoholic(params != nullptr && alcohol >= 0
                                           ? static_cast<std::size_t>(std::max(params->commodity_count, 0))
                                           : 0,
                                       0);
    const auto is_alcohol = [&](std::int32_t commodity) {
        std::int8_t& known = alcoholic[static_cast<std::size_t>(commodity)];
        if (known == 0) {
            known = params->GetCommodityFamilyOf(commodity) == alcohol ? 1 : -1;
        }
        return known > 0;
    };
    for (std::size_t i = 0; i < count; ++i) {
        building::Building* building = building::AsBuilding(buildings[i]);
        // A negative family id also covers missing world parameters, so past this line params can
        // be used without a further test.
        if (building == nullptr || building->definition == nullptr || !building->IsOpen() || alcohol < 0) {
            continue;
        }
        // Only the used slots: those past the building's commodity count sell nothing.
        const std::size_t used = std::min(static_cast<std::size_t>(std::max(building->definition->commodity_count, 0)),
                                          building->definition->commodity_ids.size());
        for (std::size_t slot = 0; slot < used; ++slot) {
            const std::int32_t commodity = building->definition->commodity_ids[slot];
            // The range test has to come before is_alcohol, which uses the commodity as an index
            // into a table of commodity_count entries.
            if (commodity < 0 || commodity >= params->commodity_count || !is_alcohol(commodity)) {
                continue;
            }
            const object::TileCoord at = CellOf(*grid, *building);
            const double dx = static_cast<double>(at.column) - cell.column;
            const double dy = static_cast<double>(at.row) - cell.row;
            // Measured in cells, not in world units: 3 columns and 4 rows apart is 5.
            const double distance = std::sqrt(dx * dx + dy * dy);
            // Strictly nearer, so of two buildings equally far off the earlier in the list stays.
            // A building with several alcoholic goods is measured again for each, which changes
            // nothing.
            if (distance < best_distance) {
                best_distance = distance;
                best = building;
            }
        }
    }
    const bool result = RunObservedOp(live, guest);
    ++stats.calls;
    const GuestMessageCapture& capture = Capture();
    // Uses the desire read before the run, since the routine may alter it. Written as a negation
    // so that a value that is not a number also lands here.
    if (!(fight > 0.0f)) {
        ++stats.branches[0];
        RecordHelperCheck(
            stats, "no desire: back to SEARCH_DESIRE",
            capture.record_count == 1 &&
                CapturedMessageSeen(guest.id, guest.id, object::kChangeState, 0, kActionSearchDesire),
            &guest);
        return result;
    }
    ++stats.branches[best_distance < 50000.0 ? 1 : 2];
    const bool one = capture.record_count == 1 && capture.records[0].type == kPavementToPoint;
    RecordHelperCheck(stats, "one MT_PAVEMENT2POINT", one, &guest);
    // The target below is read from the first record, which only means something if that one
    // message was sent.
    if (!one) {
        return result;
    }
    const CapturedWords& m = capture.records[0];
    RecordHelperCheck(stats, "sender and receiver are the guest",
                      m.sender == guest.id && m.receiver == guest.id, &guest);
    const object::TileCoord home = CellOf(*grid, *best);
    const ReachCorners& reach = CornersRound(*grid, home);
    // The cell's flags only for the cell at the target.
    const std::uint64_t target = CornerKey(m.flags, m.data);
    bool near = false;
    for (std::size_t i = 0; i < reach.count && !near; ++i) {
        const ReachCell& cell = reach.cells[i];
        near = cell.top == target && IsGuestWalkableCell(grid->CellAt(cell.column, cell.row).flags);
    }
    RecordHelperCheck(stats, "target tile near the nearest alcohol building", near, &guest);
    return result;
}

// Expects one opinion message to each guest within one cell and a single delayed message from the
// guest to itself. The ids are gathered before the run, so the expectation does not depend on what
// the routine changes.
bool CheckSendOutFightingMsgs(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().send_out_fighting_msgs;
    object::Grid* grid = TheGrid();
    const object::Manager* objects = game::GetObjectManager();
    if (!ModelChecksEnabled() || grid == nullptr || objects == nullptr) {
        return Passthrough(live, guest);
    }
    HelperStats& stats = Stats().fight_msgs;
    const object::TileCoord cell = CellOf(*grid, guest);
    std::vector<std::int32_t> around;
    for (object::Base* person : objects->GetPeopleNearTile(static_cast<std::int32_t>(cell.column),
                                                           static_cast<std::int32_t>(cell.row), 1)) {
        if (person != nullptr && person->type == object::kGuestClass) {
            around.push_back(person->id);
        }
    }
    GuestMessageCapture& capture = Capture();
    // Cleared before the run, so that the count of exactly one and the delay of 2 seconds checked
    // at the end can only come from this call.
    capture.delayed_count = 0;
    capture.delayed = {};
    capture.delayed_delay = 0.0f;
    const bool result = RunObservedOp(live, guest);
    ++stats.calls;
    // The two branches split at two guests around: none or one counts as branch 0, two or more as
    // branch 1.
    ++stats.branches[around.size() >= 2 ? 1 : 0];
    // The total and the single look-ups work together: each listed guest must have its message,
    // and the equal total leaves no room for a message to somebody else. With nobody around, the
    // total has to be 0.
    bool every = CountCapturedType(kSpotOpinion) == static_cast<int>(around.size());
    for (const std::int32_t id : around) {
        every = every && CapturedMessageSeen(guest.id, id, kSpotOpinion, 0, 3);
    }
    RecordHelperCheck(stats, "MT_SPOT_OPINION(FIGHT) to every guest around", every, &guest);
    const CapturedWords& d = capture.delayed;
    RecordHelperCheck(stats, "one delayed MT_LOOK_AROUND to itself after 2 s",
                      capture.delayed_count == 1 && d.sender == guest.id && d.receiver == guest.id &&
                          d.type == kLookAround && d.flags == 0 && d.data == 0 &&
                          capture.delayed_delay == 2.0f,
                      &guest);
    return result;
}

// Picks the expected object among bins, benches and lamps, then checks the claim message, the spot
// the guest walks to and the action chosen. Kind, fill level, direction and position are all taken
// before the run.
bool CheckLookForVandalItem(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().look_for_vandal_item;
    object::Grid* grid = TheGrid();
    const object::Manager* objects = game::GetObjectManager();
    if (!ModelChecksEnabled() || grid == nullptr || objects == nullptr) {
        return Passthrough(live, guest);
    }
    HelperStats& stats = Stats().vandal_look;
    const object::TileCoord cell = CellOf(*grid, guest);
    object::Base* best = nullptr;
    int best_kind = -1;
    // The reach is part of the start value: with the <= below, a score of exactly 10 still counts
    // and 11 does not. An object 7 rows and 8 columns off is 10.63 away, scores 10 and is
    // accepted.
    std::int64_t best_score = 10;
    // The bins, benches and street lamps by name, in one pass.
    guest::VandalTargetLists found;
    const guest::VandalTargetLists& targets = guest::FindVandalTargets(*objects, found);
    for (int kind = 0; kind < 3; ++kind) {
        const std::vector<object::Base*>& named = targets[static_cast<std::size_t>(kind)];
        const std::size_t count = std::min(named.size(), kMostNamed);
        for (std::size_t i = 0; i < count; ++i) {
            object::Base* object = named[i];
            const building::Scenery* scenery = building::AsScenery(object);
            // Passes over objects already in state 4, the state the routine asks for, and scenery
            // that is vandalised or claimed by a cleaner or mechanic. An object that is no scenery
            // is judged by its state alone.
            if (object == nullptr || object->state == 4 || (scenery != nullptr && scenery->vandalised) ||
                (scenery != nullptr && (scenery->cleaner_claimed || scenery->mechanic_claimed))) {
                continue;
            }
            // Scored as the routine scores: the whole part of the distance
            // between the two cells (a score of rows squared plus columns
            // would put an object four rows off past the reach of ten).
            const object::TileCoord at = CellOf(*grid, *object);
            const double dy = static_cast<double>(at.row) - cell.row;
            const double dx = static_cast<double>(at.column) - cell.column;
            const auto score = static_cast<std::int64_t>(std::sqrt(dy * dy + dx * dx));
            // Equal scores replace the earlier find, so the last of them wins, also across kinds:
            // a lamp with the same score as a bin takes its place. Changing this to < would expect
            // another object.
            if (score <= best_score) {
                best_score = score;
                best = object;
                best_kind = kind;
            }
        }
    }
    const std::int32_t best_id = best != nullptr ? best->id : -1;
    const float bx = best != nullptr ? best->pos.x : 0.0f;
    const float by = best != nullptr ? best->pos.y : 0.0f;
    // -1 when there is no object or it has no sprite; the range check after the run turns that
    // into a failed finding instead of an index.
    const std::int32_t direction =
        best != nullptr && best->sprite != nullptr ? best->sprite->AnimationState().direction : -1;
    // The action numbers are those CheckVandaliseBin later maps to animations: 2 full bin, 3 bin
    // that is not full, 4 bench, 5 street lamp.
    std::int32_t want_action = best_kind == 1 ? 4 : 5;
    if (best_kind == 0) {
        const building::Scenery* bin = building::AsScenery(best);
        const bool full =
            bin != nullptr && bin->definition != nullptr && bin->items == bin->definition->capacity;
        want_action = full ? 2 : 3;
    }
    const float vandal = guest.desires[guest::kVandal];
    const float fight = guest.desires[guest::kFight];
    const bool result = RunObservedOp(live, guest);
    ++stats.calls;
    const GuestMessageCapture& capture = Capture();
    if (best == nullptr) {
        ++stats.branches[2];
        // With nothing to vandalise, the whole desire passes over to fighting, capped at 1: vandal
        // 0.7 and fight 0.5 end as 0 and 1.0. The guest must also end with action 1 and no object.
        RecordHelperCheck(stats, "nothing found: desire moves to Fight",
                          capture.record_count == 0 && guest.desires[guest::kVandal] == 0.0f &&
                              guest.desires[guest::kFight] == std::min(1.0f, fight + vandal) &&
                              guest.action_state == 1 && guest.activity_person == -1,
                          &guest);
        return result;
    }
    ++stats.branches[best_kind == 0 ? 0 : 1];
    // The cast makes -1 a huge number, so one comparison rejects both negative directions and
    // those above 7.
    const bool in_range = static_cast<std::uint32_t>(direction) <= 7u;
    RecordHelperCheck(stats, "sprite direction in range", in_range, &guest);
    RecordHelperCheck(stats, "MT_STATECHANGE(4) to the object",
                      CapturedMessageSeen(guest.id, best_id, object::kChangeState, 0, 4), &guest);
    // Offsets from the object to the guest's place, indexed by the sprite's direction. Bins need a
    // wider step sideways than benches and lamps, while the y offsets are shared. A bin at (100.5,
    // 200.5) with direction 1 gives 85.5 and 215.5, sent as 85 and 215.
    static constexpr std::array<int, 8> kDy = {20, 15, 0, -15, -20, -15, 0, 15};
    static constexpr std::array<int, 8> kBinDx = {0, -15, -30, -15, 0, 15, 30, 15};
    static constexpr std::array<int, 8> kSeatDx = {0, -15, -20, -15, 0, 15, 20, 15};
    bool beside = false;
    if (in_range) {
        const auto d = static_cast<std::size_t>(direction);
        const int dx = best_kind == 0 ? kBinDx[d] : kSeatDx[d];
        beside =
            CapturedMessageSeen(guest.id, guest.id, kMoveToPoint, Truncated(bx + dx), Truncated(by + kDy[d]));
    }
    RecordHelperCheck(stats, "MT_MOVE2POINT beside the object", beside, &guest);
    RecordHelperCheck(stats, "two messages", capture.record_count == 2, &guest);
    RecordHelperCheck(stats, "ActionState and ActionPerson",
                      guest.action_state == want_action && guest.activity_person == best_id, &guest);
    return result;
}

// Judges the guest's act on the object in activity_person, by the action state chosen earlier. The
// object must end up vandalised, and the offence is recorded even when the action state has no
// animation.
bool CheckVandaliseBin(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().vandalise_bin;
    const object::Manager* objects = game::GetObjectManager();
    if (!ModelChecksEnabled() || objects == nullptr) {
        return Passthrough(live, guest);
    }
    HelperStats& stats = Stats().vandalise_bin;
    object::Base* object = objects->FindById(guest.activity_person);
    const std::int32_t object_id = object != nullptr ? object->id : -1;
    const std::int32_t s = guest.action_state;
    const building::Scenery* scenery = building::AsScenery(object);
    // The claim's note to the object when it was not vandalised yet, then
    // the animation of a vandal state; outside them nothing more is sent
    // (no stray message to object 0).
    const bool animated = s >= 2 && s <= 6;
    const bool was_vandalised = scenery != nullptr && scenery->vandalised;
    // Between 0 and 2 messages: an object not yet vandalised with action 3 gives 2, one already
    // vandalised with action 9 gives 0.
    const std::uint32_t expected = (was_vandalised ? 0 : 1) + (animated ? 1 : 0);
    const std::uint32_t old_offence = guest.offence_state;
    const float old_time = guest.time_of_offence;
    const bool result = RunObservedOp(live, guest);
    ++stats.calls;
    const GuestMessageCapture& capture = Capture();
    if (object == nullptr) {
        ++stats.branches[0];
        RecordHelperCheck(stats, "no object: nothing happens",
                          capture.record_count == 0 && guest.offence_state == old_offence &&
                              guest.time_of_offence == old_time,
                          &guest);
        return result;
    }
    ++stats.branches[animated ? 1 : 2];
    // Looked up again by id, so the check reads the object as the manager knows it after the run.
    const building::Scenery* after = building::AsScenery(objects->FindById(object_id));
    RecordHelperCheck(stats, "object claimed", after != nullptr && after->vandalised, &guest);
    RecordHelperCheck(stats, "message count", capture.record_count == expected, &guest);
    if (!was_vandalised) {
        RecordHelperCheck(stats, "claim wakes the object (MT_LOOK_AROUND)",
                          CapturedMessageSeen(object_id, object_id, kLookAround, 0, 0), &guest);
    }
    // The animation is expected as the last message, after the claim's note. An empty capture is
    // handled apart because 0 - 1 would wrap round in unsigned arithmetic; 63 keeps the index
    // within the 64 records these loops read.
    const std::uint32_t last =
        capture.record_count == 0 ? 0 : std::min<std::uint32_t>(capture.record_count - 1, 63);
    const CapturedWords& m = capture.records[last];
    if (animated) {
        static constexpr std::array<const char*, 5> kAnimations = {
            "FULLBIN_VANDALISE", "EMPTYBIN_VANDALISE", "BENCH_VANDALISE", "STREETLAMP_VANDALISE_1",
            "STREETLAMP_VANDALISE_2"};
        // The message carries the name as a number in its data word. A number that resolves to no
        // text fails the check, as the null test comes before the comparison.
        const char* text = object::ResolveScriptText(static_cast<std::uint32_t>(m.data));
        const bool named =
            text != nullptr && std::string_view(text) == kAnimations[static_cast<std::size_t>(s - 2)];
        // The sender is the guest, unlike the claim's note, which the object sends to itself.
        RecordHelperCheck(stats, "MT_PLAYANIMATION with the animation name",
                          m.sender == guest.id && m.receiver == object_id && m.type == kPlayAnimation &&
                              m.flags == 0 && named,
                          &guest);
    } else {
        bool quiet = true;
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(capture.record_count, 64); ++i) {
            const CapturedWords& r = capture.records[i];
            quiet = quiet && r.type != kPlayAnimation && !(r.sender == 0 && r.receiver == 0 && r.type == 0);
        }
        RecordHelperCheck(stats, "unrecognized ActionState posts no animation and no message to object 0",
                          quiet, &guest);
    }
    // The time is compared exactly, so the game clock must not advance between the routine and
    // this line.
    RecordHelperCheck(stats, "offence recorded",
                      guest.offence_state == 3 && guest.time_of_offence == guest::GetGuestWorld().GameTime(),
                      &guest);
    return result;
}

// The routine's result has to say whether the guest was ill. The walk point it picks is not
// foretold; only its range and the flags of its cell are checked.
bool CheckStartBadGuts(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().start_bad_guts;
    object::Grid* grid = TheGrid();
    if (!ModelChecksEnabled() || grid == nullptr) {
        return Passthrough(live, guest);
    }
    HelperStats& stats = Stats().bad_guts;
    const bool ill = guest.ill;
    // A copy, not a reference: the routine may push a new thought, and the old list is needed to
    // recognise the shift.
    const auto thoughts = guest.thoughts;
    const object::WorldPoint point = guest.walk_points_of_guest[0];
    const bool result = RunObservedOp(live, guest);
    ++stats.calls;
    ++stats.branches[ill ? 1 : 0];
    const GuestMessageCapture& capture = Capture();
    RecordHelperCheck(stats, "result", result == ill, &guest);
    const object::WorldPoint now = guest.walk_points_of_guest[0];
    if (!ill) {
        RecordHelperCheck(stats, "healthy: nothing changes",
                          capture.record_count == 0 && now.x == point.x && now.y == point.y &&
                              guest.thoughts[0] == thoughts[0],
                          &guest);
        return result;
    }
    RecordHelperCheck(stats, "one state change to BAD_GUTS",
                      capture.record_count == 1 &&
                          CapturedMessageSeen(guest.id, guest.id, object::kChangeState, 0, kBadGutsState),
                      &guest);
    RecordHelperCheck(stats, "walkpoint range",
                      now.x >= 1.0f && now.x <= 3999.0f && now.y >= 1.0f && now.y <= 7999.0f, &guest);
    const std::uint32_t word = grid->GetCellAtPoint(now.x, now.y).flags;
    // At least one bit of the first mask must be set and none of the second: flags 0x82 pass, 0x92
    // fail because of bit 0x10.
    RecordHelperCheck(stats, "walkpoint tile", (word & 0x10000082u) != 0 && (word & 0x8010u) == 0, &guest);
    // A push moves the older thoughts back by one, so the former first and second are found at
    // places 1 and 2. An unchanged list is accepted as well.
    const bool pushed = guest.thoughts[1] == thoughts[0] && guest.thoughts[2] == thoughts[1];
    RecordHelperCheck(stats, "thought pushed", pushed || guest.thoughts == thoughts, &guest);
    return result;
}

// Judges a single field of the guest, so the routine is called directly and the message capture is
// left alone.
std::int32_t CheckSetRepeatAction(guest::Guest& guest, std::int32_t desire, float factor) {
    const guest::RepeatActionOperation live = LiveRoutines().set_repeat_action;
    if (!ModelChecksEnabled()) {
        return live != nullptr ? live(guest, desire, factor) : 0;
    }
    HelperStats& stats = Stats().repeat_action;
    // Desires 4, 12, 13 and 16 and anything outside 0 to 20 are not scaled; for them the old count
    // is expected to stay. The range test also guards the index into maxima below.
    const bool scaled =
        desire >= 0 && desire <= 20 && desire != 4 && desire != 12 && desire != 13 && desire != 16;
    // Worked out before the call because the unscaled case needs the old repeat_action. The
    // product is cut, not rounded: a maximum of 10 with factor 0.55 gives 5.
    const std::int32_t want =
        scaled ? static_cast<std::int32_t>(
                     static_cast<float>(guest.Type().maxima[static_cast<std::size_t>(desire)]) * factor)
               : guest.repeat_action;
    const std::int32_t result = live != nullptr ? live(guest, desire, factor) : 0;
    ++stats.calls;
    ++stats.branches[scaled ? 1 : 0];
    // The count never ends at 0: a maximum of 5 with factor 0.1 gives 0.5, cut to 0, and 1 is
    // expected. The same holds for an unscaled desire whose old count was 0.
    RecordHelperCheck(stats, "RepeatAction", guest.repeat_action == (want == 0 ? 1 : want), &guest);
    return result;
}

// One step of drowning takes one unit of oxygen. While the guest lives, the nearest lifeguard is
// to be alarmed; on the last unit the lifeguards are told of the death and one death counter
// rises.
bool CheckUpdateDrowning(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().update_drowning;
    object::Grid* grid = TheGrid();
    const object::Manager* objects = game::GetObjectManager();
    const world::World* world = game::GetWorld();
    if (!ModelChecksEnabled() || grid == nullptr || objects == nullptr || world == nullptr) {
        return Passthrough(live, guest);
    }
    HelperStats& stats = Stats().drowning;
    const std::int32_t oxygen = guest.oxygen;
    // Taken before the run, since it decides between the two kinds of death and the routine may
    // change the state.
    const std::uint32_t state = guest.state;
    const std::vector<object::Base*> all = objects->GetObjectsOfType(kLifeguardClass);
    const std::size_t lifeguards = std::min(all.size(), kMostLifeguards);
    const object::Base* nearest = nullptr;
    double nearest_distance = 1.0e8;
    for (std::size_t i = 0; i < lifeguards; ++i) {
        const object::WorldPoint p = all[i]->pos;
        const double dx = static_cast<double>(p.x) - guest.pos.x;
        const double dy = static_cast<double>(p.y) - guest.pos.y;
        const double dz = static_cast<double>(p.z) - guest.pos.z;
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Of two lifeguards equally near, the earlier in the list stays. The distance counts all
        // three coordinates in world units, not cells.
        if (distance < nearest_distance) {
            nearest_distance = distance;
            nearest = all[i];
        }
    }
    const std::int32_t nearest_id = nearest != nullptr ? nearest->id : -1;
    const std::int32_t area = grid->GetSeaAreaOfPoint(guest.pos);
    const std::int32_t drowned = world->statistics.guests_drowned;
    const std::int32_t eaten = world->statistics.guests_eaten;
    const bool result = RunObservedOp(live, guest);
    ++stats.calls;
    // Dead means the old value was 1, so this step brings it to 0. From 3 it goes to 2 and the
    // guest lives on.
    const bool dead = oxygen == 1;
    ++stats.branches[dead ? 2 : (nearest != nullptr ? 1 : 0)];
    RecordHelperCheck(stats, "oxygen", guest.oxygen == oxygen - 1, &guest);
    const GuestMessageCapture& capture = Capture();
    // Only the records actually held are read. This loop checks the content of each message;
    // whether there are enough of them is settled by the counts after it, so a missing message
    // does not show up here.
    for (std::uint32_t i = 0; i < HeldRecords(); ++i) {
        const CapturedWords& m = capture.records[i];
        if (m.type == kImDead) {
            RecordHelperCheck(stats, "imdead: sender", m.sender == guest.id, &guest);
        } else if (m.type == kDrowningAlarm) {
            RecordHelperCheck(stats, "drowning: receiver is the nearest lifeguard", m.receiver == nearest_id,
                              &guest);
            RecordHelperCheck(stats, "drowning: sea area",
                              m.data == area && m.flags == 0 && m.sender == guest.id, &guest);
        } else if (m.type == kSpotOpinion && dead) {
            // State 54 is the case counted as eaten; it calls for opinion 8, any other death for
            // 10.
            RecordHelperCheck(stats, "death: spot opinion kind", m.data == (state == 54 ? 8 : 10), &guest);
        }
    }
    const int imdead = CountCapturedType(kImDead);
    const int alarms = CountCapturedType(kDrowningAlarm);
    if (!dead) {
        RecordHelperCheck(stats, "imdead count", imdead == 0, &guest);
        // One alarm in all, not one per lifeguard, and none when there is no lifeguard.
        RecordHelperCheck(stats, "drowning count", alarms == (nearest != nullptr ? 1 : 0), &guest);
        return result;
    }
    // The death, in contrast, is told to each lifeguard: three of them mean three messages.
    RecordHelperCheck(stats, "imdead count", imdead == static_cast<int>(lifeguards), &guest);
    RecordHelperCheck(stats, "drowning count", alarms == 0, &guest);
    RecordHelperCheck(stats, "dead flag", guest.waiting_for_death, &guest);
    // Exactly one of the two counters must rise by one while the other stands still, so a death
    // booked under the wrong cause or under both fails.
    const bool counted =
        state == 54
            ? world->statistics.guests_eaten == eaten + 1 && world->statistics.guests_drowned == drowned
            : world->statistics.guests_drowned == drowned + 1 && world->statistics.guests_eaten == eaten;
    RecordHelperCheck(stats, "death counter", counted, &guest);
    return result;
}

}  // namespace tdm::test::model
