// Converting an original save into a save document ("tdm.save", version 2):
// from a file on disk down to an already parsed save, and the assembly of
// the document section by section.
//
// Nothing here throws on bad input: every entry returns false with one error
// text, and the first failure ends the conversion. The conversion runs on
// the calling thread and keeps nothing between calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"
#include "save/SaveOrigin.h"
#include "save/oldsave/ConversionContext.h"
#include "save/oldsave/OldSave.h"

namespace tdm::convert {

// Reads the old save at `old_save` (at most 64 MiB), converts it against the
// pack at `pack_root` and writes the validated document to `target`, which
// is replaced whole or left as it was. Errors of reading and converting
// begin with the old save's path and ": "; the writer's are its own. Never
// throws.
[[nodiscard]] bool ConvertOldSaveFile(const std::filesystem::path& old_save, const std::filesystem::path& pack_root,
                                      const std::filesystem::path& target, const json_schema::Registry& schemas,
                                      std::string& error) noexcept;

// Parses and checks the save's bytes, completes `origin` from the pack
// (identity, language, tables), reads the pack's catalogue index and builds
// the stored-form document. On false `document` may be partly filled and
// must not be used. A JSON-library or standard error raised inside becomes
// the error text.
[[nodiscard]] bool ConvertOldSave(std::span<const std::uint8_t> bytes, const std::filesystem::path& pack_root,
                                  save::SaveOrigin& origin, nlohmann::ordered_json& document, std::string& error);

// The document of a parsed save: WriteDocumentFromRecords, then the map's
// cell words packed into their stored lists.
[[nodiscard]] bool RecordsToDocument(const OldSave& old_save, const nlohmann::json& catalog,
                                     const save::SaveOrigin& origin, nlohmann::ordered_json& document,
                                     std::string& error);

// The assembly, into a null `document`: "format", "version", "header", then
// "world", "player", "map", "objects", "managers" (objects, repair,
// cleaning, weather, events, ferry, feedback, messages, construction) and
// "view", each added only when every section converted.
[[nodiscard]] bool WriteDocumentFromRecords(ConversionContext& context, nlohmann::ordered_json& document);

}  // namespace tdm::convert
