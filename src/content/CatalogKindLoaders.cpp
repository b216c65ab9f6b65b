/*
 * Builds the engine records of each kind with one template loop; the thirteen public functions
 * only choose the record type and the parser. The loop takes the kind's documents from the reader,
 * sizes the record list, and hands each record to the parser once its id and key are set. Parsers
 * that need the reader are wrapped by WithReader so that the loop can call both sorts with the
 * same two arguments. The documents of a kind must already be in the reader when its loader runs,
 * and list order decides the ids.
 */
#include "content/CatalogKindLoaders.h"

#include <string>

#include "content/BuildingParser.h"
#include "content/CatalogReader.h"
#include "content/TableParser.h"
#include "foundation/DataPack.h"
#include "foundation/TextConversion.h"

namespace tdm::content {

namespace {

// The one loop of every kind. `parse` is called as parse(record, entry).
template <typename Record, typename Parse>
void LoadKind(CatalogReader& reader, const char* kind, std::vector<Record>& records, std::int32_t& count,
              Parse parse) {
    // at() throws std::out_of_range for a kind that was not read, whereas a kind with no entries
    // is present with an empty list and gives count 0.
    const std::vector<nlohmann::json>& entries = reader.documents.at(kind);
    count = static_cast<std::int32_t>(entries.size());
    // The list gets its final size before the loop, so the record references taken below are not
    // invalidated by growth.
    records.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const nlohmann::json& entry = entries[i];
        const std::string key = entry.at("key").get<std::string>();
        // For key "x" of kind "beers" this gives catalog/beers/x.json. It has to follow the same
        // layout as EntryRelativePath in the catalogue reader, or errors would name a file other
        // than the one that was read.
        const std::filesystem::path relative = std::filesystem::path("catalog") / kind / (key + ".json");
        // Set before the key conversion and the parser run, so that an exception from either is
        // reported with this entry's path.
        reader.current_file = foundation::ResolvePackPath(reader.pack_root, relative).string();
        Record& record = records[i];
        record.id = static_cast<std::int32_t>(i);
        record.key = foundation::ToEngineCodePage(entry, "/key");
        parse(record, entry);
    }
}

// Adapters for the parsers that take the reader and those that do not.
template <typename Record>
auto WithReader(const CatalogReader& reader,
                void (*parse)(const CatalogReader&, Record&, const nlohmann::json&)) {
    // The reader is captured by reference and the parser pointer by value. The callable must not
    // outlive the reader; here it is used up within the LoadKind call it is passed to.
    return [&reader, parse](Record& record, const nlohmann::json& entry) { parse(reader, record, entry); };
}

}  // namespace

void LoadCatalogCommodityFamilies(CatalogReader& reader, const char* kind,
                                  std::vector<CommodityFamily>& records, std::int32_t& count) {
    LoadKind(reader, kind, records, count, ParseCommodityFamilyRecord);
}

void LoadCatalogCommodities(CatalogReader& reader, const char* kind,
                            std::vector<CommodityDefinition>& records, std::int32_t& count) {
    // Record is deduced from the parser's signature, so the wrapped parser and the list have to
    // agree on CommodityDefinition for this to compile.
    LoadKind(reader, kind, records, count, WithReader(reader, ParseCommodityRecord));
}

void LoadCatalogOpeningHours(CatalogReader& reader, const char* kind, std::vector<OpeningHours>& records,
                             std::int32_t& count) {
    LoadKind(reader, kind, records, count, ParseOpeningHoursRecord);
}

void LoadCatalogDesires(CatalogReader& reader, const char* kind, std::vector<DesireDefinition>& records,
                        std::int32_t& count) {
    LoadKind(reader, kind, records, count, WithReader(reader, ParseDesireRecord));
}

void LoadCatalogDesireSlots(CatalogReader& reader, const char* kind, std::vector<DesireSlot>& records,
                            std::int32_t& count) {
    // ReadCatalogKinds checks the number of documents before calling this, so on that path the
    // list ends up with exactly kDesireSlotCount records.
    LoadKind(reader, kind, records, count, ParseDesireSlotRecord);
}

void LoadCatalogStaff(CatalogReader& reader, const char* kind, std::vector<StaffDefinition>& records,
                      std::int32_t& count) {
    LoadKind(reader, kind, records, count, ParseStaffRecord);
}

void LoadCatalogEvents(CatalogReader& reader, const char* kind, std::vector<EventDefinition>& records,
                       std::int32_t& count) {
    LoadKind(reader, kind, records, count, ParseEventRecord);
}

void LoadCatalogBeers(CatalogReader& reader, const char* kind, std::vector<BeerDefinition>& records,
                      std::int32_t& count) {
    LoadKind(reader, kind, records, count, ParseBeerRecord);
}

void LoadCatalogFines(CatalogReader& reader, const char* kind, std::vector<FineRecord>& records,
                      std::int32_t& count) {
    LoadKind(reader, kind, records, count, ParseFineRecord);
}

void LoadCatalogVehicles(CatalogReader& reader, const char* kind, std::vector<VehicleDefinition>& records,
                         std::int32_t& count) {
    LoadKind(reader, kind, records, count, WithReader(reader, ParseVehicleRecord));
}

void LoadCatalogTables(CatalogReader& reader, const char* kind, std::vector<TableDefinition>& records,
                       std::int32_t& count) {
    LoadKind(reader, kind, records, count, WithReader(reader, ParseTableRecord));
}

void LoadCatalogScenery(CatalogReader& reader, const char* kind, std::vector<SceneryDefinition>& records,
                        std::int32_t& count) {
    LoadKind(reader, kind, records, count, ParseSceneryRecord);
}

void LoadCatalogBuildings(CatalogReader& reader, const char* kind, std::vector<BuildingDefinition>& records,
                          std::int32_t& count) {
    // The building parser leaves unused slots at their previous values, so it depends on the
    // fresh, default-constructed records that LoadKind creates in an empty list.
    LoadKind(reader, kind, records, count, WithReader(reader, ParseBuildingRecord));
}

}  // namespace tdm::content
