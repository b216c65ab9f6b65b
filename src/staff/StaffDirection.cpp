// The player's orders to staff members and the two point searches that keep
// staff on walkable ground.
#include <cmath>
#include <cstdint>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "object/Grid.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/TileFlags.h"
#include "staff/Staff.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"
#include "staff/StaffServices.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::staff {

namespace {

namespace tf = object::tile_flags;

foundation::Counter direct_counter(counters::kStaffDirect);
foundation::Counter direct_declined_counter(counters::kStaffDirectDeclined);
foundation::Counter walkable_counter(counters::kStaffFindWalkablePointNear);
foundation::Counter wander_counter(counters::kStaffFindWanderPos);

// The guest states the orders test.
constexpr std::uint32_t kGuestInDifficulties = 19;
// The states from here on are sent as the data of a kChangeState message: 26 goes to the guest a
// rep talks to, 125 and 126 to the guard itself, 97 and 98 to the builder itself.
constexpr std::int32_t kRepTalkState = 26;
constexpr std::int32_t kGuardReprimandState = 125;
constexpr std::int32_t kGuardDetainState = 126;
constexpr std::int32_t kBuilderStartState = 97;
constexpr std::int32_t kBuilderGoOnState = 98;

// The decline bits of the kinds' orders.
constexpr std::uint32_t kBuilderFullQuota = 0x4;
// Each of these is a single-bit mask, because Decline clears it in the member's status word with
// an inverted AND. The feedback_bits values are passed the same way and share that word.
constexpr std::uint32_t kLifeguardCantSave = 0x8;
constexpr std::uint32_t kLifeguardAlreadySaved = 0x10;
constexpr std::uint32_t kLifeguardIsOk = 0x20;

// The float nearest 1/32767, widened.
constexpr double kRandomScale = static_cast<double>(static_cast<float>(1.0 / 32767.0));
// Bounds the search in FindWanderPos, which would otherwise not end when no tile near the member
// passes its test.
constexpr std::int32_t kWanderDraws = 1001;
// Both sizes are exclusive limits: FindWanderPos accepts x from 0 to just under 4096 and y from 0
// to just under 8192.
constexpr float kMapWidth = 4096.0f;
constexpr float kMapHeight = 8192.0f;

// Without a message handler the message is dropped silently, and the caller is not told.
void Post(object::Message message) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->Post(message);
    }
}

// Sender and receiver are both the member. The caller fills in data, extra or flags afterwards
// where the message type needs them.
object::Message ToSelf(const Staff& staff, std::int32_t type) {
    object::Message message;
    message.sender = staff.id;
    message.receiver = staff.id;
    message.type = type;
    return message;
}

// The answer of an order: message 60 with data 1 (taken) or 0 (declined).
void Answer(const Staff& staff, bool taken) {
    object::Message message = ToSelf(staff, staff_codes::kPlayAnimation);
    message.data = taken ? 1 : 0;
    message.extra = staff_codes::kDirectionAnswerExtra;
    Post(message);
}

// A declined order: the reason may be reported again.
bool Decline(Staff& staff, std::uint32_t bit) {
    // Returns true although the order is refused: the order was understood and answered. A false
    // here would travel through Direct to RunDirection and end in FatalInvariant.
    staff.cant_do_job = 1;
    const FeedbackWords words = staff.Feedback();
    if (words.present()) {
        *words.required = 0;
        *words.status &= ~bit;
    }
    Answer(staff, false);
    return true;
}

