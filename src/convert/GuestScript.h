// The original game's guest scripts, read into guest sets.
//
// A script (its bytes already turned back from their inverted form) is a
// sequence of double-quoted tokens; everything outside quotes is ignored and
// a quote cannot be escaped. GUEST_<key> declares a guest type; <key>_<FIELD>
// followed by one value (two for a range field) sets a field of that type;
// SURNAME, MALENAME and FEMALENAME followed by a name key add to the name
// pools. Numbers are read the lenient way the original reader reads them
// (atof, atoi). Every message a script can cause is one line; those tied to a
// token start with "byte <offset of its opening quote>: ".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::convert {

// The text between two double quotes and the offset of the opening one.
struct GuestScriptToken {
    std::string text;
    std::size_t offset = 0;
};

// The single-number fields of a guest type, in record order.
inline constexpr std::array<std::string_view, 19> kGuestNumberFields = {
    "MONEY",        "LITTER",        "ATTRACTIVE",    "ATTRACTIVE_PREF", "SWIM_ENERGY",     "SWIM_DIST",
    "SUNBURN_TIME", "DRUNKDECAY",    "FLIRTDECAY",    "FIGHTDECAY",      "VANDALISEDECAY",  "ILL_DECAY",
    "START_BLADDER", "START_FIGHT",  "START_FLIRT",   "START_ILL",       "START_DRUNK",     "START_SUNBURN",
    "START_VANDALISE",
};

// The document object a range field belongs to; kTop for the two members
// sleep_time and wake_time of the type itself.
enum class GuestRangeGroup : std::uint8_t { kPreferences, kTolerances, kOpinionEffects, kOpinionStart, kTop };

// A two-number field: its script name, its group and its document member.
struct GuestRangeField {
    std::string_view name;
    GuestRangeGroup group;
    std::string_view member;
};

inline constexpr std::array<GuestRangeField, 36> kGuestRangeFields = {{
    {"ALCOHOLPREF", GuestRangeGroup::kPreferences, "alcohol"},
    {"AMUSEMENTPREF", GuestRangeGroup::kPreferences, "amusement"},
    {"MEALSPREF", GuestRangeGroup::kPreferences, "meals"},
    {"PARTYFUNPREF", GuestRangeGroup::kPreferences, "party_fun"},
    {"SNACKSPREF", GuestRangeGroup::kPreferences, "snacks"},
    {"SOFTDRINKSPREF", GuestRangeGroup::kPreferences, "soft_drinks"},
    {"SOUVENIRSPREF", GuestRangeGroup::kPreferences, "souvenirs"},
    {"SPORTSFUNPREF", GuestRangeGroup::kPreferences, "sports_fun"},
    {"SUNBATHEPREF", GuestRangeGroup::kPreferences, "sunbathe"},
    {"SWIMMINGPREF", GuestRangeGroup::kPreferences, "swimming"},
    {"WATERFUNPREF", GuestRangeGroup::kPreferences, "water_fun"},
    {"STROLLPREF", GuestRangeGroup::kPreferences, "stroll"},
    {"SLEEPPREF", GuestRangeGroup::kPreferences, "sleep"},
    {"BEAUTYTOL", GuestRangeGroup::kTolerances, "beauty"},
    {"CROWDINGTOL", GuestRangeGroup::kTolerances, "crowding"},
    {"TOTTYTOL", GuestRangeGroup::kTolerances, "attractiveness"},
    {"PRICETOL", GuestRangeGroup::kTolerances, "price"},
    {"VARIETYTOL", GuestRangeGroup::kTolerances, "variety"},
    {"CLEANLINESSTOL", GuestRangeGroup::kTolerances, "cleanliness"},
    {"SAFETYTOL", GuestRangeGroup::kTolerances, "safety"},
    {"BEAUTY_EFFECT", GuestRangeGroup::kOpinionEffects, "beauty"},
    {"CROWDING_EFFECT", GuestRangeGroup::kOpinionEffects, "crowding"},
    {"TOTTY_EFFECT", GuestRangeGroup::kOpinionEffects, "attractiveness"},
    {"PRICE_EFFECT", GuestRangeGroup::kOpinionEffects, "price"},
    {"VARIETY_EFFECT", GuestRangeGroup::kOpinionEffects, "variety"},
    {"CLEANLINESS_EFFECT", GuestRangeGroup::kOpinionEffects, "cleanliness"},
    {"SAFETY_EFFECT", GuestRangeGroup::kOpinionEffects, "safety"},
    {"BEAUTY_START", GuestRangeGroup::kOpinionStart, "beauty"},
    {"CROWDING_START", GuestRangeGroup::kOpinionStart, "crowding"},
    {"TOTTY_START", GuestRangeGroup::kOpinionStart, "attractiveness"},
    {"PRICE_START", GuestRangeGroup::kOpinionStart, "price"},
    {"VARIETY_START", GuestRangeGroup::kOpinionStart, "variety"},
    {"CLEANLINESS_START", GuestRangeGroup::kOpinionStart, "cleanliness"},
    {"SAFETY_START", GuestRangeGroup::kOpinionStart, "safety"},
    {"SLEEPTIME", GuestRangeGroup::kTop, "sleep_time"},
    {"WAKETIME", GuestRangeGroup::kTop, "wake_time"},
}};

