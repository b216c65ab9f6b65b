/*
 * Fills a VehicleDefinition from one vehicle document, with the shared readers for its own values
 * and the catalogue reader for the staff types it names. The record must arrive with an empty
 * staff list, since the resolved ids are appended to it.
 */
#include "content/VehicleDefinition.h"

#include <array>
#include <string_view>

#include "content/CatalogFieldReaders.h"
#include "content/EngineNumbers.h"

namespace tdm::content {

namespace {

// In the order of VehicleMoveType from Points on.
constexpr std::array<std::string_view, 2> kMoveTypeNames = {"points", "boundary"};

}  // namespace

void ParseVehicleRecord(const CatalogReader& reader, VehicleDefinition& record, const nlohmann::json& entry) {
    ReadEngineText(record.name, entry, "/name");
    ReadEngineText(record.sprite, entry, "/sprite");
    ReadEngineText(record.towed, entry, "/towed");
    ReadEngineText(record.anim_set, entry, "/anim_set");
    ReadEngineInt32Pair(record.width, record.height, entry.at("size"));
    ReadEngineInt32(record.capacity, entry.at("capacity"));
    ReadEngineFloat(record.max_speed, entry.at("max_speed"));
    ReadEngineFloat(record.force, entry.at("force"));
    ReadEngineFloat(record.mass, entry.at("mass"));
    // The added one keeps 0 free for None: "points" is at position 0 and gives 1, "boundary" gives
    // 2.
    record.move_type = static_cast<std::uint8_t>(ParseEnumIndex(entry.at("move_type"), kMoveTypeNames) + 1);

    const auto staff = entry.find("staff");
    if (staff != entry.end()) {
        // Taken from the document before any element is resolved, so it can exceed staff.size() if
        // a reference throws midway.
        record.staff_count = static_cast<std::int32_t>(staff->size());
        for (const nlohmann::json& type : *staff) {
            record.staff.push_back(ResolveCatalogReference(reader, "staff", type));
        }
    } else {
        record.staff_count = 0;
    }
    ReadEngineFloatPair(record.creation_x, record.creation_y, entry.at("creation_point"));
}

}  // namespace tdm::content
