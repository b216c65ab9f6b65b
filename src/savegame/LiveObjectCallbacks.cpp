/*
 * Fills a callback set with small adapters between the plain values of saved object records and
 * the calls of the running game. Lookups answer a missing world, grid or sprite bank with null or
 * zero and leave the consequence to the reader that asked. The adapters for building events and
 * queues instead end in a fatal error when the building refuses its record.
 */
#include "savegame/LiveObjectCallbacks.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "building/Building.h"
#include "building/Scenery.h"
#include "context/GameContext.h"
#include "foundation/Fatal.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/ObjectRecords.h"
#include "render/sprite/SpriteBank.h"
#include "world/World.h"

namespace tdm::savegame {

namespace {

// Read afresh by each callback, so no world pointer is kept from one call to the next; null while
// no world is registered.
const world::World* LiveWorld() { return game::GameContext::Get().world; }

// Does not return, so the callbacks need no path for going on with a half-restored building.
[[noreturn]] void FailBuilding(const building::Building& building, const std::string& problem) {
    foundation::FatalError("tdm.save load: object %d: %s", building.id, problem.c_str());
}

}  // namespace

world_save::ObjectLoadCallbacks LiveObjectCallbacks() {
    world_save::ObjectLoadCallbacks callbacks;
    // The coordinates arrive as the bit patterns of floats, so they are reinterpreted, not
    // converted: 0x3F800000 becomes 1.0, where a numeric conversion would give 1065353216.0.
    callbacks.set_position = [](object::Base& object, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        object.SetPosition(std::bit_cast<float>(x), std::bit_cast<float>(y), std::bit_cast<float>(z));
        // A move stands the object on the terrain under it; a loaded object
        // keeps the height it was saved at (a table or a boat placed off the
        // ground), so that the game runs on as it was.
        object.pos.z = std::bit_cast<float>(z);
    };
    callbacks.new_sprite = [](std::string_view name) -> object::SpriteInstance* {
        render::SpriteBank* bank = render::SpriteBank::Get();
        return bank != nullptr ? bank->NewInstance(name) : nullptr;
    };
    // Zero without a world matches the null that circuit_points gives then, so a loop over the
    // points does not run.
    callbacks.circuit_point_count = [](std::int32_t circuit) -> std::uint32_t {
        const world::World* world = LiveWorld();
        return world != nullptr ? world::World::CircuitPointCount(*world, static_cast<std::uint32_t>(circuit)) : 0;
    };
    // The pointer carries no length; circuit_point_count for the same circuit supplies it.
    callbacks.circuit_points = [](std::int32_t circuit) -> const world::CircuitPoint* {
        const world::World* world = LiveWorld();
        return world != nullptr ? world::World::CircuitPoints(*world, static_cast<std::uint32_t>(circuit)).data()
                                : nullptr;
    };
    callbacks.select_scenery_behaviour = [](building::Scenery& scenery) { scenery.SelectDrawRoutine(); };
    callbacks.register_footprint = [](building::Scenery& scenery) { scenery.RegisterFootprintCells(); };
    callbacks.set_class_value = [](std::string_view name, std::int32_t value) {
        if (std::int32_t* counter = object::FindClassCounter(game::GameContext::Get(), name)) {
            *counter = value;
        }
    };
    // The sign is tested before the cast to an unsigned index. The area returned is borrowed from
    // the grid, not handed over to the caller.
    callbacks.area = [](std::int32_t index) -> const object::GridArea* {
        const world::World* world = LiveWorld();
        const object::Grid* grid = world != nullptr ? world->grid() : nullptr;
        if (grid == nullptr || index < 0 || static_cast<std::size_t>(index) >= grid->beach_areas().size()) {
            return nullptr;
        }
        return &grid->beach_areas()[static_cast<std::size_t>(index)];
    };
    // A refusal without a text of its own gets a general one, so the fatal message still names the
    // part that failed.
    callbacks.restore_building_events = [](building::Building& building, const world_save::BuildingEventsJson& saved) {
        std::string error;
        if (!building.RestoreEvents(saved, &error)) {
            FailBuilding(building, error.empty() ? "building.events: not restored" : error);
        }
    };
    callbacks.restore_building_queue = [](building::Building& building, const world_save::BuildingQueueJson& saved) {
        std::string error;
        if (!building.RestoreQueue(saved, error)) {
            FailBuilding(building, error);
        }
    };
    // Unlike the two adapters above, this one has no failure branch.
    callbacks.restore_building_thoughts = [](building::Building& building,
                                             const std::vector<world_save::BuildingThoughtJson>& saved) {
        building.RestoreThoughts(saved);
    };
    return callbacks;
}

}  // namespace tdm::savegame
