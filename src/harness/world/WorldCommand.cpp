// The world command handler and the pieces its commands share.
#include "harness/world/WorldCommand.h"

#include <array>
#include <utility>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Log.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "harness/world/ArgumentReaders.h"
#include "harness/world/WorldCommands_internal.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::test {

namespace wc = world_commands;

namespace {

// SpawnBuilding refuses when the list already holds this many entries, so the 500th building can
// still be placed and the 501st cannot.
constexpr std::size_t kBuildingLimit = 500;
constexpr std::size_t kLongestName = 63;

// Both ids hold -1 while nothing is remembered. SpawnBuilding overwrites the building id only
// after a successful creation, so a failed spawn leaves the previous id in place.
std::int32_t last_building_id = -1;
std::int32_t last_builder_id = -1;
BuildingCommandRunner building_runner = nullptr;

constexpr std::array<StaffClassRow, 7> kStaffClasses{{
    {"Lifeguard", 7},
    {"Mechanic", 8},
    {"Cleaner", 11},
    {"Rep", 9},
    {"Builder", 10},
    {"SecurityGuard", 12},
    {"ServiceStaff", 6},
}};

struct CommandRow {
    std::string_view name;
    bool (*run)(const wc::Args& args);
};

// Names are unique and compared byte for byte. The size is written out: one entry too many fails
// to compile, but a size larger than the list would append rows with an empty name and a null
// function, and an empty command name would then match such a row and call through null. Change
// the count together with the rows.
constexpr std::array<CommandRow, 26> kCommands{{
    {"spawn-building", &wc::SpawnBuildingCommand},
    {"remove-building", &wc::RemoveBuilding},
    {"set-cash", &wc::SetCash},
    {"set-hour", &wc::SetHour},
    {"spawn-guests", &wc::SpawnGuests},
    {"zoom", &wc::Zoom},
    {"camera", &wc::Camera},
    {"spawn-builder", &wc::SpawnBuilder},
    {"spawn-staff", &wc::SpawnStaff},
    {"spawn-performer", &wc::SpawnPerformer},
    {"remove-staff", &wc::RemoveStaff},
    {"remove-builder", &wc::RemoveBuilder},
    {"world-darken", &wc::WorldDarken},
    {"queue-blocks", &wc::QueueBlocks},
    {"staff-list", &wc::StaffList},
    {"staff-direct", &wc::StaffDirect},
    {"staff-direct-object", &wc::StaffDirectObject},
    {"staff-demolish-target", &wc::StaffDemolishTarget},
    {"staff-sack", &wc::StaffSack},
    {"staff-setvar", &wc::StaffSetvar},
    {"building-setvar", &wc::BuildingSetvar},
    {"staff-gettext", &wc::StaffGettext},
    {"object-select", &wc::ObjectSelect},
    {"force-pause", &wc::ForcePause},
    {"lounger-stale-seat", &wc::LoungerStaleSeat},
    {"scenery-target", &wc::SceneryTarget},
}};

void LogCapacityFailure() { foundation::LogPrint("autotest: FAILED spawn-building (world, name, coordinates or capacity)"); }

}  // namespace

std::span<const StaffClassRow> StaffClassTable() { return kStaffClasses; }

