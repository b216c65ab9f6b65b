// Wear, breakdowns, repairs and power: the wear step of the working update,
// lightning, setting broken, a mechanic's visit, the power figures, the
// power check when construction ends and the shedding of one building.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "building/Building.h"
#include "building/BuildingWorld_internal.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "world/World.h"
#include "weather/WeatherServices.h"
#include "world/managers/RepairManager.h"

namespace tdm::building {

namespace {

foundation::Counter power_output_counter("objects.building-get-power-output");
foundation::Counter lightning_counter("objects.building-apply-lightning-damage");
foundation::Counter set_broken_counter("objects.building-set-broken");
foundation::Counter shed_power_counter("objects.building-shed-power");

foundation::Counter wear_active_counter("objects.building-update-wear-active");
foundation::Counter inspection_counter("objects.building-update-inspection");
foundation::Counter rolled_counter("objects.building-update-rolled");
foundation::Counter wear_step_counter("objects.building-update-wear-step");
foundation::Counter break_counter("objects.building-update-break");

foundation::Counter repair_more_counter("objects.building-receive-message-repair-more");
foundation::Counter repair_done_counter("objects.building-receive-message-repair-done");
foundation::Counter repair_notified_counter("objects.building-receive-message-repair-notified");
foundation::Counter repair_no_power_counter("objects.building-receive-message-repair-no-power");

constexpr std::int32_t kInspectionJob = 0;
constexpr std::int32_t kUrgentRepairJob = 2;
constexpr std::int32_t kRepairMoreMessage = 91;
constexpr std::int32_t kRepairDoneMessage = 92;
constexpr std::int64_t kMaxChance = 90;
// The generator's output by wear level: sound, worn, very worn, broken.
constexpr double kWearFactors[] = {1.0, 0.75, 0.5, 0.25};
// 2^63: times of day outside (-2^63, 2^63) count as 0.
constexpr double kTruncLimit = 9223372036854775808.0;

// Gives null when there is no current world, so callers test the result and simply file no job.
world::RepairManager* Repairs() {
    world::World* world = detail::CurrentWorld();
    return world != nullptr ? world->repair() : nullptr;
}

// Drops the fraction, so 13.75 becomes 13. The range test comes before the cast because converting
// an out-of-range double to an integer is undefined; a NaN fails both comparisons and also gives
// 0.
std::int64_t TruncatedHour(double t) {
    return t > -kTruncLimit && t < kTruncLimit ? static_cast<std::int64_t>(t) : 0;
}

}  // namespace

// Whole hours since day 0: day 3 at 13.75 gives 3 * 24 + 13 = 85. The day is widened before the
// multiplication so the product cannot overflow 32 bits.
std::int64_t Building::GameHours() {
    return static_cast<std::int64_t>(detail::GameDay()) * 24 + TruncatedHour(detail::DayTime());
}

// A definition power of zero or more is returned as it stands, open or closed. A negative one
// marks a generator, whose output comes back positive, scaled by wear and cut to a whole number:
// power -50 at wear level 1 gives 50 * 0.75 = 37.5, so 37. A generator that is not open gives 0.
std::int32_t Building::GetPowerOutput() const {
    power_output_counter.Bump();
    const std::int32_t power = definition->power;
    if (power >= 0) {
        return power;
    }
    if (open_status != kOpen) {
        return 0;
    }
    const double produced = -static_cast<double>(power);
    // Keeps the index inside kWearFactors; a level outside the table gives the full output.
    if (repair_state < 0 || repair_state > kBroken) {
        return static_cast<std::int32_t>(produced);
    }
    return static_cast<std::int32_t>(produced * kWearFactors[repair_state]);
}

void Building::RecordFault() {
    ++faults;
    last_fault_day_time = detail::DayTime();
    last_fault_day = detail::GameDay();
}

// Ends a breakdown at once, without mechanic visits. The inspection flag, closed_for_power and the
// last repair time stay as they were.
void Building::ClearBreakdown() {
    repair_state = 0;
    was_broken = false;
    called_for_repair = false;
    open_status = kOpen;
}

// Backdates the failure clock by 100 hours. If hours is the present GameHours, say 250,
// last_fail_time becomes 150 and WearStep rolls at its next run for any failure_average_time up to
// 100. An interval of 0 leaves the inspection schedule alone.
void Building::ArmFailure(std::int32_t hours, std::int32_t interval) {
    last_fail_time = hours - 100;
    if (interval != 0) {
        user_repair_interval = repair_interval = interval;
        last_repair_call = hours - 100;
    }
}

std::u16string Building::ReportBroken() const { return FormatBuildingFeedback("FEEDBACK_BUILDING_BROKEN"); }

// called_for_repair keeps a second urgent job from being filed until a finished repair or
// ClearBreakdown resets it. The flag is set even when there is no repair manager to take the job.
void Building::FileUrgentRepair() {
    if (called_for_repair) {
        return;
    }
    if (world::RepairManager* repairs = Repairs(); repairs != nullptr) {
        repairs->AddJob(id, kUrgentRepairJob);
    }
    called_for_repair = true;
}

// Shared by WearStep and ApplyLightningDamage for the step past level 2. was_broken is what later
// makes ReceiveRepairVisit announce the repair.
void Building::Break() {
    RecordFault();
    repair_state = kBroken;
    ClearQueueForBreakdown();
    was_broken = true;
    open_status = kClosed;
    HideStaffAndEvents();
    SendFeedback("FEEDBACK_BUILDING_BROKEN");
    FileUrgentRepair();
}

// Runs two independent checks, a call for inspection and then a failure roll, and returns what
// happened as combined wear bits. A result of 0 means that wear does not apply here at all, while
// kActive alone means that nothing was due.
std::uint32_t Building::WearStep() {
    const content::BuildingDefinition& def = *definition;
    const world::World* world = detail::CurrentWorld();
    if (def.failure_percent == 0 || world == nullptr || !world->breakdowns_allowed) {
        return 0;
    }
    std::uint32_t outcome = wear::kActive;
    wear_active_counter.Bump();
    const std::int64_t h = GameHours();
    // Hours since the last finished repair, with the fraction kept: at hour 85, a repair on day 2
    // at 6.5 gives 85 - 48 - 6.5 = 30.5.
    const double since_repair = static_cast<double>(h - static_cast<std::int64_t>(last_repair_day) * 24) -
                                static_cast<double>(last_repair_day_time);
    // The interval must have passed since both the last call and the last repair, and
    // called_for_inspection stops repeated calls until a visit completes. The first difference is
    // taken as unsigned, so a last_repair_call later than h wraps to a huge value and counts as
    // due.
    if (repair_interval != 0 && !called_for_inspection &&
        static_cast<std::uint32_t>(h - last_repair_call) >= static_cast<std::uint32_t>(repair_interval) &&
        static_cast<std::int64_t>(std::trunc(since_repair)) >= repair_interval) {
        // The constructor starts with a random shorter interval; from the first call on, the
        // user's interval applies.
        repair_interval = user_repair_interval;
        if (world::RepairManager* repairs = Repairs(); repairs != nullptr) {
            repairs->AddJob(id, kInspectionJob);
        }
        last_repair_call = static_cast<std::int32_t>(h);
        called_for_inspection = true;
        outcome |= wear::kInspection;
        inspection_counter.Bump();
    }
    // Unsigned like the inspection test: h = 10 with last_fail_time = 20 wraps to 4294967286 and
    // lets the roll go ahead.
    if (static_cast<double>(static_cast<std::uint32_t>(h - last_fail_time)) <
        static_cast<double>(def.failure_average_time)) {
        return outcome;
    }
    outcome |= wear::kRolled;
    rolled_counter.Bump();
    // The failure clock restarts for every roll, hit or miss, so rolls stay at least
    // failure_average_time apart.
    last_fail_time = static_cast<std::int32_t>(h);
    // Summed wide and clamped at both ends: a negative sum never breaks anything.
    const std::int64_t chance = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(age) * def.failure_age + def.failure_percent, 0, kMaxChance);
    // A roll below the chance hits. With age 10, failure_age 2 and failure_percent 5 the chance is
    // 25, so 0 to 24 hit; the cap of 90 leaves even the oldest building some misses.
    const std::int64_t roll = foundation::GameRand() % 100;
    if (roll >= chance || repair_state >= kBroken) {
        return outcome;
    }
    // Levels 0 and 1 only wear by one, so a sound building needs three hits to break.
    if (repair_state < 2) {
        ++repair_state;
        outcome |= wear::kWearStep;
        wear_step_counter.Bump();
        return outcome;
    }
    Break();
    outcome |= wear::kBreak;
    break_counter.Bump();
    return outcome;
}

