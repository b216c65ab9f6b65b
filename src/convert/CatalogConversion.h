// The catalogue step: the building list and the footprint grids of the
// executable become "catalog/index.json" and one document per entry,
// "catalog/<kind>/<content key>.json". Every document is built and checked
// against its schema before the first one is stored, so a failure while
// building or checking leaves the pack as it was; only a refused write leaves
// part of the catalogue behind (count tells how much).
//
// The position of a key in its list of the index is the entry's id in the
// game, so the index keeps the order of the building list.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/BuildingList.h"
#include "convert/PackSink.h"
#include "convert/executable/FootprintGrids.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// One row of the fixed table of desire slots: its key and the game's script
// name of the desire (empty for eight rows). The position is the slot number.
struct DesireSlotName {
    std::string_view key;
    std::string_view script_name;
};
extern const DesireSlotName kDesireSlotNames[26];

// One document waiting to be written.
struct CatalogDocument {
    std::string path;
    std::string kind;  // also the "$id" of its schema
    nlohmann::ordered_json document;
};

// The service behaviour of a building, from its key in the building list.
std::int32_t BuildingBehaviorOfKey(std::string_view key);
std::string_view BuildingBehaviorName(std::int32_t behavior);

// Builds every document in writing order: the index, then the entries kind by
// kind. False with one line ("catalog: ...") in `error`.
[[nodiscard]] bool BuildCatalogDocuments(const BuildingList& list, std::span<const FootprintGrid> grids,
                                         std::vector<CatalogDocument>& documents, std::string& error);

// Builds, checks and stores every document; `count` is set to 0 and raised by
// one for every file stored.
[[nodiscard]] bool WriteCatalogDocuments(const BuildingList& list, std::span<const FootprintGrid> grids,
                                         PackSink& sink, const json_schema::Registry& schemas, int& count,
                                         std::string& error);

// The catalog step: reads the building list, finds the footprint grids of
// the installation's Lidoria.exe for its building keys and writes every
// document. Messages: the building list reader's, "Lidoria.exe not found in
// <installation>", "<executable>: <message of the image reader or the grid
// finder>" and those of WriteCatalogDocuments. `count` is left alone until
// the writing starts.
[[nodiscard]] bool ConvertCatalog(const ByteSource& source, PackSink& sink, const json_schema::Registry& schemas,
                                  int& count, std::string& error);

}  // namespace tdm::convert
