// The parts of an old-save conversion that follow no field table: the save
// document's header, the World section's map path and building list, and
// the WorldMap section's per-cell records.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "save/oldsave/ConversionContext.h"
#include "save/oldsave/FieldTable.h"
#include "save/oldsave/RecordGroup.h"

namespace tdm::convert {

// Fills the empty `header` from the save's header and the origin: saved_at,
// scenario ("s<n>" or "sandbox<n>", n counted from 1), sandbox, title (only
// a title of key characters), title_text (the text table's entry for the
// title, else the title converted from the code page), day, day_time, cash,
// guests, packs and converted_from, in that order. False with
// "header: negative guest count <n>".
[[nodiscard]] bool ConvertHeader(ConversionContext& context, nlohmann::ordered_json& header);

// The state of the World section's special rows for one conversion.
struct WorldHandlerContext {
    ConversionContext& conversion;
    nlohmann::ordered_json& world;
    // m_NumValidBuildings once read; -1 before.
    std::int32_t valid_buildings = -1;
};

// The World section's special rows: m_MapName becomes "map_id" (an empty
// name writes nothing), m_NumValidBuildings is kept, and the building list
// becomes "available_buildings", the catalogue keys of its first
// m_NumValidBuildings numbers.
[[nodiscard]] bool WorldSpecialField(WorldHandlerContext& handler, const LabelledRecord& record,
                                     const FieldRow& row);

// Fills `map` from the WorldMap section: "cells" [side, side], "island_size",
// "areas_open", "flags" (one word per cell) and "heights", in that order.
// False with "no WorldMap section" or "WorldMap: <n> cells are not a square
// grid" (also when the heights are not one per cell).
[[nodiscard]] bool ConvertWorldMap(ConversionContext& context, nlohmann::ordered_json& map);

}  // namespace tdm::convert
