// The world as the running world script sees it: its own fields, its parts
// (the grid, the path tiles, the managers, the weather, the world
// parameters, the object manager) and the services above it.
#include "world/WorldScriptView.h"

#include <cstring>

#include "content/WorldParams.h"
#include "object/Grid.h"
#include "object/LoadingScreenServices.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/PathTiles.h"
#include "object/script/WorldScriptHost.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/WorldParts.h"
#include "world/WorldServices.h"
#include "world/managers/EventManager.h"
#include "world/managers/FerryManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::world {

// Answers a running world script by forwarding each call to the world it was built on, or to a
// service looked up in a slot. Scalar fields are lent as a set of pointers, while the grid,
// managers, parameters and object lists are reached through the world at the moment of the call.
// Those parts are used without a null test, so they must exist before a script calls in. The path
// tiles, the map view and the slot services are tested: when one is absent an action does nothing
// and a query gives a neutral answer. The only value kept here besides the world reference is a
// spare cash amount.
WorldScriptView::WorldScriptView(World& world) : world_(world) {}

// Fills the record with addresses, not values, so the script reads the current clock, counters and
// money, and anything it writes through them lands in the world itself. The addresses hold only as
// long as the world does.
WorldScriptFields WorldScriptView::ScriptFields() {
    WorldScriptFields fields;
    fields.script_flags = &world_.script_flags;
    fields.script_variables = &world_.script_variables;
    fields.objective_status = &world_.objective_status;
    fields.game_time = &world_.clock.game_time;
    fields.day_time = &world_.clock.day_time;
    fields.last_day_time = &world_.clock.last_day_time;
    fields.previous_day_time = &world_.clock.previous_day_time;
    fields.game_day = &world_.clock.game_day;
    fields.guests = &world_.guests;
    fields.litter = &world_.litter;
    GuestStatistics& statistics = world_.statistics;
    fields.total_unhappy_departures = &statistics.total_unhappy_departures;
    fields.buildings_constructed = &statistics.buildings_constructed;
    fields.different_buildings_constructed = &statistics.different_buildings_constructed;
    fields.bars_constructed = &statistics.bars_constructed;
    fields.buildings_left_to_build = &statistics.buildings_left_to_build;
    fields.average_attractiveness = &statistics.average_attractiveness;
    fields.average_beauty = &statistics.average_beauty;
    fields.average_safety = &statistics.average_safety;
    fields.party_count = &statistics.party_count;
    fields.romance_count = &statistics.romance_count;
    fields.drunk_count = &statistics.drunk_count;
    fields.guests_drowned = &statistics.guests_drowned;
    fields.guests_eaten = &statistics.guests_eaten;
    fields.income_today = &world_.finances.income_today;
    fields.total_fines = &world_.finances.total_fines;
    fields.costs_today = &world_.finances.costs_today;
    fields.demo_time = &world_.demo_time;
    fields.demo_time_set = &world_.demo_time_set;
    // The player is looked up once, here, so a record fetched before the player was created or
    // replaced does not follow the change and has to be fetched again. Without a player the
    // pointer leads to this view's own spare float, which lets the script use cash without a null
    // test; an amount written there reaches no player.
    fields.cash = world_.player() != nullptr ? &world_.player()->cash : &no_cash_;
    return fields;
}

WorldScript* WorldScriptView::RunningWorldScript() { return world_.script(); }
bool WorldScriptView::BuildingForSavedGame() const { return world_.loading; }
std::int32_t WorldScriptView::DayLengthSeconds() const { return world_.day_length; }

// A window onto the world's own array, cut to the entries in use: with a count of 3 the script
// sees elements 0 to 2, whatever the array's capacity. The count must lie between 0 and that
// capacity, as the span does not check it.
std::span<const std::int32_t> WorldScriptView::AvailableBuildings() const {
    return {world_.available_buildings.data(), static_cast<std::size_t>(world_.available_building_count)};
}

void WorldScriptView::PostMessage(const object::Message& message) {
    // Post works on a local copy, so the caller's message stays as it was, and the copy is gone
    // when this method returns.
    object::Message copy = message;
    world_.messages()->Post(copy);
}

void WorldScriptView::PostMessageDelayed(const object::Message& message, float delay) {
    object::Message copy = message;
    world_.messages()->PostDelayed(copy, delay);
}

void WorldScriptView::PostPlaceCommand(const object::Message& message, const void* creation_record) {
    world_.PostPlaceCommand(message, creation_record);
}

// The id changes only its signedness on the way to the world: 5 stays 5, while -1 would arrive as
// 4294967295.
void WorldScriptView::CallScriptFunction(std::int32_t function_id) {
    world_.CallScriptFunction(static_cast<std::uint32_t>(function_id));
}

