// What the staff, vehicle and table tests add to the buildings' catalogue:
// staff types of every script kind, three vehicles and two tables, and four
// buildings: a hire with six vehicles (five places), a cafe with twelve
// tables and staff types, a builders' yard and a beach hut.
#pragma once

#include <cstdint>
#include <string>

#include "content/WorldParams.h"

namespace tdm::building::fakes {

// After the ten buildings of the buildings' catalogue.
inline constexpr std::int32_t kVehicleHire = 10;
inline constexpr std::int32_t kCafe = 11;
inline constexpr std::int32_t kBuildersYard = 12;
inline constexpr std::int32_t kLoungerHut = 13;

// Staff types: their index is their id.
inline constexpr std::int32_t kServer = 0;      // "serve"
inline constexpr std::int32_t kLifeguard = 1;   // "LIFEGUARD"
inline constexpr std::int32_t kBuilder = 2;     // "Builder"
inline constexpr std::int32_t kMechanic = 3;    // "MECHANIC"
inline constexpr std::int32_t kWaiter = 4;      // "SERVER": no kind
inline constexpr std::int32_t kRep = 5;         // "REP"
inline constexpr std::int32_t kCleaner = 6;     // "CLEANER"
inline constexpr std::int32_t kGuard = 7;       // "SECURITYGUARD"

inline void AddStaffCatalog(content::WorldParams& params) {
    const char* scripts[] = {"serve", "LIFEGUARD", "Builder", "MECHANIC", "SERVER", "REP", "CLEANER", "SECURITYGUARD"};
    params.staff.clear();
    for (std::int32_t i = 0; i < 8; ++i) {
        content::StaffDefinition type;
        type.id = i;
        type.key = std::string("staff_") + std::to_string(i);
        type.script = scripts[i];
        type.female = i % 2;
        params.staff.push_back(type);
    }
    params.staff_count = 8;
    params.vehicles.clear();
    for (std::int32_t i = 0; i < 3; ++i) {
        content::VehicleDefinition vehicle;
        vehicle.id = i;
        vehicle.key = std::string("vehicle_") + std::to_string(i);
        params.vehicles.push_back(vehicle);
    }
    params.vehicle_count = 3;
    params.tables.clear();
    for (std::int32_t i = 0; i < 2; ++i) {
        content::TableDefinition table;
        table.id = i;
        table.key = std::string("table_") + std::to_string(i);
        params.tables.push_back(table);
    }
    params.table_count = 2;

    const auto building = [](std::int32_t id, const char* key, std::int32_t behaviour) {
        content::BuildingDefinition def;
        def.id = id;
        def.key = key;
        def.sprite = std::string(key) + "_sprite";
        def.behavior = behaviour;
        def.width = 3;
        def.height = 2;
        def.male_staff_file = std::string(key) + "_him";
        def.female_staff_file = std::string(key) + "_her";
        def.staff_point = {10, -20};
        return def;
    };
    content::BuildingDefinition hire = building(kVehicleHire, "boat_hire", 19);
    hire.vehicle_count = 6;  // one more than a building takes
    for (std::size_t i = 0; i < hire.vehicles.size(); ++i) {
        hire.vehicles[i] = static_cast<std::int32_t>(i % 3);
        hire.vehicle_place_offsets[i] = {static_cast<std::int32_t>(i), 1};
        hire.vehicle_place_directions[i] = static_cast<std::int32_t>(i);
    }
    hire.vehicle_place_count = 5;
    content::BuildingDefinition cafe = building(kCafe, "cafe", 16);
    cafe.table_count = 12;  // two more than a building takes
    for (std::size_t i = 0; i < cafe.tables.size(); ++i) {
        cafe.tables[i] = static_cast<std::int32_t>(i % 2);
        cafe.table_positions[i] = {static_cast<float>(i) * 4.0f, -8.0f};
    }
    cafe.staff_type_count = 12;
    const std::int32_t cafe_staff[] = {kServer, kLifeguard, kBuilder, kMechanic, kWaiter, kRep, kCleaner, kGuard,
                                       kServer, kServer};
    for (std::size_t i = 0; i < cafe.staff_types.size(); ++i) {
        cafe.staff_types[i] = cafe_staff[i];
    }
    cafe.staff_max = 4;
    content::BuildingDefinition yard = building(kBuildersYard, "builders_yard", 7);
    yard.staff_type_count = 1;
    yard.staff_types[0] = kBuilder;
    yard.staff_max = 6;
    content::BuildingDefinition hut = building(kLoungerHut, "lounger_hut", 3);
    params.buildings.resize(static_cast<std::size_t>(kVehicleHire));  // drops nothing of the ten
    params.buildings.push_back(hire);
    params.buildings.push_back(cafe);
    params.buildings.push_back(yard);
    params.buildings.push_back(hut);
    params.building_count = static_cast<std::int32_t>(params.buildings.size());
}

}  // namespace tdm::building::fakes
