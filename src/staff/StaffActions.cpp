// The two action tables of the lifeguards, the reps and the security guards:
// numbered steps their scripts run, each acting through messages to the
// member itself or declining.
#include <cmath>
#include <cstdint>
#include <vector>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/SpriteInstance.h"
#include "staff/Staff.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"

namespace tdm::staff {

namespace {

// In each pair the first counter goes up on every Perform call, before the index is checked, and
// the second goes up when a row declines.
foundation::Counter lifeguard_actions(counters::kLifeguardActions);
foundation::Counter lifeguard_declined(counters::kLifeguardActionsDeclined);
foundation::Counter rep_security_actions(counters::kRepSecurityActions);
foundation::Counter rep_security_declined(counters::kRepSecurityActionsDeclined);

constexpr float kTowerSideOffset = 29.0f;
constexpr float kTowerDownOffset = 30.0f;
constexpr std::int16_t kTowerDepth = 500;
constexpr std::int32_t kBeachPointDraws = 1000;
constexpr float kLookAgainDelay = 2.0f;
constexpr std::int32_t kRepNearRadius = 2;
constexpr std::int32_t kGuardNearRadius = 6;
constexpr std::uint32_t kGuestsPerBin = 15;
constexpr std::int32_t kOffenceLimit = 5;

// The messages of the actions.
constexpr std::int32_t kWalkToPoint = 5;
constexpr std::int32_t kWalkToObject = 9;
constexpr std::int32_t kSwimToPoint = 11;
constexpr std::int32_t kBlockedWalk = 13;
constexpr std::int32_t kTalkEnds = 56;
constexpr std::int32_t kLookAround = 84;
constexpr std::int32_t kRepTalkState = 26;
constexpr std::int32_t kRepTalkingState = 9;

// A routine returns true when it has dealt with the step and false to decline. `result` is a
// separate answer, which LookForOffender alone writes.
struct ActionRow {
    const char* name;
    bool (*routine)(Staff& staff, bool& result);
};

object::Manager* Objects() { return game::GetObjectManager(); }

// With no manager this gives null, just as for an id that finds nothing, so callers need a single
// null test for both.
object::Base* Find(std::int32_t id) {
    const object::Manager* objects = Objects();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// Without a handler the message is dropped silently, and a row that posted it still reports
// success.
void Post(object::Message message) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->Post(message);
    }
}

void PostDelayed(object::Message message, float delay) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->PostDelayed(message, delay);
    }
}

// Fills the three routing fields. Callers set `data`, `flags` or `extra` themselves, and which of
// them carries the payload depends on the message type.
object::Message Message(std::int32_t from, std::int32_t to, std::int32_t type) {
    object::Message message;
    message.sender = from;
    message.receiver = to;
    message.type = type;
    return message;
}

// A walk or swim of the member to a point, both coordinates truncated.
void PostToPoint(const Staff& staff, std::int32_t type, float x, float y) {
    object::Message message = Message(staff.id, staff.id, type);
    // The x coordinate travels in `flags` and the y coordinate in `data`. Casting truncates
    // towards zero, so 71.9 is sent as 71.
    message.flags = static_cast<std::int32_t>(x);
    message.data = static_cast<std::int32_t>(y);
    Post(message);
}

void WalkNormally(Staff& staff) {
    object::AnimationOptions options;
    options.exit_state = 0xFFFFFFFFu;
    staff.PlayAnimation("WALK_NORMAL", options);
}

// The tower's serve position moved aside for the rotations 2 and 3.
object::WorldPoint TowerPoint(const building::Building& tower) {
    // For a serve position of (100, 50), rotation 2 gives (71, 80) and rotation 3 gives (129, 80).
    // Other rotations keep the position unchanged, and z is left alone in all cases.
    object::WorldPoint point = tower.GetServePosition();
    const std::int32_t rotation = tower.Rotation();
    if (rotation == 2 || rotation == 3) {
        point.x = rotation == 2 ? point.x - kTowerSideOffset : point.x + kTowerSideOffset;
        point.y += kTowerDownOffset;
    }
    return point;
}

