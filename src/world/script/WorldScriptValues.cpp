/*
 * Reads and writes script operands against the running world and converts or combines the tagged
 * values they carry. A read enters through GetScriptValue, which bumps a counter and lets
 * ResolveScriptOperand pick a branch by kind; a write goes through SetScriptValue to
 * AssignScriptValue in the same way. Both take a WorldScriptFields of pointers from the world, so
 * storing through one changes the world itself. Statistics are computed by the helpers at read
 * time from the guest and building lists, with help from services looked up globally, and a
 * missing service yields a neutral answer.
 */
#include "world/script/WorldScriptValues.h"

#include <bit>
#include <cstring>
#include <set>
#include <string_view>

#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/BuildingServices.h"
#include "object/ScriptStrings.h"
#include "world/managers/ManagerBuildings.h"
#include "world/managers/ManagerGuests.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptCounters.h"
#include "world/script/WorldScriptObjects.h"
#include "world/script/WorldScriptWorld.h"

namespace tdm::world {

namespace {

using object::ScriptValue;

// Bumped only by the public Get and Set forms, so a direct call of ResolveScriptOperand or
// AssignScriptValue goes uncounted.
foundation::Counter g_get_value(kCounterGetScriptValue);
foundation::Counter g_set_value(kCounterSetScriptValue);

// Value kinds of the built-in names.
enum ValueKind : std::int32_t {
    // The numbers are matched directly against the incoming kind. A changed number sends the old
    // kind to the default branch, where a read passes through and a write is dropped, with no
    // error reported.
    kGuestCount = 185,
    kBreakdownCount = 186,
    kVandalismCount = 187,
    kCleanerCount = 189,
    kMechanicCount = 190,
    kSecurityCount = 191,
    kLifeGuardCount = 192,
    kRepCount = 193,
    kDemoTime = 197,
    kSandBox = 199,
    kLitterCount = 200,
    kUnHappyLeavers = 201,
    kProfitToday = 202,
    kConstructCount = 203,
    kAllBuildingsOperating = 204,
    kGuestPartyCount = 205,
    kGuestTottyLevel = 206,
    kGuestBeautyLevel = 207,
    kDiffConstructCount = 208,
    kBuildTreeExist = 209,
    kGuestsEaten = 214,
    kGuestsDrowned = 215,
    kFinesCollected = 216,
    kGuestShagCount = 217,
    kGuestPissedCount = 218,
    kWeatherDayOffset = 219,
    kIncomeToday = 220,
    kGuestSafetyLevel = 221,
    kBarsBuilt = 222,
    kDisasterDayOffset = 223,
    kMe = 226,
    kGameTime = 234,
    kResortRating = 236,
    kGameDay = 237,
    kPlayerCash = 238,
};

constexpr std::uint8_t kCleanerClass = 11;
constexpr std::uint8_t kMechanicClass = 8;
constexpr std::uint8_t kSecurityClass = 12;
constexpr std::uint8_t kLifeGuardClass = 7;
constexpr std::uint8_t kRepClass = 9;
constexpr std::uint8_t kBuildingClass = 2;
constexpr std::int32_t kBarBehaviour = 22;
constexpr std::int32_t kCocktailBarBehaviour = 23;
// GuestPartyCount accepts either of these two states.
constexpr std::uint32_t kPartyState = 30;
constexpr std::uint32_t kOtherPartyState = 63;
constexpr std::int32_t kBeautyOpinion = 0;
constexpr std::int32_t kAttractivenessOpinion = 2;
constexpr std::int32_t kSafetyOpinion = 6;
// Keeps the rounding of a float although the type is double, so it differs slightly from 1.0 /
// 24.0. Swapping in the exact quotient would shift the computed game time in its last digits.
constexpr double kInverseTwentyFour = 0.0416666679084301;  // 1/24 as a float
constexpr float kNightFromHour = 19.0f;

// A null payload selects index 0, so an operand without an index block addresses the first flag,
// variable or objective. Range checks are left to the caller.
std::int32_t IndexOf(const void* payload) {
    return payload != nullptr ? *static_cast<const std::int32_t*>(payload) : 0;
}
const char* TextOf(const void* payload) { return payload != nullptr ? static_cast<const char*>(payload) : ""; }

ScriptValue PassThrough(std::int32_t kind) { return ScriptValue::Make(static_cast<std::uint32_t>(kind), 0); }

// Logs the first out-of-range index of each prefix.
void ReportOutOfRange(const char* prefix, std::int32_t index, bool& reported) {
    if (reported) return;
    reported = true;
    foundation::LogPrint("world script: %s%d out of range", prefix, index);
}
// One flag per prefix for reads and writes together: once a read of a bad Var index has been
// logged, a later bad write of a Var stays silent.
bool g_var_reported = false;
bool g_objective_reported = false;

// Without a building manager no job can be open, so each building then passes as finished.
bool HasOpenJob(const object::Base& building) {
    const ManagerBuildings* jobs = GetManagerBuildings();
    return jobs != nullptr && (jobs->HasBuildJob(building) || jobs->HasDemolishJob(building));
}

bool BuiltByUser(const object::Base& building) {
    const WorldScriptObjects* objects = GetWorldScriptObjects();
    return objects != nullptr && objects->BuildingBuiltByUser(building);
}

// Buildings of the name (ASCII case-insensitive) without an open build or
// demolition job.
std::int32_t CountFinishedBuildingsNamed(WorldScriptWorld& world, std::string_view name) {
    std::int32_t count = 0;
    // The list is walked afresh on each call, so the cost grows with the number of buildings.
    for (const object::Base* building : world.Buildings()) {
        if (foundation::EqualsIgnoringAsciiCase(building->name, name) && !HasOpenJob(*building)) ++count;
    }
    return count;
}

// Averages over the whole guest list in double precision and rounds once at the end. Opinions 0.2,
// 0.4 and 0.9 give 1.5 / 3 = 0.5. The early return for an empty list prevents a division by zero,
// and without the objects service each guest adds 0, so the mean is 0.
float MeanOpinion(WorldScriptWorld& world, std::int32_t opinion) {
    const std::vector<object::Base*>& guests = world.Guests();
    if (guests.empty()) return 0.0f;
    const WorldScriptObjects* objects = GetWorldScriptObjects();
    double sum = 0.0;
    for (const object::Base* guest : guests) {
        sum += objects != nullptr ? objects->GuestOpinion(*guest, opinion) : 0.0f;
    }
    return static_cast<float>(sum / static_cast<double>(guests.size()));
}

// One broken building is enough for false, and the search stops there. Other repair states count
// as operating, as do an empty list and a missing objects service.
bool AllBuildingsOperating(WorldScriptWorld& world) {
    const WorldScriptObjects* objects = GetWorldScriptObjects();
    if (objects == nullptr) return true;
    for (const object::Base* building : world.Buildings()) {
        if (objects->BuildingRepairState(*building) == kRepairStateBroken) return false;
    }
    return true;
}

// Counts by the guest's current state, so the result can rise and fall between two reads.
std::int32_t GuestPartyCount(WorldScriptWorld& world) {
    std::int32_t count = 0;
    for (const object::Base* guest : world.Guests()) {
        if (guest->state == kPartyState || guest->state == kOtherPartyState) ++count;
    }
    return count;
}

std::int32_t GuestPissedCount(WorldScriptWorld& world) {
    const WorldScriptObjects* objects = GetWorldScriptObjects();
    if (objects == nullptr) return 0;
    std::int32_t count = 0;
    for (const object::Base* guest : world.Guests()) {
        // The limit is strict: a level of exactly 0.5 is not counted.
        if (objects->GuestDrunkLevel(*guest) > 0.5f) ++count;
    }
    return count;
}

// Counts distinct types, not buildings: user-built types 4, 4 and 9 give 2, because the set drops
// the repeat. Open jobs are not looked at here, unlike in CountFinishedBuildingsNamed and
// BarsBuilt.
std::int32_t DiffConstructCount(WorldScriptWorld& world) {
    const WorldScriptObjects* objects = GetWorldScriptObjects();
    if (objects == nullptr) return 0;
    std::set<std::int32_t> types;
    for (const object::Base* building : world.Buildings()) {
        if (objects->BuildingBuiltByUser(*building)) types.insert(objects->BuildingTypeOf(*building));
    }
    return static_cast<std::int32_t>(types.size());
}

// Returns true when each available type has at least one finished building, and hands back the
// number of types still lacking one. With 5 types available and 3 of them present, left_to_build
// is 2 and the result false; with none available it is 0 and true. Who built a building does not
// matter here.
bool BuildTreeExist(WorldScriptWorld& world, std::int32_t& left_to_build) {
    const std::span<const std::int32_t> available = world.AvailableBuildings();
    std::int32_t with_one = 0;
    for (const std::int32_t type : available) {
        // Each type costs a full pass over the buildings, because the match goes by the type's key
        // against the building's name.
        if (CountFinishedBuildingsNamed(world, world.BuildingTypeKey(type)) > 0) ++with_one;
    }
    left_to_build = static_cast<std::int32_t>(available.size()) - with_one;
    return left_to_build == 0;
}

std::int32_t BarsBuilt(WorldScriptWorld& world) {
    const object::BuildingServices* services = object::GetBuildingServices();
    if (services == nullptr) return 0;
    std::int32_t count = 0;
    for (const std::int32_t behaviour : {kBarBehaviour, kCocktailBarBehaviour}) {
        for (const object::Base* building : world.Buildings()) {
            // The class is tested before the behaviour is asked for, so the service is queried for
            // objects of the building class only. A building is counted at most once, as its
            // behaviour can equal only one of the two values.
            if (building->type != kBuildingClass || services->Behaviour(*building) != behaviour) continue;
            if (BuiltByUser(*building) && !HasOpenJob(*building)) ++count;
        }
    }
    return count;
}

}  // namespace

std::int32_t ScriptValueAsInt(std::uint32_t tag, std::uint32_t payload) {
    switch (tag) {
        case object::kTagByte:
            // Only the low 8 bits belong to a byte value; the mask drops whatever the rest of the
            // payload holds, so 0x1FF reads as 255.
            return static_cast<std::int32_t>(payload & 0xFFu);
        case object::kTagInteger:
            return static_cast<std::int32_t>(payload);
        case object::kTagFloat:
            return object::TruncateFloatPayload(payload);
        default:
            return 0;
    }
}

// Every value of tags 0, 2 and 3 is exact in double precision, so rounding
// the double gives the float view.
float ScriptValueAsFloat(std::uint32_t tag, std::uint32_t payload) {
    return static_cast<float>(ScriptValueAsDouble(tag, payload));
}

double ScriptValueAsDouble(std::uint32_t tag, std::uint32_t payload) {
    switch (tag) {
        case object::kTagByte:
            return static_cast<double>(payload & 0xFFu);
        case object::kTagInteger:
            // The cast to signed must come first: payload 0xFFFFFFFF is to give -1.0, while
            // converting the unsigned word directly would give 4294967295.0.
            return static_cast<double>(static_cast<std::int32_t>(payload));
        case object::kTagFloat:
            return static_cast<double>(std::bit_cast<float>(payload));
        default:
            return 0.0;
    }
}

// The left side alone decides the type of the result, so swapping operands can change it: integer
// 5 plus float 2.9 gives integer 7, while float 2.9 plus integer 5 gives float 7.9.
ScriptValue ScriptArithmetic(std::int32_t operation, ScriptValue left, ScriptValue right) {
    if (left.Tag() == object::kTagInteger) {
        // Working on unsigned words makes overflow wrap, where signed overflow would be undefined:
        // 2147483647 + 1 becomes -2147483648 when read back as signed.
        const std::uint32_t a = left.Payload();
        const std::uint32_t b = right.Tag() == object::kTagFloat
                                    ? static_cast<std::uint32_t>(ScriptValueAsInt(object::kTagFloat, right.Payload()))
                                    : right.Payload();
        std::uint32_t result = 0;
        switch (operation) {
            case kScriptAdd:
                result = a + b;
                break;
            case kScriptSubtract:
                result = a - b;
                break;
            case kScriptDivide:
                // The zero test comes first because an integer division by zero is undefined.
                // Since the words are unsigned, 7 / 2 gives 3, but -6 / 2 divides 4294967290 and
                // gives 2147483645.
                result = b != 0 ? a / b : a;
                break;
            case kScriptMultiply:
                result = a * b;
                break;
            default:
                break;
        }
        return ScriptValue::Make(object::kTagInteger, result);
    }
    // The left payload's bits are taken as a float whatever its tag, because only integers were
    // handled above. For an integer on the right the payload counts as unsigned, so -1 enters as
    // 4294967295.0.
    const double a = std::bit_cast<float>(left.Payload());
    const double b = right.Tag() == object::kTagFloat ? static_cast<double>(std::bit_cast<float>(right.Payload()))
                                                      : static_cast<double>(right.Payload());
    double result = 0.0;
    switch (operation) {
        case kScriptAdd:
            result = a + b;
            break;
        case kScriptSubtract:
            result = a - b;
            break;
        case kScriptDivide:
            result = a / b;
            break;
        case kScriptMultiply:
            result = a * b;
            break;
        default:
            break;
    }
    // The operation runs in double precision and is rounded to float once, here.
    return ScriptValue::Float(static_cast<float>(result));
}

// With duplicate names the lowest index wins, and a count of 0 or less gives -1 without touching
// `names`.
std::int32_t FindNameIndex(const std::string* names, std::int32_t count, const char* name) {
    if (name == nullptr) return -1;
    const std::string_view wanted(name);
    for (std::int32_t i = 0; i < count; ++i) {
        if (names[i] == wanted) return i;
    }
    return -1;
}

// Most branches read a world field directly. Those that compute a statistic first write it to its
// field and then return that field, so a read has side effects and cannot be treated as a plain
// query.
ScriptValue ResolveScriptOperand(WorldScriptWorld& world, std::int32_t kind, const void* payload) {
    const WorldScriptFields f = world.ScriptFields();
    switch (kind) {
        case kTextOperand:
            return ScriptValue::Text(object::ScriptStrings::Intern(static_cast<const char*>(payload)));
        case kGuestCount:
            return ScriptValue::Integer(*f.guests);
        case kBreakdownCount:
            return ScriptValue::Integer(world.RepairBreakdowns());
        case kVandalismCount:
            return ScriptValue::Integer(world.RepairVandalisms());
        case kFlagOperand: {
            // Masking with 31 keeps the shift within the 32-bit word, which makes indexes wrap: 33
            // addresses bit 1. The result is the isolated bit, not 1, so a set flag 3 reads as 8.
            const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(IndexOf(payload)) & 31u);
            return ScriptValue::Make(object::kTagInteger, *f.script_flags & bit);
        }
        case kCleanerCount:
            return ScriptValue::Integer(static_cast<std::int32_t>(world.CountObjectsOfClass(kCleanerClass)));
        case kMechanicCount:
            return ScriptValue::Integer(static_cast<std::int32_t>(world.CountObjectsOfClass(kMechanicClass)));
        case kSecurityCount:
            return ScriptValue::Integer(static_cast<std::int32_t>(world.CountObjectsOfClass(kSecurityClass)));
        case kLifeGuardCount:
            return ScriptValue::Integer(static_cast<std::int32_t>(world.CountObjectsOfClass(kLifeGuardClass)));
        case kRepCount:
            return ScriptValue::Integer(static_cast<std::int32_t>(world.CountObjectsOfClass(kRepClass)));
        case kVarOperand: {
            const std::int32_t n = IndexOf(payload);
            // Both bounds are tested before the cast to size_t, which would turn a negative index
            // into a huge one. A bad index reads as integer 0.
            if (n < 0 || n >= static_cast<std::int32_t>(kScriptVariableCount)) {
                ReportOutOfRange("Var", n, g_var_reported);
                return ScriptValue::Integer(0);
            }
            return ScriptValue::Integer((*f.script_variables)[static_cast<std::size_t>(n)]);
        }
        case kDemoTime:
            return ScriptValue::Float(*f.demo_time);
        case kScenarioObjOperand: {
            const std::int32_t n = IndexOf(payload);
            if (n < 0 || n >= static_cast<std::int32_t>(kObjectiveCount)) {
                ReportOutOfRange("ScenarioObj", n, g_objective_reported);
                return ScriptValue::Integer(0);
            }
            return ScriptValue::Integer((*f.objective_status)[static_cast<std::size_t>(n)]);
        }
        case kSandBox:
            return ScriptValue::Bool(world.Sandbox());
        case kLitterCount:
            return ScriptValue::Integer(*f.litter);
        case kUnHappyLeavers:
            // Adds the two counters as unsigned words, so a sum beyond the signed range wraps
            // instead of being undefined.
            return ScriptValue::Make(object::kTagInteger,
                                     static_cast<std::uint32_t>((*f.total_unhappy_departures)[0]) +
                                         static_cast<std::uint32_t>((*f.total_unhappy_departures)[1]));
        case kProfitToday:
            // Derived at each read and not stored; it is negative while costs exceed income.
            return ScriptValue::Float(*f.income_today - *f.costs_today);
        case kConstructCount:
            return ScriptValue::Integer(*f.buildings_constructed);
        case kAllBuildingsOperating:
            return ScriptValue::Bool(AllBuildingsOperating(world));
        // The fresh count replaces party_count before it is returned, so that field is as old as
        // the last read of this kind. The other computed statistics below follow the same pattern.
        case kGuestPartyCount:
            *f.party_count = GuestPartyCount(world);
            return ScriptValue::Integer(*f.party_count);
        case kGuestTottyLevel:
            *f.average_attractiveness = MeanOpinion(world, kAttractivenessOpinion);
            return ScriptValue::Float(*f.average_attractiveness);
        case kGuestBeautyLevel:
            *f.average_beauty = MeanOpinion(world, kBeautyOpinion);
            return ScriptValue::Float(*f.average_beauty);
        case kDiffConstructCount:
            *f.different_buildings_constructed = DiffConstructCount(world);
            return ScriptValue::Integer(*f.different_buildings_constructed);
        case kBuildTreeExist: {
            // The bool is what the script sees; the number of types still missing goes straight
            // into the world's buildings_left_to_build through the reference.
            const bool complete = BuildTreeExist(world, *f.buildings_left_to_build);
            return ScriptValue::Bool(complete);
        }
        case kBuildingCountOperand:
            return ScriptValue::Integer(CountFinishedBuildingsNamed(world, TextOf(payload)));
        case kGuestsEaten:
            return ScriptValue::Integer(*f.guests_eaten);
        case kGuestsDrowned:
            return ScriptValue::Integer(*f.guests_drowned);
        case kFinesCollected:
            return ScriptValue::Float(*f.total_fines);
        case kGuestShagCount:
            return ScriptValue::Integer(*f.romance_count);
        case kGuestPissedCount:
            *f.drunk_count = GuestPissedCount(world);
            return ScriptValue::Integer(*f.drunk_count);
        case kIncomeToday:
            return ScriptValue::Float(*f.income_today);
        case kGuestSafetyLevel:
            *f.average_safety = MeanOpinion(world, kSafetyOpinion);
            return ScriptValue::Float(*f.average_safety);
        case kBarsBuilt:
            *f.bars_constructed = BarsBuilt(world);
            return ScriptValue::Integer(*f.bars_constructed);
        case kMe:
            return ScriptValue::Integer(-2);
        case kNumberOperand:
            return ScriptValue::Float(payload != nullptr ? *static_cast<const float*>(payload) : 0.0f);
        case kGameTime:
            return ScriptValue::Float(*f.day_time);
        case kResortRating:
            return ScriptValue::Integer(static_cast<std::int32_t>(world.ResortRating()));
        case kGameDay:
            return ScriptValue::Integer(*f.game_day);
        case kPlayerCash:
            return ScriptValue::Float(*f.cash);
        default:
            // Reached also by kinds that can only be written, such as the beer, event and day
            // offset kinds, so reading one of them does not return what was set.
            return PassThrough(kind);
    }
}

