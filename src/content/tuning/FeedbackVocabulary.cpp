/*
 * Parses the JSON text with exceptions off, checks it section by section and fills the caller's
 * vocabulary, which Install can then move into the one process-wide instance. The section readers
 * run in a fixed order and stop at the first failure. Each appends to its own vector as it goes,
 * so they rely on ReadFeedbackVocabulary to empty the vocabulary before the run and again after a
 * failure. Missing-staff rows resolve their type word against the message types already stored, so
 * that section has to be read after message_types.
 */
#include "content/tuning/FeedbackVocabulary.h"

#include <cmath>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

namespace tdm::content {

namespace {

using Json = nlohmann::json;

// One object serves every Install and Get, so a reference from Get outlives a later Install and
// then shows the new content. References to elements inside its vectors do not survive one.
FeedbackVocabulary& ProcessVocabulary() {
    static FeedbackVocabulary vocabulary;
    return vocabulary;
}

// A text member counts only when present, a JSON string and not empty.
std::optional<std::string> TextMember(const Json& object, const char* name) {
    // An array element that is not an object, such as a bare 5, counts as lacking the member, so
    // the caller reports its ordinary message for a missing one.
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// An integer member counts only when present and written without a fraction.
const Json* IntegerMember(const Json& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(name);
    // True for signed and unsigned storage alike, so callers have to tell the two apart before
    // they read the number. 3.0 is stored as a float and refused.
    if (it == object.end() || !it->is_number_integer()) {
        return nullptr;
    }
    return &*it;
}

// An absent member keeps its default, empty text or 0.0, and so fails the final comparison without
// a branch of its own. Truncation lets 1.9 pass as 1 while 2.0 fails; true counts as 1.
bool IsFormatAndVersion(const Json& document) {
    std::string format;
    if (const auto it = document.find("format"); it != document.end()) {
        if (!it->is_string()) {
            return false;
        }
        format = it->get<std::string>();
    }
    double version = 0.0;
    if (const auto it = document.find("version"); it != document.end()) {
        if (it->is_boolean()) {
            version = it->get<bool>() ? 1.0 : 0.0;
        } else if (it->is_number()) {
            version = std::trunc(it->get<double>());
        } else {
            return false;
        }
    }
    return format == "tdm.feedback_vocabulary" && version == 1.0;
}

// The count is checked before any key is stored, so success leaves exactly
// kFeedbackCommodityKeyCount keys in document order. Repeated keys are accepted.
bool ReadCommodityKeys(const Json& document, FeedbackVocabulary& vocabulary, std::string& error) {
    const auto keys = document.find("commodity_keys");
    if (keys == document.end() || !keys->is_array() || keys->size() != kFeedbackCommodityKeyCount) {
        error = "commodity_keys must list one key per commodity family";
        return false;
    }
    for (const Json& key : *keys) {
        if (!key.is_string() || key.get_ref<const std::string&>().empty()) {
            error = "commodity_keys holds an empty or non-text key";
            return false;
        }
        vocabulary.commodity_keys.push_back(key.get<std::string>());
    }
    return true;
}

bool ReadMessageTypes(const Json& document, FeedbackVocabulary& vocabulary, std::string& error) {
    const auto types = document.find("message_types");
    if (types == document.end() || !types->is_array()) {
        error = "message_types missing";
        return false;
    }
    for (const Json& element : *types) {
        FeedbackMessageType entry;
        std::optional<std::string> word = TextMember(element, "word");
        if (!word) {
            error = "a message type has no word";
            return false;
        }
        entry.word = std::move(*word);
        const Json* type = IntegerMember(element, "type");
        // A non-negative number wins and "silences" is then not read; a negative one is treated
        // like an absent one and the scope decides. The unsigned test comes first because a value
        // above the signed 64-bit range would turn negative if read as signed. The cast keeps the
        // low 32 bits, so 4294967297 is stored as 1.
        if (type != nullptr && (type->is_number_unsigned() || type->get<std::int64_t>() >= 0)) {
            // Kept in 32 bits as the engine stores it.
            entry.type = static_cast<std::int32_t>(type->get<std::uint64_t>());
        } else {
            const std::optional<std::string> scope = TextMember(element, "silences");
            // An empty optional equals neither word, so an absent scope ends in the error branch
            // together with an unknown one.
            if (scope == "world") {
                entry.silences_world = true;
            } else if (scope == "object") {
                entry.silences_objects = true;
            } else {
                error = "a message type needs a type number or a silences scope";
                return false;
            }
        }
        vocabulary.message_types.push_back(std::move(entry));
    }
    return true;
}

bool ReadMissingStaff(const Json& document, FeedbackVocabulary& vocabulary, std::string& error) {
    const auto rows = document.find("missing_staff");
    if (rows == document.end() || !rows->is_array()) {
        error = "missing_staff missing";
        return false;
    }
    for (const Json& element : *rows) {
        const std::optional<std::string> staff_class = TextMember(element, "class");
        std::optional<std::string> key = TextMember(element, "key");
        const std::optional<std::string> type = TextMember(element, "type");
        if (!staff_class || !key || !type) {
            error = "a missing_staff row needs class, key and type";
            return false;
        }
        MissingStaffRow row;
        bool named = false;
        // Names match exactly, case included: "Cleaner" gives 11, "cleaner" ends in the error
        // below.
        for (const StaffClassName& known : kFeedbackStaffClasses) {
            if (known.name == *staff_class) {
                row.staff_class = known.class_id;
                named = true;
                break;
            }
        }
        if (!named) {
            error = "a missing_staff row names no staff class";
            return false;
        }
        // The last numbered message type of that word wins.
        bool found = false;
        for (const FeedbackMessageType& candidate : vocabulary.message_types) {
            // Silencing entries hold type 0 only as a default, so the flags have to rule them out,
            // not the value; an entry numbered 0 in the document is still a valid match.
            if (candidate.word == *type && !candidate.silences_world && !candidate.silences_objects) {
                row.message_type = candidate.type;
                found = true;
            }
        }
        if (!found) {
            error = "a missing_staff row names no message type";
            return false;
        }
        row.key = std::move(*key);
        vocabulary.missing_staff.push_back(std::move(row));
    }
    return true;
}

bool ReadProfessions(const Json& document, FeedbackVocabulary& vocabulary, std::string& error) {
    const auto professions = document.find("professions");
    if (professions == document.end() || !professions->is_array()) {
        error = "professions missing";
        return false;
    }
    for (const Json& element : *professions) {
        std::optional<std::string> name = TextMember(element, "name");
        const Json* hire_type = IntegerMember(element, "hire_type");
        // The range is tested in 64 bits, before the number is narrowed, so 4294967299 is refused
        // instead of turning into 3. The null test comes first because both reads go through the
        // pointer.
        const bool in_range = hire_type != nullptr &&
                              (hire_type->is_number_unsigned() ? hire_type->get<std::uint64_t>() <= 5
                                                               : hire_type->get<std::int64_t>() >= 0 &&
                                                                     hire_type->get<std::int64_t>() <= 5);
        if (!name || !in_range) {
            error = "a profession needs a name and a hire_type of 0..5";
            return false;
        }
        vocabulary.professions.push_back({std::move(*name), hire_type->get<std::int32_t>()});
    }
    return true;
}

bool Read(std::string_view text, FeedbackVocabulary& vocabulary, std::string& error) {
    // Malformed text gives a discarded value instead of an exception, and that is not an object.
    // Well-formed JSON with another top level, such as [], therefore gets the same message.
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!document.is_object()) {
        error = "not valid JSON";
        return false;
    }
    if (!IsFormatAndVersion(document)) {
        error = "unsupported format/version";
        return false;
    }
    return ReadCommodityKeys(document, vocabulary, error) && ReadMessageTypes(document, vocabulary, error) &&
           ReadMissingStaff(document, vocabulary, error) && ReadProfessions(document, vocabulary, error);
}

}  // namespace

void FeedbackVocabulary::Install(FeedbackVocabulary&& vocabulary) {
    ProcessVocabulary() = std::move(vocabulary);
    // The language library promises only a valid state for moved-from vectors, so the argument is
    // emptied explicitly.
    vocabulary = FeedbackVocabulary{};
}

const FeedbackVocabulary& FeedbackVocabulary::Get() {
    return ProcessVocabulary();
}

bool ReadFeedbackVocabulary(std::string_view text, FeedbackVocabulary& vocabulary, std::string& error) {
    // The section readers only append, so without this a reused vocabulary would keep its old
    // entries and end up with more than 26 keys.
    vocabulary = FeedbackVocabulary{};
    if (!Read(text, vocabulary, error)) {
        vocabulary = FeedbackVocabulary{};
        return false;
    }
    error.clear();
    return true;
}

}  // namespace tdm::content
