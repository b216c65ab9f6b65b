// The demolition step: a building being pulled down waits until nobody uses
// it, then removes its vehicles, tables, loungers and service staff.
#include <algorithm>

#include "building/Building.h"
#include "building/BuildingServices.h"
#include "building/BuildingStaffServices.h"
#include "building/BuildingWorld_internal.h"
#include "foundation/Counter.h"
#include "object/Manager.h"

namespace tdm::building {

namespace {

// Each DemolitionStep call closes the building, stops a running event and asks the construction
// manager for the next hoarding. It then goes no further while InUse finds a vehicle, chair,
// lounger or guest still busy. Once nobody is left, it flags the attached objects as waiting for
// death and marks the job as started with the construction manager. That mark makes later calls
// return 0 at once. Attached objects are held as ids and looked up through Find, so an id whose
// object is gone is skipped.
foundation::Counter demolish_wait_counter("objects.building-update-demolish-wait");
foundation::Counter demolish_start_counter("objects.building-update-demolish-start");

constexpr std::uint8_t kServiceStaffClass = 6;

object::Base* Find(std::int32_t id) {
    const object::Manager* objects = game::GameContext::Get().objects;
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

}  // namespace

// Counts are clamped to the array room before they bound a loop, so a vehicle_count of -1 checks
// nothing and one above kVehicleRoom checks the whole array. Without the tables service, chairs
// are not looked at and cannot hold the demolition back.
bool Building::InUse() const {
    const auto vehicles_listed = static_cast<std::size_t>(std::clamp<std::int32_t>(vehicle_count, 0, kVehicleRoom));
    if (std::any_of(vehicle_in_use.begin(), vehicle_in_use.begin() + vehicles_listed, [](bool v) { return v; })) {
        return true;
    }
    const BuildingTables* services = GetBuildingTables();
    const auto tables_listed = std::min<std::size_t>(table_count, kTableRoom);
    for (std::size_t i = 0; i < tables_listed && services != nullptr; ++i) {
        if (const object::Base* table = Find(tables[i]); table != nullptr && services->AnyChairTaken(*table)) {
            return true;
        }
    }
    const auto loungers_listed = static_cast<std::size_t>(std::clamp<std::int32_t>(lounger_count, 0, kLoungerRoom));
    for (std::size_t i = 0; i < loungers_listed; ++i) {
        if (const object::Base* lounger = Find(loungers[i]); lounger != nullptr && lounger->state != 0) {
            return true;
        }
    }
    return current_capacity > 0 || guests != 0;
}

std::uint32_t Building::DemolitionStep() {
    BuildingConstruction* construction = GetBuildingConstruction();
    // Must come before any side effect: once the job is started, further steps neither count as
    // waits nor place hoardings.
    if (construction != nullptr && construction->IsJobStarted(id)) {
        return 0;
    }
    std::uint32_t outcome = demolition::kWait;
    demolish_wait_counter.Bump();
    if (events != nullptr && events->running) {
        events->Cancel();
    }
    // Closing comes before the InUse test, so the building is already closed during the steps that
    // only wait.
    open_status = kClosed;
    if (construction != nullptr) {
        construction->PlaceNextHoarding(id);
    }
    if (InUse()) {
        return outcome;
    }
    const auto mark = [](std::int32_t object_id) {
        if (object::Base* object = Find(object_id); object != nullptr) {
            object->waiting_for_death = true;
        }
    };
    const auto vehicles_listed = static_cast<std::size_t>(std::clamp<std::int32_t>(vehicle_count, 0, kVehicleRoom));
    std::for_each(vehicles.begin(), vehicles.begin() + vehicles_listed, mark);
    vehicle_count = 0;
    std::for_each(tables.begin(), tables.begin() + std::min<std::size_t>(table_count, kTableRoom), mark);
    table_count = 0;
    const auto loungers_listed = static_cast<std::size_t>(std::clamp<std::int32_t>(lounger_count, 0, kLoungerRoom));
    for (std::size_t i = 0; i < loungers_listed; ++i) {
        // The state message is posted before the lounger is flagged, and the count is cleared only
        // after the loop has used it.
        object::Message message;
        message.sender = id;
        message.receiver = loungers[i];
        message.type = object::kChangeState;
        message.data = static_cast<std::int32_t>(states::kDemolished);
        detail::Post(message);
        mark(loungers[i]);
    }
    lounger_count = 0;
    // Staff ids can belong to other classes; those staff are left alone and only the service class
    // is flagged.
    const auto mark_service = [](std::int32_t object_id) {
        if (object::Base* object = Find(object_id); object != nullptr && object->type == kServiceStaffClass) {
            object->waiting_for_death = true;
        }
    };
    const auto serving = static_cast<std::size_t>(std::clamp<std::int32_t>(male_staff + female_staff, 0, kStaffRoom));
    std::for_each(staff.begin(), staff.begin() + serving, mark_service);
    const auto others = static_cast<std::size_t>(std::clamp<std::int32_t>(non_serve_staff_count, 0, kStaffRoom));
    std::for_each(non_serve_staff.begin(), non_serve_staff.begin() + others, mark_service);
    if (construction != nullptr) {
        construction->SetJobStarted(id, true);
    }
    // Added to kWait, so the step that starts the demolition returns both bits.
    outcome |= demolition::kStart;
    demolish_start_counter.Bump();
    return outcome;
}

}  // namespace tdm::building
