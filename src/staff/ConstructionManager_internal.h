// The construction manager's shared helpers over the live world, for its own
// source files and the site code only.
#pragma once

#include <cstdint>

#include "object/Message.h"

namespace tdm::building {
struct Building;
}
namespace tdm::content {
struct BuildingDefinition;
}
namespace tdm::object {
struct Base;
}

namespace tdm::staff::construction_detail {

// The object of an id in the game context's object manager, or null.
object::Base* FindObject(std::int32_t id);
// The building of an id, or null (no object, or not a building).
building::Building* FindBuilding(std::int32_t id);
// The building's definition; null for a null building.
const content::BuildingDefinition* DefinitionOf(const building::Building* building);
// Posts through the game context's message handler; nothing without one.
void PostMessage(object::Message& message);
void PostMessageDelayed(object::Message& message, float delay);
object::Message MessageTo(std::int32_t sender, std::int32_t receiver, std::int32_t type, std::int32_t data);

}  // namespace tdm::staff::construction_detail