void WorldScriptView::AddCircuitPoint(std::int32_t circuit, std::int32_t x, std::int32_t y) {
    World::AddCircuitPoint(world_, static_cast<std::uint32_t>(circuit), x, y);
}

void WorldScriptView::AddObjectScript(const char* name, const char* file) {
    world_.script_host()->AddObjectScript(name, file);
}

std::uint32_t WorldScriptView::GridColumns() const { return world_.grid()->width(); }
std::uint32_t WorldScriptView::GridRows() const { return world_.grid()->height(); }

std::uint32_t WorldScriptView::CellFlags(std::uint32_t column, std::uint32_t row) const {
    return world_.grid()->CellAt(column, row).flags;
}

void WorldScriptView::AddCellFlags(std::uint32_t column, std::uint32_t row, std::uint32_t bits) {
    // The bits are merged into the cell in place and none is cleared: flags 0x1 with bits 0x6
    // become 0x7, and adding the same bits again changes nothing.
    world_.grid()->CellAt(column, row).flags |= bits;
}

void WorldScriptView::DrawPathTile(std::uint32_t column, std::uint32_t row) {
    // Unlike the grid, the path tiles may be absent; the cell's flags are then still kept by the
    // grid and only the drawing is skipped.
    if (world_.path_tiles() != nullptr) {
        world_.path_tiles()->DrawTile(column, row, false);
    }
}

object::TileCoord WorldScriptView::Neighbour(std::uint32_t column, std::uint32_t row, std::uint32_t direction) const {
    return world_.grid()->Neighbour(column, row, direction);
}

object::TileCoord WorldScriptView::PointToTile(float x, float y) const { return world_.grid()->PointToTile(x, y); }
// The area arrives by value and is moved on, so handing it to the grid needs no second copy here.
void WorldScriptView::AddBeachArea(object::GridArea area) { world_.grid()->AddBeachArea(std::move(area)); }
void WorldScriptView::AddSeaArea(object::GridArea area) { world_.grid()->AddSeaArea(std::move(area)); }

void WorldScriptView::AddBoatPoint(float x, float y, float z, std::int32_t kind) {
    world_.grid()->AddBoatPoint(x, y, z, kind);
}

void WorldScriptView::SetBoatEntry(float x0, float y0, float z0, std::int32_t value, float x1, float y1) {
    world_.grid()->SetBoatEntry(x0, y0, z0, value, x1, y1);
}

void WorldScriptView::SetBoatExit(float x0, float y0, float z0, std::int32_t value, float x1, float y1) {
    world_.grid()->SetBoatExit(x0, y0, z0, value, x1, y1);
}

void WorldScriptView::AddDisasterEvent(const DisasterEvent& event) { world_.events()->AddEvent(event); }
void WorldScriptView::AddBoatEvent(const BoatEvent& boat) { world_.ferry()->AddBoatEvent(boat); }

void WorldScriptView::InsertWeatherEntry(const weather::WeatherEntry& entry) {
    (void)world_.weather()->InsertEntry(entry);
}

// Uses the same World::ResortRating as the managers' view, so script and managers are given the
// same rating.
std::uint32_t WorldScriptView::ResortRating() const {
    return static_cast<std::uint32_t>(World::ResortRating(world_));
}

std::int32_t WorldScriptView::RepairBreakdowns() const { return world_.repair()->breakdowns; }
std::int32_t WorldScriptView::RepairVandalisms() const { return world_.repair()->vandalisms; }
std::int32_t WorldScriptView::WeatherDayOffset() const { return world_.weather()->day_offset; }
// The offset lives in the weather, not in this view, so the matching getter sees the new value at
// once. The disaster offset works the same way through the event manager.
void WorldScriptView::SetWeatherDayOffset(std::int32_t days) { world_.weather()->day_offset = days; }
std::int32_t WorldScriptView::DisasterDayOffset() const { return world_.events()->day_offset; }
void WorldScriptView::SetDisasterDayOffset(std::int32_t days) { world_.events()->day_offset = days; }

std::uint32_t WorldScriptView::CountObjectsOfClass(std::uint8_t class_id) const {
    return world_.objects()->CountOfType(class_id);
}

// The reference is passed on without copying the list, so later additions and removals show
// through it. Don't hold an iterator across a call that may add or remove buildings; the same goes
// for the guests below.
const std::vector<object::Base*>& WorldScriptView::Buildings() const { return world_.objects()->buildings(); }
const std::vector<object::Base*>& WorldScriptView::Guests() const { return world_.objects()->guests(); }

