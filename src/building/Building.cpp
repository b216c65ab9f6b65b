// The building record: construction from its definition, destruction, the
// new-day roll, the beer and the script variables.
#include "building/Building.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <typeinfo>

#include "building/BuildingQueue.h"
#include "building/BuildingServices.h"
#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "object/Manager.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/WorldServices.h"

namespace tdm::building {

namespace {

foundation::Counter set_queue_direction_counter("objects.building-set-queue-direction-from-rotation");
foundation::Counter set_serve_point_counter("objects.building-set-serve-point");
foundation::Counter set_entrance_point_counter("objects.building-set-entrance-point");
foundation::Counter set_beer_type_counter("objects.building-set-beer-type");
foundation::Counter set_beer_strength_counter("objects.building-set-beer-strength");
foundation::Counter construct_counter("objects.building-construct");
foundation::Counter destroy_counter("objects.building-destroy");
foundation::Counter set_variable_counter("objects.building-set-variable");

// Scales a random number from 0 to 32767 into the range 0 to 1.
constexpr float kRandomUnit = 1.0f / 32767.0f;
constexpr double kLightsOnHour = 19.5;
constexpr double kLightsOffHour = 5.5;
constexpr std::int32_t kDanceFloorAnimationType = 12;
constexpr std::int32_t kIconFrameRate = 2;
constexpr std::string_view kPricePrefix = "COMMOD_PRICE_";
// The length of "EVENT0_PRICE". Only this many characters are compared, so a longer name with the
// same start matches as well.
constexpr std::size_t kEventPriceLength = 12;

const content::WorldParams& Params() {
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr) {
        foundation::FatalError("A building was created without world parameters");
    }
    return *params;
}

// Gives null without a sprite bank, so users of the result must test it.
object::SpriteInstance* NewSprite(std::string_view name) {
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    return bank != nullptr ? bank->NewInstance(name) : nullptr;
}

// Takes the pointer by reference and nulls it, which makes a second release of the same member do
// nothing. Without a bank the pointer is just dropped.
void ReleaseSprite(object::SpriteInstance*& instance) {
    if (instance != nullptr) {
        if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
            bank->ReleaseInstance(instance);
        }
        instance = nullptr;
    }
}

void SetIconFrameRate(object::SpriteInstance* instance) {
    BuildingSprites* sprites = GetBuildingSprites();
    if (instance != nullptr && sprites != nullptr) {
        sprites->SetFrameRate(*instance, kIconFrameRate);
    }
}

// Script values arrive as 32-bit integers that may hold the bits of a float. Copying the bytes
// reinterprets them without breaking the aliasing rules; a plain cast would convert the number
// instead.
float AsFloat(const std::int32_t* value) {
    float result = 0.0f;
    std::memcpy(&result, value, sizeof result);
    return result;
}

// Both the commodity and its family are range-checked before they are used as indexes, so an
// unused slot with a negative id is simply not alcohol.
bool IsAlcohol(const content::WorldParams& params, std::int32_t commodity) {
    if (commodity < 0 || commodity >= params.commodity_count) {
        return false;
    }
    const std::int32_t family = params.GetCommodityFamilyOf(commodity);
    return family >= 0 && family < params.commodity_family_count &&
           foundation::EqualsIgnoringAsciiCase(params.commodity_families[static_cast<std::size_t>(family)].key,
                                               "ALCOHOL");
}

// The first beer of the catalogue; -1 when it has none.
std::int32_t FirstBeer(const content::WorldParams& params) { return params.beer_count > 0 ? 0 : -1; }

}  // namespace

// Makes no sprites, looks up no definition and bumps no counter; the destructor correspondingly
// does nothing for a bare building.
Building::Building(object::BareTag tag) : object::Prop(tag) {
    // Zero where the declarations give the creating constructor's values.
    burn = false;
    open_status = 0;
    beer_strength = 0.0f;
    beer = 0;
    last_fault_day_time = 0.0f;
    user_repair_interval = 0;
    last_repair_day_time = 0.0f;
    influence_area = 0;
}

