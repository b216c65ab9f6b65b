// The guest record: construction from its guest type, the name, the census
// of live guests and destruction.
#include "guest/Guest.h"

#include <string>

#include "content/GuestDefinition.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "foundation/TextConversion.h"
#include "guest/GuestCounters.h"
#include "guest/GuestServices.h"
#include "object/Manager.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/script/WorldScriptHost.h"

namespace tdm::guest {

namespace {

// Turns a type key into a ready guest: the key finds a definition in the world parameters, and
// Construct copies or draws each trait from it. The draws share one random sequence, so their
// order is part of the result: adding, dropping or moving one changes the values drawn after it.
// The definition's address stays in link0, and Type, CensusCell and the destructor read through
// it. The census lives in the game context, raised once in Construct and lowered once in the
// destructor. Bare guests skip both sides.
foundation::Counter construct_counter(counters::kConstruct);
foundation::Counter destroy_counter(counters::kDestroy);

// The three pools share one slot array: male first names from slot 0, female from 140, surnames
// from 280 to the end.
constexpr std::size_t kFemaleNameBase = 140;
constexpr std::size_t kSurnameBase = 280;
constexpr std::size_t kMaleNameRoom = 140;
constexpr std::size_t kFemaleNameRoom = 140;
constexpr std::size_t kSurnameRoom = content::kNameSlotCount - kSurnameBase;
// Applied to the sum of the seven opinions: the single-precision 1/7.
constexpr double kSeventh = 0.1428571492433548;
// The order in which a new guest's opinions are drawn.
constexpr std::array<std::int32_t, kOpinionCount> kOpinionDrawOrder = {kCleanliness, kCrowding, kAttractiveness,
                                                                       kPrice,       kVariety,  kSafety,
                                                                       kBeauty};

// A fresh game random fraction, r / 32767.
float NextFraction() { return static_cast<float>(foundation::GameRand()) / 32767.0f; }

// Takes one draw even when both ends are equal. With low 0.2, high 0.6 and u 0.25 the result is
// 0.3.
float InRange(const content::GuestRange& range) {
    const float u = NextFraction();
    return range.low + u * (range.high - range.low);
}

// An hour in the range, which passes midnight when it runs backwards: the
// result then wraps below 24.
float HourInRange(const content::GuestRange& range) {
    const float u = NextFraction();
    if (range.low <= range.high) {
        return range.low + u * (range.high - range.low);
    }
    // For 22 to 6 the span is 6 + 24 - 22 = 8 hours; u = 0.5 gives 26, which wraps to 2.
    float hour = range.low + u * (range.high + 24.0f - range.low);
    if (hour >= 24.0f) {
        hour -= 24.0f;
    }
    return hour;
}

// Nights to stay: a draw in [fewest, most]; a type whose most is below its
// fewest stays its fewest (the draw is still made).
std::int32_t NightsToStay(const content::GuestDefinition& type) {
    const std::int32_t fewest = type.nights_minimum;
    const std::int32_t most = type.nights_maximum;
    const std::int32_t r = foundation::GameRand();
    if (most < fewest) {
        return fewest;
    }
    // Both ends can come up: with 2 to 5 nights, r = 7 gives 2 + 7 % 4 = 5. The + 1 also keeps the
    // divisor at 1 when the two are equal.
    return fewest + r % (most - fewest + 1);
}

// One name part: entry r mod count of the pool, looked up in the text
// table; an empty pool gives an empty part.
std::u16string NamePart(const content::WorldParams* params, std::size_t first_slot, std::size_t room,
                        std::int32_t count, std::int32_t r) {
    if (params == nullptr || count <= 0) {
        return {};
    }
    // Limiting the count to the pool's room keeps the index out of the next pool. A female count
    // of 200 is cut to 140, so r = 150 picks slot 140 + 10.
    const std::size_t usable = std::min<std::size_t>(static_cast<std::size_t>(count), room);
    const content::NameSlot& slot = params->names[first_slot + static_cast<std::size_t>(r) % usable];
    std::array<char16_t, content::kNameSlotBytes + 1> key{};
    foundation::EngineTextToWideBuffer(slot.data(), key.data(), key.size());
    return std::u16string(content::LookupTextWideKey(key.data()));
}

// Gives null when there is no bank or the bank returns no instance, so the caller's field may stay
// null.
object::SpriteInstance* NewHeldSprite(const char* name) {
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    object::SpriteInstance* instance = bank != nullptr ? bank->NewInstance(name) : nullptr;
    if (instance != nullptr) {
        instance->SetPlayMode(3);
    }
    return instance;
}

// Takes the pointer by reference to clear the caller's field, which makes a second call do
// nothing.
void ReleaseSprite(object::SpriteInstance*& instance) {
    if (instance == nullptr) {
        return;
    }
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
        bank->ReleaseInstance(instance);
    }
    instance = nullptr;
}

// Returns a reference so that callers can count up or down in place; the cell comes from
// CensusCell and is 0 to 5.
std::int32_t& CensusCount(std::int32_t cell) {
    return game::GameContext::Get().guestCounters[static_cast<std::size_t>(cell)];
}

}  // namespace

