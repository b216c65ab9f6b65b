// The power totals of the buildings, the shedding of one building when the
// supply falls short, and the daily roll of the finances into their
// histories and averages, with the roll's driver.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/BuildingDefinition.h"
#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/WorldCounters.h"
#include "world/WorldCreation.h"

namespace tdm::world {

namespace {

foundation::Counter totals_counter(counters::kUpdateBuildingTotals);
foundation::Counter shed_counter(counters::kShedPowerLoad);
foundation::Counter roll_counter(counters::kRollDailyStats);

// Below this the generators give no capacity at all.
constexpr float kNoCapacity = 1.1920929e-7f;  // 2^-23
// The behaviours never shed: hotel, accom_block, mechanic_home, builder_home, complaints_hut.
constexpr std::int32_t kProtectedBehaviours[] = {1, 2, 6, 7, 14};

// The first catalogue entry whose key equals `name` (ASCII case ignored),
// by a walk of the catalogue; null when none does.
const content::BuildingDefinition* SearchDefinition(const content::WorldParams& params, std::string_view name) {
    for (const content::BuildingDefinition& definition : params.buildings) {
        if (foundation::EqualsIgnoringAsciiCase(definition.key, name)) {
            return &definition;
        }
    }
    return nullptr;
}

// The catalogue's building keys (lower case) by their first position, made
// for one catalogue (its address and size) and made again when those change.
// A position it gives is checked against the catalogue itself, so the index
// never answers other than the walk would.
class DefinitionIndex {
public:
    const content::BuildingDefinition* Find(const content::WorldParams& params, std::string_view name) {
        const std::vector<content::BuildingDefinition>& buildings = params.buildings;
        if (&params != params_ || buildings.data() != data_ || buildings.size() != size_) {
            Rebuild(params);
        }
        lowered_.assign(name);
        for (char& c : lowered_) c = foundation::AsciiLower(c);
        const auto found = positions_.find(lowered_);
        if (found != positions_.end()) {
            const content::BuildingDefinition& definition = buildings[found->second];
            if (foundation::EqualsIgnoringAsciiCase(definition.key, name)) {
                return &definition;
            }
            // The catalogue was changed in place: the walk answers, and the
            // index is made again at the next call.
            params_ = nullptr;
        }
        return SearchDefinition(params, name);
    }

private:
    void Rebuild(const content::WorldParams& params) {
        positions_.clear();
        for (std::size_t i = 0; i < params.buildings.size(); ++i) {
            positions_.emplace(foundation::AsciiLowerText(params.buildings[i].key), i);
        }
        params_ = &params;
        data_ = params.buildings.data();
        size_ = params.buildings.size();
    }

    const content::WorldParams* params_ = nullptr;
    const content::BuildingDefinition* data_ = nullptr;
    std::size_t size_ = 0;
    std::unordered_map<std::string, std::size_t> positions_;
    std::string lowered_;
};

// The definition of a building: the catalogue entry whose key is its name
// (ASCII case ignored); null for a name the catalogue lacks.
const content::BuildingDefinition* DefinitionOf(const World& world, const object::Base& building) {
    if (world.params() == nullptr) {
        return nullptr;
    }
    static DefinitionIndex index;
    return index.Find(*world.params(), std::string_view(building.name));
}

struct BuildingHooks {
    ClassCreator creator = GetClassCreator(object::kBuildingClass);

    bool HasJob(const object::Base& building) const {
        return (creator.has_build_job != nullptr && creator.has_build_job(building)) ||
               (creator.has_demolish_job != nullptr && creator.has_demolish_job(building));
    }
    bool ClosedForPower(const object::Base& building) const {
        return creator.closed_for_power != nullptr && creator.closed_for_power(building);
    }
    std::int32_t Output(const object::Base& building) const {
        return creator.power_output != nullptr ? creator.power_output(building) : 0;
    }
};

float AddStored(float total, double value) { return static_cast<float>(static_cast<double>(total) + value); }

// Entry 0 the newest: every entry moves one place toward the old end.
void Shift(std::array<float, kHistoryDays>& history, float newest) {
    std::copy_backward(history.begin(), history.end() - 1, history.end());
    history[0] = newest;
}

// The mean of the first min(n, 128) entries, summed in double. A negative
// day number (never reached by the clock) reads the newest entry alone.
float MeanOver(const std::array<float, kHistoryDays>& history, std::int32_t days) {
    const std::size_t count = days < 0 ? 1 : std::min<std::size_t>(static_cast<std::size_t>(days), kHistoryDays);
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += static_cast<double>(history[i]);
    }
    return static_cast<float>(sum / static_cast<double>(count));
}

}  // namespace

