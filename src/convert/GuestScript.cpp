/*
 * Reads a guest script, in which only quoted text counts, and writes it as a guest set document.
 * TokenizeGuestScript cuts out the quoted texts with their offsets, and ReadGuestScript walks them
 * as keywords followed by zero, one or two values, filling a list of guest types and three name
 * pools. Rules that need the whole list are checked at the end by CheckGuestTypes.
 * ParseGuestScript then builds the JSON, one WriteGuestType object per type in script order. The
 * lookup tables connect script words, positions in the type's arrays and JSON members, so their
 * order matters.
 */
#include "convert/GuestScript.h"

#include <bit>
#include <cmath>
#include <optional>

#include "foundation/AsciiCase.h"
#include "foundation/ContentKey.h"
#include "foundation/NumberText.h"
#include "save/JsonFloatCodec.h"

namespace tdm::convert {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxKeyLength = 63;
constexpr std::size_t kMaxNameBytes = 127;
constexpr std::size_t kMaxSpriteBytes = 255;

// A name pool: its keyword, its limit and where its names go.
struct NamePool {
    std::string_view keyword;
    std::size_t limit;
    // A pointer to member selects the list inside whichever GuestNamePools is passed in, so one
    // loop can serve all three keywords.
    std::vector<std::string> GuestNamePools::*names;
};

constexpr std::array<NamePool, 3> kNamePools = {{
    {"SURNAME", 600, &GuestNamePools::surnames},
    {"MALENAME", 140, &GuestNamePools::male},
    {"FEMALENAME", 140, &GuestNamePools::female},
}};

// Indexed by the stored drunk type. The order has to agree with the words in SetGuestField, where
// HORNY has index 2 and is therefore written as "flirt".
constexpr std::array<std::string_view, 5> kDrunkTypes = {"none", "tired", "flirt", "fight", "vandalise"};

// Returns false in every case, so a caller can report and leave in one statement. The offset is
// that of the token's opening quote.
bool Fail(const GuestScriptToken& token, std::string_view message, std::string& error) {
    error = "byte " + std::to_string(token.offset) + ": ";
    error += message;
    return false;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// A content key of at most 63 characters, the engine's key capacity.
bool IsContentKeyText(std::string_view text) {
    return text.size() <= kMaxKeyLength && foundation::IsContentKey(text);
}

// Unlike a content key, which is tested after lower-casing, this text is kept as written. Bytes
// outside ASCII are refused, so an accented name fails.
bool IsTextKey(std::string_view text) {
    if (text.empty() || text.size() > kMaxKeyLength) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '.' || c == '-' || c == ' ')) {
            return false;
        }
    }
    return true;
}

// The index found here is also the position in the type's `ranges`, which runs parallel to
// kGuestRangeFields.
std::optional<std::size_t> FindGuestRangeField(std::string_view field) {
    for (std::size_t i = 0; i < kGuestRangeFields.size(); ++i) {
        if (kGuestRangeFields[i].name == field) {
            return i;
        }
    }
    return std::nullopt;
}

// `number` is assigned before the test, so it can hold a non-finite value on failure; the callers
// then give up the whole script.
bool ParseGuestNumber(const GuestScriptToken& value, float& number, std::string& error) {
    number = foundation::ParseLeadingFloat(value.text);
    if (!std::isfinite(number)) {
        return Fail(value, "value " + Quoted(value.text) + " is not a finite number", error);
    }
    return true;
}

// An unknown keyword returns false without setting `error`. ReadGuestScript therefore checks the
// keyword against the same table before it calls.
bool AddGuestName(std::string_view keyword, const GuestScriptToken& value, GuestNamePools& pools,
                  std::string& error) {
    for (const NamePool& pool : kNamePools) {
        if (pool.keyword != keyword) {
            continue;
        }
        if (!IsTextKey(value.text)) {
            return Fail(value, std::string(keyword) + " value " + value.text + " is not a text key", error);
        }
        std::vector<std::string>& names = pools.*pool.names;
        // The test comes before the insertion, so the 600th surname is accepted and the 601st
        // fails. Repeated names are kept and count towards the limit.
        if (names.size() >= pool.limit) {
            return Fail(value, std::string(keyword) + " pool is full (" + std::to_string(pool.limit) + " names)",
                        error);
        }
        names.push_back(value.text);
        return true;
    }
    return false;
}