// Accepts fewer kinds than can be read: assigning to a computed statistic such as the party count
// has no effect. Numeric targets are converted by tag, whereas flags, the default beer and the
// game time use the raw payload.
void AssignScriptValue(WorldScriptWorld& world, std::int32_t kind, const void* payload, ScriptValue value) {
    const WorldScriptFields f = world.ScriptFields();
    switch (kind) {
        case kFlagOperand: {
            const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(IndexOf(payload)) & 31u);
            // The payload is tested as a float without looking at the tag. Both 0.0 and -0.0 fail
            // the two comparisons and clear the bit, while 1.0 or -1.0 sets it.
            const float as_float = std::bit_cast<float>(value.Payload());
            if (as_float < 0.0f || as_float > 0.0f) {
                *f.script_flags |= bit;
            } else {
                *f.script_flags &= ~bit;
            }
            return;
        }
        // Variables hold integers, so assigning 3.7 stores 3 and -3.7 stores -3. An index out of
        // range leaves the variables untouched.
        case kVarOperand: {
            const std::int32_t n = IndexOf(payload);
            if (n < 0 || n >= static_cast<std::int32_t>(kScriptVariableCount)) {
                ReportOutOfRange("Var", n, g_var_reported);
                return;
            }
            (*f.script_variables)[static_cast<std::size_t>(n)] = ScriptValueAsInt(value.Tag(), value.Payload());
            return;
        }
        // Also raises demo_time_set, which reading the demo time leaves alone.
        case kDemoTime:
            *f.demo_time = ScriptValueAsFloat(value.Tag(), value.Payload());
            *f.demo_time_set = 1;
            return;
        case kScenarioObjOperand: {
            const std::int32_t n = IndexOf(payload);
            if (n < 0 || n >= static_cast<std::int32_t>(kObjectiveCount)) {
                ReportOutOfRange("ScenarioObj", n, g_objective_reported);
                return;
            }
            const std::int32_t updated = ScriptValueAsInt(value.Tag(), value.Payload());
            std::int32_t& slot = (*f.objective_status)[static_cast<std::size_t>(n)];
            // The dialog is invalidated only on a real change, so a script that assigns the same
            // status repeatedly does not force it to update each time.
            if (updated != slot) {
                slot = updated;
                world.InvalidateDialog("Objectives");
            }
            return;
        }
        case kBeerActiveOperand:
            // The truncated integer decides, so 0.5 becomes 0 and switches the beer off, while 1.0
            // switches it on.
            world.SetBeerActive(world.BeerId(TextOf(payload)), ScriptValueAsInt(value.Tag(), value.Payload()) != 0);
            return;
        case kDefaultBeerOperand: {
            // The operand's text names the building type and the assigned value names the beer, so
            // the value has to be a text. A text that does not resolve is passed on as an empty
            // key.
            const std::int32_t type = world.BuildingTypeId(TextOf(payload));
            const char* beer = object::ResolveScriptText(value.Payload());
            world.SetDefaultBeer(type, world.BeerId(beer != nullptr ? beer : ""));
            return;
        }
        case kEventActiveOperand:
            world.SetEventActive(world.EventId(TextOf(payload)),
                                 ScriptValueAsInt(value.Tag(), value.Payload()) != 0);
            return;
        case kWeatherDayOffset:
            world.SetWeatherDayOffset(ScriptValueAsInt(value.Tag(), value.Payload()));
            return;
        case kDisasterDayOffset:
            world.SetDisasterDayOffset(ScriptValueAsInt(value.Tag(), value.Payload()));
            return;
        case kGameTime:
            // This write is conditional: SetGameTimeFromScript ignores it unless the script is in
            // its start-up state.
            SetGameTimeFromScript(world, value);
            return;
        case kPlayerCash:
            *f.cash = ScriptValueAsFloat(value.Tag(), value.Payload());
            return;
        default:
            return;
    }
}