const building::Building* Tower(const Staff& staff) { return building::AsBuilding(Find(staff.home)); }

// --- The lifeguard's rows ---

bool FindBeach(Staff& staff, bool&) {
    // The downcast holds because this table is run from DispatchAction, which takes a Lifeguard.
    // The other lifeguard rows that cast rely on the same thing.
    auto& lifeguard = static_cast<Lifeguard&>(staff);
    object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr || grid->beach_areas().empty()) {
        return false;
    }
    const std::vector<object::GridArea>& areas = grid->beach_areas();
    const auto cell = static_cast<std::int32_t>(grid->cell_size());
    // Stays 0 if none of the areas holds a tile, so the first area is then taken and the row still
    // succeeds.
    std::size_t winner = 0;
    bool found = false;
    double nearest = 0.0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (const object::TileCoord& tile : areas[i].tiles) {
            const object::WorldPoint point = object::Grid::TileAnchorPoint(cell, tile.column, tile.row, object::kTileTop);
            const double dx = static_cast<double>(lifeguard.pos.x) - point.x;
            const double dy = static_cast<double>(lifeguard.pos.y) - point.y;
            // Tile points are treated as lying at height 0. The member's z therefore adds the same
            // amount to each squared distance and does not change which area wins.
            const double dz = static_cast<double>(lifeguard.pos.z);
            const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            // The strict comparison keeps the earlier area when two tiles are equally far away.
            if (!found || distance < nearest) {
                found = true;
                nearest = distance;
                winner = i;
            }
        }
    }
    lifeguard.beach_area = static_cast<std::int32_t>(winner);
    // This points into the grid's own vector, so it stays usable only as long as that vector is
    // neither rebuilt nor resized. FindBeachPoint reads it later.
    lifeguard.beach_area_record = &areas[winner];
    return true;
}

// Raises or lowers the height of the cell under the tower point by 500 and then teleports the
// member. The two directions cancel out, so they have to be run in pairs: two builds without a
// serve leave the cell 1000 higher. Without a grid the height step is skipped, but the teleport
// still happens.
bool SetDrawPosition(Staff& staff, bool build) {
    const building::Building* tower = Tower(staff);
    object::Grid* grid = game::GameContext::Get().grid;
    if (tower == nullptr) {
        return false;
    }
    // Read before anything is changed, because the serve direction teleports the member to exactly
    // this position.
    const object::WorldPoint remembered = staff.GetPosition();
    const object::WorldPoint point = TowerPoint(*tower);
    if (grid != nullptr) {
        std::uint16_t& depth = grid->GetCellAtPoint(point.x, point.y).height;
        // The cell stores an unsigned value that is treated here as signed, so heights below zero
        // survive. From 0, a serve stores 65036, which reads back as -500, and the next build
        // returns it to 0.
        const auto offset = static_cast<std::int16_t>(depth);
        depth = static_cast<std::uint16_t>(static_cast<std::int16_t>(offset + (build ? kTowerDepth : -kTowerDepth)));
    }
    if (build) {
        staff.Teleport(point.x, point.y, tower->GetServePosition().z);
    } else {
        staff.Teleport(remembered.x, remembered.y, remembered.z);
    }
    return true;
}

bool SetDrawPositionBuild(Staff& staff, bool&) { return SetDrawPosition(staff, true); }
bool SetDrawPositionServe(Staff& staff, bool&) { return SetDrawPosition(staff, false); }

