// Filling schema registries with whole schema sets, and the validation report
// for documents about to be written.
//
// A registry is filled either from the texts the programs carry
// (Registry::AddEmbeddedSchemas, defined here) or, where a command names one,
// from a directory of "<name>.schema.json" files (AddSchemaDirectory). Both
// prove that every "$ref" resolves before they report success. The save code
// shares one registry filled from the embedded set (EmbeddedSchemaRegistry);
// every other user fills a registry of its own and drops it afterwards.
//
// Each operation below overwrites `error` when it returns false and leaves it
// untouched when it returns true.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"

namespace tdm::json_schema {

// Parses each NUL-terminated text in order (no comments) and adds it, then
// proves that every reference resolves. False with "embedded schema: not valid
// JSON", with Registry::Add's message unchanged, or with "unresolved embedded
// schema reference <id>: <ref>" (the first one). Texts after a failing one are
// not added; those before it stay in the registry.
[[nodiscard]] bool AddSchemaTexts(Registry& registry, std::span<const char* const> texts, std::string& error);

// Adds the first of `texts` whose top-level "$id", once parsed, is exactly
// `id`; texts that are not valid JSON or carry another id are passed over, so
// the layout of a text (indentation, member order, an id quoted in another
// schema's description) never decides which one is taken. False with "no
// embedded schema <id>" when no text has the id, or with Registry::Add's
// message unchanged.
[[nodiscard]] bool AddSchemaTextById(Registry& registry, std::span<const char* const> texts,
                                     std::string_view id, std::string& error);

// A fresh registry holding the catalogue subset of the embedded texts
// (CatalogSchemaTexts) in their table order; the content readers build one for
// every read. Throws std::runtime_error with the registry's message when a text
// is refused, which only a corrupted program text can cause.
[[nodiscard]] Registry BuildCatalogSchemaRegistry();

// The process's shared registry of the embedded set, filled on the first
// successful call; `registry` is set to it only on success. False with the
// fill's message; a failed fill is not kept, so the next call starts afresh.
// Main thread only: the first successful call must not overlap another call.
[[nodiscard]] bool EmbeddedSchemaRegistry(const Registry*& registry, std::string& error);

// Adds every file of `directory` (one level) whose name is longer than 12
// bytes and ends in ".schema.json" (case included), in ascending path order,
// then proves that every reference resolves. False with "no schemas in <dir>"
// (unreadable directory or no such file), "<path>: not valid JSON" (cannot be
// opened or parsed), "<path>: <Add's message>", or "unresolved schema reference
// <id>: <ref>" (the first one). Files after a failing one are not added.
// Throws std::filesystem::filesystem_error when stepping through the directory
// fails after it was opened.
[[nodiscard]] bool AddSchemaDirectory(const std::filesystem::path& directory, Registry& registry,
                                      std::string& error);

// The nearest directory "data/schemas" holding "pack.schema.json", looked for
// at `start` and then at each of its ancestors; none when the root is passed,
// when `start` cannot be made absolute, or when a status query fails for a
// reason other than "not found".
std::optional<std::filesystem::path> FindSchemaDirectory(const std::filesystem::path& start);

// Validates an insertion-ordered document against the schema `id`, read in
// the plain form the registry reads: the value a compact serialisation and
// parse would give (a non-finite number is null), copied without the text.
// False with "<id> schema:" followed, per message, by a line break, two
// spaces and the message, for at most ten messages, then a line "  (<n>
// more)" when n further messages were not shown. Throws nlohmann's type_error
// when a string of the document is not valid UTF-8 (checked unless `texts`
// says a strict serialisation of this very document has already proved
// them). Not thread-safe for the same registry (validation fills its caches).
enum class DocumentTexts {
    kUnchecked,    // every text and member name is checked for UTF-8 here
    kStrictDumped, // the caller's strict dump of the document succeeded
};
[[nodiscard]] bool ValidateAgainstSchema(const Registry& registry, std::string_view id,
                                         const nlohmann::ordered_json& document, std::string& error,
                                         DocumentTexts texts = DocumentTexts::kUnchecked);

}  // namespace tdm::json_schema
