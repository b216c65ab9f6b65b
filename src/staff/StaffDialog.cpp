// The staff dialogs' variables: the texts a staff member shows the GUI
// (GetVariableText) and the settings the player changes (SetVariable), of
// the staff base and of the six working kinds. Each kind answers its own
// names and hands the rest to the base's handling.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "building/Building.h"
#include "content/StaffDefinition.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/TextTemplate.h"
#include "object/Manager.h"
#include "object/ScriptValue.h"
#include "staff/Staff.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"

namespace tdm::staff {

namespace {

// Each counter is bumped first thing in its function, before the name is examined, so it counts
// requests and not successful answers.
foundation::Counter base_text_counter(counters::kStaffTextBase);
foundation::Counter builder_text_counter(counters::kBuilderText);
foundation::Counter cleaner_text_counter(counters::kCleanerText);
foundation::Counter lifeguard_text_counter(counters::kLifeguardText);
foundation::Counter mechanic_text_counter(counters::kMechanicText);
foundation::Counter rep_text_counter(counters::kRepText);
foundation::Counter guard_text_counter(counters::kSecurityGuardText);
foundation::Counter base_set_counter(counters::kStaffSetVariable);
foundation::Counter builder_set_counter(counters::kBuilderSetVariable);
foundation::Counter cleaner_set_counter(counters::kCleanerSetVariable);
foundation::Counter lifeguard_set_counter(counters::kLifeguardSetVariable);
foundation::Counter mechanic_set_counter(counters::kMechanicSetVariable);
foundation::Counter rep_set_counter(counters::kRepSetVariable);
foundation::Counter guard_set_counter(counters::kSecurityGuardSetVariable);

// The top mantissa bit of a 32-bit float, which marks a NaN as quiet. SecurityGuard::SetVariable
// sets it on incoming NaNs.
constexpr std::uint32_t kQuietNanBit = 0x00400000;
// The floor for a stored wage: an offer of 3 is stored as 5, an offer of 12 as 12.
constexpr std::int32_t kLowestWage = 5;
// Multiplies a daily wage in two texts, the member's own and the recommended one. A wage of 30
// shows as "$300".
constexpr std::int32_t kSeveranceDays = 10;

// --- Writing texts ---

// The text into the caller's buffer, cut to its capacity (never inside a
// surrogate pair), with the terminator.
void Write(char16_t* out, std::u16string_view text) {
    // One place is held back for the terminator. The capacity is not passed in, so every caller's
    // buffer must hold at least kVariableTextCapacity units.
    std::size_t length = std::min(text.size(), kVariableTextCapacity - 1);
    // The check matters only when the text was really cut. If the last unit kept is a high
    // surrogate, its partner was cut off, so it is dropped too and the result is one unit shorter.
    if (length > 0 && length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) {
        --length;
    }
    std::copy_n(text.begin(), length, out);
    out[length] = u'\0';
}

// Widens each byte to one unit without decoding, which is right for ASCII only. Text in any other
// encoding must not come through here.
void WriteAscii(char16_t* out, std::string_view text) { Write(out, std::u16string(text.begin(), text.end())); }

// A key without a text writes an empty string, so the buffer never keeps an older text after this
// call.
void WriteKey(char16_t* out, const char* key) {
    const char16_t* text = content::LookupText(key);
    Write(out, text != nullptr ? std::u16string_view(text) : std::u16string_view());
}

// A float shown with "%d": truncated towards zero, 0 outside the 64-bit range.
std::int32_t Whole(float value) { return static_cast<std::int32_t>(object::TruncateToInt64(value)); }

// The format must take exactly one int and stay short: the longest number, "-2147483648", has 11
// characters and leaves room for a sign such as "$" or "%". A failed conversion returns a negative
// length and becomes an empty string.
std::string Formatted(const char* format, std::int32_t value) {
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, format, static_cast<int>(value));
    return std::string(digits, static_cast<std::size_t>(std::max(length, 0)));
}

void WriteDecimal(char16_t* out, std::int32_t value) { WriteAscii(out, Formatted("%d", value)); }
// The dollar sign comes before the minus, so -5 shows as "$-5".
void WriteMoney(char16_t* out, std::int32_t value) { WriteAscii(out, Formatted("$%d", value)); }
void WritePercent(char16_t* out, std::int32_t value) { WriteAscii(out, Formatted("%d%%", value)); }
void WriteFlag(char16_t* out, bool value) { WriteDecimal(out, value ? 1 : 0); }

// Shows six decimals, so 0.5 becomes "0.500000". snprintf returns the length it wanted, not the
// length it wrote, so the clamp keeps the view within the 399 characters the array can hold.
void WriteFixed(char16_t* out, float value) {
    char digits[400];  // "%f" of the largest float has 39 digits before the point
    const int length = std::snprintf(digits, sizeof digits, "%f", static_cast<double>(value));
    WriteAscii(out, std::string_view(digits, static_cast<std::size_t>(std::clamp(length, 0, 399))));
}

// The text of `key` as a template with one integer (through the checked formatter).
void WriteTemplate(char16_t* out, const char* key, std::int32_t value) {
    const char16_t* text = content::LookupText(key);
    Write(out, foundation::FormatTextTemplate(text != nullptr ? std::u16string_view(text) : std::u16string_view(),
                                              {foundation::TemplateArgument::Integer(value)}));
}

// Exact comparison, while Begins accepts anything after the prefix: "STAFF_WAGES" with a suffix
// still reaches the wage. In the chains below, a longer name must be tested before a prefix that
// would swallow it.
bool Is(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }
bool Begins(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

// Ids are looked up afresh on each request, since the building may be gone by then. Callers must
// test for null.
building::Building* BuildingById(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? building::AsBuilding(objects->FindById(id)) : nullptr;
}

// --- Activity texts ---

// A kind's activity keys by state from `first`; null entries show an empty text.
struct ActivityTable {
    // The key of a state is keys[state - first], so the order of each array is the order of the
    // state numbers. Inserting or removing an entry shifts every later state's text.
    std::uint32_t first;
    const char* const* keys;
    std::size_t count;
};

// States 95 to 103. Several states may share one text: 95, 101 and 102 all show BUILDER_RESTING.
constexpr const char* kBuilderActivity[] = {
    "BUILDER_RESTING",  "BUILDER_HEADING_HOME", "BUILDER_GOING_TO_BUILD", "BUILDER_GOING_TO_DEMOLISH",
    "BUILDER_BUILDING", "BUILDER_DEMOLISHING",  "BUILDER_RESTING",        "BUILDER_RESTING",
    "BUILDER_IDLE"};
constexpr const char* kCleanerActivity[] = {
    "CLEANER_CHOOSE_TASK",     "CLEANER_GOING_TO_REST",   "CLEANER_GOING_TO_REST",    "CLEANER_RESTING",
    "CLEANER_RESTING",         "CLEANER_GO_CLEAN_LITTER", "CLEANER_CLEANING_LITTER",  "CLEANER_GO_CLEAN_TOILET",
    "CLEANER_GO_CLEAN_BIN",    "CLEANER_CLEANING_BIN",    "CLEANER_GO_CLEAN_TOILET",  "CLEANER_CLEANING_TOILET",
    "CLEANER_CLEANING_TOILET", "CLEANER_IDLE"};
// States 78 to 87. The null stands for state 85 and has to stay, or 86 and 87 would show the wrong
// texts.
constexpr const char* kLifeguardActivity[] = {
    "LIFEGUARD_PATROL",  "LIFEGUARD_RESTING", "LIFEGUARD_RESCUE",  "LIFEGUARD_GOTO_TOWER", "LIFEGUARD_LEAVING_TOWER",
    "LIFEGUARD_ON_TOWER", "LIFEGUARD_TALKING", nullptr,            "LIFEGUARD_TELLOFF",    "LIFEGUARD_IDLE"};
constexpr const char* kMechanicActivity[] = {"MECHANIC_REPAIR",   "MECHANIC_RESTING",   "MECHANIC_HEAD_HOME",
                                             "MECHANIC_CHOOSE_JOB", "MECHANIC_GO_REST", "MECHANIC_GO_REPAIR",
                                             "MECHANIC_IDLE"};
constexpr const char* kRepActivity[] = {"REPRESENTATIVE_RESTING", "REPRESENTATIVE_PATROLLING",
                                        "REPRESENTATIVE_TALKING", nullptr, "REPRESENTATIVE_IDLE"};
constexpr const char* kSecurityGuardActivity[] = {
    "SECURITYGUARD_WAVE_HELLO",    "SECURITYGUARD_CHOOSE_TASK", "SECURITYGUARD_PATROL",   "SECURITYGUARD_GO_REST",
    "SECURITYGUARD_CHOOSE_ACTION", "SECURITYGUARD_RESTING",     "SECURITYGUARD_SUSPICIOUS", "SECURITYGUARD_REPRIMAND",
    "SECURITYGUARD_DETAIN",        "SECURITYGUARD_ESCORT",      "SECURITYGUARD_GO_REST",  "SECURITYGUARD_PATROL",
    "SECURITYGUARD_IDLE"};

// Apart from the reps' 7 to 11, the ranges follow one another without a gap: lifeguard from 78,
// mechanic from 88, builder from 95, cleaner from 104 and guard from 118 to 130. The base's own
// states 77 and 131 lie just outside, so a table that grows would run into its neighbour's
// numbers.
constexpr ActivityTable kBuilderStates = {95, kBuilderActivity, std::size(kBuilderActivity)};
constexpr ActivityTable kCleanerStates = {104, kCleanerActivity, std::size(kCleanerActivity)};
constexpr ActivityTable kLifeguardStates = {78, kLifeguardActivity, std::size(kLifeguardActivity)};
constexpr ActivityTable kMechanicStates = {88, kMechanicActivity, std::size(kMechanicActivity)};
constexpr ActivityTable kRepStates = {7, kRepActivity, std::size(kRepActivity)};
constexpr ActivityTable kSecurityGuardStates = {118, kSecurityGuardActivity, std::size(kSecurityGuardActivity)};

// The kind's activity text of its own states; false for another state.
bool WriteKindActivity(const ActivityTable& table, std::uint32_t state, char16_t* out) {
    // For the builder's table, state 103 gives index 8, the last entry, while 104 gives 9, equals
    // the count and is refused.
    if (state < table.first || state - table.first >= table.count) {
        return false;
    }
    const char* key = table.keys[state - table.first];
    // A null entry still counts as answered. Returning false would send the state on to the base,
    // which would show "Not done yet".
    if (key == nullptr) {
        Write(out, u"");
    } else {
        WriteKey(out, key);
    }
    return true;
}

// "STAFF_ACTIVITY" of a kind: its own states, then the base's.
bool KindActivity(const ActivityTable& table, Staff& staff, const char* name, char16_t* out) {
    // When this returns false nothing has been written, and the kind's function goes on to
    // StaffVariableText. That is how a builder in state 77 gets the base's REQUIRES_ATTENTION
    // text.
    return Is(name, "STAFF_ACTIVITY") && WriteKindActivity(table, staff.state, out);
}

// The names every working kind answers the same way.
bool WorkingKindText(Staff& staff, const char* name, char16_t* out, const char* title_key) {
    // The base's handler has no branch for these two names and would report them as unrecognized,
    // so a kind must try this function before handing a name on.
    if (Is(name, "STAFF_NAME")) {
        Write(out, staff.display_name);
    } else if (Is(name, "STAFF_JOB_TITLE")) {
        WriteKey(out, title_key);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// --- The staff base ---

const char* Staff::BaseActivityKey(std::uint32_t state, bool& known) {
    // The flag separates two results that both show no key text: state 0 is known and has an empty
    // key, while an unlisted state is unknown and returns null. Callers must test the flag before
    // they read the key.
    known = true;
    switch (state) {
    case 0:
        return "";
    case 1:
        return "STARTING_WORK";
    case 6:
    case kLeavingState:
        return "SACKED";
    case 77:
        return "REQUIRES_ATTENTION";
    case 131:
    case 132:
        return "BEING_DIRECTED";
    default:
        known = false;
        return nullptr;
    }
}

void Staff::GetVariableText(const char* name, char16_t* out) {
    // Counting is kept out of StaffVariableText so that the kinds can use that function without
    // adding to the base's counter.
    base_text_counter.Bump();
    StaffVariableText(name, out);
}

void Staff::StaffVariableText(const char* name, char16_t* out) {
    if (Is(name, "STAFF_ACTIVITY")) {
        bool known = false;
        const char* key = BaseActivityKey(state, known);
        if (!known) {
            Write(out, u"Not done yet");
        } else if (key[0] == '\0') {
            // The empty key is not looked up in the text table but written directly as an empty
            // text.
            Write(out, u"");
        } else {
            WriteKey(out, key);
        }
    } else if (Begins(name, "STAFF_WAGES")) {
        WriteDecimal(out, wage);
    } else if (Is(name, "STAFF_DAY_WAGES_$")) {
        // Multiplied as unsigned, because signed overflow is undefined in C++ while unsigned
        // arithmetic wraps.
        WriteMoney(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(wage) * kSeveranceDays));
    } else if (Is(name, "STAFF_HAPPY_PERCENT")) {
        // Happiness is a fraction here, and the percentage is cut, not rounded: 0.756 shows as
        // "75%".
        WritePercent(out, Whole(happiness * 100.0f));
    } else if (Is(name, "STAFF_HOME")) {
        if (const building::Building* building = BuildingById(home);
            building != nullptr && building->definition != nullptr) {
            // The building definition's key is appended to the prefix, so each building key needs
            // a "BUILDING_NAME_" text of its own. Without a home building or its definition, this
            // branch writes nothing.
            WriteKey(out, ("BUILDING_NAME_" + building->definition->key).c_str());
        }
    } else if (Is(name, "STAFF_HIRED_ON")) {
        WriteTemplate(out, "STAFF_DAY_TEXT", hired_on);
    } else if (Is(name, "STAFF_START_HOUR")) {
        WriteDecimal(out, start_time);
    } else if (Is(name, "STAFF_END_HOUR")) {
        WriteDecimal(out, end_time);
    } else if (Is(name, "STAFF_HOUR_SEP")) {
        WriteKey(out, "STAFFB_HOUR_SEP");
    } else if (Begins(name, "STAFF_FEEDBACK_MESS0")) {
        // The thought is read up to its first zero unit, whatever the size of its storage.
        Write(out, thoughts[0].data());
    } else if (Begins(name, "STAFF_FEEDBACK_MESS1")) {
        Write(out, thoughts[1].data());
    } else if (Begins(name, "STAFF_FEEDBACK_MESS2")) {
        Write(out, thoughts[2].data());
    } else if (Is(name, "STAFF_DISMISS_CONFIRM")) {
        // Uses the definition's recommended wage, not the member's current one: 40 gives 400 in
        // the confirmation. Without a definition the amount is 0.
        const std::int32_t recommended = definition != nullptr ? definition->recommended_wage : 0;
        WriteTemplate(out, "STAFFB_DISMISS_CONFIRM",
                      static_cast<std::int32_t>(static_cast<std::uint32_t>(recommended) * kSeveranceDays));
    } else {
        // This is the end of the chain for every kind, so a dialog that uses a new variable name
        // needs a branch here or in the kind's own function first.
        foundation::FatalError("A script read unrecognized staff variable \"%s\"", name);
    }
}

void Staff::SetVariable(const char* name, const std::int32_t* value) {
    base_set_counter.Bump();
    StaffSetVariable(name, value);
}

void Staff::StaffSetVariable(const char* name, const std::int32_t* value) {
    if (!Begins(name, "STAFF_WAGES")) {
        foundation::FatalError("A script set unrecognized staff variable \"%s\"", name);
    }
    const auto offered = static_cast<std::uint32_t>(*value);
    // Has to run before the wage is overwritten, since the thought depends on the old wage. The
    // offer is compared before the floor applies: with a wage of 5, an offer of 3 stores a pay-cut
    // thought although the wage stays 5.
    StoreThought(static_cast<std::uint32_t>(wage) < offered ? feedback_bits::kPayRise : feedback_bits::kPayCut);
    wage = static_cast<std::int32_t>(std::max(offered, static_cast<std::uint32_t>(kLowestWage)));
    // Comes last, when both the thought and the new wage are in place.
    ApplyHappinessTarget();
}

// --- Builder ---

void Builder::GetVariableText(const char* name, char16_t* out) {
    builder_text_counter.Bump();
    if (KindActivity(kBuilderStates, *this, name, out) || WorkingKindText(*this, name, out, "STAFFB_TITLE_BUILDER")) {
        return;
    }
    if (Is(name, "BUILDER_CURRENT_BUILD")) {
        // The building writes its own name into the buffer. The branch returns even when there is
        // no building, because the base's handler does not know this name.
        if (building::Building* building = BuildingById(destination_object); building != nullptr) {
            building->GetVariableText("BUILDING_NAME", out);
        }
        return;
    }
    StaffVariableText(name, out);
}

void Builder::SetVariable(const char* name, const std::int32_t* value) {
    builder_set_counter.Bump();
    StaffSetVariable(name, value);
}

// --- Cleaner ---

void Cleaner::GetVariableText(const char* name, char16_t* out) {
    cleaner_text_counter.Bump();
    // Cleared first, because some branches write nothing, such as STAFF_HOME without a building.
    // The dialog then shows an empty text instead of what the buffer held before.
    out[0] = u'\0';
    if (KindActivity(kCleanerStates, *this, name, out) || WorkingKindText(*this, name, out, "STAFFB_TITLE_CLEANER")) {
        return;
    }
    if (Is(name, "CLEANER_TOILETS")) {
        // The CLEANER_ names are the settings that SetVariable stores. The three names after them
        // show the day's tallies and cannot be set.
        WriteDecimal(out, clean_toilets);
    } else if (Is(name, "CLEANER_BINS")) {
        WriteDecimal(out, clean_bins);
    } else if (Is(name, "CLEANER_LITTER")) {
        WriteDecimal(out, clean_litter);
    } else if (Is(name, "TOILETS_CLEANED")) {
        WriteDecimal(out, toilets_today);
    } else if (Is(name, "BINS_EMPTIED")) {
        WriteDecimal(out, bins_today);
    } else if (Is(name, "LITTER_SWEPT")) {
        WriteDecimal(out, litter_today);
    } else {
        StaffVariableText(name, out);
    }
}

void Cleaner::SetVariable(const char* name, const std::int32_t* value) {
    cleaner_set_counter.Bump();
    // Only the low byte is kept: 1 stores 1, while 256 stores 0. The value is not reduced to a
    // flag, so the getter shows the stored number itself.
    const auto low_byte = static_cast<std::uint8_t>(*value & 0xFF);
    if (Is(name, "CLEANER_TOILETS")) {
        clean_toilets = low_byte;
    } else if (Is(name, "CLEANER_BINS")) {
        clean_bins = low_byte;
    } else if (Is(name, "CLEANER_LITTER")) {
        clean_litter = low_byte;
    } else {
        StaffSetVariable(name, value);
    }
}

// --- Lifeguard ---

void Lifeguard::GetVariableText(const char* name, char16_t* out) {
    lifeguard_text_counter.Bump();
    out[0] = u'\0';
    if (KindActivity(kLifeguardStates, *this, name, out) ||
        WorkingKindText(*this, name, out, "STAFFB_TITLE_LIFEGUARD")) {
        return;
    }
    if (Is(name, "RESCUE_ATTEMPTS_TODAY")) {
        // Attempts are the rescues plus the drownings: 3 saved and 1 drowned show as "4", while
        // RESCUES_TODAY shows "3".
        WriteDecimal(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(saves) + static_cast<std::uint32_t>(drowned)));
    } else if (Is(name, "RESCUES_TODAY")) {
        WriteDecimal(out, saves);
    } else if (Is(name, "STAFF_BEACH_OPEN")) {
        if (const building::Building* post = BuildingById(home); post != nullptr) {
            // Whether the beach is open is not kept in the lifeguard. It is read from the home
            // building, so every lifeguard with that home shows the same answer.
            WriteFlag(out, post->IsAreaAccess(0));
        }
    } else if (Begins(name, "STAFF_BEACH_OPEN_STATUS_")) {
        // The answer is fixed and does not depend on the building. The exact test for
        // STAFF_BEACH_OPEN above does not catch these longer names.
        Write(out, u"1");
    } else {
        StaffVariableText(name, out);
    }
}

void Lifeguard::SetVariable(const char* name, const std::int32_t* value) {
    lifeguard_set_counter.Bump();
    if (!Is(name, "STAFF_BEACH_OPEN")) {
        StaffSetVariable(name, value);
        return;
    }
    // Open: beach and sea (0); closed: the beach alone (1).
    if (building::Building* post = BuildingById(home); post != nullptr) {
        // The getter asks the building about the same access value 0, so the two must change
        // together. A lifeguard without a home building ignores the setting.
        post->SetAreaAccess(*value != 0 ? 0 : 1);
    }
}

// --- Mechanic ---

namespace {

// The job bit a mechanic's dialog variable names; 0 for another name.
std::uint32_t MechanicJobBit(const char* name) {
    // Reading and setting both go through this function, so a job's name is bound to its bit in
    // one place. MECHANIC_REPAIR is here the name of a variable, while in the activity table the
    // same string is the key of a text.
    if (Is(name, "MECHANIC_REPAIR")) {
        return kMechanicBreakdowns;
    }
    if (Is(name, "MECHANIC_VANDALS")) {
        return kMechanicVandalism;
    }
    if (Is(name, "MECHANIC_WATER")) {
        return kMechanicWatering;
    }
    return 0;
}

}  // namespace

void Mechanic::GetVariableText(const char* name, char16_t* out) {
    mechanic_text_counter.Bump();
    out[0] = u'\0';
    if (KindActivity(kMechanicStates, *this, name, out) ||
        WorkingKindText(*this, name, out, "STAFFB_TITLE_MECHANIC")) {
        return;
    }
    if (const std::uint32_t bit = MechanicJobBit(name); bit != 0) {
        // Shows "1" or "0" whatever the position of the bit, as WriteFlag takes a truth value and
        // not the masked number.
        WriteFlag(out, (jobs & bit) != 0);
    } else if (Is(name, "INSPECT_TODAY")) {
        WriteDecimal(out, inspections_today);
    } else if (Is(name, "REPAIRS_TODAY")) {
        WriteDecimal(out, repairs_today);
    } else if (Is(name, "VANDAL_REPAIRS_TODAY")) {
        WriteDecimal(out, vandals_today);
    } else if (Is(name, "WATERED_TODAY")) {
        WriteDecimal(out, watered_today);
    } else {
        StaffVariableText(name, out);
    }
}

void Mechanic::SetVariable(const char* name, const std::int32_t* value) {
    mechanic_set_counter.Bump();
    if (const std::uint32_t bit = MechanicJobBit(name); bit != 0) {
        // Only the value's lowest bit decides: 1 and 3 switch the job on, 0 and 2 switch it off.
        // The other jobs' bits are left as they were.
        jobs = (*value & 1) != 0 ? (jobs | bit) : (jobs & ~bit);
    } else {
        StaffSetVariable(name, value);
    }
}

// --- Rep ---

void Rep::GetVariableText(const char* name, char16_t* out) {
    rep_text_counter.Bump();
    out[0] = u'\0';
    if (KindActivity(kRepStates, *this, name, out) || WorkingKindText(*this, name, out, "STAFFB_TITLE_REP")) {
        return;
    }
    if (Is(name, "GUESTS_TODAY")) {
        WriteDecimal(out, guests_talked_to_today);
    } else if (Is(name, "HAPPINESS_BOOST_TODAY")) {
        // Unlike the base's happiness, this number is already in percent and is not multiplied by
        // 100: 12.7 shows as "12%".
        WritePercent(out, Whole(happiness_boost_today));
    } else if (Is(name, "REP_GUEST_TIME")) {
        WriteFixed(out, time_with_guests);
    } else {
        StaffVariableText(name, out);
    }
}

void Rep::SetVariable(const char* name, const std::int32_t* value) {
    rep_set_counter.Bump();
    if (Is(name, "REP_GUEST_TIME")) {
        // The integer carries the bits of a float, not a number to convert: 0x3F000000 becomes
        // 0.5, which the getter shows as "0.500000". A caller that passes a plain 1 would store a
        // value close to zero.
        time_with_guests = std::bit_cast<float>(*value);
    } else {
        StaffSetVariable(name, value);
    }
}

// --- Security guard ---

void SecurityGuard::GetVariableText(const char* name, char16_t* out) {
    guard_text_counter.Bump();
    out[0] = u'\0';
    if (KindActivity(kSecurityGuardStates, *this, name, out) ||
        WorkingKindText(*this, name, out, "STAFFB_TITLE_SECURITY")) {
        return;
    }
    if (Is(name, "GUARD_CAUTIONED_TODAY")) {
        WriteDecimal(out, cautioned);
    } else if (Is(name, "GUARD_DETAINED_TODAY")) {
        WriteDecimal(out, jailed);
    } else if (Is(name, "GUARD_FINES_TODAY_$")) {
        // Fines are kept as floats and shown as whole dollars, cut towards zero: 49.9 shows as
        // "$49".
        WriteMoney(out, Whole(fine_total_today));
    } else if (Is(name, "SECURITY_HARSHNESS")) {
        WriteFixed(out, tolerance);
    } else if (Begins(name, "GUARD_FINE_MINOR")) {
        // The two fine amounts can be read here, but SetVariable has no branch for them and would
        // pass them to the base, which accepts only wages.
        WriteMoney(out, Whole(minor_fine_amount));
    } else if (Begins(name, "GUARD_FINE_SERIOUS")) {
        WriteMoney(out, Whole(serious_fine_amount));
    } else {
        StaffVariableText(name, out);
    }
}

void SecurityGuard::SetVariable(const char* name, const std::int32_t* value) {
    guard_set_counter.Bump();
    if (!Is(name, "SECURITY_HARSHNESS")) {
        StaffSetVariable(name, value);
        return;
    }
    auto bits = static_cast<std::uint32_t>(*value);
    // The value arrives as float bits. A NaN is made quiet while still an integer, so that the
    // tolerance never holds a signalling one; other values pass unchanged.
    if (std::isnan(std::bit_cast<float>(bits))) {
        bits |= kQuietNanBit;
    }
    tolerance = std::bit_cast<float>(bits);
    // The level is derived from the tolerance and stored separately, so it must be computed again
    // after each change.
    ToleranceLevel();
}

void SecurityGuard::ToleranceLevel() {
    const std::int64_t level = object::TruncateToInt64(static_cast<double>(tolerance * 5.0f));
    // Maps a tolerance from 0 upwards to three levels, in steps of a fifth: 0.3 gives 1.5, cut to
    // 1, so level 0; 0.5 gives 2.5, cut to 2, so level 1; 0.7 gives 3.5, cut to 3, so level 2. The
    // borders are thus at 0.4 and 0.6.
    tolerance_level = level == 0 || level == 1 ? 0 : level == 2 ? 1 : 2;
}

}  // namespace tdm::staff
