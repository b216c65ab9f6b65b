// A save document read back as the records of an original save.
//
// The section walk that reads an original binary save runs over a JsonSource
// instead, so that a "tdm.save" document gives the same OldSave (header,
// fourteen sections, object groups, labels, tags and counts) that parsing
// the original gives; its records' payloads live in a store the OldSave
// keeps alive, so the result outlives the document. Nothing here throws: a
// failure is false with one error text, and the OldSave is left empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"
#include "save/SaveOrigin.h"
#include "save/oldsave/OldSave.h"

namespace tdm::convert {

// Checks the document as a load does (ValidateSaveDocument with `grid_size`,
// its warnings appended to `problems`), completes a copy with the schema's
// defaults and opens it. On a failed check `out` is not touched.
[[nodiscard]] bool LoadSaveAsRecords(const nlohmann::json& document, const nlohmann::json& catalog_index,
                                     const save::SaveOrigin& origin, const json_schema::Registry& schemas,
                                     OldSave& out, std::vector<std::string>& problems, std::string& error,
                                     std::uint32_t grid_size);

// The walk over a checked and completed document: its form ("format"
// "tdm.save" with "header", "objects" and "map"), the header, the map's cell
// words unpacked, then every section. Errors: "not an tdm.save document",
// "header.<member>: <message>", or "<group>.<label>: <message>" of the
// record the walk stopped at (a JSON value of an unexpected type included).
[[nodiscard]] bool OpenJsonSource(const nlohmann::json& document, const nlohmann::json& catalog_index,
                                  const save::SaveOrigin& origin, OldSave& out, std::string& error);

}  // namespace tdm::convert