// Draws random tiles inside the rectangle of the area that FindBeach stored until one fits, then
// sends the lifeguard there. It declines if no area is stored, or after 1000 draws without a fit,
// so an area with few suitable tiles cannot hold up the game forever.
bool FindBeachPoint(Staff& staff, bool&) {
    auto& lifeguard = static_cast<Lifeguard&>(staff);
    const auto* area = static_cast<const object::GridArea*>(lifeguard.beach_area_record);
    const object::Grid* grid = game::GameContext::Get().grid;
    if (area == nullptr || grid == nullptr) {
        return false;
    }
    for (std::int32_t draw = 0; draw < kBeachPointDraws; ++draw) {
        const double rc = foundation::GameRand();
        // Scales a draw onto the range x0 to x1. With x0 = 10 and x1 = 20, a draw of 16384 gives
        // column 15, and column 20 comes up only for a draw of 32767.
        const auto column = static_cast<std::int64_t>(rc / 32767.0 * (area->x1 - area->x0) + area->x0);
        const double rr = foundation::GameRand();
        const auto row = static_cast<std::int64_t>(rr / 32767.0 * (area->y1 - area->y0) + area->y0);
        const auto c = static_cast<std::uint32_t>(column);
        const auto r = static_cast<std::uint32_t>(row);
        // The rectangle can cover unsuitable tiles, so a tile passes only with bit 0x2 set and bit
        // 0x10 clear.
        if ((grid->GetTileFlags(c, r) & 0x12u) != 0x2u) {
            continue;
        }
        const object::WorldPoint target = grid->TileTopPoint(c % grid->width(), r % grid->height());
        std::int32_t type = staff_codes::kWalkOverPavement;
        // Copied before the field is cleared, because the choice of message still needs the old
        // count. Counts 0 to 9 send kWalkOverPavement and leave the field alone. A count of 12
        // sends kWalkToPoint and exactly 20 sends kBlockedWalk, both starting the count again from
        // 0.
        const auto blocked = static_cast<std::uint32_t>(lifeguard.times_path_blocked);
        if (blocked >= 10) {
            lifeguard.times_path_blocked = 0;
            type = blocked == 20 ? kBlockedWalk : kWalkToPoint;
        }
        PostToPoint(staff, type, std::trunc(target.x), std::trunc(target.y));
        return true;
    }
    return false;
}

// Rotations 0 and 1 walk to the tower as an object, while 2 and 3 walk to the shifted point that
// SetDrawPosition also uses, so the two must keep sharing TowerPoint. Any other rotation posts
// nothing and still counts as handled.
bool MoveToTower(Staff& staff, bool&) {
    const building::Building* tower = Tower(staff);
    if (tower == nullptr) {
        return false;
    }
    const std::int32_t rotation = tower->Rotation();
    if (rotation == 0 || rotation == 1) {
        object::Message message = Message(staff.id, staff.id, kWalkToObject);
        message.data = tower->id;
        Post(message);
    } else if (rotation == 2 || rotation == 3) {
        const object::WorldPoint point = TowerPoint(*tower);
        PostToPoint(staff, kWalkToPoint, point.x, point.y);
    }
    return true;
}

// Both directions aim at the free sea tile nearest to the lifeguard. Sea entry also needs the
// guest being saved to exist, marks that guest, stores the exit point and walks; the other
// direction swims.
bool MoveToShorePoint(Staff& staff, bool sea_entry) {
    auto& lifeguard = static_cast<Lifeguard&>(staff);
    guest::Guest* guest = nullptr;
    if (sea_entry) {
        object::Base* saving = Find(lifeguard.saving_guest);
        if (saving == nullptr) {
            return false;
        }
        guest = guest::AsGuest(saving);
    }
    const object::Grid* grid = game::GameContext::Get().grid;
    object::TileCoord tile;
    if (grid == nullptr || !grid->FindNearestFreeSeaTile(lifeguard.GetPosition(), tile)) {
        return false;
    }
    // Done after the tile search, so a declined step leaves the guest untouched. `guest` is null
    // when heading for shore, or when the saved id belongs to something other than a guest.
    if (guest != nullptr) {
        guest->action_state = 1;
    }
    // Integer half of a cell. With a cell size of 64, column 5 gives x = 160, and y lies 32 below
    // the tile's top point.
    const std::uint32_t half = grid->cell_size() / 2;
    const auto x = static_cast<float>(static_cast<double>(tile.column) * half);
    const auto y = static_cast<float>(static_cast<double>(grid->TileTopPoint(tile.column, tile.row).y) + half);
    if (sea_entry) {
        lifeguard.exit_point = {x, y, 0.0f};
    }
    PostToPoint(staff, sea_entry ? kWalkToPoint : kSwimToPoint, x, y);
    return true;
}

