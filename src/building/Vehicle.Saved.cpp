// The vehicle's record in a save document.
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "building/Vehicle.h"
#include "building/VehicleRecord.h"
#include "foundation/FatalInvariant.h"
#include "object/MoverRecord.h"
#include "object/ObjectRecordTable.h"
#include "object/ObjectRecords.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"
#include "object/RecordFields.h"
#include "object/SpriteInstance.h"
#include "save/JsonFloatCodec.h"

namespace tdm::building {

namespace {

using object::FieldForm;
using object::FieldRef;
using F = FieldForm;

// Must agree with the class number that AsVehicle tests, since the record row is stored under it
// and VehicleOf relies on that test.
constexpr std::uint8_t kVehicleClass = 4;

// The five extra sprite slots in their saved order.
std::array<object::SpriteInstance*, 5> SpriteSlots(const Vehicle& v) {
    // The order is part of the save format: saved elements are matched to slots by position, so
    // swapping two would load one sprite's state into another. Slots that a kind does not use are
    // null.
    return {v.wake_sprite, v.coach_sprite, v.rod1_sprite, v.rod2_sprite, v.fisherman_sprite};
}

// Saves the whole guest array and not just the first current_capacity entries. The count is a
// field of its own, and it decides which entries mean anything after loading.
void WriteGuests(const Vehicle& v, std::string_view label, object::ObjectStateWriter& writer) {
    writer.WriteIntArray(label, v.guests.data(), v.guests.size());
}

void ReadGuests(Vehicle& v, std::string_view label, object::ObjectStateReader& reader) {
    reader.ReadIntArray(label, v.guests.data(), v.guests.size());
}

// Writes one object for every slot of the array, filled or not, so the list has a fixed length and
// way_point_count alone tells how many points are in use.
void WriteWayPoints(const Vehicle& v, std::string_view label, object::ObjectStateWriter& writer) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const object::WorldPoint& point : v.way_points) {
        nlohmann::ordered_json& node = list.emplace_back(nlohmann::ordered_json::object());
        save::FloatToJson(node["x"], point.x);
        save::FloatToJson(node["y"], point.y);
        save::FloatToJson(node["z"], point.z);
    }
    writer.Child(label) = std::move(list);
}

// Every way point from its element: a missing element or member gives 0.0.
void ReadWayPoints(Vehicle& v, std::string_view, object::ObjectStateReader& reader) {
    // The labels are the same for each point and no index is passed, so the points have to be read
    // in the order they were written, with x, y and z together.
    for (object::WorldPoint& point : v.way_points) {
        point.x = reader.ReadFloat("vehicle.way_points[].x");
        point.y = reader.ReadFloat("vehicle.way_points[].y");
        point.z = reader.ReadFloat("vehicle.way_points[].z");
    }
}

// Empty slots are skipped without a placeholder. A fishing boat with its three sprites writes
// three elements, a jet ski with its wake writes one, so the loading vehicle needs the same slots
// filled for the elements to line up.
void WriteSprites(const Vehicle& v, std::string_view label, object::ObjectStateWriter& writer) {
    for (const object::SpriteInstance* slot : SpriteSlots(v)) {
        if (slot != nullptr) {
            object::WriteSprite(*slot, writer.Child(label), writer);
        }
    }
}

// The elements in order into the slots that hold sprites; a missing element
// resets its sprite's state.
void ReadSprites(Vehicle& v, std::string_view label, object::ObjectStateReader& reader) {
    for (object::SpriteInstance* slot : SpriteSlots(v)) {
        if (slot != nullptr) {
            object::ReadSprite(*slot, reader.Find(label), reader);
        }
    }
}

