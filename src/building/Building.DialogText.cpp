// The building dialogs' variables: the text each widget of a building's
// dialog shows, from the building, its definition, the world's managers and
// counts, and the construction manager's progress.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/BuildingServices.h"
#include "building/BuildingWorld_internal.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Fatal.h"
#include "foundation/NumberText.h"
#include "foundation/TextTemplate.h"
#include "foundation/WideNumberText.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/ScriptValue.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::building {

namespace {

// GetVariableText compares the requested name with a chain of exact names and prefixes, and the
// first match writes its text into the caller's buffer. Names ending in a number are split by
// Begins and SlotNumber, which give the slot to read. The small Write helpers turn a number, a
// text key or a template into wide text and all end in Write, which bounds the copy. A known name
// with no data behind it often writes nothing, so the buffer keeps what it held, while an unknown
// name is a fatal error.
constexpr std::uint8_t kGuestClass = 3;
constexpr std::uint8_t kMechanicClass = 8;
constexpr std::uint8_t kCleanerClass = 11;
constexpr float kProfitNearZero = 0.001f;

using foundation::TemplateArgument;

// The capacity is assumed here, not passed in, so every buffer handed to GetVariableText must have
// room for kVariableTextCapacity characters.
void Write(char16_t* out, std::u16string_view text) {
    foundation::CopyWideText(out, object::kVariableTextCapacity, text);
}

// A key without a text becomes an empty view, so callers need no null test. The view borrows the
// storage that LookupText returned.
std::u16string_view TextOf(const char* key) {
    const char16_t* text = content::LookupText(key);
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}
std::u16string_view TextOf(const std::string& key) { return TextOf(key.c_str()); }

void WriteKey(char16_t* out, const char* key) { Write(out, TextOf(key)); }
void WriteDecimal(char16_t* out, std::int64_t value) { Write(out, foundation::WideDecimal(value)); }
void WriteFixed(char16_t* out, float value, int decimals) { Write(out, foundation::WideFixed(value, decimals)); }
void WriteDollars(char16_t* out, float value) { Write(out, u"$" + foundation::WideFixed(value, 2)); }
void WriteMoney(char16_t* out, float value) { Write(out, foundation::WideMoney(value)); }

// A float shown with "%d": truncated towards zero, 0 outside the 64-bit range.
std::int32_t Whole(float value) { return static_cast<std::int32_t>(object::TruncateToInt64(value)); }

// The text of `key` as a template with integer arguments (the checked formatter).
void WriteTemplate(char16_t* out, const char* key, std::initializer_list<std::int64_t> values) {
    // Room for four values; the loop does not check, so a caller passing more needs a larger
    // array. Unused entries are cut off by the span built from count.
    std::array<TemplateArgument, 4> arguments{};
    std::size_t count = 0;
    for (const std::int64_t value : values) {
        arguments[count++] = TemplateArgument::Integer(value);
    }
    Write(out, foundation::FormatTextTemplate(TextOf(key), std::span<const TemplateArgument>(arguments.data(), count)));
}

// The whole hour of a time of day: its floor, 0 outside the 64-bit range.
std::int32_t HourOfTime(float hours) {
    return static_cast<std::int32_t>(object::TruncateToInt64(std::floor(static_cast<double>(hours))));
}

// The minutes past that hour cut down to a quarter: 0, 15, 30 or 45.
std::int32_t QuarterOfTime(float hours) {
    // For 13.8 the hour is 13 and the remaining 0.8 of an hour is 48 minutes, which shows as 45;
    // 13.2 leaves 12 minutes and shows as 0.
    const auto hour = static_cast<std::uint32_t>(object::TruncateToInt64(std::floor(static_cast<double>(hours))));
    const double minutes = (static_cast<double>(hours) - static_cast<double>(hour)) * 60.0;
    return minutes >= 45.0 ? 45 : minutes >= 30.0 ? 30 : minutes >= 15.0 ? 15 : 0;
}

// "BI_LAST_FAULT_FORMAT" of a day time and day, or the none text.
void WriteWhen(char16_t* out, float time, std::int32_t day, const char* none_key) {
    // Written as a negated comparison so that NaN, like a negative time, takes the none text. A
    // time of exactly 0 is midnight and counts as a real time.
    if (!(time >= 0.0f)) {
        WriteTemplate(out, none_key, {0, 0});
    } else {
        // Days are stored from 0 and shown from 1, so day 0 at 9.5 gives the arguments 9, 30 and
        // 1.
        WriteTemplate(out, "BI_LAST_FAULT_FORMAT", {HourOfTime(time), QuarterOfTime(time), day + 1});
    }
}

// The decimal number after a prefix, read as atoi reads it; false for a
// negative one (no slot or entry has it).
bool SlotNumber(std::string_view rest, std::size_t& number) {
    const std::int32_t value = foundation::ParseLeadingInt(rest);
    // A negative value wraps to a huge index here, so callers must test the result before they use
    // the number. They still have to compare it with the size of their own array.
    number = static_cast<std::size_t>(value);
    return value >= 0;
}

bool Begins(std::string_view name, std::string_view prefix, std::string_view& rest) {
    if (name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    rest = name.substr(prefix.size());
    return true;
}

bool AnyOfClass(std::uint8_t class_id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr && objects->CountOfType(class_id) > 0;
}

// The position in the name table is the number that a definition's behavior is compared with, so
// the order of that table matters. An unknown name gives -1.
std::int32_t BehaviorIndex(std::string_view name) {
    for (std::size_t i = 0; i < content::kBuildingBehaviorNames.size(); ++i) {
        if (content::kBuildingBehaviorNames[i] == name) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::u16string_view FixedTextKey(const content::FixedText& text) {
    // The array may be filled to its last character with no terminator, so strnlen stops at its
    // size and the std::string adds the terminator that the lookup needs.
    return TextOf(std::string(text.data(), strnlen(text.data(), text.size())));
}

// Status 3 reads "BI_REPAIR_REQUESTED" once a repair was asked for; the
// manager's keys otherwise (status 2 reads waiting when one was asked).
const char* RepairKey(std::int32_t status, const object::Prop& prop) {
    if (status == world::repair_status::kRepairRequired && (prop.called_repairing || prop.urgent_repairing)) {
        return "BI_REPAIR_REQUESTED";
    }
    return world::RepairStatusTextKey(status, &prop);
}

// The opening-hours keywords and the text key each shows.
struct HoursKeyword {
    const char* keyword;
    const char* key;
};
constexpr std::array<HoursKeyword, 5> kHoursKeywords = {{{"ALLHOURS", "BI_HOURS_ALLDAY"},
                                                         {"MORNING", "BI_HOURS_MORNING"},
                                                         {"DAY", "BI_HOURS_DAY"},
                                                         {"EVENING", "BI_HOURS_EVENING"},
                                                         {"NIGHT", "BI_HOURS_NIGHT"}}};

}  // namespace

// Returns 1 for open and 0 for closed. Only `which` 0 is worked out; any other value gives 1
// before breakdown, power or hours are considered.
std::int32_t Building::OpenHoursStatus(std::int32_t which) const {
    if (which != 0) {
        return 1;
    }
    if (repair_state == kBroken || closed_for_power) {
        return 0;
    }
    const world::World* world = detail::CurrentWorld();
    const std::int32_t hour = world != nullptr ? world::World::Hour(*world) : HourOfTime(detail::DayTime());
    const content::OpeningHours* hours = Hours();
    // Opening times are cut to whole hours, so 9.5 opens at 9. Missing hours give 0 for both ends,
    // which the equal case below treats as open all day.
    const auto start = static_cast<std::int32_t>(object::TruncateToInt64(hours != nullptr ? hours->open : 0.0f));
    const auto end = static_cast<std::int32_t>(object::TruncateToInt64(hours != nullptr ? hours->close : 0.0f));
    // The end hour is outside the range in this case: with 9 to 17, hour 16 is open and hour 17 is
    // closed.
    if (start <= hour && hour < end) {
        return 1;
    }
    // Reached when the hour is outside a same-day range. Equal ends mean open round the clock, and
    // a start before the end means closed. What is left wraps past midnight: with 22 to 4, hours
    // 23 and 4 are open and hour 5 is closed.
    if (start <= end) {
        return start == end ? 1 : 0;
    }
    // Hours past midnight: the end hour counts as open.
    return hour >= start || hour <= end ? 1 : 0;
}

// `out` is not cleared first, and several branches leave it untouched when their slot, manager or
// state is missing. A caller that needs empty text in those cases has to empty the buffer
// beforehand.
void Building::GetVariableText(const char* name, char16_t* out) {
    const std::string_view wanted(name);
    const content::WorldParams& params = *content::WorldParams::Get();
    // Negative when the building has no beer slot; the three beer branches test this before using
    // it as an index.
    const std::int32_t beer_slot = FindBeerSlot();
    std::string_view rest;
    std::size_t n = 0;
    if (wanted == "BUILDING_NAME") {
        Write(out, TextOf("BUILDING_NAME_" + definition->key));
    } else if (wanted == "BUILDING_OPEN") {
        if (open_status == kOpen || open_status == kClosed) {
            WriteKey(out, open_status == kOpen ? "OPEN" : "CLOSED");
        }
    } else if (wanted == "BUILDING_OPENHOURS") {
        const content::OpeningHours* hours = Hours();
        const char* key = nullptr;
        // The loop runs on after a match, but the keywords differ from each other, so at most one
        // entry can set the key. Without hours or a match the key stays null and the fixed message
        // is shown.
        for (const HoursKeyword& entry : kHoursKeywords) {
            if (hours != nullptr && foundation::EqualsIgnoringAsciiCase(hours->key, entry.keyword)) {
                key = entry.key;
            }
        }
        Write(out, key != nullptr ? TextOf(key) : std::u16string_view(u"HOURS KEYWORD NOT RECOGNISED"));
    } else if (wanted == "BUILDING_MAXGUESTS") {
        WriteDecimal(out, definition->guest_capacity);
    } else if (wanted == "BUILDING_CURRENTGUESTS") {
        WriteDecimal(out, guests);
    } else if (wanted == "BUILDING_SATISFACTION") {
        WriteFixed(out, satisfaction, 2);
    } else if (wanted == "BUILDING_INCOMETODAY$") {
        WriteMoney(out, income_today);
    } else if (wanted == "BUILDING_COSTTODAY$") {
        WriteMoney(out, cost_today);
    } else if (wanted == "BUILDING_PROFITTODAY$") {
        WriteMoney(out, profit_today);
    } else if (wanted == "BUILDING_AVERAGEPROFIT$") {
        WriteMoney(out, average_profit);
    } else if (wanted == "BUILDING_POWER") {
        // The demand is stored unsigned; a producer's is negative.
        const auto demand = static_cast<std::int64_t>(static_cast<std::int32_t>(power_consumption));
        // A demand stored as 4294967286 reads back as -10, a producer of 10. It shows 10 while the
        // building is open and 0 otherwise; a consumer's demand shows whether it is open or not.
        WriteDecimal(out, demand >= 0 ? demand : (open_status == kOpen ? -demand : 0));
    } else if (wanted == "BUILDING_OUTPUT_POWER") {
        WriteDecimal(out, GetPowerOutput());
    } else if (wanted == "BUILDING_POWER_TITLE") {
        WriteKey(out, static_cast<std::int32_t>(power_consumption) < 0 ? "BI_POWER_OUTPUT" : "BI_POWER");
    } else if (wanted == "BUILDING_AGE") {
        if (age == 0) {
            WriteTemplate(out, "BI_BUILD_AGE_NEW", {0});
        } else if (age == 1) {
            WriteTemplate(out, "BI_BUILD_AGE_1", {0});
        } else {
            WriteTemplate(out, "BI_BUILD_AGE_N", {age});
        }
    } else if (wanted == "BUILDING_LAST_FAULT") {
        WriteWhen(out, last_fault_day_time, last_fault_day, "BI_LAST_FAULT_NONE");
    } else if (wanted == "BUILDING_LASTINSPECT") {
        WriteWhen(out, last_repair_day_time, last_repair_day, "BI_LAST_INSPECT_NONE");
    } else if (wanted == "BUILDING_NUMFAULTS") {
        WriteDecimal(out, faults);
    } else if (wanted == "BUILDING_REPAIRSTATE") {
        static constexpr std::array<const char*, 4> kStates = {"GOOD", "POOR", "DANGEROUS", "BROKEN"};
        // The table is indexed by the state itself, so its order must follow the repair state
        // numbers and a new state needs an entry here. A state outside the range writes nothing.
        if (repair_state >= 0 && repair_state <= kBroken) {
            WriteKey(out, kStates[static_cast<std::size_t>(repair_state)]);
        }
    } else if (wanted == "BUILDING_REPAIRSTATUS") {
        world::World* world = detail::CurrentWorld();
        world::RepairManager* repairs = world != nullptr ? world->repair() : nullptr;
        // The empty string stands for "nothing to show" when there is no repair manager, and the
        // test on its first character then skips the lookup.
        const char* key = repairs != nullptr ? RepairKey(repairs->GetJobStatus(id), *this)
                                             : "";
        if (key[0] != '\0') {
            WriteKey(out, key);
        }
    } else if (wanted == "BUILDING_CLEANINGSTATUS") {
        world::World* world = detail::CurrentWorld();
        world::CleaningManager* cleaning = world != nullptr ? world->cleaning() : nullptr;
        const char* key = cleaning != nullptr ? world::CleaningStatusTextKey(cleaning->GetJobStatus(id)) : "";
        if (key[0] != '\0') {
            WriteKey(out, key);
        }
    } else if (wanted == "BUILDING_REPAIRINTERVAL") {
        WriteDecimal(out, user_repair_interval);
    } else if (wanted == "BUILDING_NUMVISITS") {
        WriteDecimal(out, visits_today);
    } else if (wanted == "BUILDING_SINCECLEANED") {
        WriteDecimal(out, visits_since_cleaned);
    } else if (wanted == "BI_CALL_CLEANER_STATE") {
        // Gives 1 only while at least one cleaner exists and no urgent cleaning has been asked
        // for. The mechanic's state below follows the same rule.
        WriteDecimal(out, AnyOfClass(kCleanerClass) && !urgent_cleaning ? 1 : 0);
    } else if (wanted == "BI_CALL_MECHANIC_STATE") {
        WriteDecimal(out, AnyOfClass(kMechanicClass) && !urgent_repairing ? 1 : 0);
    } else if (wanted == "BUILDING_BEERCOST") {
        if (beer_slot >= 0) {
            WriteDollars(out, commodity_cost[static_cast<std::size_t>(beer_slot)]);
        }
    } else if (wanted == "BUILDING_BEERPROFIT$") {
        if (beer_slot >= 0) {
            const auto slot = static_cast<std::size_t>(beer_slot);
            WriteDollars(out, commodity_price[slot] - commodity_cost[slot]);
        }
    } else if (wanted == "BUILDING_BEERPRICE") {
        if (beer_slot >= 0) {
            WriteFixed(out, commodity_price[static_cast<std::size_t>(beer_slot)], 2);
        }
    } else if (Begins(wanted, "BUILDING_THOUGHTS_", rest)) {
        // A missing thought writes empty text, unlike the price slots, so a line from an earlier
        // thought does not linger in the dialog.
        Write(out, SlotNumber(rest, n) && n < thoughts.size() ? std::u16string_view(thoughts[n]->text)
                                                              : std::u16string_view());
    } else if (Begins(wanted, "THOUGHTS_NAME_", rest)) {
        // The guest's name is its own dialog text.
        const object::Manager* objects = game::GetObjectManager();
        // The thought keeps the guest's id, not a pointer, because the guest may be gone by now.
        // The class is then checked, so an id that leads to some other kind of object writes no
        // name.
        object::Base* thinker =
            SlotNumber(rest, n) && n < thoughts.size() && objects != nullptr ? objects->FindById(thoughts[n]->guest)
                                                                            : nullptr;
        if (thinker != nullptr && thinker->type == kGuestClass) {
            thinker->GetVariableText("GUEST_NAME", out);
        }
    } else if (Begins(wanted, "COMMOD_PRICE_", rest)) {
        if (SlotNumber(rest, n) && n < kCommoditySlots) {
            WriteFixed(out, commodity_price[n], 2);
        }
    } else if (Begins(wanted, "COMMOD_NAME_", rest)) {
        const std::int32_t commodity =
            SlotNumber(rest, n) && n < kCommoditySlots ? SlotCommodity(static_cast<std::int32_t>(n)) : -1;
        // Beer has to be tested first: its text comes from the building's chosen beer, while every
        // other commodity is named by its own key. A cocktail bar shows the beer definition's
        // cocktail and other buildings its brand.
        if (commodity >= 0 && IsBeerCommodity(params, commodity)) {
            const content::BeerDefinition& served = params.BeerOrNone(beer);
            Write(out, FixedTextKey(definition->behavior == BehaviorIndex("cocktail_bar") ? served.cocktail
                                                                                          : served.brand));
        } else if (commodity >= 0) {
            Write(out, TextOf("COMMODITY_NAME_" + params.GetCommodityName(commodity)));
        }
    } else if (Begins(wanted, "COMMOD_PROFIT$_", rest)) {
        if (SlotNumber(rest, n) && n < kCommoditySlots) {
            const float profit = commodity_price[n] - commodity_cost[n];
            // Price and cost are floats, so equal amounts can leave a tiny remainder. One of
            // -0.0005 is within the limit and is passed on as plain 0, which avoids a negative
            // zero in the dialog.
            WriteDollars(out, std::fabs(profit) <= kProfitNearZero ? 0.0f : profit);
        }
    } else if (Begins(wanted, "COMMOD_PROFIT_", rest)) {
        if (SlotNumber(rest, n) && n < kCommoditySlots) {
            WriteFixed(out, commodity_price[n] - commodity_cost[n], 2);
        }
    } else if (wanted == "BEER_STRENGTH") {
        WriteFixed(out, beer_strength, 2);
    } else if (wanted == "BI_BUILDING_OPEN") {
        WriteDecimal(out, open_status != kOpen ? 1 : 0);
    } else if (Begins(wanted, "BI_BUILDING_OPEN_STATUS_", rest)) {
        // The number after the prefix goes straight to OpenHoursStatus, which accepts any value,
        // so no slot check is needed.
        WriteDecimal(out, OpenHoursStatus(foundation::ParseLeadingInt(rest)));
    } else if (wanted.starts_with("BUILDING_GUEST") &&
               (wanted == "BUILDING_GUESTARRTOTAL" || wanted == "BUILDING_GUESTARRTODAY" ||
                wanted == "BUILDING_GUESTDEPTOTAL" || wanted == "BUILDING_GUESTDEPTODAY" ||
                wanted == "BUILDING_GUESTUNTOTAL" || wanted == "BUILDING_GUESTUNTODAY")) {
        const world::World* world = detail::CurrentWorld();
        // Stays at zero when there is no world, so the template still gets three numbers. The
        // exact comparisons above matter: another name starting with BUILDING_GUEST falls through
        // to the later tests and ends as a fatal error.
        world::GenderCounts pair{};
        if (world != nullptr) {
            const world::GuestStatistics& counts = world->statistics;
            pair = wanted == "BUILDING_GUESTARRTOTAL"   ? counts.total_guest_arrivals
                   : wanted == "BUILDING_GUESTARRTODAY" ? counts.today_guest_arrivals
                   : wanted == "BUILDING_GUESTDEPTOTAL" ? counts.total_guest_departures
                   : wanted == "BUILDING_GUESTDEPTODAY" ? counts.today_guest_departures
                   : wanted == "BUILDING_GUESTUNTOTAL"  ? counts.total_unhappy_departures
                                                        : counts.today_unhappy_departures;
        }
        // The sum comes first and is widened to 64 bits before adding: counts of 12 and 8 give the
        // arguments 20, 12 and 8.
        WriteTemplate(out, "FP_GUEST_FORMAT",
                      {static_cast<std::int64_t>(pair[0]) + pair[1], pair[0], pair[1]});
    } else if (wanted == "BUILDING_CONFIRM_DEMOLISH") {
        WriteTemplate(out, "BI_CONFIRM_DEMOLISH", {definition->refund});
    } else if (wanted == "CONSTRUCT_AMOUNT%" || wanted == "CONSTRUCT_AMOUNT" || wanted == "DEMOLISH_AMOUNT%" ||
               wanted == "DEMOLISH_AMOUNT") {
        const BuildingConstruction* construction = GetBuildingConstruction();
        const bool demolition = wanted.starts_with("DEMOLISH");
        // Without a construction manager the work counts as complete, so the percentage shows 100.
        const float progress = construction == nullptr ? 1.0f
                               : demolition            ? construction->DemolitionProgress(id)
                                                       : construction->ConstructionProgress(id);
        if (wanted.back() == '%') {
            // The percentage is cut, not rounded: a progress of 0.456 gives 45, and 100 appears
            // only when the product reaches 100.
            Write(out, foundation::WidePercent(Whole(progress * 100.0f)));
        } else {
            WriteFixed(out, progress, 6);
        }
    } else if (wanted.size() > 5 && wanted.starts_with("EVENT") && wanted[5] >= '0' && wanted[5] <= '9') {
        // Exactly one digit is read as the slot. EVENT2_START_TIME gives slot 2 and the tail
        // _START_TIME, whereas EVENT12_PRICE gives slot 1 and a tail that matches nothing. An
        // unmatched tail or a slot out of range writes nothing and is not fatal.
        const auto slot = static_cast<std::size_t>(wanted[5] - '0');
        const std::string_view tail = wanted.substr(6);
        if (events != nullptr && slot < kShowSlots) {
            const BuildingEvents::EventSlot& event = events->slots[slot];
            if (tail.starts_with("_PRICE")) {
                WriteFixed(out, event.price, 6);
            } else if (tail == "_PROFIT") {
                WriteFixed(out, event.price - event.cost, 6);
            } else if (tail == "_START_TIME") {
                // The slot is shown counting from 1, so slot 2 starting at 20.5 gives the
                // arguments 3, 20 and 30.
                WriteTemplate(out, "BI_EVENT_TIME",
                              {static_cast<std::int64_t>(slot) + 1, HourOfTime(event.start), QuarterOfTime(event.start)});
            }
        }
    } else if (wanted == "STAFF_BEACH_OPEN") {
        const object::Grid* grid = game::GameContext::Get().grid;
        // Both area lists are checked for the index before IsAreaOpen is asked, and the beach
        // counts as open only if its sea area is open too. The sign test must come before the
        // casts, because -1 would become a huge index.
        const bool open = grid != nullptr && influence_area >= 0 &&
                          static_cast<std::size_t>(influence_area) < grid->beach_areas().size() &&
                          static_cast<std::size_t>(influence_area) < grid->sea_areas().size() &&
                          grid->IsAreaOpen(object::kBeachAreaKind, influence_area) &&
                          grid->IsAreaOpen(object::kSeaAreaKind, influence_area);
        WriteDecimal(out, open ? 1 : 0);
    } else if (wanted.starts_with("STAFF_BEACH_OPEN_STATUS_")) {
        WriteDecimal(out, male_staff == 0 && female_staff == 0 ? 0 : 1);
    } else {
        // The names come from scripts, so a new dialog variable needs a branch above before a
        // script may read it.
        foundation::FatalError("A script read unrecognized building variable \"%s\"", name);
    }
}

}  // namespace tdm::building
