// What the running world script asks of the world: the world's own fields
// that script values read and write, and every effect of the script's
// commands (messages, object creation, paths, areas, boat points, boats,
// disasters, weather, the camera, sounds, menus, object scripts, script
// functions) with the queries behind the computed values (counts, lists,
// catalogue switches, day offsets).
//
// The world implements this interface and stores itself in the game
// context's worldScriptServices.world slot while it exists; the interpreter
// and the state machine reach the world only through it. A null slot means no
// world: the test drivers then report that they need one. What the script
// reads of a single guest or building lies above the world and comes through
// WorldScriptObjects (WorldScriptObjects.h). Main thread only.
// Shared fakes for tests: tests/world/fakes/FakeWorldScriptWorld.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "object/Grid.h"
#include "object/GridGeometry.h"
#include "object/Message.h"
#include "weather/Weather.h"
#include "world/managers/EventManager.h"
#include "world/managers/FerryManager.h"

namespace tdm::object {
struct Base;
}

namespace tdm::world {

struct WorldScript;

inline constexpr std::size_t kScriptVariableCount = 32;
inline constexpr std::size_t kObjectiveCount = 4;

// The world's members that script values touch, by their save keys; every
// pointer addresses the world's own member and stays valid while the world
// lives. Built afresh by each ScriptFields call.
struct WorldScriptFields {
    std::uint32_t* script_flags = nullptr;
    std::array<std::int32_t, kScriptVariableCount>* script_variables = nullptr;
    std::array<std::int32_t, kObjectiveCount>* objective_status = nullptr;
    // The clock.
    float* game_time = nullptr;
    float* day_time = nullptr;
    float* last_day_time = nullptr;
    float* previous_day_time = nullptr;
    std::int32_t* game_day = nullptr;
    // The counts and statistics.
    std::int32_t* guests = nullptr;
    std::int32_t* litter = nullptr;
    std::array<std::int32_t, 2>* total_unhappy_departures = nullptr;
    std::int32_t* buildings_constructed = nullptr;
    std::int32_t* different_buildings_constructed = nullptr;
    std::int32_t* bars_constructed = nullptr;
    std::int32_t* buildings_left_to_build = nullptr;
    float* average_attractiveness = nullptr;
    float* average_beauty = nullptr;
    float* average_safety = nullptr;
    std::int32_t* party_count = nullptr;
    std::int32_t* romance_count = nullptr;
    std::int32_t* drunk_count = nullptr;
    std::int32_t* guests_drowned = nullptr;
    std::int32_t* guests_eaten = nullptr;
    // The finances.
    float* income_today = nullptr;
    float* total_fines = nullptr;
    float* costs_today = nullptr;
    // Not saved: the demo time and whether the script set it (0 or 1).
    float* demo_time = nullptr;
    std::uint8_t* demo_time_set = nullptr;
    // The player's cash.
    float* cash = nullptr;
};

class WorldScriptWorld {
public:
    virtual ~WorldScriptWorld() = default;

    // --- The world record ---
    virtual WorldScriptFields ScriptFields() = 0;
    // The world's world-script program (copied from the world-script host);
    // null before the script is loaded.
    virtual WorldScript* RunningWorldScript() = 0;
    // The world is being built for a saved game (its loading flag): the
    // script's ChangeState, Create, Path and Grass then do nothing.
    virtual bool BuildingForSavedGame() const = 0;
    // The game parameter "iDAY_LENGTH_IN_SECONDS"; 0 when it is missing.
    virtual std::int32_t DayLengthSeconds() const = 0;
    // The scenario's available building types, by world-parameter building
    // id, in the scenario's order.
    virtual std::span<const std::int32_t> AvailableBuildings() const = 0;

    // --- Messages and object creation ---
    // MessageHandler::Post: delivered at once, or queued while paused.
    virtual void PostMessage(const object::Message& message) = 0;
    // MessageHandler::PostDelayed after `delay` game seconds.
    virtual void PostMessageDelayed(const object::Message& message, float delay) = 0;
    // World::PostPlaceCommand: stamps the message with the game time and
    // delivers it with its 112-byte creation record to the world at once.
    virtual void PostPlaceCommand(const object::Message& message, const void* creation_record) = 0;
    // World::CallScriptFunction with a function id (never 7).
    virtual void CallScriptFunction(std::int32_t function_id) = 0;
    // World::AddCircuitPoint.
    virtual void AddCircuitPoint(std::int32_t circuit, std::int32_t x, std::int32_t y) = 0;
    // WorldScriptHost::AddObjectScript; `file` may be null.
    virtual void AddObjectScript(const char* name, const char* file) = 0;