// Wears by one level without any roll and without asking whether breakdowns are allowed. Returns 0
// for no effect, 1 for a wear step and 2 for a breakdown.
std::int32_t Building::ApplyLightningDamage() {
    lightning_counter.Bump();
    if (state != states::kWorking || repair_state >= kBroken) {
        return 0;
    }
    if (repair_state < 2) {
        ++repair_state;
        return 1;
    }
    Break();
    return 2;
}

// Unlike Break, this leaves the queue, open_status and was_broken untouched, sends no feedback,
// and files the job even if one was already called for.
void Building::SetBroken() {
    set_broken_counter.Bump();
    repair_state = kBroken;
    RecordFault();
    if (world::RepairManager* repairs = Repairs(); repairs != nullptr) {
        repairs->AddJob(id, kUrgentRepairJob);
    }
    called_for_repair = true;
}

// Each visit removes one wear level, and the reply tells the mechanic whether to go on: level 2
// gets the "more" reply first and the "done" reply on the second visit. A visit to a sound
// building counts as done too and restarts the repair clock.
std::uint32_t Building::ReceiveRepairVisit(std::int32_t mechanic) {
    if (repair_state > 0) {
        --repair_state;
    }
    object::Message reply;
    reply.sender = id;
    reply.receiver = mechanic;
    if (repair_state != 0) {
        reply.type = kRepairMoreMessage;
        detail::Post(reply);
        repair_more_counter.Bump();
        return repair::kMore;
    }
    reply.type = kRepairDoneMessage;
    detail::Post(reply);
    repair_done_counter.Bump();
    std::uint32_t outcome = repair::kDone;
    // Clearing these flags lets WearStep call the next inspection and FileUrgentRepair file the
    // next job.
    mechanic_claimed = called_repairing = urgent_repairing = false;
    called_for_inspection = called_for_repair = false;
    if (was_broken) {
        SendFeedback(closed_for_power ? "FEEDBACK_BUILDING_REPAIRED_NOPOWER" : "FEEDBACK_BUILDING_REPAIRED");
        was_broken = false;
        outcome |= repair::kNotified;
        repair_notified_counter.Bump();
        if (closed_for_power) {
            outcome |= repair::kNoPower;
            repair_no_power_counter.Bump();
        }
    }
    last_repair_day_time = detail::DayTime();
    last_repair_day = detail::GameDay();
    return outcome;
}