Power World::SumBuildingPower(const std::vector<object::Base*>& buildings) const {
    const BuildingHooks hooks;
    Power totals;
    for (const object::Base* building : buildings) {
        const content::BuildingDefinition* definition = DefinitionOf(*this, *building);
        const float value = definition != nullptr ? static_cast<float>(definition->power) : 0.0f;
        if (value < 0.0f) {
            const float capacity = hooks.HasJob(*building) ? 0.0f : -value;
            totals.max_power = AddStored(totals.max_power, capacity);
            totals.current_power = AddStored(totals.current_power, hooks.Output(*building));
        } else {
            if (!hooks.ClosedForPower(*building)) {
                totals.power_demand = AddStored(totals.power_demand, value);
            }
            totals.power_use = AddStored(totals.power_use, value);
        }
    }
    return totals;
}

void World::UpdateBuildingTotals() {
    totals_counter.Bump();
    if (objects() == nullptr) {
        power = Power{};
        return;
    }
    power = SumBuildingPower(objects()->buildings());
    ShedPowerLoad(objects()->buildings());
}

std::int32_t World::ShedPowerLoad(const std::vector<object::Base*>& buildings) {
    shed_counter.Bump();
    if (buildings.empty()) {
        return -1;
    }
    const bool short_supply = power.power_demand > power.current_power && power.current_power < power.max_power;
    if (!short_supply && !(std::fabs(power.max_power) < kNoCapacity)) {
        return -1;
    }
    const auto index = static_cast<std::size_t>(foundation::GameRand()) % buildings.size();
    object::Base& building = *buildings[index];
    const content::BuildingDefinition* definition = DefinitionOf(*this, building);
    const BuildingHooks hooks;
    if (definition == nullptr || definition->power <= 0 || hooks.ClosedForPower(building) || hooks.HasJob(building) ||
        std::find(std::begin(kProtectedBehaviours), std::end(kProtectedBehaviours), definition->behavior) !=
            std::end(kProtectedBehaviours)) {
        return -1;
    }
    if (hooks.creator.shed_power != nullptr) {
        hooks.creator.shed_power(building);
    }
    return static_cast<std::int32_t>(index);
}

void World::RollDailyStats() {
    roll_counter.Bump();
    Finances& f = finances;
    const std::int32_t days = clock.game_day;
    Shift(f.profit_history,
          static_cast<float>(static_cast<double>(f.income_today) - static_cast<double>(f.costs_today)));
    f.average_profit = days != 0 ? MeanOver(f.profit_history, days) : f.profit_history[0];
    Shift(f.cost_history, f.costs_today);
    f.average_cost = days != 0 ? MeanOver(f.cost_history, days) : f.costs_today;
    Shift(f.income_history, f.income_today);
    const float income = days != 0 ? MeanOver(f.income_history, days) : f.income_today;
    f.income_today = 0.0f;
    f.demolition_income_today = 0.0f;
    f.fine_income_today = 0.0f;
    f.accommodation_income_today = 0.0f;
    f.attraction_income_today = 0.0f;
    f.retail_income_today = 0.0f;
    f.costs_today = 0.0f;
    f.construction_cost_today = 0.0f;
    f.scenery_cost_today = 0.0f;
    f.wages_cost_today = 0.0f;
    f.stock_cost_today = 0.0f;
    f.average_income = income;
}

void World::SetPowerTotals(float use, float max, float current) {
    power.power_use = use;
    power.max_power = max;
    power.current_power = current;
}

namespace {

// Rolls generated finances over a fixed list of days, then puts back a copy
// of the whole world record taken before.
void DriveDailyStats(std::int32_t) {
    World* world = CurrentWorld();
    if (world == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive world.roll-daily-stats: no world");
        return;
    }
    const WorldRecord saved = *world;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {3.0e38f, -3.0e38f, 0.5f, -0.25f, 0.0f, -0.0f, kNaN, 1.0e-30f, -1.0e-30f, 12345.678f};
    constexpr std::int32_t kDays[] = {0, 1, 2, 127, 128, 129, 200, 100000, -1,
                                      std::numeric_limits<std::int32_t>::max()};
    std::size_t k = 0;
    for (const std::int32_t day : kDays) {
        Finances& f = world->finances;
        for (std::size_t i = 0; i < kHistoryDays; ++i) {
            f.profit_history[i] = values[(k + i) % std::size(values)];
            f.income_history[i] = values[(k + 2 * i) % std::size(values)];
            f.cost_history[i] = values[(k + 3 * i) % std::size(values)];
        }
        f.income_today = values[k % std::size(values)];
        f.costs_today = values[(k + 1) % std::size(values)];
        world->clock.game_day = day;
        world->RollDailyStats();
        ++k;
    }
    static_cast<WorldRecord&>(*world) = saved;
}

}  // namespace

bool World::InstallDailyStatsTestDriver() {
    return foundation::SetCounterDriver(counters::kRollDailyStats, &DriveDailyStats);
}

}  // namespace tdm::world