// The pointer refers to the constant table in static storage, so callers may keep it.
const StaffClassRow* FindStaffClass(std::string_view name, bool ignore_case) {
    for (const StaffClassRow& row : kStaffClasses) {
        if (ignore_case ? foundation::EqualsIgnoringAsciiCase(row.name, name) : row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

const std::vector<object::Base*>& StaffOfClass(const StaffClassRow& row) {
    static std::vector<object::Base*> members;
    // Clearing first makes the result empty when there is no object manager; otherwise the members
    // of the previously asked class would still be in the buffer.
    members.clear();
    if (const object::Manager* manager = game::GetObjectManager()) {
        members = manager->GetObjectsOfType(row.class_id);
    }
    return members;
}

bool IsSettledGameplay() {
    const game::Game* core = game::GetGame();
    return game::GetWorld() != nullptr && core != nullptr && core->StateIndex() == game::kStateInGame &&
           core->screenRebuildRequested == 0;
}

std::int32_t LastBuildingId() { return last_building_id; }
std::int32_t LastBuilderId() { return last_builder_id; }

void ResetRememberedIds() {
    last_building_id = -1;
    last_builder_id = -1;
}

object::Base* SpawnBuilding(std::string_view name, std::int32_t x, std::int32_t y, std::int32_t age) {
    world::World* world = game::GetWorld();
    const content::WorldParams* params = content::WorldParams::Get();
    const object::Grid* grid = world != nullptr ? world->grid() : nullptr;
    const object::Manager* manager = world != nullptr ? world->objects() : nullptr;
    // The pointers are tested before anything is read through them, and the negative tests come
    // before the casts to unsigned. Valid tiles run from 0 to width - 1 and height - 1: on a grid
    // 100 wide, x = 99 passes and x = 100 fails.
    if (params == nullptr || grid == nullptr || manager == nullptr || name.empty() || name.size() > kLongestName ||
        x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= grid->width() ||
        static_cast<std::uint32_t>(y) >= grid->height() || manager->buildings().size() >= kBuildingLimit) {
        LogCapacityFailure();
        return nullptr;
    }
    // Looking the key up here gives an unknown name its own log line before the world is asked to
    // create anything.
    bool known = false;
    for (const content::BuildingDefinition& definition : params->buildings) {
        if (foundation::EqualsIgnoringAsciiCase(definition.key, name)) {
            known = true;
            break;
        }
    }
    if (!known) {
        const std::string text(name);
        foundation::LogPrint("autotest: FAILED spawn-building no such name %s", text.c_str());
        return nullptr;
    }
    world::BuildingCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, name);
    payload.column = x;
    payload.row = y;
    payload.rotation = 0;
    payload.prices.fill(world::kKeepPrice);
    payload.beer_id = -1;
    payload.beer_strength = 0.0f;
    payload.age = age;
    payload.broken = false;
    object::Base* building = world->CreateObjectOfType(wc::kBuildingClass, &payload);
    if (building != nullptr) {
        last_building_id = building->id;
    }
    return building;
}

bool ReadStaffProbe(std::string_view name, double& value) {
    constexpr std::string_view kPrefix = "staff-";
    if (!name.starts_with(kPrefix)) {
        return false;
    }
    const std::size_t dash = name.rfind('-');
    // The last dash separates class from state, and at least one character must lie between it and
    // the prefix. In "staff-lifeguard-3" the dash is at 15, giving "lifeguard" and 3. In "staff-3"
    // it is the prefix's own dash at 5, below the minimum of 7, so the name is rejected.
    // "staff-rep--1" splits into "rep-" and 1 and matches no class, so a negative state cannot be
    // asked for.
    if (dash == std::string_view::npos || dash < kPrefix.size() + 1) {
        return false;
    }
    const StaffClassRow* row = FindStaffClass(name.substr(kPrefix.size(), dash - kPrefix.size()), true);
    std::int32_t state = 0;
    if (row == nullptr || !ParseIntToken(name.substr(dash + 1), state) || game::GetObjectManager() == nullptr) {
        return false;
    }
    // The members StaffOfClass would list (staff live in the list of other
    // objects), counted without filling the list: a probe runs every frame.
    std::int32_t count = 0;
    for (const object::Base* object : game::GetObjectManager()->others()) {
        count += object != nullptr && object->type == row->class_id &&
                         object->state == static_cast<std::uint32_t>(state)
                     ? 1
                     : 0;
    }
    // Written only on success; each false return leaves the caller's value untouched.
    value = static_cast<double>(count);
    return true;
}

// Finds the row by exact name, then tests for settled gameplay before running it. The order
// matters because commands reach the world through TheWorld, which dereferences without a check.
// It also means that wrong arguments given too early are reported as unsettled gameplay, not as
// invalid arguments.
bool WorldCommand(std::string_view name, const std::vector<std::string>& args) {
    for (const CommandRow& row : kCommands) {
        if (row.name != name) {
            continue;
        }
        const std::string text(name);
        if (!IsSettledGameplay()) {
            foundation::LogPrint("autotest: FAILED %s requires settled gameplay (await gameplay)", text.c_str());
        } else if (!row.run(args)) {
            foundation::LogPrint("autotest: FAILED %s invalid arguments", text.c_str());
        }
        // A failed command still counts as handled, so the caller can tell it from an unrecognised
        // name.
        return true;
    }
    return false;
}

// Handing back the replaced runner lets a caller install one for a while and then restore the
// earlier one.
BuildingCommandRunner SetBuildingCommandRunner(BuildingCommandRunner runner) { return std::exchange(building_runner, runner); }

namespace world_commands {

void SetLastBuildingId(std::int32_t id) { last_building_id = id; }
void SetLastBuilderId(std::int32_t id) { last_builder_id = id; }

object::Base* BuildingWithId(std::int32_t id) {
    object::Base* found = nullptr;
    if (const object::Manager* manager = game::GetObjectManager()) {
        for (object::Base* building : manager->buildings()) {
            if (building != nullptr && building->id == id) {
                // The loop runs on after a match, so with duplicate ids the entry latest in the
                // list wins.
                found = building;
            }
        }
    }
    return found;
}

object::Base* FirstOfClass(std::uint8_t class_id) {
    const object::Manager* manager = game::GetObjectManager();
    if (manager == nullptr) {
        return nullptr;
    }
    // The list is a local copy, but the object pointers in it do not depend on its lifetime, so
    // returning the front one is valid.
    const std::vector<object::Base*> objects = manager->GetObjectsOfType(class_id);
    return objects.empty() ? nullptr : objects.front();
}

world::World& TheWorld() { return *game::GetWorld(); }

// The flag must be set before the sweep, since the sweep is what acts on it. The sweep covers the
// whole world, so objects flagged earlier go too. Treat the reference as dead afterwards and read
// anything still needed, such as the id, before the call.
void DeleteNow(object::Base& object) {
    object.waiting_for_death = true;
    TheWorld().ProcessDeletedObjects();
}

// Without an installed runner this returns false, the same answer as a runner that does not
// recognise the name.
bool RunBuildingCommand(const std::string& name, const Args& args) {
    return building_runner != nullptr && building_runner(name, args);
}

}  // namespace world_commands

}  // namespace tdm::test
