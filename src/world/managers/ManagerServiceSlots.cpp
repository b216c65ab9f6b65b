// The getters and setters of the managers' service slots in the game context.
#include <utility>

#include "context/GameContext.h"
#include "world/managers/ManagerBuildings.h"
#include "world/managers/ManagerGui.h"
#include "world/managers/ManagerGuests.h"
#include "world/managers/ManagerProviders.h"
#include "world/managers/ManagerScenery.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

namespace {
game::ManagerServiceSlots& Slots() { return game::GameContext::Get().managerServices; }
}  // namespace

ManagerWorld* GetManagerWorld() { return Slots().world; }
ManagerWorld* SetManagerWorld(ManagerWorld* services) { return std::exchange(Slots().world, services); }
ManagerGui* GetManagerGui() { return Slots().gui; }
ManagerGui* SetManagerGui(ManagerGui* services) { return std::exchange(Slots().gui, services); }
ManagerBuildings* GetManagerBuildings() { return Slots().buildings; }
ManagerBuildings* SetManagerBuildings(ManagerBuildings* services) {
    return std::exchange(Slots().buildings, services);
}
ManagerScenery* GetManagerScenery() { return Slots().scenery; }
ManagerScenery* SetManagerScenery(ManagerScenery* services) { return std::exchange(Slots().scenery, services); }
ManagerGuests* GetManagerGuests() { return Slots().guests; }
ManagerGuests* SetManagerGuests(ManagerGuests* services) { return std::exchange(Slots().guests, services); }
ManagerProviders* GetManagerProviders() { return Slots().providers; }
ManagerProviders* SetManagerProviders(ManagerProviders* services) {
    return std::exchange(Slots().providers, services);
}

}  // namespace tdm::world