bool MoveToSeaEntry(Staff& staff, bool&) { return MoveToShorePoint(staff, true); }
bool HeadForShore(Staff& staff, bool&) { return MoveToShorePoint(staff, false); }

// Scripts address these rows by position, so reordering or inserting one changes what an existing
// index does.
constexpr ActionRow kLifeguardTable[] = {
    {"objects.lifeguard-find-beach", &FindBeach},
    {"objects.lifeguard-set-draw-pos-build", &SetDrawPositionBuild},
    {"objects.lifeguard-set-draw-pos-serve", &SetDrawPositionServe},
    {"objects.lifeguard-find-beach-point", &FindBeachPoint},
    {"objects.lifeguard-move2-tower", &MoveToTower},
    {"objects.lifeguard-move2-sea-entry", &MoveToSeaEntry},
    {"objects.lifeguard-head-for-shore", &HeadForShore},
};

// --- The rep's and the security guard's rows ---

void LookAgainLater(const Staff& staff) { PostDelayed(Message(staff.id, staff.id, kLookAround), kLookAgainDelay); }

// The people registered within `radius` tiles of the member's tile.
std::vector<object::Base*> PeopleNear(const Staff& staff, std::int32_t radius) {
    const object::Manager* objects = Objects();
    if (objects == nullptr) {
        return {};
    }
    const object::TileCoord tile = staff.GetTile();
    return objects->GetPeopleNearTile(static_cast<std::int32_t>(tile.column), static_cast<std::int32_t>(tile.row),
                                      radius);
}

// Picks one random person within two tiles and starts a talk if that person is an approachable
// guest other than the last one. Otherwise it posts a delayed message to look again. Both outcomes
// return true, so finding nobody does not count as declined.
bool LookForGuests(Staff& staff, bool&) {
    auto& rep = static_cast<Rep&>(staff);
    const std::vector<object::Base*> people = PeopleNear(staff, kRepNearRadius);
    if (people.empty()) {
        LookAgainLater(staff);
        return true;
    }
    object::Base* picked = people[static_cast<std::size_t>(foundation::GameRand()) % people.size()];
    guest::Guest* guest = guest::AsGuest(picked);
    object::WorldPoint point = picked->GetPosition();
    // The order matters: the null test must precede the call on `guest`, and the point search
    // comes last so that it runs only for a suitable guest.
    if (picked->id == rep.talking_guest || guest == nullptr || !guest->IsApproachable() ||
        !Staff::FindWalkablePointNear(point, 20, 10)) {
        LookAgainLater(staff);
        return true;
    }
    object::Message talk = Message(rep.id, guest->id, object::kChangeState);
    talk.data = kRepTalkState;
    // Remembered for ArrivedAtGuest, which finds the guest by this id, and for the next search,
    // which skips the same guest.
    rep.talking_guest = guest->id;
    Post(talk);
    WalkNormally(staff);
    rep.sent_to_guest = 1;
    rep.guest_offset_x = point.x;
    rep.guest_offset_y = point.y;
    rep.guest_offset_z = point.z;
    PostToPoint(staff, kWalkToPoint, point.x, point.y);
    return true;
}