// Stores one single-valued field; a field given again simply replaces the earlier value. Fields
// with two values are handled by ReadGuestScript before it calls this method, and a name that
// matches neither the fixed fields nor a table ends in the error at the bottom.
bool SetGuestField(GuestScriptType& type, std::string_view field, const GuestScriptToken& value,
                   std::string& error) {
    const std::string_view text = value.text;
    if (field == "GENDER") {
        if (text != "M" && text != "F") {
            return Fail(value, "GENDER is not M or F", error);
        }
        type.gender_set = true;
        type.female = text == "F";
        return true;
    }
    if (field == "DRUNK_TYPE") {
        // Starts at 1 because index 0 is an empty filler word: an empty value must fail here and
        // not count as "none".
        for (std::size_t i = 1; i < 5; ++i) {
            static constexpr std::array<std::string_view, 5> kWords = {"", "TIRED", "HORNY", "FIGHT", "VANDALISE"};
            if (text == kWords[i]) {
                type.drunk_type = static_cast<std::uint8_t>(i);
                return true;
            }
        }
        return Fail(value, "DRUNK_TYPE is not TIRED, HORNY, FIGHT or VANDALISE", error);
    }
    // The numeric form of the same setting: 3 has the same effect as the word FIGHT. Unlike the
    // words, it can also state 0, "none".
    if (field == "DRUNKTYPE") {
        const std::int32_t number = foundation::ParseClampedInt(text);
        if (number < 0 || number > 4) {
            return Fail(value, "DRUNKTYPE is not a drunk type 0..4", error);
        }
        type.drunk_type = static_cast<std::uint8_t>(number);
        return true;
    }
    // The field is accepted and its value ignored. Without this branch it would be reported as
    // unrecognized.
    if (field == "NAMESET") {
        return true;
    }
    if (field == "NAME") {
        if (text.size() > kMaxNameBytes) {
            return Fail(value, "NAME is longer than the engine's 127 characters", error);
        }
        type.name = text;
        return true;
    }
    if (field == "SPRITE") {
        if (text.size() > kMaxSpriteBytes) {
            return Fail(value, "SPRITE is longer than the engine's 255 characters", error);
        }
        type.sprite = text;
        return true;
    }
    if (field == "COLOUR") {
        // The cast keeps the low eight bits, so 300 is stored as 44. The same holds for the nights
        // below.
        type.colour = static_cast<std::uint8_t>(foundation::ParseClampedInt(text));
        return true;
    }
    if (field == "DEF_SPRITE") {
        type.default_sprite = foundation::ParseClampedInt(text);
        return true;
    }
    if (field == "NIGHTS_MIN" || field == "NIGHTS_MAX") {
        const auto nights = static_cast<std::uint8_t>(foundation::ParseClampedInt(text));
        (field == "NIGHTS_MIN" ? type.nights_min : type.nights_max) = nights;
        return true;
    }
    for (std::size_t i = 0; i < kGuestNumberFields.size(); ++i) {
        if (kGuestNumberFields[i] == field) {
            return ParseGuestNumber(value, type.numbers[i], error);
        }
    }
    // The rest of the name is looked up without its prefix. NIGHTS_MAX does not start with MAX_
    // and was handled above.
    if (field.starts_with("MAX_")) {
        const std::string_view maximum = field.substr(4);
        for (std::size_t i = 0; i < kGuestMaximumFields.size(); ++i) {
            if (kGuestMaximumFields[i].name == maximum) {
                type.maxima[i] = foundation::ParseClampedInt(text);
                return true;
            }
        }
    }
    return Fail(value, "unrecognized guest field " + std::string(field), error);
}

