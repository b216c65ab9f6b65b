/*
 * Fills the process-wide tables of class factories, world parts and answers, and reports which of
 * their slots are still empty. InstallGameTables runs each owner's installer behind a flag, so a
 * repeated call changes nothing. MissingGameTableSlots reads the tables themselves and ignores
 * that flag, so it also names a slot whose installer ran without filling it. The flag is a plain
 * bool without a lock, so concurrent first calls are not guarded against.
 */
#include "game/GameTables.h"

#include <cstdint>
#include <utility>

#include "audio/ScriptedSound.h"
#include "building/ManagerAnswers.h"
#include "building/SceneryServices.h"
#include "building/TableServices.h"
#include "building/VehicleServices.h"
#include "context/GameContext.h"
#include "game/ApplyCommand.h"
#include "game/Game.h"
#include "object/Manager.h"
#include "weather/WeatherServices.h"
#include "world/WorldParts.h"
#include "world/WorldServices.h"
#include "world/managers/ManagerBuildings.h"
#include "world/managers/ManagerGuests.h"
#include "world/script/WorldScriptObjects.h"
#include "building/PerformerClasses.h"
#include "building/Providers.h"
#include "building/Scenery.h"
#include "building/Shark.h"
#include "building/Table.h"
#include "building/Vehicle.h"
#include "building/Building.h"
#include "guest/Guest.h"
#include "guest/GuestAnswers.h"
#include "render/map/MapView.h"
#include "render/map/WorldAnswers.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffClasses.h"
#include "ui/manager/GUIManager.h"

namespace tdm::game {

namespace {

// Nothing here sets it back to false, so the installers run at most once in the life of the
// process.
bool g_installed = false;

}  // namespace

void InstallGameTables() {
    if (g_installed) {
        return;
    }
    // Set before the installers run, so a nested call from one of them returns at once instead of
    // starting the sequence again. True therefore means that the sequence has begun, not that each
    // slot is filled.
    g_installed = true;
    // The classes, in class-id order: scenery 1, buildings 2, guests 3,
    // vehicles 4, tables 5, the staff 6-12 and 19, the shark 13, the
    // performers 14-18 and 20.
    building::InstallSceneryClass();
    building::InstallBuildingClass();
    guest::InstallGuestClass();
    building::InstallVehicleClass();
    building::InstallTableClass();
    staff::InstallStaffClasses();
    building::InstallSharkClass();
    building::InstallPerformerClasses();
    // The world's upper parts.
    (void)render::InstallWorldMapView();
    (void)staff::ConstructionManager::Install();
    (void)building::Providers::Install();
    (void)audio::InstallScriptedSoundPart();
    // The answers.
    building::InstallManagerAnswers();
    guest::InstallGuestAnswers();
    (void)render::InstallWorldAnswers();
    // The command queue's applier, and the GUI manager's answer to whether a
    // building's dialog offers the sell action ("demolish").
    InstallCommandApplier();
    (void)SetSellButtonLookup([](std::string_view menu) {
        // The game core and its GUI manager are looked up on each call and not captured, so the
        // lambda can be installed before either exists. While one is missing the answer is no.
        const Game* game = GetGame();
        return game != nullptr && game->gui != nullptr && game->gui->DialogHasSellButton(menu);
    });
}

bool GameTablesInstalled() { return g_installed; }

std::vector<std::string> MissingGameTableSlots() {
    std::vector<std::string> missing;
    // Id 0 is skipped because class ids start at 1. The 8-bit counter can end this loop only while
    // kMaxClassId is below 255; at 255 it would wrap to 0 and go on.
    for (std::uint8_t id = 1; id <= object::kMaxClassId; ++id) {
        if (object::GetObjectFactory(id) == nullptr) {
            missing.push_back("class " + std::to_string(id));
        }
    }
    const world::WorldPartFactories& parts = world::GetWorldPartFactories();
    // Each slot is compared with null while the array is built, so the result is a snapshot, named
    // in this order after the classes. A new part or answer needs its own row here, or its absence
    // goes unreported.
    const std::pair<const char*, bool> slots[] = {
        {"part map_view", parts.map_view != nullptr},
        {"part construction_manager", parts.construction_manager != nullptr},
        {"part providers", parts.providers != nullptr},
        {"part scripted_sound", parts.scripted_sound != nullptr},
        {"answer ManagerBuildings", world::GetManagerBuildings() != nullptr},
        {"answer ManagerGuests", world::GetManagerGuests() != nullptr},
        {"answer WorldScriptObjects", world::GetWorldScriptObjects() != nullptr},
        {"answer TableGuests", building::GetTableGuests() != nullptr},
        {"answer VehicleGuests", building::GetVehicleGuests() != nullptr},
        {"answer SceneryPeople", building::GetSceneryPeople() != nullptr},
        {"answer WorldRenderer", world::GetWorldRenderer() != nullptr},
        {"answer WeatherFrame", weather::GetWeatherFrame() != nullptr},
        {"answer WeatherMapView", weather::GetWeatherMapView() != nullptr},
        {"answer TableSprites", building::GetTableSprites() != nullptr},
        {"answer SiteRedraw", staff::GetSiteRedraw() != nullptr},
    };
    for (const auto& [name, filled] : slots) {
        if (!filled) {
            missing.push_back(name);
        }
    }
    return missing;
}

}  // namespace tdm::game