// The definition is looked up first because the stock, commodities, beer and sprites below all
// come from it.
Building::Building(const char* name) : object::Prop(name) {
    construct_counter.Bump();
    const content::WorldParams& params = Params();
    definition = &params.GetBuildingDef(params.GetBuildingId(name));
    const content::BuildingDefinition& def = *definition;

    if (def.behavior == behaviours::kEquipmentHire) {
        lilos = boards = snorkels = kEquipmentHireStock;
    }
    // Gives a first interval from 1 to user_repair_interval, so buildings placed together do not
    // all call for inspection in the same hour. The user's interval must not be 0 here, as it is
    // the divisor.
    repair_interval = foundation::GameRand() % user_repair_interval + 1;
    // Spreads the switching times over an hour: on between 19.5 and 20.5, off between 5.5 and 6.5.
    lights_on = static_cast<float>(kLightsOnHour + static_cast<double>(foundation::GameRand() * kRandomUnit));
    lights_off = static_cast<float>(kLightsOffHour + static_cast<double>(foundation::GameRand() * kRandomUnit));
    const object::WorldServices* world = object::GetWorldServices();
    const auto hour = static_cast<std::int32_t>(world != nullptr ? world->DayTime() : 0.0f);
    last_repair_call = hour;
    last_fail_time = hour;

    // The definition's count is held to the size of the fixed slot arrays; a negative count gives
    // no slots.
    const auto slots = static_cast<std::size_t>(std::clamp<std::int32_t>(def.commodity_count, 0, kCommoditySlots));
    for (std::size_t i = 0; i < slots; ++i) {
        commodity_intensity[i] = def.commodity_intensities[i];
        commodity_price[i] = def.prices[i];
        commodity_price_factor[i] = 1.0f;
        commodity_cost[i] = def.commodity_costs[i];
    }
    // The first beer of the catalogue: the definitions carry no beer of their own.
    bool sells_alcohol = false;
    for (std::size_t i = 0; i < slots; ++i) {
        sells_alcohol = sells_alcohol || IsAlcohol(params, def.commodity_ids[i]);
    }
    // Must come after the slots are filled, since SetBeerType replaces the price and cost of the
    // beer slot with those of the chosen beer.
    if (sells_alcohol) {
        SetBeerType(FirstBeer(params));
    }

    // A constructor that throws never reaches its own destructor, so the sprites made so far have
    // to be released here before the exception goes on.
    try {
        sprite = NewSprite(def.sprite);
        BuildingSprites* sprites = GetBuildingSprites();
        const auto animations = std::min(def.animations.size(), animation_sprites.size());
        // Bounded by the definition's list, the member array and animation_count, whichever is
        // smallest; a negative count makes none.
        for (std::size_t i = 0; i < animations && i < static_cast<std::size_t>(std::max(def.animation_count, 0)); ++i) {
            animation_sprites[i] = NewSprite(def.animations[i].sprite);
            if (animation_sprites[i] != nullptr && sprites != nullptr &&
                foundation::EqualsIgnoringAsciiCase(def.animations[i].sprite, "BEACHDISCO_ANIM")) {
                sprites->SetAnimationType(*animation_sprites[i], kDanceFloorAnimationType);
            }
        }
        // Points into the definition instead of copying, so the definition must outlive the
        // building.
        walk_points = &def.walk_points;
        walk_point_count = def.walk_point_count;
        if (def.has_construction_sprite) {
            construction_sprite = NewSprite(def.construction_sprite);
        }
        shortage_icon = NewSprite("UI3_fb_shortage");
        SetIconFrameRate(shortage_icon);
        spanner_icon = NewSprite("UI3_fb_spanner");
        SetIconFrameRate(spanner_icon);
    } catch (...) {
        ReleaseSprites();
        throw;
    }
}

namespace {
std::uint64_t g_destroyed_buildings = 0;
}  // namespace

// Counts ordinary buildings only; bare ones return from the destructor before the increment.
std::uint64_t DestroyedBuildingCount() { return g_destroyed_buildings; }

Building::~Building() {
    if (bare) {
        return;
    }
    destroy_counter.Bump();
    ++g_destroyed_buildings;
    // The loop is stopped while the building is still whole, because the sound service is handed a
    // reference to it.
    if (sound_playing) {
        if (BuildingSound* sound = GetBuildingSound(); sound != nullptr) {
            sound->StopObjectLoop(*this);
        }
        sound_playing = false;
    }
    queue.reset();
    thoughts.clear();
    ReleaseSprites();
}

// Reads serve_point and queue_direction at this moment, so both must be set beforehand. Any
// earlier queue is destroyed, and the returned reference lasts only as long as the building keeps
// this queue.
BuildingQueue& Building::CreateQueue() {
    queue = std::make_unique<BuildingQueue>(static_cast<std::uint32_t>(definition->max_queue),
                                            serve_point.x, serve_point.y, queue_direction.x, queue_direction.y, id);
    return *queue;
}

void Building::ClearQueueForClosing() {
    if (queue != nullptr) {
        queue->ClearForClosing();
    }
}

void Building::ClearQueueForBreakdown() {
    if (queue != nullptr) {
        queue->ClearForBreakdown();
    }
}

