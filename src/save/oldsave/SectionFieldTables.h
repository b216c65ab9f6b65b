// The field tables of the twelve old-save sections that become members of
// the save document, and the place in the document each section fills.
//
// The sections WorldMap and Path have no table: their records are converted
// by code of their own. The tables' member paths are relative to the
// section's place ("m_fGameTime" of World fills "game_time" of "world").
#pragma once

#include <span>
#include <string_view>

#include "save/oldsave/FieldTable.h"

namespace tdm::convert {

// Where a section's members go: a "."-separated path from the document's
// root ("world", "managers.objects", ...).
struct SectionPlace {
    std::string_view section;
    std::string_view place;
};

// The twelve tables by section name (FindNamedFieldTable selects one), in the order World, ObjectManager,
// Player, DUzodev, RepairManager, CleaningManager, EventManager, Weather,
// FerryManager, FeedbackManager, MessageHandler, ConstructionManager.
[[nodiscard]] std::span<const NamedFieldTable> SectionFieldTables();

// The twelve places in the same order.
[[nodiscard]] std::span<const SectionPlace> SectionPlaces();

}  // namespace tdm::convert