// A limit field after "MAX_" and its document member.
struct GuestMaximumField {
    std::string_view name;
    std::string_view member;
};

// The original spells ACCOMODATION with one M.
inline constexpr std::array<GuestMaximumField, 26> kGuestMaximumFields = {{
    {"ACCOMODATION", "accommodation"}, {"ALCOHOL", "alcohol"},
    {"AMUSEMENT", "amusement"},        {"FIRSTAID", "first_aid"},
    {"HEADACHE", "headache"},          {"MEALS", "meals"},
    {"PARTYFUN", "party_fun"},         {"SHOWER", "shower"},
    {"SNACKS", "snacks"},              {"SOFTDRINKS", "soft_drinks"},
    {"SOUVENIRS", "souvenirs"},        {"SPORTSFUN", "sports_fun"},
    {"SUNBATHE", "sunbathe"},          {"SWIMFUN", "swim_fun"},
    {"TOILET", "toilet"},              {"WATERSPORTSFUN", "water_sports_fun"},
    {"STROLL", "stroll"},              {"LEAVE", "leave"},
    {"VANDALISE", "vandalise"},        {"FIGHT", "fight"},
    {"FLIRT", "flirt"},                {"UMBRELLAS", "umbrellas"},
    {"SUNTAN", "suntan"},              {"HARDSEX", "intimacy"},
    {"SLEEP", "sleep"},                {"SCARED", "scared"},
}};

// Low and high end of a range field.
struct GuestRange {
    float low = 0.0F;
    float high = 0.0F;
};

// One guest type as read; zeroed by its GUEST_ token. The arrays follow the
// field tables above.
struct GuestScriptType {
    std::string key;     // as written, at most 63 characters
    std::string name;    // at most 127 bytes
    std::string sprite;  // at most 255 bytes
    bool gender_set = false;
    bool female = false;
    std::int32_t default_sprite = 0;
    std::uint8_t colour = 0;
    std::uint8_t drunk_type = 0;  // 0 none, 1 tired, 2 flirt, 3 fight, 4 vandalise
    std::uint8_t nights_min = 0;
    std::uint8_t nights_max = 0;
    std::array<float, kGuestNumberFields.size()> numbers{};
    std::array<GuestRange, kGuestRangeFields.size()> ranges{};
    std::array<std::int32_t, kGuestMaximumFields.size()> maxima{};
};

// The name keys of a script, each in script order.
struct GuestNamePools {
    std::vector<std::string> surnames;  // at most 600
    std::vector<std::string> male;      // at most 140
    std::vector<std::string> female;    // at most 140
};

// Most guest types of one script.
inline constexpr std::size_t kMaxScriptGuestTypes = 20;

// The quoted tokens in script order; false with "byte <offset>: odd number
// of quotes" at an unmatched quote.
[[nodiscard]] bool TokenizeGuestScript(std::span<const std::uint8_t> bytes, std::vector<GuestScriptToken>& tokens,
                                       std::string& error);

// Splits at the first "_", or at the second when the text before the first
// is exactly JETTY or SECURITY; false when there is no such "_".
[[nodiscard]] bool SplitGuestToken(std::string_view token, std::string_view& prefix, std::string_view& field);

// Reads a whole script and checks its guest types (at most 20; each with a
// GENDER, a key and a sprite that are content keys once lower-cased, keys
// distinct without regard to case, a DEF_SPRITE of 0 or more). False with
// one message; `types` and `pools` are then unspecified.
[[nodiscard]] bool ReadGuestScript(std::span<const std::uint8_t> bytes, std::vector<GuestScriptType>& types,
                                   GuestNamePools& pools, std::string& error);

// One guest type as its object of a tdm.guest_set document.
nlohmann::ordered_json WriteGuestType(const GuestScriptType& type);

// ReadGuestScript, then the tdm.guest_set document of the script in
// `document` (not yet checked against its schema).
[[nodiscard]] bool ParseGuestScript(std::span<const std::uint8_t> bytes, nlohmann::ordered_json& document,
                                    std::string& error);

}  // namespace tdm::convert