ScriptValue GetScriptValue(WorldScriptWorld& world, std::int32_t kind, const void* payload) {
    g_get_value.Bump();
    return ResolveScriptOperand(world, kind, payload);
}

// Same read as the form above, with the result stored in `out`; it counts as one read.
void GetScriptValue(WorldScriptWorld& world, std::int32_t kind, const void* payload, ScriptValue& out) {
    g_get_value.Bump();
    out = ResolveScriptOperand(world, kind, payload);
}

void SetScriptValue(WorldScriptWorld& world, std::int32_t kind, const void* payload, ScriptValue value) {
    g_set_value.Bump();
    AssignScriptValue(world, kind, payload, value);
}

// For callers that hold the tag and payload apart; they are joined into one value before the same
// assignment.
void SetScriptValue(WorldScriptWorld& world, std::int32_t kind, const void* payload, std::uint32_t tag,
                    std::uint32_t value_payload) {
    g_set_value.Bump();
    AssignScriptValue(world, kind, payload, ScriptValue::Make(tag, value_payload));
}

void SetGameTimeFromScript(WorldScriptWorld& world, ScriptValue value) {
    WorldScript* program = world.RunningWorldScript();
    // The null test must stay first, since the state comparison goes through the program. In any
    // other state the clock is left as it is.
    if (program == nullptr || program->current_state != program->FindState(kWorldStartupState)) return;
    const WorldScriptFields f = world.ScriptFields();
    // The tag is not consulted, so the caller must pass a float hour; a number operand resolves to
    // one.
    const double hour = std::bit_cast<float>(value.Payload());
    const double day_length = world.DayLengthSeconds();
    const double game_time = hour * (day_length * kInverseTwentyFour);
    *f.game_time = static_cast<float>(game_time);
    // Starts from the unrounded game_time rather than the stored float. With a day length of 240
    // and hour 12, game_time is about 120 and day_time 0.1 x 120 = 12, so the day length cancels
    // out apart from rounding. The same hour then goes into the current, last and previous day
    // time, leaving no difference between them.
    const float day_time = static_cast<float>((24.0 / day_length) * game_time);
    *f.day_time = day_time;
    *f.last_day_time = day_time;
    *f.previous_day_time = day_time;
    // Called for day hours too, so setting the clock to 8 turns night off, and exactly 19.0
    // already counts as night.
    world.SetMusicNight(day_time >= kNightFromHour);
}

}  // namespace tdm::world
