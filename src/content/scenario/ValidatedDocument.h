// Opening a content document and checking it against its embedded schema.
//
// The campaign and scenario readers build a fresh schema registry from the
// catalogue subset of the embedded texts on every call (nothing is cached, so
// each read stands alone) and open every document through
// OpenValidatedDocument. Both functions throw; the readers catch at their
// boundary and put the document's path in front of the message.
#pragma once

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"

namespace tdm::content {

// A registry holding the 21 catalogue schema texts, added in their table
// order. Throws std::runtime_error with the registry's message when a text
// does not parse or is refused (only a corrupted program text gets there).
json_schema::Registry BuildCatalogSchemaRegistry();

// Opens the file in binary mode, parses it (no comments) and validates it
// against the schema `schema_id`; returns the document. Throws
// std::runtime_error with "cannot open <path>", "<path>: invalid JSON" or
// "<path>: <first schema error>" (paths as narrow text).
nlohmann::json OpenValidatedDocument(const std::filesystem::path& path, const json_schema::Registry& registry,
                                     std::string_view schema_id);

}  // namespace tdm::content
