// The guest dialog's variables: the text each widget of the dialog shows for
// the selected guest, and the self-test that reads them all.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "building/Building.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/TextTemplate.h"
#include "foundation/WideNumberText.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestServices.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/ScriptValue.h"

namespace tdm::guest {

namespace {

// Turns a variable name of the guest dialog into the text shown for one guest. GetVariableText
// compares the name with a chain of exact names and then with two prefixes, reads the matching
// fields and sends the result through the Write helpers into the caller's buffer. Words come from
// the text table by key, numbers are formatted on the spot, and an unknown name ends in
// FatalError. DialogVariableNames lists the names in a fixed order, and VariableTextFixture reads
// that list against the first guest after giving a few of its fields neutral values.
foundation::Counter text_counter(counters::kGetVariableText);

constexpr std::uint32_t kLeavingState = 41;
constexpr std::uint32_t kEnteringState = 40;
// Index of HEADACHE in kDesireVariableNames. The two must move together, since GetVariableText
// caps this one desire at 1.
constexpr std::size_t kHeadacheDesire = 4;
// Turns the sum of the opinions into their mean, so it holds only while there are seven of them.
constexpr float kOneSeventh = 1.0f / 7.0f;

// The desire names of the "GUEST_DESIRE_<name>" variables, in desire order.
constexpr std::array<const char*, kDesireCount> kDesireVariableNames = {
    "ACCOMDTN", "ALCOHOL",  "AMUSEMENT", "FIRSTAID", "HEADACHE", "MEALS",   "PARTYFUN", "SHOWER",  "SNACKS",
    "SOFTDRNK", "SOUVENIR", "SPORTFUN",  "SUNBATHE", "SWIMFUN",  "RELEIF",  "WATERFUN", "STROLL",  "LEAVE",
    "VANDAL",   "FIGHT",    "FLIRT",     "UMBRELS",  "SUNTAN",   "HARDSEX", "SLEEP",    "SCARED"};
// The position is the index into the guest's opinion array, so moving a name would show another
// opinion's value under it.
constexpr std::array<const char*, kOpinionCount> kOpinionVariableNames = {
    "BEAUTY", "CROWDING", "TOTTY", "PRICE", "VARIETY", "CLEANLINESS", "SAFETY"};

// The outdoor activities' keys by kind; kind 5 has none.
constexpr std::array<const char*, 7> kOutdoorActivityKeys = {
    "ACTIVITY_STROLLING", "ACTIVITY_SUNBATHING", "ACTIVITY_SWIMMING", "ACTIVITY_FIGHTING",
    "ACTIVITY_FLIRTING",  nullptr,               "ACTIVITY_PEEING"};
// The worst of today's spot kinds 0-10; null shows the best-nothing text.
constexpr std::array<const char*, 11> kWorstSpotKeys = {
    "GUEST_THOUGHT_WORST_STINKY_TOILET", "GUEST_THOUGHT_WORST_VOMIT",        "GUEST_THOUGHT_WORST_VANDALISM",
    "GUEST_THOUGHT_WORST_FIGHTING",      nullptr,                            nullptr,
    "GUEST_THOUGHT_WORST_QUEUE_CLOSED",  "GUEST_THOUGHT_WORST_QUEUE_BROKEN", "GUEST_THOUGHT_WORST_EATEN",
    "GUEST_THOUGHT_WORST_SHARK",         "GUEST_THOUGHT_WORST_DROWNED"};
// Shared by both halves of the day: unnamed best kinds and worst kinds without a key fall back to
// it.
constexpr const char* kBestNothing = "GUEST_THOUGHT_BEST_NOTHING";

// `out` must have room for kVariableTextCapacity characters, because the copy is given that size
// and cannot know the real one.
void Write(char16_t* out, std::u16string_view text) {
    foundation::CopyWideText(out, object::kVariableTextCapacity, text);
}

// A missing text becomes an empty view, so the widget stays blank; building a view straight from a
// null pointer would be undefined. The view does not own its characters.
std::u16string_view TextOf(const char* key) {
    const char16_t* text = content::LookupText(key);
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

void WriteKey(char16_t* out, const char* key) { Write(out, TextOf(key)); }
// Has to stay below the pointer version. With only this one visible, c_str() would convert back to
// a std::string and the call would recurse without end.
void WriteKey(char16_t* out, const std::string& key) { WriteKey(out, key.c_str()); }
void WriteFixed2(char16_t* out, float value) { Write(out, foundation::WideFixed(value, 2)); }

// A float shown with "%d": truncated towards zero, 0 outside the 64-bit range.
std::int32_t Whole(float value) { return static_cast<std::int32_t>(object::TruncateToInt64(value)); }

// The text of "STAFF_DAY_TEXT" with one day number, through the checked formatter.
void WriteDay(char16_t* out, std::int32_t day) {
    Write(out, foundation::FormatTextTemplate(TextOf("STAFF_DAY_TEXT"), {foundation::TemplateArgument::Integer(day)}));
}

// The strongest desire: ties to the lower index, 0 when none is above 0.
std::size_t TopDesire(const std::array<float, kDesireCount>& desires) {
    // Starting at 0 with a strict comparison gives both rules: 0.2, 0.7, 0.7 picks index 1, and a
    // list of zeros or negatives leaves index 0.
    std::size_t top = 0;
    float best = 0.0f;
    for (std::size_t i = 0; i < desires.size(); ++i) {
        if (desires[i] > best) {
            best = desires[i];
            top = i;
        }
    }
    return top;
}

// The index of `name` in `names`; -1 when none.
template <std::size_t N>
std::int32_t IndexOf(const std::array<const char*, N>& names, const char* name) {
    // strcmp needs a real string in each slot, so a table with null entries, such as
    // kOutdoorActivityKeys, cannot be searched this way.
    for (std::size_t i = 0; i < N; ++i) {
        if (std::strcmp(names[i], name) == 0) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Gives an empty key when there are no world parameters or the type lies outside 0 to
// building_count - 1. Callers look that key up like any other.
std::string BuildingNameKey(std::int32_t type) {
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr || type < 0 || type >= params->building_count) {
        return std::string();
    }
    return "BUILDING_NAME_" + params->GetBuildingKey(type);
}

// On a match `rest` points into `name` just past the prefix and lives as long as `name` does:
// "GUEST_DESIRE_MEALS" leaves "MEALS". Without a match `rest` keeps its old value.
bool Begins(const char* name, std::string_view prefix, const char*& rest) {
    if (std::strncmp(name, prefix.data(), prefix.size()) != 0) {
        return false;
    }
    rest = name + prefix.size();
    return true;
}

}  // namespace

const std::array<const char*, 53>& Guest::DialogVariableNames() {
    static const std::array<const char*, 53> names = [] {
        // Owns the characters the list points to. It is static so that they outlive the lambda,
        // and each string is set once and then left alone, since a later change could invalidate
        // the pointer c_str() gave.
        static std::array<std::string, kDesireCount + kOpinionCount> composed;
        std::array<const char*, 53> list = {
            "GUEST_NAME",          "GUEST_CURRENTACTIVITY", "GUEST_DESIRE",       "GUEST_DESIRE_0",
            "GUEST_THOUGHT_0",     "GUEST_THOUGHT_1",       "GUEST_THOUGHT_2",    "GUEST_BEST_TODAY",
            "GUEST_WORST_TODAY",   "GUEST_ILL",             "GUEST_OPINION_OVERALL", "GUEST_DRUNK",
            "GUEST_DRUNK_LEVEL",   "GUEST_SUNBURNT_LEVEL",  "GUEST_OXYGEN_LEVEL", "GUEST_HAPPY_PERCENT",
            "GUEST_HAPPY_VALUE",   "GUEST_CASH",            "GUEST_ARRIVED",      "GUEST_DEPART"};
        // The fixed names fill slots 0-19, the 26 desires take 20-45 and the 7 opinions 46-52,
        // which makes 53. A new name of any sort changes that size, and a new fixed name also
        // moves this start.
        std::size_t next = 20;
        for (std::size_t i = 0; i < kDesireCount; ++i) {
            composed[i] = std::string("GUEST_DESIRE_") + kDesireVariableNames[i];
            list[next++] = composed[i].c_str();
        }
        for (std::size_t i = 0; i < kOpinionCount; ++i) {
            composed[kDesireCount + i] = std::string("GUEST_OPINION_") + kOpinionVariableNames[i];
            list[next++] = composed[kDesireCount + i].c_str();
        }
        return list;
    }();
    return names;
}

// `name` must be a non-null, terminated string. Every branch but the fatal one writes `out`
// exactly once.
void Guest::GetVariableText(const char* name, char16_t* out) {
    text_counter.Bump();
    const std::string_view wanted(name);
    const char* rest = nullptr;
    if (wanted == "GUEST_NAME") {
        Write(out, display_name);
    } else if (wanted == "GUEST_CURRENTACTIVITY") {
        const char* key = "ACTIVITY_STROLLING";
        // Declared out here so that the characters `key` may point to last until WriteKey below.
        std::string composed;
        // Leaving and entering win over an outdoor activity, which wins over the building. A guest
        // who is searching, walking or without a live building keeps the strolling text.
        if (state == kLeavingState) {
            key = "ACTIVITY_LEAVING";
        } else if (state == kEnteringState) {
            key = "ACTIVITY_ENTERING";
        } else if (activity) {
            // With `activity` set, desired_commodity_slot is read as an outdoor activity kind and
            // not as a building's slot: 2 gives swimming, while 5, a negative value or 7 and above
            // give the unknown text.
            key = desired_commodity_slot >= 0 &&
                          static_cast<std::size_t>(desired_commodity_slot) < kOutdoorActivityKeys.size() &&
                          kOutdoorActivityKeys[static_cast<std::size_t>(desired_commodity_slot)] != nullptr
                      ? kOutdoorActivityKeys[static_cast<std::size_t>(desired_commodity_slot)]
                      : "ACTIVITY_UNKNOWN";
        } else if (state != states::kSearchDesire && state != states::kWalkAlongPath) {
            if (const building::Building* building = LiveBuilding(current)) {
                const content::BuildingDefinition& definition = *building->definition;
                const std::int32_t slot = desired_commodity_slot;
                // A slot the building does not sell reads as an unknown activity.
                key = "ACTIVITY_UNKNOWN";
                if (slot >= 0 && slot < definition.commodity_count &&
                    static_cast<std::size_t>(slot) < definition.commodity_ids.size()) {
                    composed = "ACTIVITY_" + content::WorldParams::Get()->GetCommodityName(
                                                 definition.commodity_ids[static_cast<std::size_t>(slot)]);
                    key = composed.c_str();
                }
            }
        }
        WriteKey(out, key);
    } else if (wanted == "GUEST_DESIRE" || wanted == "GUEST_DESIRE_0") {
        // Text keys use kDesireNames while variable names use kDesireVariableNames; both are
        // indexed by desire, so their orders must agree.
        WriteKey(out, std::string("GUEST_DESIRE_") + kDesireNames[TopDesire(desires)]);
    } else if (wanted == "GUEST_THOUGHT_0" || wanted == "GUEST_THOUGHT_1" || wanted == "GUEST_THOUGHT_2") {
        // The last character is the slot: "GUEST_THOUGHT_2" reads thoughts[2]. The exact names
        // tested above keep it within 0-2. An entry of -1 means no thought and gives an empty
        // text.
        const std::int32_t index = thoughts[static_cast<std::size_t>(wanted.back() - '0')];
        const char16_t* text = index != -1 ? content::GetTextString(index) : nullptr;
        Write(out, text != nullptr ? std::u16string_view(text) : std::u16string_view());
    } else if (wanted == "GUEST_BEST_TODAY") {
        // -2 marks a day without a best entry. Otherwise best_spot_opinion decides how best_type
        // is read: as a building type when false, as a spot kind when true.
        if (best == -2) {
            WriteKey(out, kBestNothing);
        } else if (!best_spot_opinion) {
            WriteKey(out, BuildingNameKey(best_type));
        } else {
            WriteKey(out, best_type == 4   ? "GUEST_THOUGHT_BEST_TOPLESS"
                          : best_type == 5 ? "GUEST_THOUGHT_BEST_WETTSHIRT"
                                           : kBestNothing);
        }
    } else if (wanted == "GUEST_WORST_TODAY") {
        if (worst == -2) {
            WriteKey(out, "GUEST_THOUGHT_WORST_NOTHING");
        } else if (!worst_spot_opinion) {
            WriteKey(out, BuildingNameKey(worst_type));
        } else {
            // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295 and
            // fails the size test.
            const auto kind = static_cast<std::uint32_t>(worst_type);
            const char* key = kind < kWorstSpotKeys.size() ? kWorstSpotKeys[kind] : nullptr;
            WriteKey(out, key != nullptr ? key : kBestNothing);
        }
    } else if (wanted == "GUEST_OPINION_OVERALL") {
        float sum = 0.0f;
        for (const float value : opinion) {
            sum += value;
        }
        WriteFixed2(out, sum * kOneSeventh);
    } else if (wanted == "GUEST_ILL") {
        WriteFixed2(out, food_ill);
    } else if (wanted == "GUEST_DRUNK" || wanted == "GUEST_DRUNK_LEVEL") {
        WriteFixed2(out, drunk);
    } else if (wanted == "GUEST_SUNBURNT_LEVEL") {
        // Burn is held as a negative number: -0.4 shows 0.40, -1.7 is capped at 1.00, and zero or
        // above shows 0.00.
        WriteFixed2(out, sunburn >= 0.0f ? 0.0f : (-sunburn < 1.0f ? -sunburn : 1.0f));
    } else if (wanted == "GUEST_OXYGEN_LEVEL") {
        Write(out, foundation::WideDecimal(oxygen));
    } else if (wanted == "GUEST_HAPPY_PERCENT") {
        // Whole cuts the fraction and does not round, so a happiness of 0.996 gives 99.
        Write(out, foundation::WidePercent(Whole(happiness * 100.0f)));
    } else if (wanted == "GUEST_HAPPY_VALUE") {
        WriteFixed2(out, happiness);
    } else if (wanted == "GUEST_CASH") {
        Write(out, u"$" + foundation::WideDecimal(Whole(cash)));
    } else if (wanted == "GUEST_ARRIVED") {
        // Days count from 0 but are shown from 1, so an arrival on day 0 reads as 1.
        WriteDay(out, day_arrived + 1);
    } else if (wanted == "GUEST_DEPART") {
        // Counted from the current day and not from day_arrived: 2 nights on day 4 give 2 + 4 + 1
        // = 7.
        WriteDay(out, nights_to_stay + GetGuestWorld().GameDay() + 1);
    } else if (std::int32_t desire = -1;
               Begins(name, "GUEST_DESIRE_", rest) && (desire = IndexOf(kDesireVariableNames, rest)) >= 0) {
        const float value = desires[static_cast<std::size_t>(desire)];
        // Only the headache is capped: 1.3 shows as 1.00 there but as 1.30 for another desire.
        WriteFixed2(out, static_cast<std::size_t>(desire) == kHeadacheDesire && value > 1.0f ? 1.0f : value);
    } else if (std::int32_t which = -1;
               Begins(name, "GUEST_OPINION_", rest) && (which = IndexOf(kOpinionVariableNames, rest)) >= 0) {
        WriteFixed2(out, opinion[static_cast<std::size_t>(which)]);
    } else {
        // A known prefix with an unknown ending also gets here, because IndexOf returns -1 for it.
        foundation::FatalError("A script read unrecognized guest variable \"%s\"", name);
    }
}

void Guest::VariableTextFixture() {
    const object::Manager* objects = game::GetObjectManager();
    Guest* guest = objects != nullptr && !objects->guests().empty() ? AsGuest(objects->guests().front()) : nullptr;
    if (guest == nullptr) {
        return;
    }
    // The guest shows a fresh guest's fields for the reads and gets its own back.
    const std::uint32_t state = guest->state;
    const bool activity = guest->activity;
    const std::int32_t best = guest->best;
    const std::int32_t worst = guest->worst;
    const std::array<std::int32_t, kThoughtCount> thoughts = guest->thoughts;
    // These values steer the reads away from other data: the search state without an activity
    // gives the strolling text and looks at no building, -2 takes the texts for nothing, and -1
    // skips the thought lookup.
    guest->state = states::kSearchDesire;
    guest->activity = false;
    guest->best = -2;
    guest->worst = -2;
    guest->thoughts.fill(-1);
    std::array<char16_t, object::kVariableTextCapacity> text{};
    // A listed name without a branch in GetVariableText would end in its FatalError, so the loop
    // holds the two against each other. The texts themselves are not compared with anything.
    for (const char* name : DialogVariableNames()) {
        guest->GetVariableText(name, text.data());
    }
    // The restore is plain code after the loop, so an early return added above it would leave the
    // guest with the neutral values.
    guest->state = state;
    guest->activity = activity;
    guest->best = best;
    guest->worst = worst;
    guest->thoughts = thoughts;
}

}  // namespace tdm::guest
