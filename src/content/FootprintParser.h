// The reader of a building document's "footprint" member into a
// tables::BuildingFootprint.
//
// The member holds the size [width, height] and four layers (placement, work,
// depth, body), each height + 2 rows of width + 2 cells, row 0 first: the
// building and a one-tile border. Placement and work cells are cell objects
// (CellFlagsFromJson), depth and body cells plain 32-bit numbers.
#pragma once

#include <nlohmann/json.hpp>

#include "content/BuildingDefinition.h"
#include "content/CatalogReader.h"

namespace tdm::content {

// Builds a new footprint from `footprint` and stores it in `record`, releasing
// the one it held. Throws a one-line error: "footprint size" unless both sizes
// are 1 to 23 (tested before any layer is read), "footprint rows" or
// "footprint columns" for a layer of the wrong shape, and the JSON library's
// errors for missing members and cells of the wrong type. On failure the new
// footprint is discarded and the record keeps its previous one. The reader is
// part of the shared parser signature; footprints refer to no other kind.
void ParseBuildingFootprint(const CatalogReader& reader, BuildingDefinition& record, const nlohmann::json& footprint);

}  // namespace tdm::content
