// The visitors of the world dump: one per world part and per object family.
// Each writes its fields in the dump's fixed order through the collector; a
// part that is absent writes its class line only (the events manager and the
// weather, which have none, write nothing). Values are read through const
// access only.
#pragma once

#include <cstdint>

namespace tdm::object {
struct Base;
class Grid;
class Manager;
class MessageHandler;
}  // namespace tdm::object
namespace tdm::weather {
class Weather;
}
namespace tdm::world {
class World;
struct Player;
class FerryManager;
class EventManager;
class RepairManager;
class FeedbackManager;
class CleaningManager;
class WorldConstructionManager;
}  // namespace tdm::world

namespace tdm::headless {
class WorldFieldCollector;
}

namespace tdm::headless::dump {

void VisitWorld(WorldFieldCollector& c, const world::World& world, std::int32_t script_state);
void VisitWorldMap(WorldFieldCollector& c, const object::Grid* grid);
void VisitObjectManager(WorldFieldCollector& c, const object::Manager* objects);
void VisitPlayer(WorldFieldCollector& c, const world::Player* player);
void VisitFerry(WorldFieldCollector& c, const world::FerryManager* ferry);
void VisitEvents(WorldFieldCollector& c, const world::EventManager* events);
void VisitRepair(WorldFieldCollector& c, const world::RepairManager* repair);
void VisitFeedback(WorldFieldCollector& c, const world::FeedbackManager* feedback);
void VisitMessages(WorldFieldCollector& c, const object::MessageHandler* messages);
void VisitCleaning(WorldFieldCollector& c, const world::CleaningManager* cleaning);
void VisitConstruction(WorldFieldCollector& c, const world::WorldConstructionManager* construction);
void VisitWeather(WorldFieldCollector& c, const weather::Weather* weather);

// One object: "object.type", "object.name" and the blocks of its class.
void VisitObject(WorldFieldCollector& c, const object::Base& object);

// The object families' blocks (each file of its own).
void VisitSceneryObject(WorldFieldCollector& c, const object::Base& object);
void VisitBuildingObject(WorldFieldCollector& c, const object::Base& object);
void VisitGuestObject(WorldFieldCollector& c, const object::Base& object);
void VisitVehicleObject(WorldFieldCollector& c, const object::Base& object);
void VisitFurnitureObject(WorldFieldCollector& c, const object::Base& object);
void VisitStaffObject(WorldFieldCollector& c, const object::Base& object);
void VisitSharkObject(WorldFieldCollector& c, const object::Base& object);

// The shared blocks.
void VisitBaseBlock(WorldFieldCollector& c, const object::Base& object);
// The static block when the object is a prop.
void VisitStaticBlock(WorldFieldCollector& c, const object::Base& object);
// The moving block when the object is a mover.
void VisitMovingBlock(WorldFieldCollector& c, const object::Base& object);

}  // namespace tdm::headless::dump
