// The reader of a table's catalogue document (catalog/tables/<key>.json, kind
// "tdm.table") into its TableDefinition.
#pragma once

#include <nlohmann/json.hpp>

#include "content/CatalogReader.h"
#include "content/TableDefinition.h"

namespace tdm::content {

// Fills `record` (already holding its id and key, otherwise default) from the
// entry document. Throws one line of text on failure (the catalogue read puts
// the entry's path in front): the field readers' and the JSON library's errors,
// "chair serve points must form a prefix" when a chair with a serve point
// follows one without, and "chair <b>: walk point index <i> not among the
// table's <n> walk points" when a chair's walk list names a walk point the
// table does not have, so that no later user of the walk lists can index past
// them. On failure the record is left partly filled.
void ParseTableRecord(const CatalogReader& reader, TableDefinition& record, const nlohmann::json& entry);

}  // namespace tdm::content
