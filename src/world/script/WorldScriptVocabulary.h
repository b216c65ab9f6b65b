// The names a world script may use, in five tables of {id, name}: the
// messages (from the pack's scripts/world_vocabulary.json), the built-in
// functions and values, and the catalogue's beers and desire-slot words,
// which each script load adds to its own copy.
//
// The loaded vocabulary is one process-wide record, read at start-up and only
// read afterwards (main thread).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "object/ScriptNameLists.h"

namespace tdm::world {

using WorldScriptName = object::ScriptNameEntry;
using WorldScriptTable = std::vector<WorldScriptName>;

inline constexpr std::size_t kWorldScriptMessageCount = 108;

struct WorldScriptVocabulary {
    WorldScriptTable messages;      // exact
    WorldScriptTable functions;     // any letter case
    WorldScriptTable values;        // any letter case
    WorldScriptTable beers;         // any letter case
    WorldScriptTable desire_slots;  // exact
};

// The id of the first entry whose name equals the token (A-Z folded onto a-z
// only when `any_case`); -1 when none.
std::int32_t FindVocabularyName(const WorldScriptTable& table, std::string_view token, bool any_case);
// The same search, telling a missing name from an entry whose id is -1.
std::optional<std::int32_t> FindVocabularyEntry(const WorldScriptTable& table, std::string_view token, bool any_case);

// The nine built-in functions and the 35 built-in values; built on first use.
const WorldScriptTable& WorldScriptFunctionTable();
const WorldScriptTable& WorldScriptValueTable();

// Parses a tdm.world_script_vocabulary document: the 108 messages in array
// order, then the built-in function and value tables. False with "not valid
// JSON", "unsupported format/version" or "incomplete or invalid vocabulary
// tables" and all five tables empty.
bool ReadWorldScriptVocabulary(std::string_view text, WorldScriptVocabulary& vocabulary, std::string& error);

}  // namespace tdm::world
