// The table's messages: the guests walking in along their chair's path and
// back (100), sitting, eating and standing up (57), the waiter's report
// (30), its arrivals (22) and its serving (83); and the buildings' seating
// and chair services that the tables answer.
#include <algorithm>

#include "building/BuildingSaleServices.h"
#include "building/BuildingStaffServices.h"
#include "building/Table.h"
#include "building/TableServices.h"
#include "building/Table_internal.h"
#include "content/TableDefinition.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Manager.h"
#include "object/SpriteInstance.h"

namespace tdm::building {

namespace {

using foundation::Counter;
using namespace table_detail;

// Moves guests and a waiter around a table one message at a time: each arrival or finished action
// comes back as a message, and its handler posts the next step. Guests advance by their chair's
// position counter, and their phase, kept by the TableGuests service, decides whether they are
// heading in or out. The waiter has a counter of its own, waiter_pos, and serves the single chair
// named by waiter_serving. The two sides meet in waiting_for_waiter, which is set when a guest
// sits and cleared when the guest is served or leaves.
Counter receive_counter("objects.table-receive-message");
Counter ignored_counter("objects.table-receive-message.ignored");
Counter base_counter("objects.table-receive-message.base");
Counter arrived_counter("objects.table-receive-message.move-im-here");
Counter ready_counter("objects.table-receive-message.im-ready");
Counter next_action_counter("objects.table-receive-message.do-next-action");
Counter served_counter("objects.table-receive-message.guest-served");
Counter next_point_counter("objects.table-receive-message.next-move-point");

// Passed with kMealOver as soon as the guest sits at a table without a waiter. The next value is
// used instead when a waiter has served.
constexpr float kMealWithoutWaiter = 30.0f;
constexpr float kMealAfterServing = 20.0f;
constexpr std::int32_t kSnootyFlag = 1;
constexpr const char* kWaiterStand = "d_stand_snooty";
constexpr const char* kWalkAnimation = "WalkAnimation";

// A missing guest, or no guest service, reads as kComing, so callers need no null test of their
// own.
std::int32_t ActionState(const object::Base* guest) {
    const TableGuests* guests = GetTableGuests();
    return guest != nullptr && guests != nullptr ? guests->ActionState(*guest) : kComing;
}

void SetActionState(object::Base* guest, std::int32_t phase) {
    if (TableGuests* guests = GetTableGuests(); guest != nullptr && guests != nullptr) {
        guests->SetActionState(*guest, phase);
    }
}

// A missing point leaves the person where they stand, which is how chairs without a path are
// handled.
void Place(object::Base* person, std::optional<object::WorldPoint> point) {
    if (person != nullptr && point.has_value()) {
        person->SetPosition(point->x, point->y, point->z);
    }
}

// The buildings' view of the tables.
class TableAnswers final : public BuildingSeating, public BuildingTables {
public:
    bool SeatGuest(object::Base& table, std::int32_t guest) override {
        Furniture* furniture = AsFurniture(&table);
        return furniture != nullptr && furniture->SeatGuest(guest);
    }
    bool AnyChairTaken(const object::Base& table) const override {
        const Furniture* furniture = AsFurniture(&table);
        return furniture != nullptr && furniture->AnyChairTaken();
    }
};

}  // namespace

void table_detail::InstallTableAnswers() {
    // One object answers both services. It is static because they are handed its address and it
    // has to outlive this call.
    static TableAnswers answers;
    SetBuildingSeating(&answers);
    SetBuildingTables(&answers);
}

bool Furniture::ReceiveMessage(const object::Message& message) {
    receive_counter.Bump();
    switch (message.type) {
    case kNextMovePoint: next_point_counter.Bump(); ReceiveNextMovePoint(message.sender); return true;
    case kNextAction: next_action_counter.Bump(); ReceiveNextAction(message.sender); return true;
    case kWaiterArrived: arrived_counter.Bump(); ReceiveWaiterArrived(); return true;
    // Only records who the waiter is. waiter_ready is set later, when the waiter arrives with no
    // chair to serve.
    case kWaiterReady: ready_counter.Bump(); waiter = message.sender; return true;
    case kGuestServed: served_counter.Bump(); ReceiveGuestServed(); return true;
    // These types count as handled without any action, so they do not reach Prop.
    case 40:
    case 42:
    case 95: ignored_counter.Bump(); return true;
    default: base_counter.Bump(); return Prop::ReceiveMessage(message);
    }
}

void Furniture::FaceChair(object::Base& person, std::size_t chair) const {
    if (person.sprite != nullptr) {
        // Each rotation step takes two of the eight directions off: dir 0 at rotation 3 gives 2.
        // The second modulo is for negative remainders, as dir 0 at rotation 5 leaves -2, which
        // becomes 6.
        person.sprite->SetDirectionClamped(((chairs[chair].dir - 2 * rotation + 8) % 8 + 8) % 8);
    }
}

void Furniture::SendWaiter(object::WorldPoint point) const { PostMove(id, waiter, point.x, point.y, false); }

// On the way in, a path of length 3 sends the guest to points 1, 2 and 3, and position 4 means
// arrival. On the way out the counter is lowered before each move, so from position 3 the guest
// goes to 2, then 1, and the next message takes it off the table.
void Furniture::ReceiveNextMovePoint(std::int32_t guest) {
    for (std::size_t i = 0; i < chairs.size(); ++i) {
        TableChair& chair = chairs[i];
        if (chair.occupier != guest) {
            continue;
        }
        object::Base* person = Find(guest);
        const std::int32_t phase = ActionState(person);
        const std::int32_t length = PathLength(i);
        // One past the path's end is the chair itself. This is tested before the phase, so
        // ArriveAtChair has to handle departing guests too.
        if (chair.position == length + 1) {
            ArriveAtChair(i, guest, phase);
            continue;
        }
        if (phase == kComing) {
            if (const auto point = PathPoint(i, chair.position); point.has_value()) {
                PostMove(id, guest, point->x, point->y, true);
            }
            ++chair.position;
            continue;
        }
        if (chair.position > 1) {
            --chair.position;
            if (const auto point = PathPoint(i, chair.position); point.has_value()) {
                PostMove(id, guest, point->x, point->y, true);
            }
            continue;
        }
        // Off the table.
        if (person != nullptr) {
            person->visible = true;
        }
        chair.occupier = -1;
        chair.seated = false;
        chair.waiting_for_waiter = false;
        ++guests_removed;
        // Serving tables have already reported the guest to the building with kBoardVehicle on
        // arrival, so they send no kDone.
        if (!serve_table) {
            detail::Post(TableMessage(id, owner_building, kDone, 0));
        }
        PostToGuest(id, guest, object::kChangeState, kLeftTableState);
        // Resets the phase so that a later visit starts out as an arrival again; otherwise the
        // guest would be walked backwards at once.
        SetActionState(person, kComing);
        chair.position = 0;
    }
}

void Furniture::ArriveAtChair(std::size_t i, std::int32_t guest, std::int32_t phase) {
    TableChair& chair = chairs[i];
    const content::TableDefinition& def = *definition;
    // A guest at the chair who is no longer coming is on the way out: the plate is cleared and the
    // getting-up animation posted. Serving tables do nothing here.
    if (phase != kComing) {
        if (!serve_table) {
            if (HasWaiter() && i < plate_draw.size()) {
                plate_draw[i] = false;
            }
            PostAnimation(id, guest, def.get_up_anim, 0, true);
        }
        return;
    }
    if (serve_table) {
        detail::Post(TableMessage(id, owner_building, kBoardVehicle, guest));
        return;
    }
    // With a waiter the meal does not start yet; ReceiveGuestServed posts kMealOver instead.
    if (!HasWaiter()) {
        PostToGuest(id, guest, kMealOver, 0, kMealWithoutWaiter);
    }
    object::Base* person = Find(guest);
    if (i < def.chair_positions.size()) {
        Place(person, TablePoint(def.chair_positions[i][0], def.chair_positions[i][1]));
    }
    if (person != nullptr) {
        FaceChair(*person, i);
    }
    PostAnimation(id, guest, def.sit_down_anim, 0, true);
    chair.seated = true;
    // Set even at tables without a waiter, where ReceiveNextAction ignores it because it asks
    // HasWaiter first.
    chair.waiting_for_waiter = true;
    if (i < chair_sprites.size()) {
        PlaySprite(chair_sprites[i], "chair_stand_sit", kOnceForwards);
    }
}

// Resets waiter_pos, so every trip counts from the start of the new chair's path. The caller must
// pass a valid chair index.
void Furniture::CallWaiterTo(std::size_t chair) {
    waiter_serving = static_cast<std::int32_t>(chair);
    waiter_pos = 0;
    if (object::Base* person = Find(waiter); person != nullptr) {
        PlaySprite(person->sprite, definition->waiter_walk_anim, kLoop);
    }
    // The chair path's first point; a chair without a path sends it to the serve point.
    SendWaiter(PathPoint(chair, 1).value_or(ServePoint(chair)));
}

void Furniture::ReceiveNextAction(std::int32_t guest) {
    const content::TableDefinition& def = *definition;
    for (std::size_t i = 0; i < chairs.size(); ++i) {
        TableChair& chair = chairs[i];
        if (chair.occupier != guest) {
            continue;
        }
        object::Base* person = Find(guest);
        object::SpriteInstance* chair_sprite = i < chair_sprites.size() ? chair_sprites[i] : nullptr;
        switch (ActionState(person)) {
        case kGettingUp:
            if (serve_table) {
                // Serving tables never seated the guest, so the phase moves straight on without an
                // animation.
                SetActionState(person, kWalkingBack);
                break;
            }
            if (HasWaiter() && i < plate_draw.size()) {
                plate_draw[i] = false;
            }
            if (person != nullptr) {
                FaceChair(*person, i);
            }
            PostAnimation(id, guest, def.get_up_anim, 0, true);
            PlaySprite(chair_sprite, "chair_sit_stand", kOnceForwards);
            break;
        case kWalkingBack: {
            // A chair without a path leaves the guest where it sits.
            Place(person, PathPoint(i, chair.position - 1));
            PostAnimation(id, guest, kWalkAnimation, 0, true);
            // Must happen before the message below is handled: with the position still one past
            // the end, ReceiveNextMovePoint would take the guest as standing at the chair and
            // never walk it away.
            --chair.position;
            chair.seated = false;
            PlaySprite(chair_sprite, "chair", kLoop);
            // The table posts this to itself in the guest's name, which starts the walk back
            // through the same handler as the walk in.
            object::Message walk = TableMessage(guest, id, kNextMovePoint, 0);
            walk.extra = kAtTableState;
            detail::Post(walk);
            break;
        }
        case kBusy: break;
        default:
            if (serve_table) {
                break;
            }
            if (HasWaiter() && chair.waiting_for_waiter) {
                // Only an idle waiter standing ready can be called. Otherwise the guest plays the
                // waiting animation and tries again at its next action.
                if (waiter_serving == -1 && waiter_ready) {
                    if (person != nullptr) {
                        FaceChair(*person, i);
                    }
                    PostAnimation(id, guest, def.waiter_call_anim, 0, true);
                    CallWaiterTo(i);
                } else {
                    if (person != nullptr) {
                        FaceChair(*person, i);
                    }
                    PostAnimation(id, guest, def.waiter_wait_anim, 0, true);
                }
            } else {
                if (person != nullptr) {
                    FaceChair(*person, i);
                }
                // An empty list must be skipped, as the pick is a remainder by its size.
                if (!def.sat_down_anims.empty()) {
                    const auto pick = static_cast<std::size_t>(foundation::GameRand()) % def.sat_down_anims.size();
                    PostAnimation(id, guest, def.sat_down_anims[pick], 0, true);
                }
            }
            PlaySprite(chair_sprite, "chair_eat", kLoop);
            break;
        }
    }
}

void Furniture::ReceiveWaiterArrived() {
    object::Base* person = Find(waiter);
    // No chair is being served, so the waiter has come to its standing place and can be called
    // from now on.
    if (waiter_serving < 0 || static_cast<std::size_t>(waiter_serving) >= chairs.size()) {
        PostAnimation(id, waiter, kWaiterStand, kSnootyFlag, false);
        waiter_ready = true;
        return;
    }
    const auto chair = static_cast<std::size_t>(waiter_serving);
    const std::int32_t length = PathLength(chair);
    // Still waiting means the waiter is outbound. Once the guest is served, or has left, the same
    // arrival message leads back instead.
    if (chairs[chair].waiting_for_waiter) {
        // Out to the chair: along its path, the serve point last.
        ++waiter_pos;
        // For a path of length 3 the waiter goes to point 1, point 2 and then the serve point,
        // which replaces point 3; the third arrival starts the serving. With length 0 or 1 the
        // first arrival does.
        if (waiter_pos >= length) {
            if (person != nullptr) {
                FaceChair(*person, chair);
                // The waiter is hidden at the table's own position while draw_waiter is set.
                // ReceiveGuestServed undoes both.
                person->SetPosition(pos.x, pos.y, pos.z);
                person->visible = false;
            }
            draw_waiter = true;
            PostAnimation(id, waiter, definition->waiter_serve_anim, 0, false);
        } else if (waiter_pos + 1 == length) {
            SendWaiter(ServePoint(chair));
        } else {
            SendWaiter(PathPoint(chair, waiter_pos + 1).value_or(ServePoint(chair)));
        }
        return;
    }
    // Back along the path to its start.
    const std::int32_t was = waiter_pos--;
    if (was > 0) {
        SendWaiter(PathPoint(chair, was).value_or(BuildingHome()));
        return;
    }
    // Takes the waiting chair with the lowest index, not the guest who has waited longest.
    const auto next = std::find_if(chairs.begin(), chairs.end(),
                                   [](const TableChair& other) { return other.waiting_for_waiter; });
    if (next != chairs.end()) {
        CallWaiterTo(static_cast<std::size_t>(next - chairs.begin()));
        return;
    }
    SendWaiter(BuildingHome());
    waiter_serving = -1;
    // Stays false during the walk home, so guests cannot call the waiter until it has arrived
    // there.
    waiter_ready = false;
}

void Furniture::ReceiveGuestServed() {
    // A report that comes while no chair is being served is ignored.
    if (waiter_serving < 0 || static_cast<std::size_t>(waiter_serving) >= chairs.size()) {
        return;
    }
    const auto chair = static_cast<std::size_t>(waiter_serving);
    // Has to be cleared before the waiter's next arrival, which would otherwise count as outbound
    // and start the serving again.
    chairs[chair].waiting_for_waiter = false;
    if (chair < plate_draw.size()) {
        plate_draw[chair] = true;
    }
    // Starts the return one short of the path's end, since the serve point stood in for the last
    // point.
    waiter_pos = PathLength(chair) - 1;
    const object::WorldPoint serve = ServePoint(chair);
    if (object::Base* person = Find(waiter); person != nullptr) {
        person->SetPosition(serve.x, serve.y, serve.z);
        person->visible = true;
        PlaySprite(person->sprite, definition->waiter_walk_anim, kLoop);
    }
    draw_waiter = false;
    // A move to the spot where the waiter already stands; its arrival sets off the walk back.
    SendWaiter(serve);
    PostToGuest(id, chairs[chair].occupier, kMealOver, 0, kMealAfterServing);
}

}  // namespace tdm::building
