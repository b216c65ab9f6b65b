// What a guest tells the player: its remembered thoughts, the thought script
// functions, the ticker messages about blocked paths, the thumbs icon and
// the shared steps the purchase opinions use.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "building/Building.h"
#include "content/GuestDefinition.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestServices.h"
#include "object/Manager.h"
#include "object/SpriteInstance.h"

namespace tdm::guest {

namespace {

// These counters are bumped in Finish alone, so they count completed calls, not attempts.
foundation::Counter generate_blocked_counter(counters::kGenerateBlockedMessage);
foundation::Counter demolished_asleep_counter(counters::kDemolishedAsleep);
foundation::Counter drowning_thought_counter(counters::kAddDrowningThought);
foundation::Counter no_path_counter(counters::kNoPathToAccomadation);
foundation::Counter building_full_counter(counters::kAddBuildingFullThought);
foundation::Counter i_didnt_counter(counters::kAddThoughtIDidnt);
foundation::Counter i_did_it_counter(counters::kAddThoughtIDidIt);
foundation::Counter beach_closed_counter(counters::kAddCommodBeachClosed);
foundation::Counter ill_purchase_counter(counters::kAddIllPurchaseThought);

// Guest::Update counts this time down, and until it reaches zero ShowThumbsOverlay shows no new
// thumb.
constexpr float kMoodIconSeconds = 2.0f;
// Compared with a strict greater-than against the game time since the last blocked guest, so a gap
// of exactly 20 still stays quiet.
constexpr float kNoPathTickerQuiet = 20.0f;
constexpr std::int32_t kTickerValue = 5;

// A thought function's outcome: a failed body stops the program through the
// invariant hook with the counter's label; a successful one is counted.
bool Finish(bool ok, foundation::Counter& counter, const char* label) {
    if (!ok) {
        foundation::FatalInvariant(label, "the input cannot be handled");
    }
    counter.Bump();
    return true;
}

// The building behind an object id, with a definition; null otherwise.
building::Building* TypedBuilding(std::int32_t id) {
    // A non-null result lets callers read building->definition without checking it again.
    const object::Manager* objects = game::GetObjectManager();
    building::Building* building = objects != nullptr ? building::AsBuilding(objects->FindById(id)) : nullptr;
    return building != nullptr && building->definition != nullptr ? building : nullptr;
}

// Treats the low/high pairs as one flat list: index 3 is the high end of pair 1, and index 9 is 9
// / 2 = 4 with remainder 1, the high end of pair 4. The index is not range checked, so it must be
// non-negative and below twice the number of pairs.
double Effect(const content::GuestDefinition& type, std::int32_t index) {
    const content::GuestRange& pair = type.opinion_effects[static_cast<std::size_t>(index / 2)];
    return index % 2 == 0 ? pair.low : pair.high;
}

// The floor applies to each opinion separately: lowering by 0.4 turns 0.9 into 0.5 and 0.3 into 0.
void LowerAll(std::array<float, kOpinionCount>& opinions, float amount) {
    for (float& value : opinions) {
        value = std::max(0.0f, value - amount);
    }
}

}  // namespace

// Returns string literals, so the caller has nothing to free. Kind 1 has no case of its own and
// falls to the default together with unknown kinds.
const char* WeatherThoughtKey(std::int32_t kind) {
    switch (kind) {
        case 0:
            return "GUEST_THOUGHT_WEATHER_HEAT_WAVE";
        case 2:
            return "GUEST_THOUGHT_WEATHER_OVERCAST";
        case 3:
            return "GUEST_THOUGHT_WEATHER_LIGHTRAIN";
        case 4:
            return "GUEST_THOUGHT_WEATHER_HEAVYRAIN";
        case 5:
            return "GUEST_THOUGHT_WEATHER_THUNDERSTORM";
        default:
            return "";
    }
}

// Picks one of three numbered variants of a text and remembers its index, newest first. With the
// prefix GUEST_THOUGHT_DETAINED and r = 7, the number is 7 % 3 + 1 = 2 and the key is
// GUEST_THOUGHT_DETAINED2. Returns -1 when the table has no such key.
std::int32_t Guest::AddThought(const char* prefix) {
    // Drawn before the lookup, so an unknown key uses up a random number too.
    const std::int32_t r = foundation::GameRand();
    // The key is the prefix and the number r % 3 + 1, put together in place
    // when that is one digit and the prefix short enough.
    const std::string_view front = prefix != nullptr ? std::string_view(prefix) : std::string_view();
    const std::int32_t number = r % 3 + 1;
    std::array<char, 128> built;
    // Declared outside the branch because key may point into it until the lookup is done.
    std::string long_key;
    const char* key = built.data();
    // The two extra bytes are the digit and the terminator, so a prefix of 126 characters still
    // fits and one of 127 takes the string path.
    if (number >= 0 && number <= 9 && front.size() + 2 <= built.size()) {
        std::memcpy(built.data(), front.data(), front.size());
        built[front.size()] = static_cast<char>('0' + number);
        built[front.size() + 1] = '\0';
    } else {
        long_key = std::string(front) + std::to_string(number);
        key = long_key.c_str();
    }
    const std::int32_t index = content::FindTextKey(key);
    if (index != -1) {
        // Shifted from the oldest end so that nothing is overwritten before it is copied; the
        // third thought drops out. Repeats are not filtered, and an unknown key leaves all three
        // as they were.
        thoughts[2] = thoughts[1];
        thoughts[1] = thoughts[0];
        thoughts[0] = index;
    }
    return index;
}

// The frame and the timer are set even when there is no icon sprite, so the timing works the same
// without one.
void Guest::SetMoodIconFrame(std::int32_t frame) {
    mood_icon_frame = frame;
    if (mood_icon != nullptr) {
        mood_icon->SetFrame(frame);
    }
    mood_icon_time = kMoodIconSeconds;
}

// The pending flag is cleared even if the previous icon is still up, so that thumb is dropped and
// not shown later. A good mark goes first, and a bad one pending at the same time waits for the
// next call.
void Guest::ShowThumbsOverlay() {
    std::int32_t frame = -1;
    if (last_good) {
        last_good = false;
        frame = 0;
    } else if (last_bad) {
        last_bad = false;
        frame = 1;
    }
    if (frame != -1 && mood_icon_time <= 0.0f) {
        SetMoodIconFrame(frame);
    }
}

// Skips the timer check of ShowThumbsOverlay, so it replaces an icon that is still showing and
// restarts its time.
void Guest::ShowThumbsDown() {
    SetMoodIconFrame(1);
}

void Guest::MarkGood() {
    last_good = true;
    ShowThumbsOverlay();
}

void Guest::MarkBad() {
    last_bad = true;
    ShowThumbsOverlay();
}

void Guest::PlayPurchaseSound(bool good) {
    const bool female = Type().gender != 0;
    if (good) {
        PlayRandomSound(female ? "guest_female_purchase_good" : "guest_male_purchase_good");
    } else {
        PlayRandomSound(female ? "guest_female_purchase_bad" : "guest_male_purchase_bad");
    }
}

// Records one thought on both sides: the guest keeps the text index, the building gets the text
// itself with the guest's id.
std::int32_t Guest::AddBuildingThought(building::Building& building, const std::string& prefix) {
    const std::int32_t index = AddThought(prefix.c_str());
    building.AddThought(content::GetTextString(index), id);
    return index;
}

// Gives an empty string when the object is not a building, has no definition, the world parameters
// are absent or the slot is out of range; callers then append nothing to their key prefix.
std::string Guest::CommodityKeyOf(const object::Base& object, std::int32_t slot) {
    const building::Building* building = dynamic_cast<const building::Building*>(&object);
    const content::WorldParams* params = content::WorldParams::Get();
    if (building == nullptr || building->definition == nullptr || params == nullptr) {
        return {};
    }
    const content::BuildingDefinition& def = *building->definition;
    // The slot must be below both the stated count and the real list size, since the two are
    // separate values.
    if (slot < 0 || slot >= def.commodity_count ||
        static_cast<std::size_t>(slot) >= def.commodity_ids.size()) {
        return {};
    }
    return params->GetCommodityName(def.commodity_ids[static_cast<std::size_t>(slot)]);
}

// Works on the destination building. Besides the thought and the thumb it lowers the variety
// opinion alone; current_score stays as it is.
bool Guest::AddCommodBeachClosed() {
    building::Building* building = TypedBuilding(destination_object);
    if (building != nullptr) {
        AddThought(
            ("GUEST_THOUGHT_BEACH_CLOSED_" + CommodityKeyOf(*building, desired_commodity_slot)).c_str());
        ShowThumbsDown();
        // Floored at 0 as every other opinion change is.
        opinion[kVariety] = static_cast<float>(std::max(0.0, opinion[kVariety] - Effect(Type(), 9)));
    }
    return Finish(building != nullptr, beach_closed_counter, counters::kAddCommodBeachClosed);
}

// Looks at the current building, not at destination_object as the beach and purchase thoughts do.
bool Guest::AddBuildingFullThought() {
    building::Building* building = TypedBuilding(current);
    if (building != nullptr) {
        const content::GuestDefinition& type = Type();
        const content::WorldParams* params = content::WorldParams::Get();
        // Without world parameters the key comes from the building's own definition.
        const std::int32_t index = AddThought(
            ("GUEST_THOUGHT_FULL_" + (params != nullptr ? params->GetBuildingKey(building->definition->id)
                                                        : building->definition->key))
                .c_str());
        // The index is handed on so the building gets the very variant the guest remembered;
        // another AddThought call would draw a new number.
        GiveUpCrowdedPurchase(*building, index, static_cast<float>(Effect(type, 3)),
                              static_cast<float>(Effect(type, 9)));
    }
    return Finish(building != nullptr, building_full_counter, counters::kAddBuildingFullThought);
}

void Guest::GiveUpCrowdedPurchase(building::Building& building, std::int32_t thought_index,
                                  float crowding_fall, float variety_fall) {
    missed_purchase = true;
    MarkBad();
    PlayPurchaseSound(false);
    building.AddThought(content::GetTextString(thought_index), id);
    current_score -= crowding_fall;
    opinion[kCrowding] -= crowding_fall;
    current_score -= variety_fall;
    opinion[kVariety] -= variety_fall;
    opinion[kVariety] = std::max(0.0f, opinion[kVariety]);
    opinion[kCrowding] = std::max(0.0f, opinion[kCrowding]);
    action_state = 0;
    MissedDesire();
    // Sent last, once the score, the opinions and the missed desire are settled, so the search
    // starts from finished values.
    PostToSelf(object::kChangeState, static_cast<std::int32_t>(states::kSearchDesire), 0.0f, false);
}

// Leaves a thought with the guest and the destination building, and changes neither score nor
// opinions.
bool Guest::AddIllPurchaseThought() {
    building::Building* building = TypedBuilding(destination_object);
    if (building != nullptr) {
        AddBuildingThought(*building,
                           "GUEST_THOUGHT_NICE_" + CommodityKeyOf(*building, desired_commodity_slot));
    }
    return Finish(building != nullptr, ill_purchase_counter, counters::kAddIllPurchaseThought);
}

bool Guest::AddThoughtIDidIt() {
    AddThought("GUEST_THOUGHT_DETAINED");
    return Finish(true, i_did_it_counter, counters::kAddThoughtIDidIt);
}

// Unlike AddThoughtIDidIt, this also costs 0.4 of every opinion and forces the thumbs-down icon.
bool Guest::AddThoughtIDidnt() {
    AddThought("GUEST_THOUGHT_DETAINED_FOR_NOTHING");
    LowerAll(opinion, 0.4f);
    ShowThumbsDown();
    return Finish(true, i_didnt_counter, counters::kAddThoughtIDidnt);
}

bool Guest::AddDrowningThought() {
    AddThought(Type().gender != 0 ? "GUEST_THOUGHT_FEMALE_DROWNING" : "GUEST_THOUGHT_MALE_DROWNING");
    return Finish(true, drowning_thought_counter, counters::kAddDrowningThought);
}

// The score loses 1.4 with no floor, while the opinions stop at 0. The thought stays with the
// guest alone, as no building is told.
bool Guest::DemolishedAsleep() {
    current_score -= 1.4f;
    missed_purchase = true;
    MarkBad();
    PlayPurchaseSound(false);
    AddThought("GUEST_THOUGHT_DEMOLISHED_ASLEEP");
    LowerAll(opinion, 0.2f);
    return Finish(true, demolished_asleep_counter, counters::kDemolishedAsleep);
}

// The thought and the thumb come with every call; only the ticker line is held back, through a
// time in the game context that all guests share.
bool Guest::NoPathToAccomadation() {
    AddThought("GUEST_THOUGHT_NO_PATH_ACCOM");
    GuestWorld& world = GetGuestWorld();
    game::GameContext& context = game::GameContext::Get();
    const float now = world.GameTime();
    // With calls at 100, 115 and 130, the later two stay silent, because each is 15 after the call
    // before it.
    if (now - context.noPathTickerTime > kNoPathTickerQuiet) {
        world.AddTickerText(content::LookupText("TICKER_MSG_GUEST_NO_PATH_TO_ACCOM"), id, kTickerValue);
    }
    ShowThumbsDown();
    // Refreshed on every call, so a steady stream of blocked guests keeps the ticker quiet.
    context.noPathTickerTime = now;
    return Finish(true, no_path_counter, counters::kNoPathToAccomadation);
}

// Adds a ticker line and no thought, without a quiet period. With activity set, slot 2 and r = 4,
// the number is 4 % 3 + 1 = 2 and the key is TICKER_MSG_NO_PATH_SEA2.
bool Guest::GenerateBlockedMessage() {
    const std::int32_t r = foundation::GameRand();
    std::string key;
    if (activity) {
        key = desired_commodity_slot == 2 ? "TICKER_MSG_NO_PATH_SEA" : "TICKER_MSG_NO_PATH_BEACH";
    } else {
        const content::WorldParams* params = content::WorldParams::Get();
        key = "TICKER_MSG_NO_PATH_" +
              (params != nullptr ? params->GetBuildingKey(current_type) : std::string());
    }
    key += std::to_string(r % 3 + 1);
    GetGuestWorld().AddTickerText(content::LookupText(key.c_str()), id, kTickerValue);
    return Finish(true, generate_blocked_counter, counters::kGenerateBlockedMessage);
}

}  // namespace tdm::guest
