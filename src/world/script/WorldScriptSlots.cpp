// The getters and setters of the world script's service slots in the game context.
#include <utility>

#include "context/GameContext.h"
#include "world/script/WorldScriptObjects.h"
#include "world/script/WorldScriptWorld.h"

namespace tdm::world {

namespace {
game::WorldScriptServiceSlots& Slots() { return game::GameContext::Get().worldScriptServices; }
}  // namespace

WorldScriptWorld* GetWorldScriptWorld() { return Slots().world; }
WorldScriptWorld* SetWorldScriptWorld(WorldScriptWorld* world) { return std::exchange(Slots().world, world); }
WorldScriptObjects* GetWorldScriptObjects() { return Slots().objects; }
WorldScriptObjects* SetWorldScriptObjects(WorldScriptObjects* objects) {
    return std::exchange(Slots().objects, objects);
}

}  // namespace tdm::world
