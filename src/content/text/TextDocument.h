// The pack's text documents: "text/<code>.json" of kind "tdm.text", one per
// imported language, and the "language" member of the pack's pack.json.
//
// A text document holds "entries", a list of [key, text] pairs in UTF-8;
// keys must be ASCII and may repeat. The reader turns each text into the
// code-page units of its language (see TextEntry.h) and keeps the pairs in
// document order. Each read builds its own schema registry from the catalogue
// schema set and drops it afterwards; nothing is cached. Main thread only (the
// registry is not shared, but the callers are).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/text/TextEntry.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/TextConversion.h"

namespace tdm::content {

// What the file status query says about a language's text document.
enum class TextTableStatus {
    RegularFile,  // present as a regular file
    Absent,       // missing, or something other than a regular file
    Unreadable,   // the status query failed for a reason other than "not found"
};

// The status of the text document of a language index (its code as
// LanguageCode gives it), resolved through the mod overlay like every pack
// file. For Unreadable, `error` (when given) receives "<path>: <reason>".
// Never throws.
TextTableStatus QueryTextTable(const std::filesystem::path& pack_root, std::int32_t index,
                               std::string* error = nullptr);

// Whether the language's text document is a regular file. A failed status
// query counts as false (ChooseTextLanguage reports such failures).
bool HasTextTable(const std::filesystem::path& pack_root, std::int32_t index);

// The "language" string of <pack_root>/pack.json (the overlay is not
// consulted); the empty string when the file cannot be read, is not a JSON
// object, or has no string "language".
std::string ReadPackLanguage(const std::filesystem::path& pack_root);

// Reads the text document of `code` below `pack_root` (an overlay copy wins)
// into `entries`, in document order. Clears `entries` and `error` first.
// A missing document is no failure: true with no entries. On failure false,
// no entries, and `error` = the resolved path, ": " and the message: "cannot
// open <path>", "<path>: invalid JSON", "<path>: <first schema error>", "key
// <key> is not ASCII", a schema-registry error, the JSON library's text, or
// the reason a file status query failed (never an escaping exception). The
// messages of opening, parsing and validating hold the path themselves, so it
// then appears twice.
[[nodiscard]] bool ReadTextTable(const std::filesystem::path& pack_root, std::string_view code,
                                 std::vector<TextEntry>& entries, std::string& error);

// The parsed document at `path`, validated against "tdm.text" in `registry`.
// Throws std::runtime_error "cannot open <path>", "<path>: invalid JSON" or
// "<path>: <first schema error>".
nlohmann::json OpenTextDocument(const std::filesystem::path& path, const json_schema::Registry& registry);

// The string value as a text key; throws std::runtime_error "key <key> is not
// ASCII" when a byte has its high bit set, and the JSON library's type error
// for a value that is not a string.
std::string ReadAsciiTextKey(const nlohmann::json& value);

// Folds a UTF-16 text into the code-page units of a text table: each unit of
// 128 or above that the code page holds becomes its byte value; every other
// unit is copied unchanged.
std::u16string WideToCodePageWide(std::u16string_view text, foundation::CodePage page);

}  // namespace tdm::content