// Runs after the last token because a type's fields may come in any order and anywhere after its
// GUEST_ token. The messages name the guest, as no single byte is at fault.
bool CheckGuestTypes(const std::vector<GuestScriptType>& types, std::string& error) {
    if (types.empty()) {
        error = "no guest types (no GUEST_<key> token)";
        return false;
    }
    if (types.size() > kMaxScriptGuestTypes) {
        error = "more than 20 guest types";
        return false;
    }
    std::vector<std::string> keys;
    for (const GuestScriptType& type : types) {
        // A separate flag is needed because `female` being false also means a male guest.
        if (!type.gender_set) {
            error = "guest " + type.key + " has no GENDER";
            return false;
        }
        // Keys are compared as they will be written. ReadGuestScript compares them exactly, so
        // GUEST_Bob and GUEST_BOB pass there and collide here as "bob".
        std::string key = foundation::AsciiLowerText(type.key);
        if (!IsContentKeyText(key)) {
            error = "guest key " + type.key + " is not a content key";
            return false;
        }
        for (const std::string& earlier : keys) {
            if (earlier == key) {
                error = "guest key " + type.key + " appears twice";
                return false;
            }
        }
        keys.push_back(std::move(key));
        if (!IsContentKeyText(foundation::AsciiLowerText(type.sprite))) {
            error = "guest " + type.key + " has the sprite " + Quoted(type.sprite) + " which is not a content key";
            return false;
        }
        if (type.default_sprite < 0) {
            error = "guest " + type.key + " has a negative DEF_SPRITE";
            return false;
        }
    }
    return true;
}

// Compares the bits, so negative zero (0x80000000) does not count as zero and is still written.
bool IsZero(float value) { return std::bit_cast<std::uint32_t>(value) == 0; }

Json Number(float value) {
    Json number;
    save::FloatToJsonNumber(number, value);
    return number;
}

Json Range(const GuestRange& range) { return Json::array({Number(range.low), Number(range.high)}); }

Json RangeGroup(const GuestScriptType& type, GuestRangeGroup group) {
    Json members = Json::object();
    for (std::size_t i = 0; i < kGuestRangeFields.size(); ++i) {
        const GuestRange& range = type.ranges[i];
        // A range is left out only when both ends are zero: 0 to 0 disappears, 0 to 5 is written.
        if (kGuestRangeFields[i].group == group && !(IsZero(range.low) && IsZero(range.high))) {
            members[std::string(kGuestRangeFields[i].member)] = Range(range);
        }
    }
    return members;
}

// Looks the range up by its JSON member, so the table can be reordered without touching the
// callers. The result refers into `type` and must not outlive it.
const GuestRange& TopRange(const GuestScriptType& type, std::string_view member) {
    for (std::size_t i = 0; i < kGuestRangeFields.size(); ++i) {
        if (kGuestRangeFields[i].group == GuestRangeGroup::kTop && kGuestRangeFields[i].member == member) {
            return type.ranges[i];
        }
    }
    return type.ranges.front();  // unreachable: both members are in the table
}

// The single numbers of a document object: member and index into the number fields.
struct NumberMember {
    std::string_view member;
    std::size_t index;
};

// The indices in this table and the two below are positions in kGuestNumberFields. Together they
// cover 0 to 18 once each: 0-6 here, 12-18 for the start values and 7-11 for the decay. Reordering
// the fields without changing these indices would put values under the wrong members.
constexpr std::array<NumberMember, 7> kTopNumbers = {{{"money", 0}, {"litter", 1}, {"attractive", 2},
                                                       {"attractive_pref", 3}, {"swim_energy", 4},
                                                       {"swim_dist", 5}, {"sunburn_time", 6}}};
constexpr std::array<NumberMember, 7> kStartNumbers = {{{"bladder", 12}, {"fight", 13}, {"flirt", 14}, {"ill", 15},
                                                         {"drunk", 16}, {"sunburn", 17}, {"vandalise", 18}}};
constexpr std::array<NumberMember, 5> kDecayNumbers = {
    {{"drunk", 7}, {"flirt", 8}, {"fight", 9}, {"vandalise", 10}, {"ill", 11}}};

