// The effects of loading an object entry that reach beyond the object: its
// place on the grid, its sprite instances, the world's vehicle circuits,
// the scenery's grid set-up, the game-wide staff counters, the island's
// areas and a building's event slots, guest queue and thoughts.
//
// The object readers never call those services themselves; they call the
// members of this record, so that one reader serves the live load (whose
// set acts on the running game) and the document check (whose set only
// checks). The record holds eleven callables in a fixed order; a reader that
// meets an empty member fails with the run-time library's bad-function-call
// error, so both sets fill all eleven. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace tdm::object {
struct Base;
class SpriteInstance;
struct GridArea;
}  // namespace tdm::object

namespace tdm::world {
struct CircuitPoint;
}

namespace tdm::building {
struct Scenery;
struct Building;
}  // namespace tdm::building

namespace tdm::world_save {

// The parsed forms of a building's "building.events", "building.queue" and
// one element of "building.thoughts"; the building records define them
// (building/BuildingTransferRecords.h). The building record's readers call
// 9-11 only while the entry has no error.
struct BuildingEventsJson;
struct BuildingQueueJson;
struct BuildingThoughtJson;

struct ObjectLoadCallbacks {
    // 1. Places the object at the floats with these bit patterns (x, y, z).
    std::function<void(object::Base& object, std::uint32_t x, std::uint32_t y, std::uint32_t z)> set_position;
    // 2. A new sprite instance of the named sprite, owned by the object that
    //    takes it; null when there is no such sprite.
    std::function<object::SpriteInstance*(std::string_view name)> new_sprite;
    // 3, 4. The point count and the points of a vehicle circuit (null: none).
    std::function<std::uint32_t(std::int32_t circuit)> circuit_point_count;
    std::function<const world::CircuitPoint*(std::int32_t circuit)> circuit_points;
    // 5, 6. A scenery object's behaviour choice and footprint registration.
    std::function<void(building::Scenery& scenery)> select_scenery_behaviour;
    std::function<void(building::Scenery& scenery)> register_footprint;
    // 7. Stores a class-wide counter by its label (ClassCounter).
    std::function<void(std::string_view label, std::int32_t value)> set_class_value;
    // 8. The island area of a number; null when out of range.
    std::function<const object::GridArea*(std::int32_t index)> area;
    // 9-11. A building's restored event slots, guest queue and thoughts.
    std::function<void(building::Building& building, const BuildingEventsJson& events)> restore_building_events;
    std::function<void(building::Building& building, const BuildingQueueJson& queue)> restore_building_queue;
    std::function<void(building::Building& building, const std::vector<BuildingThoughtJson>& thoughts)>
        restore_building_thoughts;
};

}  // namespace tdm::world_save
