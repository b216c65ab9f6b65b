/*
 * Builds the script vocabulary from a JSON text and looks names up in its tables.
 * ReadWorldScriptVocabulary empties the target, checks the format and version, and reads the
 * message table from the document, while the function and value tables are copied from built-in
 * ones. A failed read leaves the vocabulary's tables empty and a reason in `error`. Lookups scan a
 * table in order and return the id of the first match.
 */
#include "world/script/WorldScriptVocabulary.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "foundation/AsciiCase.h"

namespace tdm::world {

namespace {

using Json = nlohmann::json;

constexpr const char* kInvalidTables = "incomplete or invalid vocabulary tables";

// Empties beers and desire_slots as well, which the reader does not fill, so they are empty after
// a successful read too.
void Clear(WorldScriptVocabulary& vocabulary) {
    vocabulary.messages.clear();
    vocabulary.functions.clear();
    vocabulary.values.clear();
    vocabulary.beers.clear();
    vocabulary.desire_slots.clear();
}

// A JSON integer (signed or unsigned, never a float such as 3.0) within the
// signed 32-bit range.
std::optional<std::int32_t> IdOf(const Json& value) {
    // Must be tested before the signed case, because the library counts unsigned numbers as
    // integers too. Read as signed, 18446744073709551615 would turn into -1 and pass the range
    // check; here it is refused, as is 2147483648.
    if (value.is_number_unsigned()) {
        const auto id = value.get<std::uint64_t>();
        if (id <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return static_cast<std::int32_t>(id);
        }
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto id = value.get<std::int64_t>();
        if (id >= std::numeric_limits<std::int32_t>::min() && id <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(id);
        }
    }
    return std::nullopt;
}

// Reads `key` as an array of exactly `length` {id, name} objects, in order.
bool ReadVocabularyTable(const Json& document, const char* key, std::size_t length, WorldScriptTable& table) {
    // Cleared before the checks, so a failure never leaves old or partial rows behind.
    table.clear();
    const auto found = document.find(key);
    if (found == document.end() || !found->is_array() || found->size() != length) {
        return false;
    }
    table.reserve(length);
    for (const Json& row : *found) {
        if (!row.is_object()) {
            table.clear();
            return false;
        }
        const auto id = row.find("id");
        const auto name = row.find("name");
        // A missing id and one of the wrong type or range both end as nullopt, so a single test
        // below covers them.
        const std::optional<std::int32_t> value = id != row.end() ? IdOf(*id) : std::nullopt;
        if (!value || name == row.end() || !name->is_string()) {
            table.clear();
            return false;
        }
        table.push_back({*value, name->get<std::string>()});
    }
    return true;
}

}  // namespace

// An empty result means no match, which keeps a stored id of -1 distinguishable;
// FindVocabularyName folds the two together.
std::optional<std::int32_t> FindVocabularyEntry(const WorldScriptTable& table, std::string_view token, bool any_case) {
    for (const WorldScriptName& entry : table) {
        if (any_case ? foundation::EqualsIgnoringAsciiCase(entry.name, token) : entry.name == token) {
            return entry.id;
        }
    }
    return std::nullopt;
}

std::int32_t FindVocabularyName(const WorldScriptTable& table, std::string_view token, bool any_case) {
    return FindVocabularyEntry(table, token, any_case).value_or(-1);
}

const WorldScriptTable& WorldScriptFunctionTable() { return object::WorldScriptFunctionNames(); }

const WorldScriptTable& WorldScriptValueTable() { return object::WorldScriptValueNames(); }

bool ReadWorldScriptVocabulary(std::string_view text, WorldScriptVocabulary& vocabulary, std::string& error) {
    Clear(vocabulary);
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested next.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not valid JSON";
        return false;
    }
    const auto format = root.find("format");
    const auto version = root.find("version");
    // The version compares as a number: 1.0 is 1.
    if (format == root.end() || *format != "tdm.world_script_vocabulary" || version == root.end() ||
        !version->is_number() || *version != 1) {
        error = "unsupported format/version";
        return false;
    }
    if (!ReadVocabularyTable(root, "messages", kWorldScriptMessageCount, vocabulary.messages)) {
        // The table reader has emptied only the messages; this resets the whole vocabulary.
        Clear(vocabulary);
        error = kInvalidTables;
        return false;
    }
    vocabulary.functions = WorldScriptFunctionTable();
    vocabulary.values = WorldScriptValueTable();
    // Drops any message left from an earlier failed call, so an empty `error` goes with true.
    error.clear();
    return true;
}

}  // namespace tdm::world
