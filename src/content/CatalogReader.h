// Reading the content catalogue of a pack: catalog/index.json and one entry
// document per entry, catalog/<kind>/<key>.json, all or nothing.
//
// The index lists the content keys of the thirteen kinds in a fixed order;
// an entry's id is its position in its kind's list. ReadBuildingCatalog reads
// and schema-validates the index and every entry document (a regular file of
// the same relative path under the `mod` overlay wins), checks each kind's
// engine capacity, runs the kind loaders in catalogue order into a fresh
// block and, only when all of that succeeded, moves the block into the
// caller's WorldParams. Since any parser may refer to any kind, every entry
// document stays parsed in memory until the read ends.
//
// Inside the read every failure is an exception carrying one line of text;
// ReadBuildingCatalog catches it and reports the file being read, ": " and
// the text. Main thread only; nothing is kept between calls.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/CatalogFieldReaders.h"
#include "content/EngineNumbers.h"
#include "content/WorldParams.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::content {

// The reading context of one ReadBuildingCatalog call, owned by that call.
struct CatalogReader {
    // The pack's root directory, against which entry paths are resolved.
    std::filesystem::path pack_root;
    // The fresh block the loaders write into; all zero at first.
    std::unique_ptr<WorldParams> tables = std::make_unique<WorldParams>();
    // Kind name to that kind's parsed entry documents, in index order.
    std::map<std::string, std::vector<nlohmann::json>, std::less<>> documents;
    // The path of the file being read, put in front of any error text.
    std::string current_file;
};

// One row of the fixed catalogue kind table, in reading order.
struct CatalogKind {
    std::string_view name;           // index member and folder below catalog/
    std::string_view document_kind;  // schema id of its entry documents
    std::size_t capacity;            // most entries the engine holds
};

// The number of desire slots every catalogue lists.
inline constexpr std::size_t kDesireSlotCount = 26;

inline constexpr std::size_t kCatalogKindCount = 13;
inline constexpr std::array<CatalogKind, kCatalogKindCount> kCatalogKinds = {{
    {"commodity_families", "tdm.commodity_family", 24},
    {"commodities", "tdm.commodity", 41},
    {"opening_hours", "tdm.opening_hours", 5},
    {"desires", "tdm.desire", 14},
    {"desire_slots", "tdm.desire_slot", kDesireSlotCount},
    {"staff", "tdm.staff", 21},
    {"events", "tdm.event", 20},
    {"beers", "tdm.beer", 5},
    {"fines", "tdm.fine", 2},
    {"vehicles", "tdm.vehicle", 6},
    {"tables", "tdm.table", 19},
    {"scenery", "tdm.scenery", 94},
    {"buildings", "tdm.building", 59},
}};

// Reads the catalogue below `pack_root` into `destination`. Clears `error`
// first. True on success, the destination's whole contents then replaced;
// false with "<file>: <message>" in `error` on any failure, the destination
// then unchanged. Before the index path is known the file is the pack root
// joined with "catalog".
[[nodiscard]] bool ReadBuildingCatalog(const std::filesystem::path& pack_root, WorldParams& destination,
                                       std::string& error);

// The body of the read: registry, index, capacities, entry documents, kind
// loaders, commit into `destination`. Throws on failure.
void ReadCatalogIndex(CatalogReader& reader, WorldParams& destination);

// The parsed JSON document at `path` (exactly one JSON value, no comments),
// validated against `schema_id`. Throws std::runtime_error "cannot open <path>"
// (a directory included), "<path>: invalid JSON" or "<path>: <first schema
// error>", paths as narrow text.
[[nodiscard]] nlohmann::json ReadCatalogDocument(const std::filesystem::path& path,
                                                 std::string_view schema_id,
                                                 const json_schema::Registry& registry);

// Runs the thirteen kind loaders in catalogue order over the reader's
// documents. Throws "desire_slots: every guest desire slot must be listed"
// when the index does not list exactly 26 desire slots (checked after the
// desires are loaded).
void ReadCatalogKinds(CatalogReader& reader);

}  // namespace tdm::content