Json NonZeroNumbers(const GuestScriptType& type, std::span<const NumberMember> members) {
    Json object = Json::object();
    for (const NumberMember& m : members) {
        if (!IsZero(type.numbers[m.index])) {
            object[std::string(m.member)] = Number(type.numbers[m.index]);
        }
    }
    return object;
}

}  // namespace

// Text outside quotes is skipped, so it can serve as layout or remarks. There is no escape
// sequence, so a value cannot contain a quote. For "AB" at offset 0 the quotes are at 0 and 3, the
// text has 3 - 0 - 1 = 2 bytes, and the search goes on at 4. An empty pair gives an empty token.
bool TokenizeGuestScript(std::span<const std::uint8_t> bytes, std::vector<GuestScriptToken>& tokens,
                         std::string& error) {
    tokens.clear();
    std::size_t position = 0;
    while (position < bytes.size()) {
        std::size_t open = position;
        while (open < bytes.size() && bytes[open] != '"') {
            ++open;
        }
        if (open == bytes.size()) {
            return true;
        }
        std::size_t close = open + 1;
        while (close < bytes.size() && bytes[close] != '"') {
            ++close;
        }
        if (close == bytes.size()) {
            return Fail({std::string(), open}, "odd number of quotes", error);
        }
        tokens.push_back({std::string(reinterpret_cast<const char*>(bytes.data()) + open + 1, close - open - 1), open});
        position = close + 1;
    }
    return true;
}

// Splits at the first underscore, so GUEST_OLD_MAN gives GUEST and OLD_MAN. After JETTY or
// SECURITY it splits at the second one, so JETTY_A_NAME gives JETTY_A and NAME, while JETTY_A
// alone has no field and fails. The views point into the caller's text.
bool SplitGuestToken(std::string_view token, std::string_view& prefix, std::string_view& field) {
    std::size_t split = token.find('_');
    if (split == std::string_view::npos) {
        return false;
    }
    if (const std::string_view first = token.substr(0, split); first == "JETTY" || first == "SECURITY") {
        split = token.find('_', split + 1);
        if (split == std::string_view::npos) {
            return false;
        }
    }
    prefix = token.substr(0, split);
    field = token.substr(split + 1);
    return true;
}

bool ReadGuestScript(std::span<const std::uint8_t> bytes, std::vector<GuestScriptType>& types,
                     GuestNamePools& pools, std::string& error) {
    types.clear();
    pools = {};
    std::vector<GuestScriptToken> tokens;
    if (!TokenizeGuestScript(bytes, tokens, error)) {
        return false;
    }
    std::size_t i = 0;
    // Each branch moves `i` past the keyword and its values, so a value is not examined as a
    // keyword even if it contains an underscore.
    while (i < tokens.size()) {
        const GuestScriptToken& token = tokens[i];
        const bool has_next = i + 1 < tokens.size();
        std::string_view prefix;
        std::string_view field;
        if (!SplitGuestToken(token.text, prefix, field)) {
            if (!has_next) {
                return Fail(token, "keyword " + token.text + " has no value", error);
            }
            bool known = false;
            for (const NamePool& pool : kNamePools) {
                known = known || pool.keyword == token.text;
            }
            if (!known) {
                return Fail(token, "unrecognized keyword " + token.text, error);
            }
            if (!AddGuestName(token.text, tokens[i + 1], pools, error)) {
                return false;
            }
            i += 2;
            continue;
        }
        if (prefix == "GUEST") {
            for (const GuestScriptType& type : types) {
                if (type.key == field) {
                    return Fail(token, "guest " + std::string(field) + " appears twice", error);
                }
            }
            if (field.size() > kMaxKeyLength) {
                return Fail(token, "guest key " + std::string(field) + " is longer than 63 characters", error);
            }
            types.emplace_back().key = field;
            ++i;
            continue;
        }
        // The type is searched again for each field, because emplace_back can move the whole list
        // and a pointer kept from an earlier token would dangle.
        GuestScriptType* type = nullptr;
        for (GuestScriptType& candidate : types) {
            if (candidate.key == prefix) {
                type = &candidate;
                break;
            }
        }
        if (type == nullptr) {
            return Fail(token,
                        "field " + std::string(field) + " of " + std::string(prefix) +
                            ", which has no GUEST_ line before it",
                        error);
        }
        if (const std::optional<std::size_t> range = FindGuestRangeField(field)) {
            // Both values must exist: with the keyword at i, the last one read is i + 2. With five
            // tokens, a range keyword at index 2 just fits.
            if (i + 2 >= tokens.size()) {
                return Fail(token, "field " + std::string(field) + " needs two values", error);
            }
            GuestRange& target = type->ranges[*range];
            if (!ParseGuestNumber(tokens[i + 1], target.low, error) ||
                !ParseGuestNumber(tokens[i + 2], target.high, error)) {
                return false;
            }
            i += 3;
            continue;
        }
        if (!has_next) {
            return Fail(token, "field " + std::string(field) + " has no value", error);
        }
        if (!SetGuestField(*type, field, tokens[i + 1], error)) {
            return false;
        }
        i += 2;
    }
    return CheckGuestTypes(types, error);
}

