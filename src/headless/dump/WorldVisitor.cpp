/*
 * Walks the world state once and hands each value to the field collector as a named, typed field
 * of one section called "World". The values come from the world itself, its clock, its finances,
 * its guest statistics and its power figures, and the script state is passed in beside them.
 * Nothing is computed or changed here. The call order is part of the output, because the FNV-1a
 * hash over the dump text depends on the order of its bytes.
 */
#include <span>

#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "world/World.h"

namespace tdm::headless::dump {

// Adding, removing, moving or retyping a call changes the dump, so it needs a new
// kWorldHashSchema; otherwise replays recorded earlier report mismatches although the game behaves
// the same. Renaming a field leaves HashDumpText unchanged, since names stay out of that hash.
void VisitWorld(WorldFieldCollector& c, const world::World& world, std::int32_t script_state) {
    const world::Clock& clock = world.clock;
    const world::Finances& money = world.finances;
    const world::GuestStatistics& stats = world.statistics;
    c.BeginSection("World");
    c.RecordName("map_id", world.map_id);
    c.F32("game_start_time", clock.game_start_time);
    c.F32("game_time", clock.game_time);
    c.I32("game_day", clock.game_day);
    c.F32("day_time", clock.day_time);
    c.F32("last_day_time", clock.last_day_time);
    c.F32("previous_day_time", clock.previous_day_time);
    c.F32("delta_time", clock.delta_time);
    c.F32("speed", clock.speed);
    c.I32("speed_level", clock.speed_level);
    c.F32("next_staff_feedback_time", clock.next_staff_feedback_time);
    c.Flag("startup", world.startup);
    c.I32("available_building_count", world.available_building_count);
    c.Ints("available_buildings", std::span<const std::int32_t>(world.available_buildings));
    c.Flag("breakdowns_allowed", world.breakdowns_allowed);
    c.Flag("litter_allowed", world.litter_allowed);
    c.I32("boat_count", world.boat_count);
    c.F32("power_use", world.power.power_use);
    c.F32("max_power", world.power.max_power);
    c.F32("current_power", world.power.current_power);
    c.F32("power_demand", world.power.power_demand);
    c.I32("script_flags", static_cast<std::int32_t>(world.script_flags));
    c.Ints("script_variables", std::span<const std::int32_t>(world.script_variables));
    // These two clock values stand apart from the other clock fields above. Grouping them would
    // move their lines within the dump and so change the whole-dump hash.
    c.Flag("paused", clock.paused);
    c.Flag("forced_paused", clock.forced_paused);
    c.I32("guests", world.guests);
    c.I32("litter", world.litter);
    c.I32("buildings", world.buildings);
    c.F32("scenic_value", world.scenic_value);
    c.F32("water_contamination", world.water_contamination);
    // Each status becomes a field of its own under the same name, unlike the arrays passed whole
    // to Ints, so position alone tells the objectives apart. The cast wraps negative values: a
    // status of -1 goes in as 4294967295.
    for (const std::int32_t status : world.objective_status) {
        c.U32("objective_status", static_cast<std::uint32_t>(status));
    }
    c.Ints("total_guest_arrivals", std::span<const std::int32_t>(stats.total_guest_arrivals));
    c.Ints("total_guest_departures", std::span<const std::int32_t>(stats.total_guest_departures));
    c.Ints("today_guest_arrivals", std::span<const std::int32_t>(stats.today_guest_arrivals));
    c.Ints("today_guest_departures", std::span<const std::int32_t>(stats.today_guest_departures));
    c.Ints("total_unhappy_departures", std::span<const std::int32_t>(stats.total_unhappy_departures));
    c.Ints("today_unhappy_departures", std::span<const std::int32_t>(stats.today_unhappy_departures));
    c.F32("income_today", money.income_today);
    c.F32("demolition_income_today", money.demolition_income_today);
    c.F32("fine_income_today", money.fine_income_today);
    c.F32("accommodation_income_today", money.accommodation_income_today);
    c.F32("attraction_income_today", money.attraction_income_today);
    c.F32("retail_income_today", money.retail_income_today);
    c.F32("total_fines", money.total_fines);
    c.F32("costs_today", money.costs_today);
    c.F32("construction_cost_today", money.construction_cost_today);
    c.F32("scenery_cost_today", money.scenery_cost_today);
    c.F32("wages_cost_today", money.wages_cost_today);
    c.F32("stock_cost_today", money.stock_cost_today);
    c.F32("average_profit", money.average_profit);
    c.F32("average_cost", money.average_cost);
    c.F32("average_income", money.average_income);
    c.I32("buildings_constructed", stats.buildings_constructed);
    c.I32("different_buildings_constructed", stats.different_buildings_constructed);
    c.I32("bars_constructed", stats.bars_constructed);
    c.I32("buildings_left_to_build", stats.buildings_left_to_build);
    c.F32("average_attractiveness", stats.average_attractiveness);
    c.F32("average_beauty", stats.average_beauty);
    c.F32("average_safety", stats.average_safety);
    c.I32("party_count", stats.party_count);
    c.I32("romance_count", stats.romance_count);
    c.I32("drunk_count", stats.drunk_count);
    c.I32("guests_drowned", stats.guests_drowned);
    c.I32("guests_eaten", stats.guests_eaten);
    c.I32("unbuilt_after_startup", world.unbuilt_after_startup);
    // The caller supplies this value because it is not read from the world; two dumps of equal
    // worlds still differ when it differs.
    c.I32("script_state", script_state);
}

}  // namespace tdm::headless::dump