    // --- The grid and the path tiles ---
    virtual std::uint32_t GridColumns() const = 0;
    virtual std::uint32_t GridRows() const = 0;
    // The flag word of the cell (column < GridColumns, row < GridRows).
    virtual std::uint32_t CellFlags(std::uint32_t column, std::uint32_t row) const = 0;
    // ORs `bits` into the cell's flag word.
    virtual void AddCellFlags(std::uint32_t column, std::uint32_t row, std::uint32_t bits) = 0;
    // PathTiles::DrawTile(column, row, remove false).
    virtual void DrawPathTile(std::uint32_t column, std::uint32_t row) = 0;
    // Grid::Neighbour and Grid::PointToTile.
    virtual object::TileCoord Neighbour(std::uint32_t column, std::uint32_t row, std::uint32_t direction) const = 0;
    virtual object::TileCoord PointToTile(float x, float y) const = 0;
    // Grid::AddBeachArea, Grid::AddSeaArea: the grid takes the area over.
    virtual void AddBeachArea(object::GridArea area) = 0;
    virtual void AddSeaArea(object::GridArea area) = 0;
    virtual void AddBoatPoint(float x, float y, float z, std::int32_t kind) = 0;
    virtual void SetBoatEntry(float x0, float y0, float z0, std::int32_t value, float x1, float y1) = 0;
    virtual void SetBoatExit(float x0, float y0, float z0, std::int32_t value, float x1, float y1) = 0;

    // --- Managers and weather ---
    virtual void AddDisasterEvent(const DisasterEvent& event) = 0;    // EventManager::AddEvent
    virtual void AddBoatEvent(const BoatEvent& boat) = 0;             // FerryManager::AddBoatEvent
    virtual void InsertWeatherEntry(const weather::WeatherEntry& entry) = 0;  // Weather::InsertEntry
    // World::ResortRating, 0 to 100 (a negative mean happiness reads 0).
    virtual std::uint32_t ResortRating() const = 0;
    // The repair manager's `breakdowns` and `vandalisms` counts.
    virtual std::int32_t RepairBreakdowns() const = 0;
    virtual std::int32_t RepairVandalisms() const = 0;
    // The weather's and the events manager's `day_offset`.
    virtual std::int32_t WeatherDayOffset() const = 0;
    virtual void SetWeatherDayOffset(std::int32_t days) = 0;
    virtual std::int32_t DisasterDayOffset() const = 0;
    virtual void SetDisasterDayOffset(std::int32_t days) = 0;

    // --- Objects (the object manager) ---
    // object::Manager::CountOfType.
    virtual std::uint32_t CountObjectsOfClass(std::uint8_t class_id) const = 0;
    // The object manager's building list (class id 2) and guest list (3).
    virtual const std::vector<object::Base*>& Buildings() const = 0;
    virtual const std::vector<object::Base*>& Guests() const = 0;

    // --- The world parameters ---
    // WorldParams::GetBeerId, GetEventId, GetBuildingId: an unknown key ends
    // the program with the world parameters' FatalError.
    virtual std::int32_t BeerId(const char* key) const = 0;
    virtual std::int32_t EventId(const char* key) const = 0;
    virtual std::int32_t BuildingTypeId(const char* key) const = 0;
    virtual std::int32_t BeerCount() const = 0;
    virtual std::int32_t EventCount() const = 0;
    virtual std::int32_t BuildingTypeCount() const = 0;
    // Keys by id (0 .. count - 1).
    virtual const char* BeerKey(std::int32_t beer) const = 0;
    virtual const char* EventKey(std::int32_t event) const = 0;
    virtual const char* BuildingTypeKey(std::int32_t type) const = 0;
    virtual bool BeerActive(std::int32_t beer) const = 0;
    virtual void SetBeerActive(std::int32_t beer, bool active) = 0;
    virtual bool EventActive(std::int32_t event) const = 0;
    virtual void SetEventActive(std::int32_t event, bool active) = 0;
    virtual std::int32_t DefaultBeer(std::int32_t type) const = 0;
    virtual void SetDefaultBeer(std::int32_t type, std::int32_t beer) = 0;

    // --- Above the world: game core, GUI, camera, sound, music, loading bar ---
    // The game core's sandbox flag.
    virtual bool Sandbox() const = 0;
    // GUIManager::InvalidateDialog.
    virtual void InvalidateDialog(const char* dialog) = 0;
    // GUIManager::OpenDialogWithValue(dialog, value or null, no owner, placement).
    virtual void OpenDialogWithValue(const char* dialog, const char* value, std::int32_t placement) = 0;
    // The GUI manager's followed object (-1 none).
    virtual std::int32_t FollowedObject() const = 0;
    virtual void SetFollowedObject(std::int32_t id) = 0;
    // MapView::MoveCameraToPoint: t about 0 moves at once, else glides.
    virtual void MoveCameraToPoint(float x, float y, float z, float t) = 0;
    // SoundSystem::PlaySampleAtVolume.
    virtual void PlaySampleAtVolume(const char* sample, float volume, std::int32_t flags, std::int32_t fade) = 0;
    // MusicPlayer::SetNight and the flag it last set.
    virtual bool MusicNight() const = 0;
    virtual void SetMusicNight(bool night) = 0;
    // ShowLoadingProgress, 0 to 1.
    virtual void ShowLoadingProgress(float fraction) = 0;
};

// The registered world, or null; the setter returns the pointer it replaced.
WorldScriptWorld* GetWorldScriptWorld();
WorldScriptWorld* SetWorldScriptWorld(WorldScriptWorld* world);

}  // namespace tdm::world