// Second half of the talk begun by LookForGuests: turns the rep to the guest, puts the rep into
// the talking state, schedules the end and makes the guest play its part. If the guest is gone, it
// declines before changing anything.
bool ArrivedAtGuest(Staff& staff, bool&) {
    auto& rep = static_cast<Rep&>(staff);
    const object::Base* guest = Find(rep.talking_guest);
    if (guest == nullptr || rep.sprite == nullptr) {
        return false;
    }
    rep.sprite->FaceTowards(guest->GetPosition(), rep.GetPosition());
    object::Message talking = Message(rep.id, rep.id, object::kChangeState);
    talking.data = kRepTalkingState;
    Post(talking);
    // `time_with_guests` works as a fraction between the two limits: with a minimum of 10, a
    // maximum of 30 and 0.5, the talk ends after 20. The difference is taken as unsigned, so the
    // maximum must not be below the minimum.
    const double span = static_cast<std::uint32_t>(rep.max_talk_time - rep.min_talk_time);
    const double delay = rep.min_talk_time + span * static_cast<double>(rep.time_with_guests);
    PostDelayed(Message(rep.id, rep.id, kTalkEnds), static_cast<float>(delay));
    object::Message listen = Message(rep.id, guest->id, staff_codes::kPlayAnimation);
    listen.extra = kRepTalkState;
    Post(listen);
    rep.sent_to_guest = 0;
    return true;
}

bool MoveToNextBuilding(Staff& staff, bool&) {
    object::Base* building = Staff::PickRandomBuilding(staff);
    if (building == nullptr) {
        return false;
    }
    WalkNormally(staff);
    object::Message message = Message(staff.id, staff.id, kWalkToObject);
    message.data = building->id;
    Post(message);
    return true;
}

// A guard who is not moving is first sent to a random building; one already walking just scans.
// The first person nearby with a countable offence becomes the offender, and `found` carries that
// to the script. Returning true means only that the scan ran.
bool LookForOffender(Staff& staff, bool& found) {
    auto& guard = static_cast<SecurityGuard&>(staff);
    object::Base* building = nullptr;
    if (!guard.moving) {
        building = Staff::PickRandomBuilding(staff);
        // Declines before any field of the guard is changed.
        if (building == nullptr) {
            return false;
        }
    }
    guard.double_fine = 0;
    found = false;
    if (building != nullptr) {
        WalkNormally(staff);
        object::Message message = Message(staff.id, staff.id, kWalkToObject);
        message.data = building->id;
        Post(message);
    }
    for (object::Base* person : PeopleNear(staff, kGuardNearRadius)) {
        guard.severity = 0;
        guest::Guest* guest = person->type == object::kGuestClass ? guest::AsGuest(person) : nullptr;
        if (guest == nullptr || !guest->IsApproachable()) {
            continue;
        }
        std::int32_t severity = 0;
        // State 1 counts as severity 1, states 2 and 3 as severity 2. The previous offender scores
        // 0, so the same guest is not picked twice running, and in state 2 neither is the guest in
        // `fight_with`.
        switch (guest->offence_state) {
            case 1:
                severity = guest->id != guard.offender ? 1 : 0;
                break;
            case 2:
                severity = guest->id != guard.offender && guest->id != guard.fight_with ? 2 : 0;
                break;
            case 3:
                severity = guest->id != guard.offender ? 2 : 0;
                break;
            default:
                break;
        }
        if (severity == 0) {
            continue;
        }
        guard.severity = severity;
        guard.offender = guest->id;
        const object::Base* looked_up = Find(guest->id);
        guard.misdemeanour_pos = (looked_up != nullptr ? looked_up : person)->GetPosition();
        found = true;
        break;
    }
    return true;
}

