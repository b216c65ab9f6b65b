// The object-script vocabulary: the numbers of the names an object script
// uses. States and messages come from the pack's document
// scripts/object_vocabulary.json; the function and value tables are the
// program's own (ScriptNameLists.h).
//
// One process-wide record, loaded once by the init sequence and read by every
// compilation and script load afterwards (main thread).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tdm::object {

struct VocabularyEntry {
    std::uint32_t id = 0;
    std::string name;
};

struct ObjectScriptVocabulary {
    std::vector<VocabularyEntry> states;
    std::vector<VocabularyEntry> messages;
    std::vector<VocabularyEntry> functions;
    std::vector<VocabularyEntry> values;

    // The id of the first entry whose name matches: states and messages
    // exactly, functions and values ignoring the case of A-Z.
    std::optional<std::uint32_t> FindState(std::string_view name) const;
    std::optional<std::uint32_t> FindMessage(std::string_view name) const;
    std::optional<std::uint32_t> FindFunction(std::string_view name) const;
    std::optional<std::uint32_t> FindValue(std::string_view name) const;
};

// The process-wide vocabulary with its usable flag, the error text of the last
// load ("not loaded" before any, empty after a success) and the pack root that
// object scripts are read from.
struct ObjectScriptVocabularyState {
    ObjectScriptVocabulary vocabulary;
    bool usable = false;
    std::string error = "not loaded";
    std::filesystem::path pack_root;
};
ObjectScriptVocabularyState& ObjectScriptVocabularyRecord();

// Reads rows {id, name} of `key` into `list` (appending); false with the
// key's error text when the key is missing, no array, shorter than `minimum`
// or holds a row that is no object with an integer "id" and a non-empty
// string "name". Ids are taken modulo 2^32.
bool ReadVocabularyRows(const nlohmann::json& document, const char* key, std::size_t minimum, std::vector<VocabularyEntry>& list,
                        std::string& error);

// Parses a vocabulary document into `vocabulary` and adds the built-in
// function and value tables; on failure all four lists are empty and `error`
// tells why.
bool ReadObjectScriptVocabulary(std::string_view text, ObjectScriptVocabulary& vocabulary, std::string& error);

}  // namespace tdm::object
