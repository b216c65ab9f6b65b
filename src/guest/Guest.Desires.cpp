// How a guest's numbers move: desire growth and decay, food illness, the
// weather's jump, purchases made and missed, start values, the opinion step
// with happiness and walking style, and the small queries on them.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "building/Building.h"
#include "content/GuestDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestServices.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"

namespace tdm::guest {

namespace {

foundation::Counter update_desires_counter(counters::kUpdateDesires);
foundation::Counter update_opinions_counter(counters::kUpdateOpinions);
foundation::Counter apply_weather_counter(counters::kApplyWeatherModifiers);
foundation::Counter alter_desires_counter(counters::kAlterDesires);
foundation::Counter missed_desire_counter(counters::kMissedDesire);
foundation::Counter setup_start_values_counter(counters::kSetupStartValues);
foundation::Counter add_food_ill_counter(counters::kAddFoodIll);
foundation::Counter get_food_illness_counter(counters::kGetFoodIllness);
foundation::Counter get_sunburn_severity_counter(counters::kGetSunburnSeverity);
foundation::Counter get_palette_tone_counter(counters::kGetPaletteTone);
foundation::Counter has_state_counter(counters::kHasState);
foundation::Counter is_approachable_counter(counters::kIsApproachable);

constexpr const char* kBrokenLookup = "an index outside the tables";
// One seventh at float precision. UpdateOpinions multiplies the sum of the opinions by it to get
// their mean as happiness.
constexpr double kSeventh = 0.1428571492433548;

// The desires that grow at the rate of a preference, in the order applied.
struct Growth {
    Desire desire;
    Preference preference;
};
// Desires that are not listed, such as relief, fight, flirt and vandal, do not grow in
// UpdateDesires; they move through other methods.
constexpr std::array<Growth, 12> kGrowth = {{{kAlcohol, kPrefAlcohol},
                                             {kAmusement, kPrefAmusement},
                                             {kMeals, kPrefMeals},
                                             {kPartyFun, kPrefPartyFun},
                                             {kSnacks, kPrefSnacks},
                                             {kSoftDrinks, kPrefSoftDrinks},
                                             {kSouvenir, kPrefSouvenirs},
                                             {kSportFun, kPrefSportsFun},
                                             {kSunbathe, kPrefSunbathe},
                                             {kSwimFun, kPrefSwimming},
                                             {kWaterFun, kPrefWaterFun},
                                             {kStroll, kPrefStroll}}};

// Two animation names and the numbers for a random speed, draw % modulus - shift + base. For a
// draw that is not negative, 7, 3, 30 gives 27 to 33 and 15, 7, 60 gives 53 to 67.
struct WalkingStyle {
    const char* walk;
    const char* stand;
    std::int32_t modulus;
    std::int32_t shift;
    std::int32_t base;
};
constexpr WalkingStyle kSadStyle = {"d_walk_sad", "d_stand_sad", 7, 3, 30};
constexpr WalkingStyle kDrunkStyle = {"d_walk_drunk", "d_stand_drunk", 7, 3, 30};
constexpr WalkingStyle kNormalStyle = {"d_walk_normal", "d_stand_normal", 15, 7, 60};

// The desires that can be met without a building. For these, AlterDesires and MissedDesire also
// end the activity.
bool IsOutdoorActivity(std::int32_t desire) { return desire == kSunbathe || desire == kSwimFun || desire == kStroll; }

// The rise (index 2k) or fall (2k + 1) effect of opinion k.
double Effect(const content::GuestDefinition& type, std::int32_t index) {
    const content::GuestRange& pair = type.opinion_effects[static_cast<std::size_t>(index / 2)];
    return index % 2 == 0 ? pair.low : pair.high;
}

// Lower and Raise each guard one end only, so the amount must not be negative. They compute in
// double and round to float once, when storing.
void Lower(float& value, double amount) { value = static_cast<float>(std::max(0.0, value - amount)); }
void Raise(float& value, double amount) { value = static_cast<float>(std::min(1.0, value + amount)); }

// The commodity family of the purchase in progress.
enum class Lookup { kNone, kFound, kBroken };
Lookup PurchaseFamily(const Guest& guest, std::string& family) {
    // No destination object is the normal case during an activity such as a stroll, so it isn't an
    // error.
    if (guest.destination_object < 0) {
        return Lookup::kNone;
    }
    const object::Manager* objects = game::GetObjectManager();
    object::Base* target = objects != nullptr ? objects->FindById(guest.destination_object) : nullptr;
    if (target == nullptr) {
        return Lookup::kBroken;
    }
    // Moving to something other than a building is not a purchase either.
    if (target->type != object::kBuildingClass) {
        return Lookup::kNone;
    }
    const building::Building* building = building::AsBuilding(target);
    const content::WorldParams* params = content::WorldParams::Get();
    if (building == nullptr || building->definition == nullptr || params == nullptr) {
        return Lookup::kBroken;
    }
    const content::BuildingDefinition& def = *building->definition;
    const std::int32_t slot = guest.desired_commodity_slot;
    // The slot is checked against the count in use as well as the size of the array, since the
    // array may hold more entries than are in use.
    if (slot < 0 || slot >= def.commodity_count || static_cast<std::size_t>(slot) >= def.commodity_ids.size()) {
        return Lookup::kBroken;
    }
    const std::int32_t commodity = def.commodity_ids[static_cast<std::size_t>(slot)];
    if (commodity < 0 || commodity >= 41 || commodity >= params->commodity_count) {
        return Lookup::kBroken;
    }
    const std::int32_t family_id = params->CommodityAt(commodity).family;
    if (family_id < 0 || family_id >= 24 || static_cast<std::size_t>(family_id) >= params->commodity_families.size()) {
        return Lookup::kBroken;
    }
    family = params->commodity_families[static_cast<std::size_t>(family_id)].name;
    return Lookup::kFound;
}

// Families and desires are matched by name, ignoring ASCII case, because their numbers come from
// different lists.
bool IsDesireNamed(std::int32_t desire, std::string_view family) {
    return foundation::EqualsIgnoringAsciiCase(kDesireNames[static_cast<std::size_t>(desire)], family);
}

}  // namespace

// Order matters here: decay first, then growth, then one cap over every desire, and food illness
// last. All rates are multiplied by the time step, so the outcome depends on time passed and not
// on how often this is called.
void Guest::UpdateDesires() {
    update_desires_counter.Bump();
    const content::GuestDefinition& type = Type();
    const double dt = GetGuestWorld().DeltaTime();
    // Floors at zero, so a rate of 0.5 over 0.2 time units takes 0.1 off, and a value of 0.05 ends
    // at 0.
    const auto decay = [dt](float& value, float rate) {
        value = static_cast<float>(value - static_cast<double>(rate) * dt);
        if (value < 0.0f) {
            value = 0.0f;
        }
    };
    decay(drunk, type.drunk_decay);
    decay(desires[kFlirt], type.flirt_decay);
    decay(desires[kFight], type.fight_decay);
    decay(desires[kVandal], type.vandalise_decay);
    for (const Growth& growth : kGrowth) {
        float& desire = desires[static_cast<std::size_t>(growth.desire)];
        desire = static_cast<float>(desire + static_cast<double>(person[static_cast<std::size_t>(growth.preference)]) * dt);
    }
    // The cap covers the whole array, not just the desires that grew, and so also trims what
    // ApplyWeatherModifiers pushed above 1.
    for (float& desire : desires) {
        if (desire > 1.0f) {
            desire = 1.0f;
        }
    }
    // Once ill, the guest neither decays nor climbs here: food_ill stays as it was set, and this
    // method never clears the flag.
    if (ill) {
        return;
    }
    // The trigger lies just under 1, and the value is then set to exactly 1. At 0.98 it would
    // decay instead.
    if (food_ill > 0.99f) {
        ill = true;
        food_ill = 1.0f;
    } else {
        decay(food_ill, type.ill_decay);
    }
}

// Takes one modifier per desire, so an array passed in needs kDesireCount entries; null means the
// ones of the current weather. This is a single jump, not scaled by time, so calling it twice
// applies it twice.
void Guest::ApplyWeatherModifiers(const float* modifiers) {
    apply_weather_counter.Bump();
    if (modifiers == nullptr) {
        modifiers = GetGuestWorld().WeatherModifiers();
    }
    if (modifiers == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < kDesireCount; ++i) {
        // No limit is applied here. A value above 1 lasts until the next UpdateDesires, and one
        // below 0 is ignored by SelectDesire.
        desires[i] = static_cast<float>(static_cast<double>(desires[i]) + modifiers[i]);
    }
}

// One step of a chain that keeps itself going: opinions move by fixed amounts, happiness becomes
// their mean, and the walking style follows from it.
void Guest::UpdateOpinions() {
    update_opinions_counter.Bump();
    // In these states the opinions are frozen, but the timer at the end still runs, so they resume
    // moving when the state changes.
    if (state != 37 && state != 38 && state != 40 && state != 41) {
        const content::GuestDefinition& type = Type();
        GuestWorld& world = GetGuestWorld();
        // Variety acts as a gate. While some is left, beauty, attractiveness and cleanliness react
        // to the world; once it is used up, the other six opinions sink whatever the resort is
        // like.
        if (opinion[kVariety] >= 0.000001) {
            const double scenic = world.ScenicValue();
            // Tolerances are stored as low and high pairs at 2k and 2k + 1. With 0.3 and 0.6, a
            // scenic value of 0.7 raises the opinion, 0.2 lowers it and 0.5 leaves it as it was.
            if (scenic > tolerance[2 * kBeauty + 1]) {
                Raise(opinion[kBeauty], Effect(type, 0));
            } else if (scenic < tolerance[2 * kBeauty]) {
                Lower(opinion[kBeauty], Effect(type, 1));
            }
            const game::GameContext& context = game::GameContext::Get();
            const std::int32_t other = type.gender != 0 ? 0 : 1;
            // The counters are laid out in threes by gender. A guest of gender 0 looks at gender
            // 1, so a preference in band 2 reads cell 1 * 3 + 2 = 5.
            const std::int32_t cell = other * 3 + AttractivenessBand(type.attractiveness_preference);
            const std::int32_t guests = context.liveGuests;
            const double share =
                guests != 0 ? static_cast<double>(context.guestCounters[static_cast<std::size_t>(cell)]) / guests : 0.0;
            // An empty resort counts as too few attractive guests. The share was set to 0 in that
            // case to avoid dividing by zero.
            if (guests == 0 || share < tolerance[2 * kAttractiveness]) {
                Lower(opinion[kAttractiveness], Effect(type, 5));
            } else if (share > tolerance[2 * kAttractiveness + 1]) {
                Raise(opinion[kAttractiveness], Effect(type, 4));
            }
            const double litter = world.Litter();
            // The direction is reversed against beauty: much litter lowers the opinion and little
            // raises it.
            if (litter > tolerance[2 * kCleanliness + 1]) {
                Lower(opinion[kCleanliness], Effect(type, 11));
            } else if (litter < tolerance[2 * kCleanliness]) {
                Raise(opinion[kCleanliness], Effect(type, 10));
            }
        } else {
            // This branch runs at every step, so it takes small parts of the usual fall: a twelfth
            // for three opinions and a twenty-fifth for the rest.
            Lower(opinion[kBeauty], Effect(type, 1) / 12.0);
            Lower(opinion[kAttractiveness], Effect(type, 5) / 12.0);
            Lower(opinion[kCleanliness], Effect(type, 11) / 12.0);
            Lower(opinion[kCrowding], Effect(type, 3) * 0.04);
            Lower(opinion[kSafety], Effect(type, 13) * 0.04);
            Lower(opinion[kPrice], Effect(type, 7) * 0.04);
        }
        double sum = 0.0;
        for (const float value : opinion) {
            sum += value;
        }
        happiness = static_cast<float>(sum * kSeventh);
        // Has to come after happiness is stored, as the style is chosen from it.
        SetWalkingStyle();
    }
    // Posted outside the state test. If a run left it out, no further step would follow and the
    // opinions would stop for good.
    PostToSelf(codes::kOpinionTimer, 0, 2.0f, true);
}

// Chooses between three styles: drunk from 0.5 up comes first, then normal from happiness 0.4 up,
// else sad. A guest at drunk 0.6 and happiness 0.9 therefore walks drunk.
void Guest::SetWalkingStyle() {
    if (foundation::EqualsIgnoringAsciiCase(walk_animation, "D_WALK_DESPERATE")) {
        return;
    }
    const WalkingStyle& style = drunk >= 0.5f ? kDrunkStyle : happiness >= 0.4f ? kNormalStyle : kSadStyle;
    // Without this return a new random speed would be drawn at every opinion step, and the guest
    // would change pace while its style stayed the same.
    if (walk_animation == style.walk) {
        return;
    }
    walk_animation = style.walk;
    stand_animation = style.stand;
    // A draw of 20 gives 20 % 15 - 7 + 60 = 58 for the normal style and 20 % 7 - 3 + 30 = 33 for
    // the other two.
    const std::int32_t speed = foundation::GameRand() % style.modulus - style.shift + style.base;
    max_velocity = static_cast<float>(speed);
    max_force = static_cast<float>(speed / 3.0);
}

// The delay counts only when delayed is true; otherwise it is ignored and the message is posted
// directly. Without a message handler the message is dropped silently.
void Guest::PostToSelf(std::int32_t code, std::int32_t data, float delay, bool delayed) {
    object::MessageHandler* handler = game::GetMessageHandler();
    if (handler == nullptr) {
        return;
    }
    object::Message message;
    message.sender = id;
    message.receiver = id;
    message.type = code;
    message.data = data;
    if (delayed) {
        handler->PostDelayed(message, delay);
    } else {
        handler->Post(message);
    }
}

// Settles a purchase that worked by zeroing the desire it served. It finds that desire through
// destination_object and desired_commodity_slot, so both must still describe the purchase when
// this runs.
bool Guest::AlterDesires() {
    alter_desires_counter.Bump();
    std::string family;
    const Lookup lookup = PurchaseFamily(*this, family);
    if (lookup == Lookup::kBroken) {
        foundation::FatalInvariant(counters::kAlterDesires, kBrokenLookup);
    }
    if (lookup == Lookup::kFound) {
        for (std::int32_t desire = 0; desire < static_cast<std::int32_t>(kDesireCount); ++desire) {
            if (!IsDesireNamed(desire, family)) {
                continue;
            }
            desires[static_cast<std::size_t>(desire)] = 0.0f;
            if (desire == kRelief) {
                walk_animation = "D_WALK_NORMAL";
                stand_animation = "D_STAND_NORMAL";
            } else if (desire == kAlcohol || desire == kMeals || desire == kSnacks || desire == kSoftDrinks) {
                // Eating and drinking raise the need for relief by 0.1, capped at 1, so 0.95
                // becomes 1.0. In the consuming state the raise is skipped.
                if (state != states::kConsuming) {
                    desires[kRelief] = static_cast<float>(std::min(1.0, desires[kRelief] + 0.1));
                }
            } else if (IsOutdoorActivity(desire)) {
                activity = false;
            }
        }
    }
    // Reset even when there was no purchase to settle.
    times_blocked = 0;
    return true;
}

// Gives a purchase two chances. The first miss asks ChooseDesire to try the same family again; a
// miss during that retry gives the desire up and costs variety.
bool Guest::MissedDesire() {
    missed_desire_counter.Bump();
    std::string family;
    const Lookup lookup = PurchaseFamily(*this, family);
    if (lookup == Lookup::kBroken) {
        foundation::FatalInvariant(counters::kMissedDesire, kBrokenLookup);
    }
    if (lookup == Lookup::kNone) {
        return true;
    }
    std::int32_t desire = 0;
    while (desire < static_cast<std::int32_t>(kDesireCount) && !IsDesireNamed(desire, family)) {
        ++desire;
    }
    // A family with no desire of the same name has nothing to retry or to zero.
    if (desire == static_cast<std::int32_t>(kDesireCount)) {
        return true;
    }
    // retrying_desire is the copy ChooseDesire made of the flag set here, so it is true only if
    // the latest choice began as a retry.
    if (!retrying_desire) {
        retry_missed_desire = true;
        return true;
    }
    desires[static_cast<std::size_t>(desire)] = 0.0f;
    if (IsOutdoorActivity(desire)) {
        activity = false;
    }
    // Outdoor desires and relief can be met without a building, so giving up on one costs no
    // variety.
    if (IsOutdoorActivity(desire) || desire == kRelief) {
        return true;
    }
    Lower(opinion[kVariety], Effect(Type(), 9));
    return true;
}

// Sets the values that have a start in the guest's type. The other desires are left untouched, so
// this is not a full reset.
bool Guest::SetupStartValues() {
    setup_start_values_counter.Bump();
    const content::GuestDefinition& type = Type();
    drunk = type.drunk_start;
    desires[kRelief] = type.bladder_start;
    food_ill = type.ill_start;
    sunburn = type.sunburn_start;
    desires[kVandal] = type.vandalise_start;
    desires[kFight] = type.fight_start;
    desires[kFlirt] = type.flirt_start;
    return true;
}

void Guest::AddFoodIll(float amount) {
    // Capped at 1 but with no floor. Illness itself is not set here: it begins at the next
    // UpdateDesires that finds the value above 0.99.
    food_ill = std::min(1.0f, food_ill + amount);
    add_food_ill_counter.Bump();
}

float Guest::GetFoodIllness() {
    get_food_illness_counter.Bump();
    return food_ill;
}

float Guest::GetSunburnSeverity() {
    get_sunburn_severity_counter.Bump();
    // The sign of sunburn carries the meaning: zero or more is no burn, and below zero its size is
    // the severity, capped at 1. So -0.3 gives 0.3 and -2 gives 1.
    return sunburn >= 0.0f ? 0.0f : std::min(1.0f, -sunburn);
}

// Two ranges share one number. Without sunburn the tone climbs with the length of the stay up to
// 1; with sunburn it runs from 1 up to 2, so -0.4 gives 1.4.
float Guest::GetPaletteTone() {
    get_palette_tone_counter.Bump();
    if (sunburn >= 0.0f) {
        const GuestWorld& world = GetGuestWorld();
        // The hour of arrival is subtracted, so part days count correctly: from day 2 at 12 to day
        // 3 at 18 is 24 + 6 = 30 hours, a tone of about 0.42. It reaches 1 after 72 hours.
        const double hours = (world.GameDay() - day_arrived) * 24.0 + (world.DayTime() - static_cast<double>(time_arrived));
        return static_cast<float>(std::min(1.0, hours / 72.0));
    }
    return std::min(2.0f, 1.0f - sunburn);
}

bool Guest::HasState(std::uint32_t value) {
    has_state_counter.Bump();
    // The value is unsigned, so a negative number passed in turns into a large one and is refused
    // here too. 64 itself is accepted.
    if (value > 64) {
        return false;
    }
    switch (value) {
    case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 11: case 20: return false;
    default: return true;
    }
}

bool Guest::IsApproachable() {
    is_approachable_counter.Bump();
    // Only a guest that is choosing or on its way can be approached; in any other state the answer
    // is false.
    return state == states::kSearchDesire || state == states::kWalkToDesire || state == states::kWalkAlongPath;
}

}  // namespace tdm::guest