// Used by the destructor and by the constructor's failure path, so it has to cope with members
// that were never filled. The ball sprite is released only when has_ball says the building has
// one.
void Building::ReleaseSprites() {
    for (object::SpriteInstance*& instance : animation_sprites) {
        ReleaseSprite(instance);
    }
    if (has_ball) {
        ReleaseSprite(ball_sprite);
    }
    ReleaseSprite(shortage_icon);
    ReleaseSprite(spanner_icon);
    ReleaseSprite(construction_sprite);
}

// Closes the day's books for a working building; in any other state nothing changes, not even the
// age, and the result is false.
bool Building::RollDay() {
    if (state != states::kWorking) {
        return false;
    }
    // Shifts each day one place back and drops the oldest. Copying from the end keeps the
    // overlapping ranges from overwriting days not yet moved.
    std::copy_backward(profit_history.begin(), profit_history.end() - 1, profit_history.end());
    // Must happen before the daily totals are zeroed below.
    profit_history[0] = profit_today;
    income_today = cost_today = profit_today = 0.0f;
    visits_today = 0;
    cleaned_today = 0;
    ++age;
    // The age has already been raised, so the first roll averages one day and the third averages
    // three. The lower limit of 1 also keeps the division from hitting zero, and the upper one
    // keeps the sum inside the history.
    const auto days = static_cast<std::size_t>(std::clamp<std::int32_t>(age, 1, kProfitHistoryDays));
    float sum = 0.0f;
    for (std::size_t i = 0; i < days; ++i) {
        sum += profit_history[i];
    }
    average_profit = sum / static_cast<float>(days);
    const auto slots =
        static_cast<std::size_t>(std::clamp<std::int32_t>(definition->commodity_count, 0, kCommoditySlots));
    // The factors compound: a daily factor of 0.5 leaves a quarter of the value after two days.
    for (std::size_t i = 0; i < slots; ++i) {
        commodity_intensity[i][0] *= definition->daily_intensity_factors[i];
        commodity_intensity[i][1] *= definition->daily_intensity_factors[i];
        commodity_price_factor[i] *= definition->daily_price_factors[i];
    }
    return true;
}