Json WriteGuestType(const GuestScriptType& type) {
    Json object;
    object["key"] = foundation::AsciiLowerText(type.key);
    object["name"] = type.name;
    object["gender"] = type.female ? "f" : "m";
    object["sprite"] = foundation::AsciiLowerText(type.sprite);
    object["default_sprite"] = type.default_sprite;
    object["colour"] = type.colour;
    // SetGuestField stores at most 4; the fallback to "none" keeps the lookup in bounds for a type
    // filled in some other way.
    object["drunk_type"] = kDrunkTypes[type.drunk_type < kDrunkTypes.size() ? type.drunk_type : 0];
    // These numbers are written even when they are zero, whereas the start, decay and maximum
    // objects leave zeros out.
    for (const NumberMember& m : kTopNumbers) {
        object[std::string(m.member)] = Number(type.numbers[m.index]);
    }
    object["nights"] = Json::array({type.nights_min, type.nights_max});
    object["sleep_time"] = Range(TopRange(type, "sleep_time"));
    object["wake_time"] = Range(TopRange(type, "wake_time"));
    object["preferences"] = RangeGroup(type, GuestRangeGroup::kPreferences);
    object["tolerances"] = RangeGroup(type, GuestRangeGroup::kTolerances);
    object["opinion_effects"] = RangeGroup(type, GuestRangeGroup::kOpinionEffects);
    object["opinion_start"] = RangeGroup(type, GuestRangeGroup::kOpinionStart);
    object["start"] = NonZeroNumbers(type, kStartNumbers);
    object["decay"] = NonZeroNumbers(type, kDecayNumbers);
    Json maxima = Json::object();
    for (std::size_t i = 0; i < kGuestMaximumFields.size(); ++i) {
        if (type.maxima[i] != 0) {
            maxima[std::string(kGuestMaximumFields[i].member)] = type.maxima[i];
        }
    }
    object["max"] = std::move(maxima);
    return object;
}

// `document` is left untouched when reading fails. The ordered JSON type keeps members in the
// order of these assignments.
bool ParseGuestScript(std::span<const std::uint8_t> bytes, Json& document, std::string& error) {
    std::vector<GuestScriptType> types;
    GuestNamePools pools;
    if (!ReadGuestScript(bytes, types, pools, error)) {
        return false;
    }
    document = Json::object();
    document["format"] = "tdm.guest_set";
    document["version"] = 2;
    Json list = Json::array();
    for (const GuestScriptType& type : types) {
        list.push_back(WriteGuestType(type));
    }
    document["types"] = std::move(list);
    // A braced list of pairs that each start with a string becomes a JSON object, not an array. A
    // pool without names is written as an empty array.
    document["names"] = {{"surnames", pools.surnames}, {"male", pools.male}, {"female", pools.female}};
    return true;
}

}  // namespace tdm::convert