// The position ties each name to its Desire value, for example LOTION at 22 for kLotion, so the
// two lists must change together. A list that is too short still compiles and leaves null pointers
// at the end.
const std::array<const char*, kDesireCount> kDesireNames = {
    "ACCOMDTN", "ALCOHOL",  "AMUSEMNT", "FIRSTAID", "PILLS",   "MEALS",   "PARTYFUN", "SHOWER",  "SNACKS",
    "SOFTDRNK", "SOUVENIR", "SPORTFUN", "SUNBATHE", "SWIMFUN", "RELIEF",  "WATERFUN", "STROLL",  "LEAVE",
    "VANDAL",   "FIGHT",    "FLIRT",    "UMBRELS",  "LOTION",  "HARDSEX", "SLEEP",    "SCARED"};

std::int32_t AttractivenessBand(float attractive) {
    if (attractive < 0.26f) {
        return 0;
    }
    return attractive <= 0.74f ? 1 : 2;
}

Guest::Guest(object::BareTag tag) : Person(tag) {
    // Zero where the declarations give the creating constructor's values.
    oxygen = 0;
    fight_person = 0;
    staying_at = 0;
    best = 0;
    best_type = 0;
    worst = 0;
    worst_type = 0;
    current = 0;
    missed_purchase = false;
}

// The Person part is built before this body runs, so a draw made there comes ahead of those in
// Construct.
Guest::Guest(const char* key) : Person(key) {
    construct_counter.Bump();
    Construct(key);
}

// Runs once per guest: a second run would count the guest twice and overwrite the sprite pointers
// without releasing them.
void Guest::Construct(const char* key) {
    const content::WorldParams* params = content::WorldParams::Get();
    // The definition lookup below dereferences params, so this depends on FatalInvariant not
    // returning.
    if (params == nullptr) {
        foundation::FatalInvariant(counters::kConstruct, "no world parameters");
    }
    const content::GuestDefinition& type = params->GetGuestDefinition(params->GetGuestId(key));
    game::GameContext& context = game::GameContext::Get();
    context.lastGuestType = &type;
    // Must be set before CensusCell is called below. Only the address is kept, so the definition
    // has to outlive the guest.
    link0 = &type;

    for (std::size_t i = 0; i < kPreferenceCount; ++i) {
        person[i] = InRange(type.preferences[i]);
    }
    for (std::size_t k = 0; k < kOpinionCount; ++k) {
        // Opinion k owns the pair 2k and 2k + 1: kPrice (3) has its low limit at 6 and its high
        // limit at 7.
        tolerance[2 * k] = type.tolerances[k].low;
        tolerance[2 * k + 1] = type.tolerances[k].high;
    }
    // The order of drawing differs from the order of storage: the first draw goes to opinion[5],
    // cleanliness, and the last to opinion[0], beauty.
    for (const std::int32_t k : kOpinionDrawOrder) {
        opinion[static_cast<std::size_t>(k)] = InRange(type.opinion_start[static_cast<std::size_t>(k)]);
    }
    last_good = last_bad = false;
    said_go_home = false;
    retrying_desire = retry_missed_desire = false;
    missed_purchase = true;
    double sum = 0.0;
    for (const float value : opinion) {
        sum += value;
    }
    // The sum is kept in double and narrowed only here; summing in float could change the last
    // bits. Seven opinions of 0.5 add up to 3.5 and give about 0.5.
    happiness = static_cast<float>(sum * kSeventh);

    GuestWorld& world = GetGuestWorld();
    // Nights, bed time and wake time take one draw each, in this order.
    nights_to_stay = NightsToStay(type);
    day_arrived = world.GameDay();
    bed_time = HourInRange(type.sleep_time);
    wake_time = HourInRange(type.wake_time);

    ++context.liveGuests;
    ++CensusCount(CensusCell());

    object::WorldScriptHost* host = context.worldScriptHost;
    const script_program::ObjectScript* script = host != nullptr ? host->FindObjectScript("GuestLogic") : nullptr;
    // Stored as an integer, 0 when there is no host or no such script; Script() turns it back into
    // a pointer.
    link1 = reinterpret_cast<std::uintptr_t>(script);

    desires.fill(0.0f);
    // The other desires start at 0, so this one has to rise by more than 1 to become positive.
    desires[kLotion] = -1.0f;
    waiting_for_death = false;
    rides.start = rides.end = 0;
    drunk = 0.0f;
    oxygen = 100;
    cash = type.money;
    attached = nullptr;
    return_animation.clear();
    time_to_leave = 0.0f;
    topless = false;

    // Makes the last two draws of the construction.
    display_name = BuildName(type);

    walk_animation = "D_WALK_NORMAL";
    stand_animation = "D_STAND_NORMAL";
    activity = fidget = false;
    current_message = nullptr;
    walk_point = 0;
    attached_offset_x = attached_offset_y = 0;
    destination_object = -1;
    just_littered = false;
    time_littered = 0.0f;
    time_of_offence = 0.0f;
    fight_person = -1;
    times_blocked = 0;
    lotion = 0;
    sunburn = type.sunburn_time;
    staying_at = -1;
    array_pos = 0;
    applied_lotion = ill = false;
    // With best and worst at -2 and current at -1, a new guest's current matches neither.
    best = -2;
    best_type = -1;
    best_score = 0.0f;
    worst_spot_opinion = false;
    worst = -2;
    worst_type = -1;
    worst_score = 0.0f;
    current_score = price_score = queue_score = safety_score = clean_score = 0.0f;
    food_ill = 0.0f;
    offence_state = 0;
    time_arrived = world.DayTime();
    thoughts = {-1, -1, -1};

    smile_icon = NewHeldSprite("UI3_hud_smile");
    mood_icon = NewHeldSprite("UI3_thoughtbubble");
    mood_icon_time = 0.0f;
    leaving_early = false;
    last_update = world.GameTime();
    current = -1;
}