// Turns the severity found by LookForOffender and the guard's tolerance level into an action, then
// updates the feedback counts and pushes a thought. It needs `offender` and `severity` from that
// earlier step.
bool ChooseAction(Staff& staff, bool&) {
    auto& guard = static_cast<SecurityGuard&>(staff);
    guest::Guest* offender = guest::AsGuest(Find(guard.offender));
    if (offender == nullptr) {
        return false;
    }
    // Cleared first, so an offender who cannot be approached or reached leaves the guard with no
    // action.
    guard.action = 0;
    object::WorldPoint point = offender->GetPosition();
    if (!offender->IsApproachable() || !Staff::FindWalkablePointNear(point, 20, 10)) {
        return true;
    }
    guard.fine_offset = point;
    const bool serious = guard.severity == 2;
    // Level 0 acts on serious offences alone, with fine level 0. Level 1 uses fine level 0 for
    // minor and 1 for serious ones. Level 2 uses fine level 1 for minor offences and action 2 for
    // serious ones.
    switch (guard.tolerance_level) {
        case 0:
            if (serious) {
                guard.fine_level = 0;
                guard.action = 1;
            }
            break;
        case 1:
            guard.fine_level = serious ? 1 : 0;
            guard.action = 1;
            break;
        case 2:
            if (serious) {
                guard.action = 2;
                // Action 2 searches again from the offender's own position with smaller limits.
                // The outcome is ignored because the earlier search has already shown that the
                // offender can be reached.
                object::WorldPoint near = offender->GetPosition();
                (void)Staff::FindWalkablePointNear(near, 13, 8);
                guard.fine_offset = near;
            } else {
                guard.fine_level = 1;
                guard.action = 1;
            }
            break;
        default:
            break;
    }
    const bool detain = guard.action == 2;
    std::uint32_t thought = 0;
    // This reads the offender's present state, not the stored severity, and also runs when the
    // action stayed 0. A minor offence in state 1 at tolerance level 0 still pushes thought 64.
    switch (offender->offence_state) {
        case 1: {
            const object::Manager* objects = Objects();
            const std::uint32_t guests = objects != nullptr ? objects->CountOfType(object::kGuestClass) : 0;
            const std::uint32_t bins = objects != nullptr ? objects->CountNamed("bin") : 0;
            // Two bins cover 30 guests, and the 31st clears the feedback bit. With no manager both
            // counts are 0 and nothing is cleared.
            if (guests > kGuestsPerBin * bins) {
                guard.feedback_status &= ~0x2u;
                guard.required_feedback = 0;
            }
            thought = detain ? 512 : 64;
            break;
        }
        case 2:
            // The count rises before the test, so the sixth fight is the first to clear the bit.
            // State 3 works the same way with its own count and bit.
            if (++guard.fights > kOffenceLimit) {
                guard.feedback_status &= ~0x8u;
                guard.required_feedback = 0;
            }
            thought = detain ? 2048 : 256;
            break;
        case 3:
            if (++guard.vandals > kOffenceLimit) {
                guard.feedback_status &= ~0x4u;
                guard.required_feedback = 0;
            }
            thought = detain ? 1024 : 128;
            break;
        default:
            // A state outside 1 to 3 pushes no thought, but the action chosen above stands.
            return true;
    }
    guard.PushThought(thought);
    return true;
}

// The position of a row matters twice more: DispatchRepSecurityAction treats indexes 0 to 2 as the
// rep's and the rest as the guard's, and PerformRepSecurityAction passes on the answer of index 3
// alone.
constexpr ActionRow kRepSecurityTable[] = {
    {"ui.rep-look-for-guests", &LookForGuests},
    {"ui.rep-arrived-at-guest", &ArrivedAtGuest},
    {"ui.rep-move-to-next-building", &MoveToNextBuilding},
    {"ui.security-look-for-offender", &LookForOffender},
    {"ui.security-choose-action", &ChooseAction},
};

// The kind each table's rows need; a member of another kind declines.
bool RowFits(const Staff& staff, std::uint8_t class_id) { return staff.type == class_id; }

