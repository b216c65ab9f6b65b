// The world commands of the test harness: one command handler behind 26
// names that populate and steer the running world (spawning and removal,
// staff and object orders, clock, cash and view, the dozer's scenery
// target), with the pieces they share: the settled-gameplay test, the staff
// class table, the member list of a class, the two remembered ids, the one building placer and the
// "staff-<class>-<state>" probe family.
//
// Every command demands settled gameplay (a world and a game core, the
// in-game state current, no screen switch pending); before it each logs
// "autotest: FAILED <name> requires settled gameplay (await gameplay)". An
// argument form that fits none of a command's forms logs
// "autotest: FAILED <name> invalid arguments". Main thread, inside the game
// core's update.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::object {
struct Base;
}

namespace tdm::test {

// A staff class name and its class id.
struct StaffClassRow {
    std::string_view name;
    std::uint8_t class_id = 0;
};

// Lifeguard 7, Mechanic 8, Cleaner 11, Rep 9, Builder 10, SecurityGuard 12,
// ServiceStaff 6, in this order.
[[nodiscard]] std::span<const StaffClassRow> StaffClassTable();

// The first row whose name matches: byte for byte, or with ASCII letters
// compared without case when `ignore_case` is set. Null when none.
[[nodiscard]] const StaffClassRow* FindStaffClass(std::string_view name, bool ignore_case);

// The members of the row's class in the object manager's order. The list
// lives in one buffer that every call refills (valid until the next call);
// empty without an object manager.
[[nodiscard]] const std::vector<object::Base*>& StaffOfClass(const StaffClassRow& row);

// The world, a game core, the in-game state current and no GUI screen
// switch pending.
[[nodiscard]] bool IsSettledGameplay();

// The remembered ids (both -1 at start and after ResetRememberedIds, which
// the harness calls whenever it resets its settled-gameplay count).
[[nodiscard]] std::int32_t LastBuildingId();
[[nodiscard]] std::int32_t LastBuilderId();
void ResetRememberedIds();

// Places the building definition whose key equals `name` (ASCII case
// ignored) at a tile with an age, through the world's creation path; the
// payload carries the name as given. The new building's id becomes the last
// building id. Null, logging "autotest: FAILED spawn-building (world, name,
// coordinates or capacity)" (no world, parameters, grid or manager; a name
// of 0 or above 63 bytes; a tile off the grid; 500 buildings) or
// "autotest: FAILED spawn-building no such name <name>"; null without a
// line when the world refused the creation.
object::Base* SpawnBuilding(std::string_view name, std::int32_t x, std::int32_t y, std::int32_t age);

// The probe family "staff-<class>-<state>": the number of members of the
// class (case ignored) in that state. False for any other name, or without
// an object manager.
[[nodiscard]] bool ReadStaffProbe(std::string_view name, double& value);

// The handler: false when the name is none of the 25, else true whatever
// the outcome.
[[nodiscard]] bool WorldCommand(std::string_view name, const std::vector<std::string>& args);

// "staff-demolish-target" runs "building-demolish" through the harness's
// building command handler, which lies above this library; the dispatcher
// installs its chain's handler here (null: the name is unrecognised and
// nothing is demolished). Returns the one replaced.
using BuildingCommandRunner = bool (*)(std::string_view name, const std::vector<std::string>& args);
BuildingCommandRunner SetBuildingCommandRunner(BuildingCommandRunner runner);

}  // namespace tdm::test
