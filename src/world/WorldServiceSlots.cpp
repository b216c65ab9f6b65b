// The getters and setters of the world's service slots in the game context,
// and the table of the world's upper-part factories.
#include <utility>

#include "context/GameContext.h"
#include "world/WorldParts.h"
#include "world/WorldServices.h"

namespace tdm::world {

namespace {
// Keeps track of which outside services the world can reach, and of the factories for its upper
// parts. Services are plain pointers in the shared game context, read by the getters and swapped
// by the setters, while the factories sit in a table local to this code. Nothing here owns or
// deletes a service, so an owner has to take its pointer out before it dies.
game::WorldServiceSlots& Slots() { return game::GameContext::Get().worldServices; }

WorldPartFactories& Factories() {
    // Built on first use, so a setter called during another file's static initialisation already
    // finds a finished table.
    static WorldPartFactories factories;
    return factories;
}
}  // namespace

WorldRenderer* GetWorldRenderer() { return Slots().renderer; }
WorldRadar* GetWorldRadar() { return Slots().radar; }
WorldGui* GetWorldGui() { return Slots().gui; }
WorldGameCore* GetWorldGameCore() { return Slots().gameCore; }
WorldPendingLoads* GetWorldPendingLoads() { return Slots().pendingLoads; }
WorldSound* GetWorldSound() { return Slots().sound; }
WorldMusic* GetWorldMusic() { return Slots().music; }
WorldInput* GetWorldInput() { return Slots().input; }
// The exchange gives back the old pointer, so a caller can keep it and put it back later; passing
// null empties the slot.
WorldInput* SetWorldInput(WorldInput* services) { return std::exchange(Slots().input, services); }
WorldSound* SetWorldSound(WorldSound* services) { return std::exchange(Slots().sound, services); }
WorldMusic* SetWorldMusic(WorldMusic* services) { return std::exchange(Slots().music, services); }
WorldRenderer* SetWorldRenderer(WorldRenderer* services) { return std::exchange(Slots().renderer, services); }
WorldRadar* SetWorldRadar(WorldRadar* services) { return std::exchange(Slots().radar, services); }
WorldGui* SetWorldGui(WorldGui* services) { return std::exchange(Slots().gui, services); }
WorldGameCore* SetWorldGameCore(WorldGameCore* services) { return std::exchange(Slots().gameCore, services); }
WorldPendingLoads* SetWorldPendingLoads(WorldPendingLoads* services) {
    return std::exchange(Slots().pendingLoads, services);
}

const WorldPartFactories& GetWorldPartFactories() { return Factories(); }
// Replaces the whole table at once and returns the old one by value, ready to be passed in again
// to restore it.
WorldPartFactories SetWorldPartFactories(const WorldPartFactories& factories) {
    return std::exchange(Factories(), factories);
}

}  // namespace tdm::world