object::Base* Find(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// The guest of the id when staff may approach it now, with a walkable point
// beside it (20 across, 10 along); null otherwise.
guest::Guest* ApproachableGuest(std::int32_t id, object::WorldPoint& point) {
    // The point is written as soon as the guest qualifies, so after a failed search it holds the
    // guest's own position. Callers should use it just when the result is not null.
    guest::Guest* guest = guest::AsGuest(Find(id));
    if (guest == nullptr || !guest->IsApproachable()) {
        return nullptr;
    }
    point = guest->GetPosition();
    return Staff::FindWalkablePointNear(point, 20, 10) ? guest : nullptr;
}

// kBlocked overrules the rest. Otherwise one of three flags is enough: path, even on a building
// tile; sand, if no building stands there; or the surroundings of a building. A tile with sand and
// building but neither of the other two is refused.
bool IsWalkable(std::uint32_t flags) {
    const bool blocked = (flags & tf::kBlocked) != 0;
    if ((flags & tf::kPath) != 0 && !blocked) {
        return true;
    }
    if (!blocked && (flags & tf::kBuilding) == 0 && (flags & tf::kSand) != 0) {
        return true;
    }
    return (flags & tf::kAroundBuilding) != 0 && !blocked;
}

// Gives a whole-number offset, since floor runs before 300 is taken away. A draw of 0 gives -300,
// and a draw of 16384 scales to just over 300, is floored to 300 and gives 0.
float WanderOffset() {
    const double r = foundation::GameRand();
    return static_cast<float>(std::floor(r * kRandomScale * 600.0) - 300.0);
}

// Returns false just when the member is not a builder. A taken order sends the builder a state
// change and posts no Answer, unlike the cleaner, lifeguard, mechanic and rep orders.
bool DirectBuilder(Staff& staff, std::int32_t building) {
    auto* builder = dynamic_cast<Builder*>(&staff);
    if (builder == nullptr) {
        return false;
    }
    builder->destination_object = building;
    BuilderRoll* roll = GetBuilderRoll();
    // A missing roll is treated like a refusal by the roll, so both end as -1. Job 0 leads to the
    // start state 97, and other accepted values lead to the go-on state 98.
    const std::int32_t job = roll != nullptr ? roll->AssignBuilderManually(builder->id, building) : -1;
    if (job == -1) {
        return Decline(staff, kBuilderFullQuota);
    }
    builder->cant_do_job = 0;
    object::Message message = ToSelf(staff, object::kChangeState);
    message.data = job == 0 ? kBuilderStartState : kBuilderGoOnState;
    builder->SendMessage(message);
    return true;
}

bool DirectCleaner(Staff& staff, std::int32_t object_id) {
    auto* cleaner = dynamic_cast<Cleaner*>(&staff);
    if (cleaner == nullptr) {
        return false;
    }
    const world::World* world = game::GetWorld();
    world::CleaningManager* cleaning = world != nullptr ? world->cleaning() : nullptr;
    // The claim decides the order. With no world or no cleaning manager the job stays -1 and the
    // order is declined, leaving destination_object as it was.
    const std::int32_t job = cleaning != nullptr ? cleaning->ClaimObject(object_id) : -1;
    if (job == -1) {
        return Decline(staff, feedback_bits::kCantDoJob);
    }
    cleaner->destination_object = object_id;
    // Just 0, 1 and 2 are stored as urgent_type. A higher job number still takes the order but
    // keeps the earlier value.
    if (job >= 0 && job <= 2) {
        cleaner->urgent_type = job;
    }
    cleaner->cant_do_job = 0;
    Answer(staff, true);
    return true;
}

// The tests run from general to specific, and each failure clears a different bit: target not
// found, target not in state 19, then a guest whose action_state is no longer 0.
bool DirectLifeguard(Staff& staff, std::int32_t object_id) {
    auto* lifeguard = dynamic_cast<Lifeguard*>(&staff);
    if (lifeguard == nullptr) {
        return false;
    }
    object::Base* target = Find(object_id);
    if (target == nullptr) {
        return Decline(staff, kLifeguardCantSave);
    }
    if (target->state != kGuestInDifficulties) {
        return Decline(staff, kLifeguardIsOk);
    }
    lifeguard->saving_guest = object_id;
    const guest::Guest* guest = guest::AsGuest(target);
    // A target that is not a guest counts as action state 0, so it passes this test.
    if ((guest != nullptr ? guest->action_state : 0) == 0) {
        lifeguard->saving = 1;
        lifeguard->cant_do_job = 0;
        Answer(staff, true);
        return true;
    }
    // saving_guest was set before the last test, so the refusal has to take it back.
    // Lifeguard::Draw looks up the carried guest by this id.
    lifeguard->saving_guest = -1;
    lifeguard->saving = 0;
    return Decline(staff, kLifeguardAlreadySaved);
}

bool DirectMechanic(Staff& staff, std::int32_t object_id) {
    auto* mechanic = dynamic_cast<Mechanic*>(&staff);
    if (mechanic == nullptr) {
        return false;
    }
    const world::World* world = game::GetWorld();
    world::RepairManager* repairs = world != nullptr ? world->repair() : nullptr;
    // The claim is made for this mechanic's repair_type, so the result depends on the mechanic as
    // well as on the object. found_repair then follows the outcome: 0 when declined, 1 when taken.
    const std::int32_t job = repairs != nullptr ? repairs->ClaimObject(object_id, mechanic->repair_type) : -1;
    if (job == -1) {
        mechanic->found_repair = 0;
        return Decline(staff, feedback_bits::kCantDoJob);
    }
    mechanic->destination_object = object_id;
    mechanic->found_repair = 1;
    mechanic->cant_do_job = 0;
    Answer(staff, true);
    return true;
}

// The state change goes to the guest, not to the rep. The rep keeps the guest's id and the
// walkable point beside the guest, and sent_to_guest marks that the order is under way.
bool DirectRep(Staff& staff, std::int32_t object_id) {
    auto* rep = dynamic_cast<Rep*>(&staff);
    if (rep == nullptr) {
        return false;
    }
    object::WorldPoint point;
    const guest::Guest* guest = ApproachableGuest(object_id, point);
    if (guest == nullptr) {
        return Decline(staff, feedback_bits::kCantDoJob);
    }
    object::Message talk;
    talk.sender = rep->id;
    talk.receiver = guest->id;
    talk.type = object::kChangeState;
    talk.data = kRepTalkState;
    Post(talk);
    rep->talking_guest = guest->id;
    rep->guest_offset_x = point.x;
    rep->guest_offset_y = point.y;
    rep->guest_offset_z = point.z;
    rep->sent_to_guest = 1;
    rep->cant_do_job = 0;
    Answer(staff, true);
    return true;
}

// tolerance_level picks the outcome. Below 2 the guard reprimands and the level becomes the
// fine_level; at exactly 2 the guard detains; above 2 the order is accepted with no message, and
// offender stays unchanged.
bool DirectSecurityGuard(Staff& staff, std::int32_t object_id) {
    auto* guard = dynamic_cast<SecurityGuard*>(&staff);
    if (guard == nullptr) {
        return false;
    }
    object::WorldPoint point;
    const guest::Guest* guest = ApproachableGuest(object_id, point);
    if (guest == nullptr) {
        return Decline(staff, feedback_bits::kCantDoJob);
    }
    guard->fine_offset = point;
    if (guard->tolerance_level > 2) {
        guard->cant_do_job = 0;
        return true;
    }
    object::Message message = ToSelf(staff, object::kChangeState);
    message.flags = 1;
    if (guard->tolerance_level < 2) {
        guard->fine_level = guard->tolerance_level;
        message.data = kGuardReprimandState;
    } else {
        // Detaining uses a closer spot than the first search, 13 across and 8 along instead of 20
        // and 10. If none of the four points is walkable, the guest's own position serves, and
        // either result replaces the fine_offset stored above.
        object::WorldPoint near = guest->GetPosition();
        if (!Staff::FindWalkablePointNear(near, 13, 8)) {
            near = guest->GetPosition();
        }
        guard->fine_offset = near;
        message.data = kGuardDetainState;
    }
    guard->offender = guest->id;
    guard->SendMessage(message);
    guard->cant_do_job = 0;
    return true;
}

}  // namespace

