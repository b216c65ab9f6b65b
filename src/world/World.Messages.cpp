// Messages addressed to the world, the deletion bookkeeping, the posts to
// many objects and the functions the world script calls.
#include <vector>

#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "world/World.h"
#include "world/WorldCounters.h"
#include "world/WorldCreation.h"
#include "world/WorldCreation_internal.h"
#include "world/WorldParts.h"
#include "world/WorldServices.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/script/WorldScript.h"

namespace tdm::world {

namespace {

// Handles what reaches the world by message and keeps its totals right as objects go.
// ReceiveMessage sends anything with a payload to object creation and otherwise marks objects for
// deletion, changes the script's state or passes the message on to the script. OnObjectDeleting
// undoes the counts made at creation and clears what still refers to the object. The remaining
// functions post one message to many objects or carry out numbered calls from the world script.
foundation::Counter receive_counter(counters::kReceiveMessage);
foundation::Counter place_counter(counters::kPostPlaceCommand);
foundation::Counter deleting_counter(counters::kOnObjectDeleting);
foundation::Counter buildings_counter(counters::kPostMessageToBuildings);
foundation::Counter class_counter(counters::kPostMessageToClass);
foundation::Counter class_alt_counter(counters::kPostMessageToClassAlt);
foundation::Counter humans_counter(counters::kPostMessageToHumans);
foundation::Counter function_counter(counters::kCallScriptFunction);

constexpr std::int32_t kDeleteObject = 0;
constexpr std::int32_t kCreationReply = 1;
constexpr std::uint32_t kLeavingState = 41;
// The person classes in the order PostMessageToHumans addresses them.
constexpr std::uint8_t kHumanClasses[] = {6, 7, 8, 9, 10, 11, 12, 3};

// Rewrites the receiver in the caller's own message for each post, so afterwards it holds the id
// of the last addressee; an empty list leaves it untouched. The list must not change while the
// loop runs.
void PostToAll(object::MessageHandler& handler, const std::vector<object::Base*>& addressees,
               object::Message& message) {
    for (object::Base* addressee : addressees) {
        message.receiver = addressee->id;
        handler.Post(message);
    }
}

}  // namespace

bool World::ReceiveMessage(const object::Message& message, const void* payload) {
    receive_counter.Bump();
    // A payload decides the matter before the type is looked at, so a message that carries one is
    // taken as a creation request whatever its type.
    if (payload != nullptr) {
        return CreateObjectFromMessage(message, payload);
    }
    switch (message.type) {
    case kDeleteObject:
        // The object is only marked here, not removed. An id that finds no object is ignored, and
        // the message still counts as handled.
        if (object::Base* doomed = objects()->FindById(message.data)) {
            doomed->waiting_for_death = true;
        }
        return true;
    case kCreationReply:
        return true;
    case object::kChangeState:
        ChangeScriptState(message.data);
        return true;
    default:
        DispatchScriptMessage(message);
        return true;
    }
}

// The order matters: the exit list runs while state still holds the old value, and the new value
// is recorded before EnterState, so entry code sees the new one. Without a script the state is
// still recorded.
void World::ChangeScriptState(std::int32_t new_state) {
    if (script_ != nullptr) {
        script_->RunOnExitList();
    }
    state = new_state;
    if (script_ != nullptr) {
        script_->EnterState(new_state);
    }
}

void World::DispatchScriptMessage(const object::Message& message) {
    if (script_ != nullptr) {
        (void)script_->DispatchMessage(message);
    }
}

void World::PostPlaceCommand(const object::Message& message, const void* payload) {
    place_counter.Bump();
    // The time is stamped on a copy, so the caller's message keeps its own.
    object::Message stamped = message;
    stamped.time = clock.game_time;
    messages()->Dispatch(nullptr, stamped, payload);
}

// Must run while the object is still intact, since its id, type, state and name are read and it is
// passed to the class hooks.
void World::OnObjectDeleting(object::Base& object) {
    deleting_counter.Bump();
    if (WorldGui* gui = GetWorldGui()) {
        gui->CloseDialogsOfOwner(object.id);
    }
    const ClassCreator creator = GetClassCreator(object.type);
    switch (object.type) {
    case object::kGuestClass: {
        --guests;
        if (object.state == kLeavingState && ferry() != nullptr) {
            ferry()->RecordGuestLeaving(object);
        }
        const std::int32_t gender = creator.guest_gender != nullptr ? creator.guest_gender(object) : 0;
        // Only a gender of 1 selects the second slot; any other value, or a missing hook, counts
        // in slot 0.
        const auto g = static_cast<std::size_t>(gender == 1 ? 1 : 0);
        if (creator.leaving_early != nullptr && creator.leaving_early(object)) {
            ++statistics.total_unhappy_departures[g];
            ++statistics.today_unhappy_departures[g];
        }
        ++statistics.total_guest_departures[g];
        ++statistics.today_guest_departures[g];
        // The hook belongs to the building class, not the guest's, because the buildings hold the
        // thoughts that refer to this guest.
        const auto remove = GetClassCreator(object::kBuildingClass).remove_thoughts_of;
        if (remove != nullptr) {
            for (object::Base* building : objects()->GetObjectsOfType(object::kBuildingClass)) {
                remove(*building, object.id);
            }
        }
        break;
    }
    case object::kBuildingClass:
        --buildings;
        break;
    case object::kSceneryClass:
        if (IsLitterName(object.name)) {
            --litter;
            if (feedback() != nullptr) {
                feedback()->InvalidateObject(object.id);
            }
            // Litter never added to the scenic value, so this leaves before the subtraction; the
            // feedback call at the end is therefore made above as well.
            return;
        }
        if (creator.scenic_rating != nullptr) {
            scenic_value -= creator.scenic_rating(object);
        }
        break;
    default:
        break;
    }
    if (feedback() != nullptr) {
        feedback()->InvalidateObject(object.id);
    }
}

void World::PostMessageToBuildings(object::Message& message) {
    buildings_counter.Bump();
    PostToAll(*messages(), objects()->GetObjectsOfType(object::kBuildingClass), message);
}

// Takes the addressees from the current world rather than from a member, and posts through the
// handler it is given. With no current world or no object manager it posts nothing.
void World::PostMessageToClass(object::MessageHandler& handler, std::uint8_t class_id, object::Message& message) {
    class_counter.Bump();
    object::Manager* objects = CurrentWorld() != nullptr ? CurrentWorld()->objects() : nullptr;
    if (objects != nullptr) {
        PostToAll(handler, objects->GetObjectsOfType(class_id), message);
    }
}

void World::PostMessageToClassAlt(object::Message& message, std::uint8_t class_id) {
    class_alt_counter.Bump();
    PostToAll(*messages(), objects()->GetObjectsOfType(class_id), message);
}

// Guests, class 3, come last, after the staff and builder classes 6 to 12. Class 19 and the
// performer classes are not addressed.
void World::PostMessageToHumans(object::Message& message) {
    humans_counter.Bump();
    for (const std::uint8_t class_id : kHumanClasses) {
        PostToAll(*messages(), objects()->GetObjectsOfType(class_id), message);
    }
}

// The numbers are the script's interface, so a case must keep its number. There is no case 7, and
// it ends in the fatal error like any unknown number.
void World::CallScriptFunction(std::uint32_t function) {
    function_counter.Bump();
    switch (function) {
    case 0:
        // Sets both flags, whereas function 1 clears paused alone.
        clock.paused = true;
        clock.forced_paused = true;
        break;
    case 1:
        clock.paused = false;
        break;
    case 2:
        if (map_view() != nullptr) {
            map_view()->LockCamera();
        }
        break;
    case 3:
        if (map_view() != nullptr) {
            map_view()->UnlockCamera();
        }
        break;
    case 4:
        breakdowns_allowed = false;
        break;
    case 5:
        breakdowns_allowed = true;
        break;
    case 6:
        if (WorldGameCore* core = GetWorldGameCore()) {
            core->CompleteScenario();
        }
        break;
    case 8:
        litter_allowed = false;
        break;
    default:
        foundation::FatalError("The world script called an unrecognized function");
    }
}

}  // namespace tdm::world