// A declined action: counted, logged once per row, and the run goes on.
void Declined(foundation::Counter& counter, const char* row, std::vector<bool>& logged, std::size_t index,
              const Staff& staff) {
    counter.Bump();
    if (!logged[index]) {
        logged[index] = true;
        foundation::LogPrint("staff action %s declined by %s", row, staff.name);
    }
}

}  // namespace

bool Lifeguard::DispatchAction(std::int32_t index, Lifeguard& lifeguard) {
    // Shared by all lifeguards, so a row is logged for the first member that declines it and not
    // for later ones.
    static std::vector<bool> logged(std::size(kLifeguardTable), false);
    if (index < 0 || static_cast<std::size_t>(index) >= std::size(kLifeguardTable)) {
        return false;
    }
    const ActionRow& row = kLifeguardTable[static_cast<std::size_t>(index)];
    bool result = false;
    // A declined row still returns true below; false is kept for an index outside the table, which
    // PerformAction treats as fatal.
    if (!row.routine(lifeguard, result)) {
        Declined(lifeguard_declined, row.name, logged, static_cast<std::size_t>(index), lifeguard);
    }
    return true;
}

bool Lifeguard::PerformAction(std::int32_t index, Lifeguard& lifeguard) {
    lifeguard_actions.Bump();
    if (!DispatchAction(index, lifeguard)) {
        foundation::FatalInvariant("objects.lifeguard-actions", "the input cannot be handled");
    }
    return true;
}

bool Staff::DispatchRepSecurityAction(std::int32_t index, Staff& staff, bool& result) {
    static std::vector<bool> logged(std::size(kRepSecurityTable), false);
    if (index < 0 || static_cast<std::size_t>(index) >= std::size(kRepSecurityTable)) {
        return false;
    }
    const ActionRow& row = kRepSecurityTable[static_cast<std::size_t>(index)];
    result = false;
    const std::uint8_t kind = index <= 2 ? kRepClass : kSecurityGuardClass;
    // The kind is tested first because the routines downcast without checking; a member of the
    // wrong kind must not reach them.
    if (!RowFits(staff, kind) || !row.routine(staff, result)) {
        result = false;
        Declined(rep_security_declined, row.name, logged, static_cast<std::size_t>(index), staff);
    }
    return true;
}

bool Staff::PerformRepSecurityAction(std::int32_t index, Staff& staff) {
    rep_security_actions.Bump();
    bool result = false;
    if (!DispatchRepSecurityAction(index, staff, result)) {
        foundation::FatalInvariant("objects.rep-security-actions", "the input cannot be handled");
    }
    // False is not a failure here. Every row but the search for an offender returns false even
    // when it succeeded.
    return index == 3 && result;
}

// Draws at random until a building qualifies, leaving out jetties and the member's present
// destination. MoveToNextBuilding and LookForOffender share it, and null means that nothing
// qualifies.
object::Base* Staff::PickRandomBuilding(const Staff& staff) {
    const object::Manager* objects = Objects();
    if (objects == nullptr) {
        return nullptr;
    }
    const std::vector<object::Base*> buildings = objects->GetObjectsOfType(object::kBuildingClass);
    const auto qualifies = [&staff](const object::Base* object) {
        if (object == nullptr || object->id == staff.destination_object) {
            return false;
        }
        const building::Building* building = building::AsBuilding(object);
        // An object without a building or a definition still qualifies, since it cannot be shown
        // to be a jetty.
        return building == nullptr || building->definition == nullptr ||
               building->definition->behavior != building::behaviours::kJetty;
    };
    bool any = false;
    for (const object::Base* object : buildings) {
        any = any || qualifies(object);
    }
    // This guard lets the loop below end: at least one entry is known to qualify, which also rules
    // out an empty list and a modulo by zero.
    if (!any) {
        return nullptr;
    }
    for (;;) {
        object::Base* drawn = buildings[static_cast<std::size_t>(foundation::GameRand()) % buildings.size()];
        if (qualifies(drawn)) {
            return drawn;
        }
    }
}

}  // namespace tdm::staff