bool Staff::DirectToPoint(float x, float y) {
    return RunDirection(kDirectToPoint, counters::kStaffDirectToPoint, x, y, -1);
}

bool Staff::DirectToTarget(std::int32_t object_id) {
    return RunDirection(kDirectToTarget, counters::kStaffDirectToTarget, 0.0f, 0.0f, object_id);
}

// Either returns true or stops in FatalInvariant with the caller's check name. The declined
// counter therefore counts orders that Direct could not handle, such as a mode that does not fit
// the member's kind, not the refusals answered by Decline.
bool Staff::RunDirection(std::int32_t mode, const char* check, float x, float y, std::int32_t object_id) {
    direct_counter.Bump();
    if (Direct(mode, x, y, object_id)) {
        return true;
    }
    direct_declined_counter.Bump();
    foundation::FatalInvariant(check, "the input cannot be handled");
}

// The first two modes work for any member and just record the order. The others pass to a function
// per kind, which returns false if the member is of another kind.
bool Staff::Direct(std::int32_t mode, float x, float y, std::int32_t object_id) {
    switch (mode) {
        case kDirectToPoint:
            // The fields are set before the message is posted, so whoever handles kDirected finds
            // the order complete.
            directed = 1;
            direct_pos = {x, y};
            Post(ToSelf(*this, staff_codes::kDirected));
            return true;
        case kDirectToTarget:
            directed = 1;
            directed_feedback_pending = 1;
            goto_object = object_id;
            Post(ToSelf(*this, staff_codes::kDirected));
            return true;
        case kDirectBuilder:
            return DirectBuilder(*this, object_id);
        case kDirectCleaner:
            return DirectCleaner(*this, object_id);
        case kDirectLifeguard:
            return DirectLifeguard(*this, object_id);
        case kDirectMechanic:
            return DirectMechanic(*this, object_id);
        case kDirectRep:
            return DirectRep(*this, object_id);
        case kDirectSecurityGuard:
            return DirectSecurityGuard(*this, object_id);
        default:
            return false;
    }
}