// One table serves both saving and loading: each accessor hands out a reference to the member, and
// the custom rows name a pair of functions instead. The labels are the saved names, so renaming
// one cuts it off from existing saves. The circuit's pointer and count have no row, because
// RestoreVehicleCircuit fetches them. The array size must be raised along with each added row, or
// the table will not compile.
constexpr std::array<object::RecordField<Vehicle>, 48> kVehicleFields = {{
    {"vehicle.guests", F::kCustom, nullptr, &WriteGuests, &ReadGuests},
    {"vehicle.guests_to_wait_for", F::kInt, [](Vehicle& v) { return FieldRef(v.guests_to_wait_for); }},
    {"vehicle.current_capacity", F::kInt, [](Vehicle& v) { return FieldRef(v.current_capacity); }},
    {"vehicle.ride_time", F::kFloat, [](Vehicle& v) { return FieldRef(v.ride_time); }},
    {"vehicle.owner", F::kInt, [](Vehicle& v) { return FieldRef(v.owner_id); }},
    {"vehicle.destroy_point", F::kByte, [](Vehicle& v) { return FieldRef(v.destroy_point); }},
    {"vehicle.unload_point", F::kByte, [](Vehicle& v) { return FieldRef(v.unload_point); }},
    {"vehicle.unload_dir", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.unload_dir); }},
    {"vehicle.turn_area.x", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.turn_area.column); }},
    {"vehicle.turn_area.y", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.turn_area.row); }},
    {"vehicle.way_points", F::kCustom, nullptr, &WriteWayPoints, &ReadWayPoints},
    {"vehicle.way_point_count", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.way_point_count); }},
    {"vehicle.current_way_point", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.current_way_point); }},
    {"vehicle.roam_point.x", F::kFloat, [](Vehicle& v) { return FieldRef(v.roam_point.x); }},
    {"vehicle.roam_point.y", F::kFloat, [](Vehicle& v) { return FieldRef(v.roam_point.y); }},
    {"vehicle.roam_point.z", F::kFloat, [](Vehicle& v) { return FieldRef(v.roam_point.z); }},
    {"vehicle.fish_point.x", F::kFloat, [](Vehicle& v) { return FieldRef(v.fish_point.x); }},
    {"vehicle.fish_point.y", F::kFloat, [](Vehicle& v) { return FieldRef(v.fish_point.y); }},
    {"vehicle.fish_point.z", F::kFloat, [](Vehicle& v) { return FieldRef(v.fish_point.z); }},
    {"vehicle.move_to_turn_point", F::kBool, [](Vehicle& v) { return FieldRef(v.move_to_turn_point); }},
    {"vehicle.fishing", F::kBool, [](Vehicle& v) { return FieldRef(v.fishing); }},
    {"vehicle.turn_anim", F::kBool, [](Vehicle& v) { return FieldRef(v.turn_anim); }},
    {"vehicle.turn_cw", F::kBool, [](Vehicle& v) { return FieldRef(v.turn_cw); }},
    {"vehicle.turns", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.turns); }},
    {"vehicle.turn_anim_start_time", F::kFloat, [](Vehicle& v) { return FieldRef(v.turn_anim_start_time); }},
    {"vehicle.turn_anim_length", F::kFloat, [](Vehicle& v) { return FieldRef(v.turn_anim_length); }},
    {"vehicle.start_circuit_point", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.start_circuit_point); }},
    {"vehicle.stop_circuit_point", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.stop_circuit_point); }},
    {"vehicle.current_circuit_point", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.current_circuit_point); }},
    {"vehicle.sprites[]", F::kCustom, nullptr, &WriteSprites, &ReadSprites},
    {"vehicle.vehicle_type", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.vehicle_type); }},
    {"vehicle.wait_for_guest_to_board", F::kBool, [](Vehicle& v) { return FieldRef(v.wait_for_guest_to_board); }},
    {"vehicle.playing_door_anim", F::kBool, [](Vehicle& v) { return FieldRef(v.playing_door_anim); }},
    {"vehicle.ferry_entry_point.x", F::kFloat, [](Vehicle& v) { return FieldRef(v.ferry_entry_point.x); }},
    {"vehicle.ferry_entry_point.y", F::kFloat, [](Vehicle& v) { return FieldRef(v.ferry_entry_point.y); }},
    {"vehicle.ferry_entry_point.z", F::kFloat, [](Vehicle& v) { return FieldRef(v.ferry_entry_point.z); }},
    {"vehicle.ferry_exit_point.x", F::kFloat, [](Vehicle& v) { return FieldRef(v.ferry_exit_point.x); }},
    {"vehicle.ferry_exit_point.y", F::kFloat, [](Vehicle& v) { return FieldRef(v.ferry_exit_point.y); }},
    {"vehicle.ferry_exit_point.z", F::kFloat, [](Vehicle& v) { return FieldRef(v.ferry_exit_point.z); }},
    {"vehicle.ferry_entry_offset.x", F::kFloat, [](Vehicle& v) { return FieldRef(v.ferry_entry_offset.x); }},
    {"vehicle.ferry_entry_offset.y", F::kFloat, [](Vehicle& v) { return FieldRef(v.ferry_entry_offset.y); }},
    {"vehicle.ferry_exit_offset.x", F::kFloat, [](Vehicle& v) { return FieldRef(v.ferry_exit_offset.x); }},
    {"vehicle.ferry_exit_offset.y", F::kFloat, [](Vehicle& v) { return FieldRef(v.ferry_exit_offset.y); }},
    {"vehicle.ferry_entry_dir", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.ferry_entry_dir); }},
    {"vehicle.ferry_exit_dir", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.ferry_exit_dir); }},
    {"vehicle.got_grid", F::kBool, [](Vehicle& v) { return FieldRef(v.got_grid); }},
    {"vehicle.grid.x", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.grid_tile.column); }},
    {"vehicle.grid.y", F::kUnsigned, [](Vehicle& v) { return FieldRef(v.grid_tile.row); }},
}};

