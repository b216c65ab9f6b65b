/*
 * Reads a whole catalogue in two passes: first the index and every entry document are parsed and
 * validated, then the kind loaders turn them into records. Both passes share one CatalogReader,
 * which holds the documents, the block being filled and the path used in error texts. The split
 * lets a reference point to a kind that is loaded later. ReadBuildingCatalog is the only place
 * that catches, and the caller's block is written in the last step of ReadCatalogIndex, so a
 * failure before it leaves that block as it was.
 */
#include "content/CatalogReader.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "content/CatalogKindLoaders.h"
#include "foundation/DataPack.h"
#include "foundation/FileRead.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/SchemaSet.h"

namespace tdm::content {

namespace {

std::filesystem::path EntryRelativePath(std::string_view kind, const std::string& key) {
    return std::filesystem::path("catalog") / std::string(kind) / (key + ".json");
}

// Reads the entry documents of one kind into the reader's documents map.
void ReadKindDocuments(CatalogReader& reader, const CatalogKind& kind, const nlohmann::json& keys,
                       const json_schema::Registry& registry) {
    // Checked before any entry file of the kind is opened. For beers, with a capacity of 5, five
    // keys pass and a sixth throws.
    if (keys.size() > kind.capacity) {
        throw std::runtime_error(std::string(kind.name) + ": engine capacity exceeded");
    }
    // operator[] creates the list even when the index names no keys, and the later at() and find()
    // lookups of this kind depend on that.
    std::vector<nlohmann::json>& documents = reader.documents[std::string(kind.name)];
    for (const nlohmann::json& key : keys) {
        // The index schema admits only content keys here (lower-case ASCII
        // letters, digits and '_'), so the path stays inside the catalogue.
        const std::filesystem::path path = foundation::ResolvePackPath(
            reader.pack_root, EntryRelativePath(kind.name, key.get<std::string>()));
        nlohmann::json document = ReadCatalogDocument(path, kind.document_kind, registry);
        // The index key picks the file, while references are matched against the document's own
        // "key" and the loaders rebuild the path from it. The two must therefore be equal.
        if (document.at("key") != key) throw std::runtime_error(path.string() + ": key differs from index");
        // Appending in index order is what makes a document's position its id.
        documents.push_back(std::move(document));
    }
}

}  // namespace

bool ReadBuildingCatalog(const std::filesystem::path& pack_root, WorldParams& destination,
                         std::string& error) {
    error.clear();
    CatalogReader reader;
    reader.pack_root = pack_root;
    try {
        ReadCatalogIndex(reader, destination);
        return true;
    } catch (const std::exception& failure) {
        // current_file stays empty until the index path has been resolved, so a failure while the
        // schema registry is built is reported against the catalog folder.
        const std::string file =
            reader.current_file.empty() ? (pack_root / "catalog").string() : reader.current_file;
        error = file + ": " + failure.what();
        return false;
    }
}

void ReadCatalogIndex(CatalogReader& reader, WorldParams& destination) {
    const json_schema::Registry registry = json_schema::BuildCatalogSchemaRegistry();
    const std::filesystem::path index_path =
        foundation::ResolvePackPath(reader.pack_root, std::filesystem::path("catalog") / "index.json");
    // This path stays in place while the entry documents are read, since current_file next changes
    // in the loaders. ReadCatalogDocument and the key check therefore put the entry's own path
    // into their texts, which then follows the index path.
    reader.current_file = index_path.string();
    const nlohmann::json index = ReadCatalogDocument(index_path, "tdm.catalog_index", registry);
    for (const CatalogKind& kind : kCatalogKinds) {
        ReadKindDocuments(reader, kind, index.at(std::string(kind.name)), registry);
    }
    ReadCatalogKinds(reader);
    // The commit must stay last: everything above can throw and works only on the reader's own
    // block. Afterwards that block is moved from and must not be read.
    destination = std::move(*reader.tables);
}

nlohmann::json ReadCatalogDocument(const std::filesystem::path& path, std::string_view schema_id,
                                   const json_schema::Registry& registry) {
    // A path that opens but cannot be read (a directory) cannot be opened for
    // the reader either.
    const std::optional<std::string> text = foundation::ReadTextFile(path);
    // An empty file still gives a text and fails later as invalid JSON; only a missing text ends
    // here.
    if (!text) throw std::runtime_error("cannot open " + path.string());
    nlohmann::json value =
        nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
    // With exceptions turned off, the parser signals a syntax error through a discarded value, so
    // this test must come before validation. Content after the first JSON value also counts as a
    // syntax error.
    if (value.is_discarded()) throw std::runtime_error(path.string() + ": invalid JSON");
    const std::vector<std::string> errors = registry.Validate(schema_id, value);
    // Only the first schema error is passed on, which keeps the failure to one entry in the
    // report.
    if (!errors.empty()) throw std::runtime_error(path.string() + ": " + errors.front());
    return value;
}

void ReadCatalogKinds(CatalogReader& reader) {
    WorldParams& tables = *reader.tables;
    LoadCatalogCommodityFamilies(reader, "commodity_families", tables.commodity_families,
                                 tables.commodity_family_count);
    LoadCatalogCommodities(reader, "commodities", tables.commodities, tables.commodity_count);
    LoadCatalogOpeningHours(reader, "opening_hours", tables.opening_hours, tables.opening_hours_count);
    LoadCatalogDesires(reader, "desires", tables.desires, tables.desire_count);
    // More than 26 slots were already refused by the capacity check, so this catches a shorter
    // list. With 25 keys the read ends here, before any desire slot record is built.
    if (reader.documents.at("desire_slots").size() != kDesireSlotCount) {
        throw std::runtime_error("desire_slots: every guest desire slot must be listed");
    }
    // The slot count is not kept: the kind always has kDesireSlotCount entries.
    std::int32_t desire_slot_count = 0;
    LoadCatalogDesireSlots(reader, "desire_slots", tables.desire_slots, desire_slot_count);
    LoadCatalogStaff(reader, "staff", tables.staff, tables.staff_count);
    LoadCatalogEvents(reader, "events", tables.events, tables.event_count);
    LoadCatalogBeers(reader, "beers", tables.beers, tables.beer_count);
    LoadCatalogFines(reader, "fines", tables.fines, tables.fine_count);
    LoadCatalogVehicles(reader, "vehicles", tables.vehicles, tables.vehicle_count);
    LoadCatalogTables(reader, "tables", tables.tables, tables.table_count);
    LoadCatalogScenery(reader, "scenery", tables.scenery, tables.scenery_count);
    // The strings passed here serve as map keys and folder names, so each must match its name in
    // kCatalogKinds; a differing one would make the lookup in the loader throw.
    LoadCatalogBuildings(reader, "buildings", tables.buildings, tables.building_count);
}

}  // namespace tdm::content
