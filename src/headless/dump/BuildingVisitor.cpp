/*
 * Writes a building's state into the collector as a run of named fields: the name first, then the
 * building's own fields with its queue among them, and the static and base blocks last.
 * VisitObject picks this path by the object's type number, while the C++ class is checked here by
 * a cast. The order of the records matters, because dumps are compared from the front and hashed
 * byte after byte, so a swapped pair of lines counts as a difference. The field names must also
 * stand in the list of ObjectFieldNames.cpp, or the object manager's section drops them.
 */
#include <span>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"

namespace tdm::headless::dump {
namespace {

// The presence flag goes out before the null check, so a building without a queue still leaves one
// record. That keeps it apart from an empty queue, which gives a true flag, the owner, the length
// limit and two counts of 0.
void VisitQueue(WorldFieldCollector& c, const building::BuildingQueue* queue) {
    c.Flag("building.queue", queue != nullptr);
    if (queue == nullptr) {
        return;
    }
    c.I32("building.queue.owner", queue->owner());
    c.I32("building.queue.max_length", static_cast<std::int32_t>(queue->max_length()));
    c.Count("building.queue.guests", queue->guests().size());
    // The elements follow their count in queue order, so two queues holding the same guests in
    // another order give different dumps.
    for (const std::int32_t guest : queue->guests()) {
        c.I32("building.queue.guests[]", guest);
    }
    c.Count("building.queue.commodities", queue->commodities().size());
    for (const std::int32_t commodity : queue->commodities()) {
        c.I32("building.queue.commodities[]", commodity);
    }
}

}  // namespace

void VisitBuildingObject(WorldFieldCollector& c, const object::Base& object) {
    c.RecordFixedText("object.name", object.name, sizeof object.name);
    const auto* b = dynamic_cast<const building::Building*>(&object);
    // An object of type 2 that is no Building keeps its name, static block and base block and
    // loses just the building fields.
    if (b == nullptr) {
        VisitStaticBlock(c, object);
        VisitBaseBlock(c, object);
        return;
    }
    c.Ints("building.staff", std::span<const std::int32_t>(b->staff));
    c.I32("building.male_staff", b->male_staff);
    c.I32("building.female_staff", b->female_staff);
    c.Ints("building.non_serve_staff", std::span<const std::int32_t>(b->non_serve_staff));
    c.I32("building.non_serve_staff_count", b->non_serve_staff_count);
    c.Flags("building.staff_busy", std::span<const bool>(b->staff_busy));
    c.I32("building.current_capacity", b->current_capacity);
    // The cast fixes the recorded width at 32 bits, whatever type the member has.
    c.U32("building.open_status", static_cast<std::uint32_t>(b->open_status));
    c.I32("building.guests", b->guests);
    c.F32("building.satisfaction", b->satisfaction);
    c.F32("building.beer_strength", b->beer_strength);
    c.I32("building.beer", b->beer);
    c.F32("building.income_today", b->income_today);
    c.F32("building.cost_today", b->cost_today);
    c.F32("building.profit_today", b->profit_today);
    c.F32("building.average_profit", b->average_profit);
    c.I32("building.age", b->age);
    c.F32("building.last_fault_day_time", b->last_fault_day_time);
    c.I32("building.last_fault_day", b->last_fault_day);
    c.I32("building.faults", b->faults);
    c.I32("building.user_repair_interval", b->user_repair_interval);
    c.I32("building.repair_interval", b->repair_interval);
    c.U32("building.repair_state", static_cast<std::uint32_t>(b->repair_state));
    c.Flag("building.was_broken", b->was_broken);
    c.I32("building.last_repair_call", b->last_repair_call);
    c.F32("building.last_repair_day_time", b->last_repair_day_time);
    c.I32("building.last_repair_day", b->last_repair_day);
    c.I32("building.visits_today", b->visits_today);
    c.I32("building.visits_since_cleaned", b->visits_since_cleaned);
    c.I32("building.last_fail_time", b->last_fail_time);
    c.U32("building.power_consumption", b->power_consumption);
    c.I32("building.cleaned_today", b->cleaned_today);
    c.Flag("building.closed_for_power", b->closed_for_power);
    c.Flag("building.user_closed", b->user_closed);
    c.Flag("building.called_for_inspection", b->called_for_inspection);
    c.Flag("building.called_for_repair", b->called_for_repair);
    c.Flag("building.built_by_user", b->built_by_user);
    c.U32("building.table_count", b->table_count);
    // The raw pointer is lent for this call and the building keeps ownership. A null one is fine
    // here, as VisitQueue records it as an absent queue.
    VisitQueue(c, b->queue.get());
    c.U32("building.lounger_count", static_cast<std::uint32_t>(b->lounger_count));
    c.I32("building.influence_area", b->influence_area);
    VisitStaticBlock(c, object);
    VisitBaseBlock(c, object);
}

}  // namespace tdm::headless::dump
