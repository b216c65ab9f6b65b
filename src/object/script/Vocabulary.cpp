/*
 * Fills the name tables that script compilation looks ids up in. ReadObjectScriptVocabulary takes
 * states and messages from a JSON document through ReadVocabularyRows, then copies the built-in
 * function and value names beside them. The Find methods scan those lists from the front, so with
 * duplicate names the earliest entry wins. The parser works on the vocabulary it is given and
 * doesn't touch the process-wide record or its usable flag; that is left to the caller.
 */
#include "object/script/Vocabulary.h"

#include <nlohmann/json.hpp>

#include "foundation/AsciiCase.h"
#include "object/ScriptNameLists.h"

namespace tdm::object {

namespace {

using Json = nlohmann::json;

std::optional<std::uint32_t> FindExact(const std::vector<VocabularyEntry>& list, std::string_view name) {
    for (const VocabularyEntry& entry : list) {
        if (entry.name == name) {
            return entry.id;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> FindIgnoringCase(const std::vector<VocabularyEntry>& list, std::string_view name) {
    for (const VocabularyEntry& entry : list) {
        if (foundation::EqualsIgnoringAsciiCase(entry.name, name)) {
            return entry.id;
        }
    }
    return std::nullopt;
}

std::vector<VocabularyEntry> BuiltIn(const std::vector<ScriptNameEntry>& names) {
    std::vector<VocabularyEntry> list;
    list.reserve(names.size());
    for (const ScriptNameEntry& entry : names) {
        list.push_back({static_cast<std::uint32_t>(entry.id), entry.name});
    }
    return list;
}

void Clear(ObjectScriptVocabulary& vocabulary) {
    vocabulary.states.clear();
    vocabulary.messages.clear();
    vocabulary.functions.clear();
    vocabulary.values.clear();
}

}  // namespace

std::optional<std::uint32_t> ObjectScriptVocabulary::FindState(std::string_view name) const {
    return FindExact(states, name);
}
std::optional<std::uint32_t> ObjectScriptVocabulary::FindMessage(std::string_view name) const {
    return FindExact(messages, name);
}
std::optional<std::uint32_t> ObjectScriptVocabulary::FindFunction(std::string_view name) const {
    return FindIgnoringCase(functions, name);
}
std::optional<std::uint32_t> ObjectScriptVocabulary::FindValue(std::string_view name) const {
    return FindIgnoringCase(values, name);
}

// The record is built on the first call, so its use doesn't depend on the order in which static
// objects of other files are initialised.
ObjectScriptVocabularyState& ObjectScriptVocabularyRecord() {
    static ObjectScriptVocabularyState record;
    return record;
}

// Rows read before a faulty one stay in `list`; ReadObjectScriptVocabulary relies on its own
// clearing to drop them.
bool ReadVocabularyRows(const Json& document, const char* key, std::size_t minimum, std::vector<VocabularyEntry>& list,
                        std::string& error) {
    const auto found = document.find(key);
    if (found == document.end() || !found->is_array() || found->size() < minimum) {
        error = std::string(key) + ": expected at least " + std::to_string(minimum) + " entries";
        return false;
    }
    for (const Json& row : *found) {
        // The presence test comes before at(), which throws on a missing key. A null pointer then
        // stands for both a missing field and a row that is no object.
        const Json* id = row.is_object() && row.contains("id") ? &row.at("id") : nullptr;
        const Json* name = row.is_object() && row.contains("name") ? &row.at("name") : nullptr;
        if (id == nullptr || !id->is_number_integer() || name == nullptr || !name->is_string() ||
            name->get_ref<const std::string&>().empty()) {
            error = std::string(key) + ": expected {id, name} rows";
            return false;
        }
        // The JSON library keeps negative integers as signed and parsed non-negative ones as
        // unsigned, so each is read in its own type before narrowing. An id of -1 becomes
        // 4294967295, and 4294967296 becomes 0.
        const std::uint32_t value = id->is_number_unsigned()
                                        ? static_cast<std::uint32_t>(id->get<std::uint64_t>())
                                        : static_cast<std::uint32_t>(static_cast<std::uint64_t>(id->get<std::int64_t>()));
        list.push_back({value, name->get<std::string>()});
    }
    return true;
}

bool ReadObjectScriptVocabulary(std::string_view text, ObjectScriptVocabulary& vocabulary, std::string& error) {
    Clear(vocabulary);
    // Every failure leaves through here, so a half-filled vocabulary is never left behind.
    const auto fail = [&](std::string message) {
        Clear(vocabulary);
        error = std::move(message);
        return false;
    };
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next test catches.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return fail("not valid JSON");
    }
    const auto format = root.find("format");
    const auto version = root.find("version");
    // The end() tests must stand before the dereferences; the short circuit keeps a missing key
    // from being read.
    if (format == root.end() || *format != "tdm.object_script_vocabulary" || version == root.end() || *version != 1) {
        return fail("unsupported format/version");
    }
    std::string rows_error;
    // Messages are read only once the states have passed, so `rows_error` describes the first list
    // that failed.
    if (!ReadVocabularyRows(root, "states", 1, vocabulary.states, rows_error) ||
        !ReadVocabularyRows(root, "messages", 100, vocabulary.messages, rows_error)) {
        return fail(rows_error);
    }
    vocabulary.functions = BuiltIn(ObjectScriptFunctionNames());
    vocabulary.values = BuiltIn(ObjectScriptValueNames());
    error.clear();
    return true;
}

}  // namespace tdm::object
