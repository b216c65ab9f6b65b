// The thirteen catalogue kind loaders: each turns its kind's parsed entry
// documents into engine records of the reader's fresh block.
//
// A loader sets the kind's count to the number of entries, sizes the kind's
// list to it (new records default-constructed), and for entry i sets the
// reader's current file to the entry's resolved path (the `mod` overlay
// wins), sets record i's id to i and its key to the engine text of the
// entry's "key", and calls the kind's parser. Nothing is caught: the first
// failure ends the loader and the whole catalogue read, with the current
// file naming the entry being parsed. An empty list leaves the count 0 and
// the current file unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "content/WorldParams.h"

namespace tdm::content {

struct CatalogReader;

void LoadCatalogCommodityFamilies(CatalogReader& reader, const char* kind,
                                  std::vector<CommodityFamily>& records, std::int32_t& count);
void LoadCatalogCommodities(CatalogReader& reader, const char* kind,
                            std::vector<CommodityDefinition>& records, std::int32_t& count);
void LoadCatalogOpeningHours(CatalogReader& reader, const char* kind, std::vector<OpeningHours>& records,
                             std::int32_t& count);
void LoadCatalogDesires(CatalogReader& reader, const char* kind, std::vector<DesireDefinition>& records,
                        std::int32_t& count);
void LoadCatalogDesireSlots(CatalogReader& reader, const char* kind, std::vector<DesireSlot>& records,
                            std::int32_t& count);
void LoadCatalogStaff(CatalogReader& reader, const char* kind, std::vector<StaffDefinition>& records,
                      std::int32_t& count);
void LoadCatalogEvents(CatalogReader& reader, const char* kind, std::vector<EventDefinition>& records,
                       std::int32_t& count);
void LoadCatalogBeers(CatalogReader& reader, const char* kind, std::vector<BeerDefinition>& records,
                      std::int32_t& count);
void LoadCatalogFines(CatalogReader& reader, const char* kind, std::vector<FineRecord>& records,
                      std::int32_t& count);
void LoadCatalogVehicles(CatalogReader& reader, const char* kind, std::vector<VehicleDefinition>& records,
                         std::int32_t& count);
void LoadCatalogTables(CatalogReader& reader, const char* kind, std::vector<TableDefinition>& records,
                       std::int32_t& count);
void LoadCatalogScenery(CatalogReader& reader, const char* kind, std::vector<SceneryDefinition>& records,
                        std::int32_t& count);
void LoadCatalogBuildings(CatalogReader& reader, const char* kind, std::vector<BuildingDefinition>& records,
                          std::int32_t& count);

}  // namespace tdm::content
