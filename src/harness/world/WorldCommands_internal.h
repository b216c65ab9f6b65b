// What the world commands' source files share. Each command runs with its
// arguments and returns true when they fitted one of its forms (it logged
// its own lines), false for the handler's "invalid arguments" line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tdm::object {
struct Base;
}
namespace tdm::world {
class World;
}

namespace tdm::test::world_commands {

using Args = std::vector<std::string>;

// Class ids of the object core.
inline constexpr std::uint8_t kSceneryClass = 1;
inline constexpr std::uint8_t kBuildingClass = 2;
inline constexpr std::uint8_t kGuestClass = 3;
inline constexpr std::uint8_t kBuilderClass = 10;

// The remembered ids, written by the commands that own them.
void SetLastBuildingId(std::int32_t id);
void SetLastBuilderId(std::int32_t id);

// The last building of the object manager's building list whose id is `id`.
[[nodiscard]] object::Base* BuildingWithId(std::int32_t id);
// The first object of a class in the object manager's order.
[[nodiscard]] object::Base* FirstOfClass(std::uint8_t class_id);
// The world (settled gameplay holds whenever a command runs).
[[nodiscard]] world::World& TheWorld();
// Sets the deleted flag and frees the flagged objects at once.
void DeleteNow(object::Base& object);

// Spawning and removal.
bool SpawnBuildingCommand(const Args& args);
bool RemoveBuilding(const Args& args);
bool SpawnBuilder(const Args& args);
bool RemoveBuilder(const Args& args);
bool SpawnStaff(const Args& args);
bool RemoveStaff(const Args& args);
bool SpawnPerformer(const Args& args);
bool SpawnGuests(const Args& args);

// Staff and object commands.
bool StaffList(const Args& args);
bool StaffDirect(const Args& args);
bool StaffDirectObject(const Args& args);
bool StaffDemolishTarget(const Args& args);
bool StaffSack(const Args& args);
bool StaffSetvar(const Args& args);
bool StaffGettext(const Args& args);
bool BuildingSetvar(const Args& args);
bool ObjectSelect(const Args& args);

// Clock, cash, view and scenario commands.
bool SetCash(const Args& args);
bool SetHour(const Args& args);
bool ForcePause(const Args& args);
bool Zoom(const Args& args);
bool WorldDarken(const Args& args);
bool Camera(const Args& args);
bool QueueBlocks(const Args& args);
bool LoungerStaleSeat(const Args& args);
// The first scenery item the dozer may remove: the view centred on it, or its
// tile and a window point over it logged.
bool SceneryTarget(const Args& args);

// The building command runner the dispatcher installed (may be null).
[[nodiscard]] bool RunBuildingCommand(const std::string& name, const Args& args);

}  // namespace tdm::test::world_commands