Guest::~Guest() {
    // A bare guest was never counted and drew no sprites from the bank, so there is nothing to
    // undo here.
    if (bare) {
        return;
    }
    destroy_counter.Bump();
    display_name.clear();
    ReleaseSprites();
    game::GameContext& context = game::GameContext::Get();
    if (link0 != nullptr) {
        // The cell is worked out again from the type, not remembered. The type's gender and
        // attractiveness must therefore stay unchanged while guests of it live, or another cell
        // would be lowered.
        --CensusCount(CensusCell());
        --context.liveGuests;
    }
}

void Guest::ReleaseSprites() {
    ReleaseSprite(attached);
    ReleaseSprite(smile_icon);
    ReleaseSprite(mood_icon);
}

std::u16string Guest::BuildName(const content::GuestDefinition& type) {
    const content::WorldParams* params = content::WorldParams::Get();
    // Separate statements fix which draw goes to which part; as arguments of one expression their
    // order would not be guaranteed.
    const std::int32_t r1 = foundation::GameRand();
    const std::int32_t r2 = foundation::GameRand();
    const std::u16string first =
        type.gender != 0
            ? NamePart(params, kFemaleNameBase, kFemaleNameRoom, params != nullptr ? params->female_name_count : 0, r1)
            : NamePart(params, 0, kMaleNameRoom, params != nullptr ? params->male_name_count : 0, r1);
    const std::u16string surname =
        NamePart(params, kSurnameBase, kSurnameRoom, params != nullptr ? params->surname_count : 0, r2);
    // The space is added even when a part is empty, so an empty first-name pool gives a name that
    // starts with a space.
    return first + u" " + surname;
}

// Dereferences link0 without a check, so it needs a guest whose type is set; the destructor tests
// link0 before it gets here.
const content::GuestDefinition& Guest::Type() const { return *static_cast<const content::GuestDefinition*>(link0); }

const script_program::ObjectScript* Guest::Script() const {
    return reinterpret_cast<const script_program::ObjectScript*>(static_cast<std::uintptr_t>(link1));
}

std::int32_t Guest::CensusCell() const {
    const content::GuestDefinition& type = Type();
    // Cells 0 to 2 are for gender 0 and 3 to 5 for any other value. An attractiveness of 0.5 is
    // band 1, so it falls in cell 1 or 4.
    return (type.gender != 0 ? 3 : 0) + AttractivenessBand(type.attractiveness);
}

// Goes by the C++ type rather than a stored class id; a null object gives null.
Guest* AsGuest(object::Base* object) { return dynamic_cast<Guest*>(object); }

const Guest* AsGuest(const object::Base* object) { return dynamic_cast<const Guest*>(object); }

}  // namespace tdm::guest
