// The engine record of a boat or other vehicle that a building operates
// (catalog/vehicles/<key>.json) and its parser.
//
// Conventions of the catalogue records (id and key set by the loader, texts in
// the engine code page, required members, thrown one-line errors) as in
// CatalogRecords.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::content {

struct CatalogReader;

// How a vehicle moves: the position of the document's move_type name plus one.
enum class VehicleMoveType : std::uint8_t { None = 0, Points = 1, Boundary = 2 };

struct VehicleDefinition {
    std::int32_t id = 0;
    std::string key;
    std::string name;
    std::string sprite;
    std::int32_t width = 0;   // size[0], grid cells
    std::int32_t height = 0;  // size[1]
    std::int32_t capacity = 0;
    float force = 0.0f;
    float max_speed = 0.0f;
    float mass = 0.0f;
    std::uint8_t move_type = 0;       // a VehicleMoveType value; 0 only before parsing
    std::int32_t staff_count = 0;     // elements of the document's staff list
    std::string towed;                // the object it tows; empty: none
    std::string anim_set;             // key of its animation set
    std::vector<std::int32_t> staff;  // StaffDefinition ids, in document order
    float creation_x = 0.0f;          // creation_point[0]
    float creation_y = 0.0f;          // creation_point[1]
};

// Texts "/name", "/sprite", "/towed", "/anim_set"; `size`; `capacity`;
// `max_speed`, `force`, `mass`; `move_type` ("points", "boundary"); `staff`
// (optional: absent counts as empty; count first, then each element as a
// staff reference); `creation_point`.
void ParseVehicleRecord(const CatalogReader& reader, VehicleDefinition& record, const nlohmann::json& entry);

}  // namespace tdm::content