void Building::CloseForPower() {
    closed_for_power = true;
    open_status = kClosed;
    HideStaffAndEvents();
    ClearQueueForClosing();
    TellPeopleClosed();
}

// Buildings that draw no power are exempt, and so is a mechanics' home while current power is
// below the maximum. With 40 available and 50 in use, any other building closes. The passing
// branch clears only the flag and does not touch open_status.
bool Building::CheckPowerAtConstructionEnd() {
    const world::World* world = detail::CurrentWorld();
    const world::Power power = world != nullptr ? world->power : world::Power{};
    const bool exempt = definition->power <= 0 ||
                        (definition->behavior == behaviours::kMechanicHome && power.current_power < power.max_power);
    if (power.current_power < power.power_use && !exempt) {
        CloseForPower();
    } else {
        closed_for_power = false;
    }
    return closed_for_power;
}

void Building::ShedPower() {
    shed_power_counter.Bump();
    CloseForPower();
}

}  // namespace tdm::building

namespace tdm::building {

namespace {

// The weather's view of the buildings: their definitions and lightning.
class BuildingWeatherView final : public weather::WeatherBuildings {
public:
    // The view borrows the definition's key; an object that is not a building gives an empty one.
    std::string_view DefinitionKey(const object::Base& object) const override {
        const Building* building = AsBuilding(const_cast<object::Base*>(&object));
        return building != nullptr ? std::string_view(building->definition->key) : std::string_view();
    }
    std::pair<std::int32_t, std::int32_t> FootprintSize(const object::Base& object) const override {
        const Building* building = AsBuilding(const_cast<object::Base*>(&object));
        return building != nullptr ? std::pair{building->definition->width, building->definition->height}
                                   : std::pair{0, 0};
    }
    void ApplyLightningDamage(object::Base& object) override {
        if (Building* building = AsBuilding(&object); building != nullptr) {
            building->ApplyLightningDamage();
        }
    }
};

// Static storage keeps the pointer given to the weather valid after InstallWeatherView returns.
BuildingWeatherView g_weather_view;

}  // namespace

void Building::InstallWeatherView() { weather::SetWeatherBuildings(&g_weather_view); }

}  // namespace tdm::building
