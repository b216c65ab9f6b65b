/*
 * Carries saved values from a JSON document to live game objects in two steps.
 * ReadDeferredLoadState only collects them into a state and touches nothing in the game;
 * ApplyDeferredLoadState later writes them to the current world. The objects, queues and jobs must
 * exist by then, because a record that finds no counterpart is skipped. Persons and buildings are
 * matched by id, construction jobs by their position in the list. A record that its target refuses
 * is logged and the rest still apply.
 */
#include "savegame/DeferredLoadState.h"

#include <string>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "guest/GuestRecords.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "staff/ConstructionManager.h"
#include "staff/Staff.h"
#include "staff/StaffRecords.h"
#include "world/World.h"
#include "world/managers/ManagerProviders.h"

namespace tdm::savegame {

namespace {

// A checked number as signed 32-bit (its low 32 bits); 0 for anything else.
std::int32_t Int32Of(const nlohmann::json& value) {
    // Tested first because is_number() is also true for unsigned values. An id stored as
    // 4294967295 comes back as -1 here, while a fraction such as 2.7 takes the branch below and
    // becomes 2.
    if (value.is_number_unsigned()) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
    }
    if (value.is_number()) {
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    return 0;
}

// Gives null both for a missing member and for a value that is not an object, so callers need no
// type check of their own. The pointer refers into the document and lasts only as long as it does.
const nlohmann::json* MemberOf(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found != object.end() ? &*found : nullptr;
}

// The first `N` elements of a list, the rest filled with `fill`.
template <std::size_t N>
std::array<std::int32_t, N> FirstOf(const nlohmann::json* list, std::int32_t fill) {
    std::array<std::int32_t, N> values;
    // Filled first so that a missing or short list still gives a complete array: [7, 9] with N = 4
    // and fill -1 becomes 7, 9, -1, -1. Elements past N are ignored, and one that is not a number
    // becomes 0, not `fill`.
    values.fill(fill);
    if (list != nullptr && list->is_array()) {
        for (std::size_t i = 0; i < N && i < list->size(); ++i) {
            values[i] = Int32Of((*list)[i]);
        }
    }
    return values;
}

void ReadObjectRecords(const nlohmann::json& objects, DeferredLoadState& state) {
    if (!objects.is_array()) {
        return;
    }
    for (const nlohmann::json& entry : objects) {
        const nlohmann::json* id = MemberOf(entry, "id");
        if (id == nullptr) {
            continue;
        }
        // When two entries share an id, the later one's records replace the earlier one's. An id
        // that is not a number is filed under 0.
        const std::int32_t key = Int32Of(*id);
        if (const nlohmann::json* guest = MemberOf(entry, "guest")) {
            state.guest_states[key] = *guest;
        }
        if (const nlohmann::json* staff = MemberOf(entry, "staff")) {
            state.staff_states[key] = *staff;
        }
        if (const nlohmann::json* building = MemberOf(entry, "building")) {
            if (const nlohmann::json* queue = MemberOf(*building, "queue")) {
                state.building_queues[key] = *queue;
            }
        }
    }
}

void ReadManagerRecords(const nlohmann::json& managers, DeferredLoadState& state) {
    if (const nlohmann::json* construction = MemberOf(managers, "construction")) {
        if (const nlohmann::json* jobs = MemberOf(*construction, "jobs"); jobs != nullptr && jobs->is_array()) {
            for (const nlohmann::json& job : *jobs) {
                // Added for each job before its owners are looked up, so that index i here stays
                // the i-th saved job. A job without owners leaves an empty element, which
                // ApplyConstruction passes over.
                auto& element = state.job_work_point_owners.emplace_back();
                if (const nlohmann::json* owners = MemberOf(job, "work_point_owners")) {
                    element = FirstOf<kSavedWorkPoints>(owners, staff::kNoOwner);
                }
            }
        }
    }
    if (const nlohmann::json* commodities = MemberOf(managers, "commodities")) {
        // Once "commodities" is present the counts are set, as zeros if its "complaints" list is
        // missing. Without "commodities" they stay unset and the live counts are not touched.
        // "beer" and "served" below follow the same rule.
        state.complaints = FirstOf<save::kCommodityFamilyCount>(MemberOf(*commodities, "complaints"), 0);
    }
    if (const nlohmann::json* beer = MemberOf(managers, "beer")) {
        const nlohmann::json* served = MemberOf(*beer, "served");
        state.beer_served = served != nullptr ? Int32Of(*served) : 0;
    }
}

void LogRefused(std::int32_t id, const std::string& reason) {
    foundation::LogPrint("tdm.save load: object %d: %s", id, reason.c_str());
}

void ApplyPersons(const DeferredLoadState& state, const object::Manager& objects) {
    // One index serves both the guest and the staff pass. Should an id occur twice, the object
    // listed last wins, and others() comes after guests().
    std::map<std::int32_t, object::Base*> persons;
    for (const std::vector<object::Base*>* list : {&objects.guests(), &objects.others()}) {
        for (object::Base* object : *list) {
            if (object != nullptr) {
                persons[object->id] = object;
            }
        }
    }
    std::string error;
    for (const auto& [id, record] : state.guest_states) {
        const auto found = persons.find(id);
        // The cast yields null when the id now belongs to another kind of object, and the record
        // is then dropped without a log line.
        auto* guest = found != persons.end() ? dynamic_cast<guest::Guest*>(found->second) : nullptr;
        if (guest != nullptr && !guest::ApplyGuestExtras(*guest, record, error)) {
            LogRefused(id, error);
        }
    }
    for (const auto& [id, record] : state.staff_states) {
        const auto found = persons.find(id);
        auto* member = found != persons.end() ? dynamic_cast<staff::Staff*>(found->second) : nullptr;
        if (member != nullptr && !staff::ApplyStaffHappiness(*member, record, error)) {
            LogRefused(id, error);
        }
    }
}

void ApplyQueues(const DeferredLoadState& state, const object::Manager& objects) {
    std::map<std::int32_t, building::BuildingQueue*> queues;
    for (object::Base* object : objects.buildings()) {
        auto* building = dynamic_cast<building::Building*>(object);
        // Buildings without a queue stay out of the index, so a saved queue for one of them is
        // skipped below.
        if (building != nullptr && building->queue != nullptr) {
            queues[building->id] = building->queue.get();
        }
    }
    std::string error;
    for (const auto& [id, record] : state.building_queues) {
        const auto found = queues.find(id);
        if (found == queues.end() || !record.is_object()) {
            continue;
        }
        building::BuildingQueue& queue = *found->second;
        // A copy, because the state is const and "points" may have to be removed. If 6 points were
        // saved and the queue now has 8, only that member goes and the other saved places are
        // still applied.
        nlohmann::json places = record;
        const auto points = places.find("points");
        if (points != places.end() && !(points->is_array() && points->size() == building::QueuePointCount(queue))) {
            places.erase(points);  // a list of another length keeps the rebuilt points
        }
        if (!queue.ApplySavedPlaces(places, error)) {
            LogRefused(id, error);
        }
    }
}

void ApplyConstruction(const DeferredLoadState& state, const world::World& world) {
    auto* construction = dynamic_cast<staff::ConstructionManager*>(world.construction());
    if (construction == nullptr) {
        return;
    }
    // Jobs pair up by index and the shorter list sets the limit: with 5 saved and 3 live jobs, the
    // first 3 are handled. The live list must therefore be in the saved order.
    for (std::size_t i = 0; i < construction->jobs.size() && i < state.job_work_point_owners.size(); ++i) {
        if (state.job_work_point_owners[i] && construction->jobs[i] != nullptr) {
            construction->jobs[i]->work_point_owners = *state.job_work_point_owners[i];
        }
    }
}

}  // namespace

DeferredLoadState ReadDeferredLoadState(const nlohmann::json& document) {
    DeferredLoadState state;
    if (const nlohmann::json* objects = MemberOf(document, "objects")) {
        ReadObjectRecords(*objects, state);
    }
    if (const nlohmann::json* managers = MemberOf(document, "managers")) {
        ReadManagerRecords(*managers, state);
    }
    return state;
}

world::ManagerProviders* WorldProviders() {
    game::GameContext& context = game::GameContext::Get();
    // Without a world the answer is null, whatever the context still holds as providers.
    return context.world != nullptr ? context.managerServices.providers : nullptr;
}

void ApplyDeferredLoadState(const DeferredLoadState& state) {
    game::GameContext& context = game::GameContext::Get();
    const world::World* world = context.world;
    if (world != nullptr && world->objects() != nullptr) {
        ApplyPersons(state, *world->objects());
        ApplyQueues(state, *world->objects());
    }
    if (world != nullptr) {
        ApplyConstruction(state, *world);
    }
    // Applied even when there is no world. A saved 0 resets the counter, while an unset value
    // leaves it as it was.
    if (state.beer_served) {
        context.purchaseStepCount = *state.beer_served;
    }
    if (world::ManagerProviders* providers = WorldProviders(); providers != nullptr && state.complaints) {
        // The position in the array is the family number handed to the providers, so the saved
        // order must not change.
        for (std::size_t family = 0; family < state.complaints->size(); ++family) {
            providers->SetMissedDesires(static_cast<std::int32_t>(family), (*state.complaints)[family]);
        }
    }
}

}  // namespace tdm::savegame
