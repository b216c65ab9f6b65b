// The feedback manager's vocabulary.
//
// The pack's scripts/feedback_vocabulary.json ("tdm.feedback_vocabulary",
// version 1; no embedded schema, the reader checks everything itself) names
// what the feedback manager needs to turn game events into player messages:
// the text key of each of the 26 commodity families, the message types with
// their numbers or silencing scopes, the message to give when a kind of staff
// is missing, and the professions that can be hired with the kind of home
// building each needs.
//
// ReadFeedbackVocabulary checks a document and fills a FeedbackVocabulary;
// Install makes one the process-wide vocabulary that Get returns. A missing or
// invalid vocabulary is not fatal to the game: the process-wide one then stays
// empty and the feedback manager finds no keys, types, rows or professions.
//
// Reading and installing happen on the main thread at start-up; afterwards the
// vocabulary is only read. The process-wide instance is created empty on the
// first Get (thread-safe) and lives until the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::content {

// Commodity families, one key each.
inline constexpr std::size_t kFeedbackCommodityKeyCount = 26;

// A message type: either a type number (both flags false) or exactly one
// silencing scope (type number 0).
struct FeedbackMessageType {
    std::string word;  // never empty
    std::int32_t type = 0;
    bool silences_world = false;
    bool silences_objects = false;
};

// The message to give when a staff class has no staff in the world.
struct MissingStaffRow {
    std::int32_t staff_class = 0;  // an object class id, 6-12
    std::string key;               // the key of the message to show
    std::int32_t message_type = 0; // the type number of the row's message type
};

// A profession that can be hired. The game core maps the hire type to the
// home building: 0 CLEANERSHACK, 1 BUILDERYARD, 2 HANDYMAN, 3 REP, 4 BAYWATCH,
// 5 SECURITY_POST.
struct Profession {
    std::string name;
    std::int32_t hire_type = 0;  // 0..5
};

struct FeedbackVocabulary {
    std::vector<std::string> commodity_keys;  // empty, or exactly 26 non-empty keys
    std::vector<FeedbackMessageType> message_types;
    std::vector<MissingStaffRow> missing_staff;
    std::vector<Profession> professions;

    // Replaces the process-wide vocabulary's content with `vocabulary`'s (the
    // old content is freed) and leaves the argument empty.
    static void Install(FeedbackVocabulary&& vocabulary);

    // The process-wide vocabulary; empty until one is installed.
    static const FeedbackVocabulary& Get();
};

// The staff classes a missing-staff row may name, with their object class ids.
struct StaffClassName {
    std::string_view name;
    std::int32_t class_id = 0;
};
inline constexpr StaffClassName kFeedbackStaffClasses[] = {
    {"ServiceStaff", 6}, {"Lifeguard", 7}, {"Mechanic", 8},       {"Rep", 9},
    {"Builder", 10},     {"Cleaner", 11},  {"SecurityGuard", 12},
};

// Reads the document text into `vocabulary`, which is emptied first. True with
// `error` emptied; false with the vocabulary empty again and one message, the
// first that applies in this order: "not valid JSON", "unsupported
// format/version", "commodity_keys must list one key per commodity family",
// "commodity_keys holds an empty or non-text key", "message_types missing", "a
// message type has no word", "a message type needs a type number or a
// silences scope", "missing_staff missing", "a missing_staff row needs class,
// key and type", "a missing_staff row names no staff class", "a missing_staff
// row names no message type", "professions missing", "a profession needs a
// name and a hire_type of 0..5". The process-wide vocabulary is not touched.
[[nodiscard]] bool ReadFeedbackVocabulary(std::string_view text, FeedbackVocabulary& vocabulary, std::string& error);

}  // namespace tdm::content
