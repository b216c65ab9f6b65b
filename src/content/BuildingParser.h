// The reader of a building's catalogue document (catalog/buildings/<key>.json,
// kind "tdm.building") into its BuildingDefinition.
//
// The document has passed its schema before it gets here; the parser then
// enforces the engine's own limits: text capacities, slot counts and number
// ranges. Every member the parser reads is required except where a default is
// stated (absent texts are empty, absent lists empty, an absent footprint
// null), also where the schema leaves a member optional.
#pragma once

#include <nlohmann/json.hpp>

#include "content/BuildingDefinition.h"
#include "content/CatalogReader.h"

namespace tdm::content {

// Fills `record` (already holding its id and key, otherwise default) from the
// entry document, resolving references to other kinds through `reader`. The
// members are read in a fixed order and the first failure ends the parse with
// an exception carrying one line of text (the catalogue read puts the entry's
// path in front). Slots beyond a list's length keep their previous (default
// zero) values; on failure the record is left partly filled.
void ParseBuildingRecord(const CatalogReader& reader, BuildingDefinition& record, const nlohmann::json& entry);

}  // namespace tdm::content