// The point is changed just on success, and its z is kept. A missing grid counts as failure.
bool Staff::FindWalkablePointNear(object::WorldPoint& point, std::int32_t dx, std::int32_t dy) {
    walkable_counter.Bump();
    object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return false;
    }
    const double x = point.x;
    const double y = point.y;
    // The diagonal points are tried in this order and the first walkable one wins; the centre
    // itself is not tested. For (100, 200) with 20 and 10 they are (120, 190), (80, 210), (80,
    // 190) and (120, 210).
    const double candidates[4][2] = {{x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}, {x + dx, y + dy}};
    for (const auto& candidate : candidates) {
        const auto cx = static_cast<float>(candidate[0]);
        const auto cy = static_cast<float>(candidate[1]);
        if (IsWalkable(grid->GetCellAtPoint(cx, cy).flags)) {
            point.x = cx;
            point.y = cy;
            return true;
        }
    }
    return false;
}

// Draws points up to 300 units away on each axis until one lands on a suitable tile. If all 1001
// draws fail, the last one is kept, so wander_pos is set in every case.
void Staff::FindWanderPos() {
    wander_counter.Bump();
    const object::Grid* grid = game::GameContext::Get().grid;
    const object::WorldPoint start = GetPosition();
    float x = start.x;
    float y = start.y;
    for (std::int32_t draw = 0; draw < kWanderDraws; ++draw) {
        x = static_cast<float>(static_cast<double>(start.x) + WanderOffset());
        y = static_cast<float>(static_cast<double>(start.y) + WanderOffset());
        // Each axis falls back on its own: from x 100 an offset of -250 gives -150, so x returns
        // to 100 while y keeps its draw. The negated test also catches NaN.
        if (!(x >= 0.0f && x < kMapWidth)) {
            x = start.x;
        }
        if (!(y >= 0.0f && y < kMapHeight)) {
            y = start.y;
        }
        // Without a grid there is nothing to test: the first point is taken.
        if (grid == nullptr) {
            break;
        }
        const object::TileCoord tile = object::UnpackTile(object::WorldPointToTile(x, y));
        const std::uint32_t flags = grid->GetTileFlags(tile.column, tile.row);
        // This is a different test from IsWalkable: it accepts path or sand, refuses any building
        // tile, and does not consult kBlocked or kAroundBuilding.
        if ((flags & (tf::kPath | tf::kSand)) != 0 && (flags & tf::kBuilding) == 0) {
            break;
        }
    }
    wander_pos.x = x;
    wander_pos.y = y;
}

}  // namespace tdm::staff
