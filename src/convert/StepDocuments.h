// How a conversion step stores its files: every file goes through one
// FileWriter bound to the pack sink and the step's count, and every JSON
// document through StoreValidatedDocument, which checks it against the
// schema its "format" names before it is written. Documents are written the
// same way by every step: the insertion order of their members, an indent of
// two blanks per level, one element of an array per line, characters outside
// ASCII as UTF-8 (not escaped), one line feed after the closing brace.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "convert/PackSink.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// Stores one file under a pack path; false with one line in `error`.
using FileWriter =
    std::function<bool(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error)>;

// A writer that stores through PackSink::Write and adds 1 to `count` for
// every file stored. Both must outlive the writer.
FileWriter CountingFileWriter(PackSink& sink, int& count);

// Checks the document against the schema its "format" names; false with
// the validator's message. Throws as StoreValidatedDocument does.
[[nodiscard]] bool ValidateDocument(const json_schema::Registry& registry, const nlohmann::ordered_json& document,
                                    std::string& error);

// The stored text of a document: two blanks of indent per level, then one
// line feed.
[[nodiscard]] std::string DocumentText(const nlohmann::ordered_json& document);

// Stores the text of a document already checked under `path`; false with the
// writer's message.
[[nodiscard]] bool StoreDocument(const nlohmann::ordered_json& document, std::string_view path,
                                 const FileWriter& write, std::string& error);

// Validates the document against the schema named by its "format" member and
// stores its text under `path`. False with the validator's message, or the
// writer's. A "format" that is not a string, or a string that is not UTF-8,
// throws nlohmann's type_error, which the step's boundary reports.
[[nodiscard]] bool StoreValidatedDocument(const json_schema::Registry& registry,
                                          const nlohmann::ordered_json& document, std::string_view path,
                                          const FileWriter& write, std::string& error);

}  // namespace tdm::convert
