#include "world/managers/ManagerLookups.h"

#include "context/GameContext.h"
#include "object/Manager.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

object::Base* FindWorldObject(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

float WorldGameTime() {
    const ManagerWorld* world = GetManagerWorld();
    return world != nullptr ? world->GameTime() : 0.0f;
}

}  // namespace tdm::world