// Returns the first slot selling beer, or -1 if there is none; callers must test for that before
// indexing.
std::int32_t Building::FindBeerSlot() const {
    const content::WorldParams& params = Params();
    const auto slots =
        static_cast<std::size_t>(std::clamp<std::int32_t>(definition->commodity_count, 0, kCommoditySlots));
    for (std::size_t i = 0; i < slots; ++i) {
        if (IsBeerCommodity(params, definition->commodity_ids[i])) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Recognizes beer by its display name, ignoring case, so renaming that commodity in the data would
// leave every building without a beer slot.
bool Building::IsBeerCommodity(const content::WorldParams& params, std::int32_t commodity) {
    return commodity >= 0 && commodity < params.commodity_count &&
           foundation::EqualsIgnoringAsciiCase(params.GetCommodityDisplayName(commodity), "Beer");
}

// Base cost plus strength times the beer's strength cost: base 2, strength 0.5 and strength cost 4
// give 4. An invalid beer index or missing parameters give 0.
float Building::ServedBeerCost() const {
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr || beer < 0 || beer >= params->beer_count) {
        return 0.0f;
    }
    const content::BeerDefinition& served = params->GetBeerDefinition(beer);
    return static_cast<float>(static_cast<double>(served.base_cost) +
                              static_cast<double>(beer_strength) * static_cast<double>(served.strength_cost));
}

// Needs both a chosen beer and a slot that sells it; otherwise the stored costs stay as they are.
void Building::UpdateBeerCost() {
    const std::int32_t slot = FindBeerSlot();
    if (beer < 0 || slot < 0) {
        return;
    }
    commodity_cost[static_cast<std::size_t>(slot)] = ServedBeerCost();
}

// Choosing the beer already served changes nothing, so a price set by a script survives. A
// different beer resets the price to its catalogue price. The choice is remembered even when there
// is no beer slot.
void Building::SetBeerType(std::int32_t chosen) {
    set_beer_type_counter.Bump();
    if (chosen == beer) {
        return;
    }
    beer = chosen;
    const std::int32_t slot = FindBeerSlot();
    if (beer < 0 || slot < 0) {
        return;
    }
    commodity_price[static_cast<std::size_t>(slot)] = Params().GetBeerDefinition(beer).price;
    UpdateBeerCost();
}

// Returns the cost at the new strength even if no slot exists to store it in.
float Building::SetBeerStrength(float strength) {
    set_beer_strength_counter.Bump();
    beer_strength = strength;
    UpdateBeerCost();
    return ServedBeerCost();
}

// Each rotation picks one of the four diagonals, 16 units along each axis; any other value keeps
// the previous direction. CreateQueue reads the result, so a later change does not reach an
// existing queue from here.
void Building::SetQueueDirectionFromRotation(std::int32_t rotation) {
    set_queue_direction_counter.Bump();
    constexpr float kStep = 16.0f;
    switch (rotation) {
    case 0: queue_direction = {kStep, kStep, 0.0f}; break;
    case 1: queue_direction = {kStep, -kStep, 0.0f}; break;
    case 2: queue_direction = {-kStep, -kStep, 0.0f}; break;
    case 3: queue_direction = {-kStep, kStep, 0.0f}; break;
    default: break;
    }
}

void Building::SetServePoint(object::WorldPoint point) {
    set_serve_point_counter.Bump();
    serve_point = point;
}

// Setting the point also marks the building as having an entrance.
void Building::SetEntrancePoint(object::WorldPoint point) {
    set_entrance_point_counter.Bump();
    entrance_point = point;
    entrance = true;
}

// The name decides how the four bytes at value are read: as an integer for the interval and the
// open switches, as float bits for prices and strength. A name that no branch accepts ends in the
// fatal error.
void Building::SetVariable(const char* name, const std::int32_t* value) {
    set_variable_counter.Bump();
    const std::string_view key(name);
    if (key == "BUILDING_REPAIRINTERVAL") {
        // Zero is stored as 1, because WearStep takes an interval of 0 to mean no inspections.
        user_repair_interval = repair_interval = *value != 0 ? *value : 1;
        return;
    }
    if (key.substr(0, kPricePrefix.size()) == kPricePrefix) {
        // Only slots 0-4 exist; any other number is an unrecognized variable.
        const std::string_view digits = key.substr(kPricePrefix.size());
        std::size_t slot = 0;
        // A bare prefix with no digits names no slot.
        bool is_slot = !digits.empty();
        for (const char c : digits) {
            // The limit is tested after every digit, and the first failure stops further parsing,
            // so a long number cannot overflow. "3" gives slot 3, while "12" passes at 1 and fails
            // at 12.
            is_slot = is_slot && c >= '0' && c <= '9' && (slot = slot * 10 + static_cast<std::size_t>(c - '0')) < kCommoditySlots;
        }
        // When this is false, control skips the other branches of the chain and reaches the fatal
        // error.
        if (is_slot) {
            commodity_price[slot] = AsFloat(value);
            return;
        }
    } else if (key == "BEER_STRENGTH") {
        // Without a beer only the strength is kept.
        SetBeerStrength(AsFloat(value));
        return;
    } else if (key.size() >= kEventPriceLength &&
               (key.substr(0, kEventPriceLength) == "EVENT0_PRICE" || key.substr(0, kEventPriceLength) == "EVENT1_PRICE" ||
                key.substr(0, kEventPriceLength) == "EVENT2_PRICE")) {
        // A running show keeps the price it started with.
        const std::int32_t slot = key[5] - '0';
        if (events != nullptr && !events->IsCurrentSlot(slot)) {
            events->slots[static_cast<std::size_t>(slot)].price = AsFloat(value);
        }
        return;
    } else if (key == "BI_BUILDING_OPEN") {
        // The value is inverted with respect to the name: 0 opens the building and anything else
        // closes it.
        if (*value == 0) {
            Open();
        } else {
            Close();
        }
        return;
    } else if (key == "STAFF_BEACH_OPEN") {
        // Inverted in the same way: 0 turns area access on.
        SetAreaAccess(*value == 0 ? 1 : 0);
        return;
    } else if (key == "BUILDING_BEERPRICE") {
        // Sets the price of whichever slot sells beer; without such a slot or a chosen beer the
        // value is ignored.
        if (const std::int32_t slot = FindBeerSlot(); slot >= 0 && beer >= 0) {
            commodity_price[static_cast<std::size_t>(slot)] = AsFloat(value);
        }
        return;
    }
    foundation::FatalError("A script set unrecognized building variable \"%s\"", name);
}

// An object of exactly this class needs no search of its class hierarchy.
const Building* AsBuilding(const object::Base* object) {
    // The cheap type test rejects null and other kinds of object before any run-time type
    // information is consulted.
    if (object == nullptr || object->type != object::kBuildingClass) {
        return nullptr;
    }
    // Objects of a derived class take the dynamic_cast, which yields null if the object turns out
    // not to be a Building.
    return typeid(*object) == typeid(Building) ? static_cast<const Building*>(object)
                                               : dynamic_cast<const Building*>(object);
}

// Reuses the const overload; casting the const away is valid because the caller passed a non-const
// object.
Building* AsBuilding(object::Base* object) {
    return const_cast<Building*>(AsBuilding(static_cast<const object::Base*>(object)));
}

}  // namespace tdm::building
