/*
 * Builds three JSON documents and hands them to the sink as finished text. The object and world
 * vocabularies take their entries from the engine tables passed in, while the feedback vocabulary
 * comes entirely from the constant tables below. Header opens each document and DocumentText gives
 * each its final form, so the three share one layout. WriteScriptVocabularies writes them one
 * after another and stops at the first failure, leaving the earlier ones in place.
 */
#include "convert/ScriptVocabularies.h"

#include <array>
#include <cstdint>
#include <span>

namespace tdm::convert {

namespace {

constexpr std::string_view kObjectVocabularyPath = "scripts/object_vocabulary.json";
constexpr std::string_view kWorldVocabularyPath = "scripts/world_vocabulary.json";
constexpr std::string_view kFeedbackVocabularyPath = "scripts/feedback_vocabulary.json";

// The feedback key of each commodity family, in family order.
constexpr std::array<std::string_view, 26> kCommodityKeys = {
    "FEEDBACK_ACCOMMODATION", "FEEDBACK_ALCOHOL",     "FEEDBACK_AMUSEMENT",      "FEEDBACK_FIRSTAID",
    "FEEDBACK_HEADACHE",      "FEEDBACK_MEALS",       "FEEDBACK_PARTYFUN",       "FEEDBACK_SHOWER",
    "FEEDBACK_SNACKS",        "FEEDBACK_SOFTDRINKS",  "FEEDBACK_SOUVENIRS",      "FEEDBACK_SPORTSFUN",
    "FEEDBACK_SUNBATHING",    "FEEDBACK_SWIMMINGFUN", "FEEDBACK_TOILET",         "FEEDBACK_WATERSPORTSFUN",
    "FEEDBACK_STROLLAROUND",  "FEEDBACK_LEAVERESORT", "FEEDBACK_VANDALISE",      "FEEDBACK_FIGHT",
    "FEEDBACK_FLIRT",         "FEEDBACK_UMBRELLAS",   "FEEDBACK_SUNTANLOTION",   "FEEDBACK_HARDSEX",
    "FEEDBACK_SLEEP",         "FEEDBACK_SCARED",
};

// A message type silences a scope (the first two) or carries a type number.
struct MessageTypeRow {
    std::string_view word;
    std::string_view silences;  // empty: the row has a type number
    // Read only when `silences` is empty; the 0 in the world and object rows is a filler that does
    // not reach the document.
    std::int32_t type;
};

// Each row must fill exactly one of the two meanings. A row with a scope word loses its number
// without notice, because the builder tests `silences` first.
constexpr std::array<MessageTypeRow, 13> kMessageTypes = {{
    {"MESS_TYPE_WORLD", "world", 0},
    {"MESS_TYPE_OBJECT", "object", 0},
    {"MESS_TYPE_SCENERY", {}, 3},
    {"MESS_TYPE_BUILDING", {}, 4},
    {"MESS_TYPE_GUEST", {}, 5},
    {"MESS_TYPE_VEHICLE", {}, 6},
    {"MESS_TYPE_STAFF", {}, 7},
    {"MESS_TYPE_LIFEGUARD", {}, 8},
    {"MESS_TYPE_MECHANIC", {}, 9},
    {"MESS_TYPE_REP", {}, 10},
    {"MESS_TYPE_BUILDER", {}, 11},
    {"MESS_TYPE_CLEANER", {}, 12},
    {"MESS_TYPE_SECURITYGUARD", {}, 13},
}};

// The message given when a kind of staff is missing.
struct MissingStaffRow {
    std::string_view staff_class;
    std::string_view key;
    std::string_view type;
};

// The class names match entries of kProfessions and the types match words of kMessageTypes, but
// nothing checks this, so a renamed word has to be changed in both places. Builder can be hired
// yet has no row here.
constexpr std::array<MissingStaffRow, 5> kMissingStaff = {{
    {"Cleaner", "FEEDBACK_NO_CLEANERS", "MESS_TYPE_CLEANER"},
    {"Rep", "FEEDBACK_NO_REPS", "MESS_TYPE_REP"},
    {"Mechanic", "FEEDBACK_NO_MECHANICS", "MESS_TYPE_MECHANIC"},
    {"SecurityGuard", "FEEDBACK_NO_SECURITY", "MESS_TYPE_SECURITYGUARD"},
    {"Lifeguard", "FEEDBACK_NO_LIFEGUARDS", "MESS_TYPE_LIFEGUARD"},
}};

// The professions that can be hired; the hire type is the position.
constexpr std::array<std::string_view, 6> kProfessions = {"Cleaner",  "Builder",   "Mechanic",
                                                          "Rep",      "Lifeguard", "SecurityGuard"};

// dump throws when a string is not valid UTF-8. A bad name in the engine tables therefore leaves
// as an exception, which ConvertScripts turns into its error message.
std::string DocumentText(const nlohmann::ordered_json& document) {
    return document.dump(1) + "\n";
}

// ordered_json keeps insertion order, so `format` and `version` stay ahead of whatever the callers
// add afterwards.
nlohmann::ordered_json Header(std::string_view format) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["format"] = format;
    document["version"] = 1;
    return document;
}

// Views the characters as bytes without copying them; `text` has to stay alive until Write
// returns.
bool WriteText(PackSink& sink, std::string_view path, const std::string& text, std::string& error) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return sink.Write(path, std::span<const std::uint8_t>(data, text.size()), error);
}

}  // namespace