// The vehicle of a class-4 object; the object manager makes only vehicles for it.
template <typename Object>
auto& VehicleOf(Object& object) {
    auto* vehicle = AsVehicle(&object);
    if (vehicle == nullptr) {
        foundation::FatalInvariant("building.vehicle-record", "a class-4 object that is not a vehicle");
    }
    return *vehicle;
}

// Writes the vehicle's own fields first and then those it shares with other movers; ReadEntry goes
// through the two parts in the same order.
void WriteEntry(const object::Base& object, object::ObjectStateWriter& writer) {
    const Vehicle& vehicle = VehicleOf(object);
    WriteVehicleState(vehicle, writer);
    object::WriteMovingAndBase(vehicle, writer);
}

void ReadEntry(object::Base& object, object::ObjectStateReader& reader) {
    Vehicle& vehicle = VehicleOf(object);
    ReadVehicleState(vehicle, reader);
    // Has to come after the vehicle's fields, because it chooses the circuit by the vehicle_type
    // just read.
    RestoreVehicleCircuit(vehicle, reader);
    object::ReadMovingAndBase(vehicle, reader);
}

}  // namespace

// Covers the vehicle's own fields alone. The mover and base parts are added by WriteEntry.
void WriteVehicleState(const Vehicle& vehicle, object::ObjectStateWriter& writer) {
    object::WriteFields<Vehicle>(kVehicleFields, vehicle, writer);
}

void ReadVehicleState(Vehicle& vehicle, object::ObjectStateReader& reader) {
    object::ReadFields<Vehicle>(kVehicleFields, vehicle, reader);
}

// A pointer is worthless in a save, so the circuit is looked up afresh through the reader's
// callbacks. Kinds other than the jet ski and the speed boat have no circuit and are left
// untouched.
void RestoreVehicleCircuit(Vehicle& vehicle, object::ObjectStateReader& reader) {
    if (vehicle.vehicle_type != kJetSki && vehicle.vehicle_type != kSpeedBoat) {
        return;
    }
    // Count and pointer come from the same source and must be set together, as the riding code
    // indexes the points up to this count.
    vehicle.circuit_point_count = static_cast<std::int32_t>(reader.Callbacks().circuit_point_count(vehicle.vehicle_type));
    vehicle.circuit_points = reader.Callbacks().circuit_points(vehicle.vehicle_type);
}

// WriteEntry and ReadEntry are reached through this row alone, so it has to be installed before
// vehicles are saved or loaded.
void InstallVehicleRecordRow() {
    object::SetObjectRecordRow(kVehicleClass, {&WriteEntry, &ReadEntry, nullptr});
}

}  // namespace tdm::building
