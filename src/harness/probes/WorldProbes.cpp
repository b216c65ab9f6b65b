// The world's probe rows: clock, power, finances, guest counts, objectives,
// the building tree, the world script, the player's cash and the object
// manager's lists.
#include "context/GameContext.h"
#include "guest/Guest.h"
#include "harness/probes/ProbeRows.h"
#include "harness/probes/WorldField.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/script/WorldScript.h"

namespace tdm::test {

namespace {

// Supplies the readers for numbers held by the running world and the object manager.
// WorldProbeRows returns them as pairs of name and reader, and each reader fetches its object
// again when called, so the list can be made before a world exists. Plain fields go through
// WorldField, while sums, conversions and counts go through WorldRow or ManagerRow, which turn a
// function of the object into a reader. Nothing is kept here between readings.
template <typename Read>
ProbeReader WorldRow(Read read) {
    return ObjectProbe<world::World>(&game::GetWorld, [read](world::World& world, double& value) {
        value = read(world);
        return true;
    });
}

// Depends on the object manager and not on the world, so the rows made with it answer false only
// while there is no manager.
template <typename Read>
ProbeReader ManagerRow(Read read) {
    return ObjectProbe<object::Manager>(&game::GetObjectManager, [read](object::Manager& manager, double& value) {
        value = read(manager);
        return true;
    });
}

// The two counts of a pair, added as 32-bit integers (wrapping).
double PairSum(const world::GenderCounts& counts) {
    // The sum is made in unsigned arithmetic because signed overflow is undefined in C++. Counts
    // of 2147483647 and 1 read as -2147483648.
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(counts[0]) +
                                                         static_cast<std::uint32_t>(counts[1])));
}

// The status passes through an unsigned 32-bit integer, so a status of -1 would read as
// 4294967295. The index is not checked here; the rows below pass 0, 1 and 2.
double Objective(const world::World& world, std::size_t index) {
    return static_cast<double>(static_cast<std::uint32_t>(world.objective_status[index]));
}

}  // namespace

ProbeRowReaders WorldProbeRows() {
    using world::Clock;
    using world::Finances;
    using world::Power;
    using world::World;
    // The member pointer decides which part of the world is read: &Clock::speed selects
    // world.clock through WorldPart, &Power::max_power selects world.power. A field of another
    // part needs its own WorldPart specialisation in WorldField.h, or the program does not link.
    return {
        {"hour", WorldField(&Clock::day_time)},
        {"day", WorldField(&Clock::game_day)},
        {"game-seconds", WorldField(&Clock::game_time)},
        {"speed", WorldField(&Clock::speed)},
        {"speed-level", WorldField(&Clock::speed_level)},
        {"paused", WorldField(&Clock::paused)},
        {"forced-paused", WorldField(&Clock::forced_paused)},
        {"power-demand-all", WorldField(&Power::power_use)},
        {"power-capacity", WorldField(&Power::max_power)},
        {"power-output", WorldField(&Power::current_power)},
        {"power-demand", WorldField(&Power::power_demand)},
        {"income-today", WorldField(&Finances::income_today)},
        {"demolish-income-today", WorldField(&Finances::demolition_income_today)},
        {"costs-today", WorldField(&Finances::costs_today)},
        {"scenery-costs-today", WorldField(&Finances::scenery_cost_today)},
        {"cash", ObjectProbe<World>(&game::GetWorld,
                                    [](World& world, double& value) {
                                        const world::Player* player = world.player();
                                        // A world can be there without a player. That case answers
                                        // false and leaves the value alone, so a reading of 0
                                        // means that the player really has no cash.
                                        if (player == nullptr) {
                                            return false;
                                        }
                                        value = static_cast<double>(player->cash);
                                        return true;
                                    })},
        {"guests-arrived-total", WorldRow([](World& w) { return PairSum(w.statistics.total_guest_arrivals); })},
        {"guests-departed-total", WorldRow([](World& w) { return PairSum(w.statistics.total_guest_departures); })},
        {"guests-departed-today", WorldRow([](World& w) { return PairSum(w.statistics.today_guest_departures); })},
        {"guests-unhappy-departed-total",
         WorldRow([](World& w) { return PairSum(w.statistics.total_unhappy_departures); })},
        {"scenario-objective0", WorldRow([](World& w) { return Objective(w, 0); })},
        {"scenario-objective1", WorldRow([](World& w) { return Objective(w, 1); })},
        {"scenario-objective2", WorldRow([](World& w) { return Objective(w, 2); })},
        {"build-tree-missing",
         WorldRow([](World& w) { return static_cast<double>(w.statistics.buildings_left_to_build); })},
        {"world-script-state", WorldRow([](World& w) {
             // A missing script reads as -1. A state goes through an unsigned integer first, so
             // even a state of -1 reads as 4294967295 and cannot be taken for a missing script.
             const world::WorldScript* script = w.script();
             return script == nullptr ? -1.0
                                      : static_cast<double>(static_cast<std::uint32_t>(script->current_state));
         })},
        {"buildings", ManagerRow([](object::Manager& m) { return static_cast<double>(m.buildings().size()); })},
        {"guests", ManagerRow([](object::Manager& m) { return static_cast<double>(m.guests().size()); })},
        {"guests-without-place", ManagerRow([](object::Manager& m) {
             std::int32_t count = 0;
             // The whole guest list is walked at each reading, so the cost grows with the number
             // of guests. An empty list gives 0, which is still a valid answer.
             for (object::Base* object : m.guests()) {
                 const guest::Guest* guest = guest::AsGuest(object);
                 // AsGuest can give null for an entry, which is then left out of the count. A
                 // guest counts as without a place when its current field is -1.
                 if (guest != nullptr && guest->current == -1) {
                     ++count;
                 }
             }
             return static_cast<double>(count);
         })},
    };
}

}  // namespace tdm::test