nlohmann::ordered_json VocabularyEntriesToJson(const std::vector<VocabularyEntry>& entries) {
    // Created explicitly as an array so that an empty table is written as [] and not as null,
    // which a default-constructed value would give.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const VocabularyEntry& entry : entries) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["id"] = entry.id;
        item["name"] = entry.name;
        array.push_back(std::move(item));
    }
    return array;
}

std::string BuildFeedbackVocabulary() {
    nlohmann::ordered_json document = Header("tdm.feedback_vocabulary");
    // ordered_json stores its members in a vector, so adding a member can move the existing ones.
    // This reference must not be used once `message_types` is added, and the same holds for each
    // later reference: finish one array before starting the next.
    nlohmann::ordered_json& keys = document["commodity_keys"] = nlohmann::ordered_json::array();
    // No family number is written, so the position in the array is the only link to a family:
    // FEEDBACK_ACCOMMODATION is 0 and FEEDBACK_SCARED is 25. An entry inserted in the middle
    // shifts all that follow.
    for (std::string_view key : kCommodityKeys) {
        keys.push_back(key);
    }
    nlohmann::ordered_json& types = document["message_types"] = nlohmann::ordered_json::array();
    for (const MessageTypeRow& row : kMessageTypes) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["word"] = row.word;
        // Gives either {"word": "MESS_TYPE_WORLD", "silences": "world"} or {"word":
        // "MESS_TYPE_SCENERY", "type": 3}, never both members.
        if (!row.silences.empty()) {
            item["silences"] = row.silences;
        } else {
            item["type"] = row.type;
        }
        types.push_back(std::move(item));
    }
    nlohmann::ordered_json& missing = document["missing_staff"] = nlohmann::ordered_json::array();
    for (const MissingStaffRow& row : kMissingStaff) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["class"] = row.staff_class;
        item["key"] = row.key;
        item["type"] = row.type;
        missing.push_back(std::move(item));
    }
    nlohmann::ordered_json& professions = document["professions"] = nlohmann::ordered_json::array();
    for (std::size_t hire_type = 0; hire_type < kProfessions.size(); ++hire_type) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["name"] = kProfessions[hire_type];
        // The number is the index in kProfessions, from 0 for Cleaner to 5 for SecurityGuard, so
        // reordering that table changes the hire types.
        item["hire_type"] = static_cast<std::int32_t>(hire_type);
        professions.push_back(std::move(item));
    }
    return DocumentText(document);
}

bool WriteVocabularyDocument(PackSink& sink, std::string_view path, const nlohmann::ordered_json& document,
                             std::string& error) {
    return WriteText(sink, path, DocumentText(document), error);
}

bool WriteScriptVocabularies(PackSink& sink, const EngineTables& tables, std::string& error) {
    nlohmann::ordered_json object_vocabulary = Header("tdm.object_script_vocabulary");
    object_vocabulary["states"] = VocabularyEntriesToJson(tables.states);
    object_vocabulary["messages"] = VocabularyEntriesToJson(tables.messages);
    if (!WriteVocabularyDocument(sink, kObjectVocabularyPath, object_vocabulary, error)) {
        return false;
    }
    nlohmann::ordered_json world_vocabulary = Header("tdm.world_script_vocabulary");
    // The same message table goes into both vocabularies, so a message has the same id in object
    // scripts and world scripts.
    world_vocabulary["messages"] = VocabularyEntriesToJson(tables.messages);
    if (!WriteVocabularyDocument(sink, kWorldVocabularyPath, world_vocabulary, error)) {
        return false;
    }
    // BuildFeedbackVocabulary already returns finished text, hence WriteText. Passing it to
    // WriteVocabularyDocument would still compile, but the string would convert to a JSON value
    // and come out as one quoted string.
    return WriteText(sink, kFeedbackVocabularyPath, BuildFeedbackVocabulary(), error);
}

}  // namespace tdm::convert