std::int32_t WorldScriptView::BeerId(const char* key) const { return world_.params()->GetBeerId(key); }
std::int32_t WorldScriptView::EventId(const char* key) const { return world_.params()->GetEventId(key); }
std::int32_t WorldScriptView::BuildingTypeId(const char* key) const { return world_.params()->GetBuildingId(key); }
std::int32_t WorldScriptView::BeerCount() const { return world_.params()->beer_count; }
std::int32_t WorldScriptView::EventCount() const { return world_.params()->event_count; }
std::int32_t WorldScriptView::BuildingTypeCount() const { return world_.params()->building_count; }

// The text belongs to the key string inside the world parameters; the pointer holds only while
// that entry exists and its key is unchanged.
const char* WorldScriptView::BeerKey(std::int32_t beer) const { return world_.params()->BeerAt(beer).key.c_str(); }

const char* WorldScriptView::EventKey(std::int32_t event) const {
    return world_.params()->EventAt(event).key.c_str();
}

const char* WorldScriptView::BuildingTypeKey(std::int32_t type) const {
    // The bound checked is the container's own, not building_count. A negative type turns into a
    // huge index, so -1 ends in std::out_of_range just like a type past the end.
    return world_.params()->buildings.at(static_cast<std::size_t>(type)).key.c_str();
}

// Any value other than 0 counts as offered, while the setter below stores only 1 or 0.
bool WorldScriptView::BeerActive(std::int32_t beer) const { return world_.params()->BeerAt(beer).offered != 0; }

void WorldScriptView::SetBeerActive(std::int32_t beer, bool active) {
    world_.params()->BeerAt(beer).offered = active ? 1 : 0;
}

bool WorldScriptView::EventActive(std::int32_t event) const {
    return world_.params()->EventAt(event).available != 0;
}

void WorldScriptView::SetEventActive(std::int32_t event, bool active) {
    world_.params()->EventAt(event).available = active ? 1 : 0;
}

std::int32_t WorldScriptView::DefaultBeer(std::int32_t type) const {
    return world_.params()->buildings.at(static_cast<std::size_t>(type)).default_beer;
}

void WorldScriptView::SetDefaultBeer(std::int32_t type, std::int32_t beer) {
    // The type is range-checked by at(), but the beer id is stored as given, so the caller must
    // pass one that the parameters know.
    world_.params()->buildings.at(static_cast<std::size_t>(type)).default_beer = beer;
}

// Without a game core the game counts as not being a sandbox game.
bool WorldScriptView::Sandbox() const {
    const WorldGameCore* core = GetWorldGameCore();
    return core != nullptr && core->Sandbox();
}

void WorldScriptView::InvalidateDialog(const char* dialog) {
    // The GUI is looked up anew on each call rather than remembered, so one registered or removed
    // while the world lives is respected. The sound, music and loading screen calls below do the
    // same.
    if (WorldGui* gui = GetWorldGui()) {
        gui->InvalidateDialog(dialog);
    }
}

void WorldScriptView::OpenDialogWithValue(const char* dialog, const char* value, std::int32_t placement) {
    if (WorldGui* gui = GetWorldGui()) {
        gui->OpenDialogWithValue(dialog, value, placement);
    }
}

std::int32_t WorldScriptView::FollowedObject() const {
    const WorldGui* gui = GetWorldGui();
    // The fallback -1 is the value the GUI itself reports when nothing is followed, so the script
    // needs no separate case for a missing GUI.
    return gui != nullptr ? gui->FollowedObject() : -1;
}

void WorldScriptView::SetFollowedObject(std::int32_t id) {
    if (WorldGui* gui = GetWorldGui()) {
        gui->SetFollowedObject(id);
    }
}

void WorldScriptView::MoveCameraToPoint(float x, float y, float z, float t) {
    // The camera is reached through the world's own map view, not through a service slot, and the
    // move is dropped when there is none.
    if (world_.map_view() != nullptr) {
        world_.map_view()->MoveCameraToPoint(x, y, z, t);
    }
}

void WorldScriptView::PlaySampleAtVolume(const char* sample, float volume, std::int32_t flags, std::int32_t fade) {
    if (WorldSound* sound = GetWorldSound()) {
        sound->PlaySampleAtVolume(sample, volume, flags, fade);
    }
}

bool WorldScriptView::MusicNight() const {
    const WorldMusic* music = GetWorldMusic();
    // The null test comes first and ends the expression early, so absent music reads as not night.
    return music != nullptr && music->Night();
}

void WorldScriptView::SetMusicNight(bool night) {
    if (WorldMusic* music = GetWorldMusic()) {
        music->SetNight(night);
    }
}

void WorldScriptView::ShowLoadingProgress(float fraction) {
    // This slot belongs to the object library, not to the world's service slots.
    if (object::LoadingScreenServices* screen = object::GetLoadingScreenServices()) {
        screen->ShowLoadingProgress(fraction);
    }
}

}  // namespace tdm::world
