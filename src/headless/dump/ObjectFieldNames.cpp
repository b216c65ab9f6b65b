/*
 * Holds the fixed list of field names for the object manager's section and answers whether a name
 * is in it. The array is the one source: the list function hands it out in order, and the lookup
 * set is built from it. The visitors for the manager and its objects have to use names from here,
 * as a record with another name is lost from that section without an error.
 */
#include "headless/dump/ObjectFieldNames.h"

#include <array>
#include <unordered_set>

namespace tdm::headless {
namespace {

// A new name needs a higher kObjectFieldNameCount. With more names than the count the array does
// not compile; with fewer it ends in empty views, which the lookup would then accept as a name.
// The groups add up as 1 + 6 + 2 + 10 + 10 + 8 + 31 + 9 + 47 + 21 + 5 = 150. A name recorded
// twice, such as "guest.day_arrived", stands here once.
constexpr std::array<std::string_view, kObjectFieldNameCount> kNames{
    "class",
    // The manager.
    "active_objects", "active_buildings", "active_guests", "active_others", "object_ids", "next_id",
    // Every object.
    "object.type", "object.name",
    // Class fields.
    "scenery.repair_state", "table.owner", "lifeguard.action_state", "lifeguard.influence_area",
    "rep.action_state", "builder.action_state", "builder.job_type", "cleaner.action_state",
    "security.action_state", "shark.owner",
    // Base block.
    "base.waiting_for_death", "base.requires_attention", "base.name", "base.id", "base.type", "base.owner",
    "base.position.x", "base.position.y", "base.position.z", "base.state",
    // Static block.
    "static.grid_w", "static.grid_h", "static.cleaner_claimed", "static.mechanic_claimed",
    "static.called_cleaning", "static.called_repairing", "static.urgent_cleaning", "static.urgent_repairing",
    // Moving block.
    "moving.moving", "moving.mass", "moving.position.x", "moving.position.y", "moving.velocity.x",
    "moving.velocity.y", "moving.steer_force.x", "moving.steer_force.y", "moving.max_force",
    "moving.max_velocity", "moving.target.x", "moving.target.y", "moving.destination.x",
    "moving.destination.y", "moving.destination.z", "moving.destination_object", "moving.leaving_building",
    "moving.behaviour", "moving.path", "moving.path.time_stamp", "moving.path.steps", "moving.path.steps[].x",
    "moving.path.steps[].y", "moving.path.start.x", "moving.path.start.y", "moving.path.stop.x",
    "moving.path.stop.y", "moving.path.type", "moving.path.valid", "moving.path.reverse",
    "moving.path.current_step",
    // Staff block.
    "staff.home", "staff.wage", "staff.happiness", "staff.salary_expectation", "staff.start_time",
    "staff.end_time", "staff.hired_on", "staff.sacked", "staff.ended_shift",
    // Building block.
    "building.staff", "building.male_staff", "building.female_staff", "building.non_serve_staff",
    "building.non_serve_staff_count", "building.staff_busy", "building.current_capacity",
    "building.open_status", "building.guests", "building.satisfaction", "building.beer_strength",
    "building.beer", "building.income_today", "building.cost_today", "building.profit_today",
    "building.average_profit", "building.age", "building.last_fault_day_time", "building.last_fault_day",
    "building.faults", "building.user_repair_interval", "building.repair_interval", "building.repair_state",
    "building.was_broken", "building.last_repair_call", "building.last_repair_day_time",
    "building.last_repair_day", "building.visits_today", "building.visits_since_cleaned",
    "building.last_fail_time", "building.power_consumption", "building.cleaned_today",
    "building.closed_for_power", "building.user_closed", "building.called_for_inspection",
    "building.called_for_repair", "building.built_by_user", "building.table_count", "building.queue",
    "building.queue.owner", "building.queue.max_length", "building.queue.guests", "building.queue.guests[]",
    "building.queue.commodities", "building.queue.commodities[]", "building.lounger_count",
    "building.influence_area",
    // Guest block.
    "guest.tolerance", "guest.person", "guest.desires", "guest.opinion", "guest.vehicle", "guest.activity",
    "guest.drunk", "guest.oxygen", "guest.cash", "guest.happiness", "guest.action_state", "guest.staying_at",
    "guest.wake_time", "guest.bed_time", "guest.nights_to_stay", "guest.day_arrived", "guest.time_arrived",
    "guest.time_to_leave", "guest.sunburn", "guest.food_ill", "guest.ill",
    // Vehicle block.
    "vehicle.current_capacity", "vehicle.owner", "vehicle.way_point_count", "vehicle.current_way_point",
    "vehicle.vehicle_type",
};

// The set holds views of string literals, which live as long as the program, so nothing is copied.
// Being local, it is also ready for a caller that runs during static initialization.
const std::unordered_set<std::string_view>& NameSet() {
    static const std::unordered_set<std::string_view> set(kNames.begin(), kNames.end());
    return set;
}

}  // namespace

// The span refers to the constant array, so callers may keep it.
std::span<const std::string_view> ObjectFieldNameList() { return kNames; }

// The match is exact, including case and suffix: "building.queue.guests" and
// "building.queue.guests[]" are two entries, one for the count and one for the elements.
bool IsObjectFieldName(std::string_view name) { return NameSet().contains(name); }

}  // namespace tdm::headless
