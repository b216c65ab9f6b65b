// Writing a save document to its file.
//
// The file holds the document in its stored form as UTF-8 JSON, one space of
// indent per nesting level, characters beyond ASCII written as themselves,
// then one line feed. A document is written only when it is valid against
// the "tdm.save" schema, and it replaces the file whole or not at all.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"

namespace tdm::save {

// The text of the file for a stored-form document. Throws the JSON library's
// type error when a text of the document is not valid UTF-8.
[[nodiscard]] std::string SaveFileText(const nlohmann::ordered_json& document);

// Makes the text of `document` (which proves its texts UTF-8), validates the
// document against the "tdm.save" schema of `registry`, then replaces the
// file at `path` by the text (the parent directory is created when missing). False with one message in `error`: the schema's report (no
// directory made, no file touched), "save: cannot make the folder <folder>:
// <reason>", or "cannot write <path>: <reason>" when the new content cannot
// be written, flushed, closed or renamed into place (the old file, if any,
// unchanged, no temporary file left). Throws the JSON library's type error,
// before any folder or file is touched, for a text that is not valid UTF-8.
// The validation runs on a thread of its own beside the making of the text;
// not thread-safe for the same registry.
[[nodiscard]] bool WriteSaveFile(const nlohmann::ordered_json& document, const std::filesystem::path& path,
                                 const json_schema::Registry& registry, std::string& error);

// The same for a document that is no longer needed: it is freed (on another
// thread, while the file is written) before the call returns, whatever the
// outcome; on a throw it is left to its owner.
[[nodiscard]] bool WriteSaveFile(nlohmann::ordered_json&& document, const std::filesystem::path& path,
                                 const json_schema::Registry& registry, std::string& error);

}  // namespace tdm::save
