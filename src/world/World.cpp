// The world's construction from a scenario, its destruction in part-number
// order and the part deleter.
#include "world/World.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "content/WorldParams.h"
#include "content/tuning/GameParameterLookup.h"
#include "content/scenario/ScenarioDocument.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/StaticTables.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/PathTiles.h"
#include "object/RouteFinder.h"
#include "object/script/WorldScriptHost.h"
#include "weather/Weather.h"
#include "world/WorldCounters.h"
#include "world/WorldParts.h"
#include "world/WorldServiceViews.h"
#include "world/WorldServices.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/EventManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/managers/RepairManager.h"
#include "world/script/WorldScript.h"

namespace tdm::world {

namespace {

foundation::Counter construct_counter(counters::kConstruct);
foundation::Counter destruct_counter(counters::kDestruct);

// Shared by all worlds, not kept per instance. ReplacePart and FreeParts call it without a null
// test, which holds because SetPartDeleter turns null into the default.
PartDeleter part_deleter = &World::DestroyPart;

// The constant nearest to 1/145489 in single precision: a script of that
// many characters leaves the map view half of the loading bar.
constexpr double kScriptShareFactor = 6.873372058180394e-6;

constexpr std::int32_t kOtherCategory = 3;  // "other" in the catalogue's categories

// The slots hold void pointers, and deleting one as such would run no destructor. The cast
// restores the type, so T must be the type the part was stored with.
template <typename T>
void DeleteOwned(void* pointer) {
    delete static_cast<T*>(pointer);
}

// Turns a raw slot pointer back into an owner, for the destroy operations that take a unique_ptr.
// The slot must already have given the pointer up, or it would be freed twice.
template <typename T>
std::unique_ptr<T> Adopt(void* pointer) {
    return std::unique_ptr<T>(static_cast<T*>(pointer));
}

// The fifteen daily and average values; the histories keep theirs.
void ClearFinanceValues(Finances& finances) {
    // Starts from a default record and carries the three histories over, so a scalar field added
    // to Finances later is cleared here without further work.
    Finances cleared;
    cleared.profit_history = finances.profit_history;
    cleared.income_history = finances.income_history;
    cleared.cost_history = finances.cost_history;
    finances = cleared;
}

// The day length in game seconds; a missing or non-positive parameter makes
// the clock unusable, which is the pack's fault.
std::int32_t DayLengthSeconds() {
    // GetInt reports whether the parameter was found, and its value is tested only then. A value
    // of 1 is the smallest accepted.
    std::int32_t seconds = 0;
    if (content::GetInt(game::GetGameParameters(), seconds, "iDAY_LENGTH_IN_SECONDS") && seconds >= 1) {
        return seconds;
    }
    foundation::FatalError("Game parameter iDAY_LENGTH_IN_SECONDS is missing or below 1. Import the game data again");
}

// Without a game core each variable reads 0, so settings tested against 0, such as the keylines
// and the sea, count as off.
std::int32_t GameVariable(std::string_view name) {
    WorldGameCore* core = GetWorldGameCore();
    return core != nullptr ? core->GameVariable(name) : 0;
}

}  // namespace

World* CurrentWorld() { return game::GetWorld(); }

World::World() = default;

// The constructor is private, so make_unique could not call it. Build does not run, every part
// slot stays null, and destroying the record frees no part.
std::unique_ptr<World> World::ProbeRecord() { return std::unique_ptr<World>(new World()); }

World::~World() { FreeParts(); }

// Construction has two stages: the constructor makes an empty record and Build fills it. Code
// called during Build can therefore already reach the object through CurrentWorld. The caller gets
// a raw pointer and ends it with Destruct.
World* World::Construct(ui::Cursor* cursor, ui::Input* input, std::string_view scenario_id, bool loading) {
    construct_counter.Bump();
    World* world = new World();
    world->Build(cursor, input, scenario_id, loading);
    return world;
}

// The context's pointer is cleared after the delete, so the parts' destroy operations can still
// find the world through CurrentWorld while they run.
void World::Destruct(World* world) {
    destruct_counter.Bump();
    delete world;
    game::SetWorld(nullptr);
}

// The returned deleter lets a caller put the former one back.
PartDeleter World::SetPartDeleter(PartDeleter deleter) {
    return std::exchange(part_deleter, deleter != nullptr ? deleter : &World::DestroyPart);
}

// The type in each case must match the one its accessor in World.h uses, since the void pointer
// carries no type of its own. A new part needs a number, an accessor and a case here; without the
// case it falls to the default and is not freed.
void World::DestroyPart(std::int32_t part, void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    switch (part) {
    case kPartProviders: DeleteOwned<WorldProviders>(pointer); break;
    case kPartPlayer: DeleteOwned<Player>(pointer); break;
    case kPartObjects: object::Manager::Destruct(Adopt<object::Manager>(pointer)); break;
    case kPartMessages: object::MessageHandler::Destruct(Adopt<object::MessageHandler>(pointer)); break;
    case kPartRouteFinder: object::DestroyRouteFinder(Adopt<object::RouteFinder>(pointer)); break;
    case kPartGrid: object::Grid::Destroy(Adopt<object::Grid>(pointer)); break;
    case kPartParams: content::WorldParams::Destroy(Adopt<content::WorldParams>(pointer)); break;
    case kPartEvents: EventManager::Destruct(Adopt<EventManager>(pointer)); break;
    case kPartFerry: FerryManager::Destruct(Adopt<FerryManager>(pointer)); break;
    case kPartRepair: RepairManager::Destroy(Adopt<RepairManager>(pointer)); break;
    case kPartCleaning: CleaningManager::Destroy(Adopt<CleaningManager>(pointer)); break;
    case kPartFeedback: FeedbackManager::Destruct(Adopt<FeedbackManager>(pointer)); break;
    case kPartMapView: DeleteOwned<WorldMapView>(pointer); break;
    case kPartWeather: weather::Weather::Destruct(Adopt<weather::Weather>(pointer)); break;
    case kPartPathTiles: object::PathTiles::Destroy(Adopt<object::PathTiles>(pointer)); break;
    case kPartConstruction: DeleteOwned<WorldConstructionManager>(pointer); break;
    case kPartScriptHost: object::WorldScriptHost::Destruct(static_cast<object::WorldScriptHost*>(pointer)); break;
    case kPartScriptedSound: {
        auto* engine = static_cast<WorldScriptedSound*>(pointer);
        // The engine is unloaded while it is still whole, and then deleted.
        engine->Unload();
        delete engine;
        break;
    }
    default: break;
    }
}

// Takes ownership of the new pointer; null just removes the part. The pointer must not be the one
// already in the slot, because that one is freed before the new value is stored.
void World::ReplacePart(WorldPart part, void* pointer) {
    void*& slot = parts_[static_cast<std::size_t>(part)];
    if (slot != nullptr) {
        // The slot is emptied before the deleter runs, so code called during the destruction reads
        // null from the accessor and not a pointer to a half-freed part.
        void* old = std::exchange(slot, nullptr);
        part_deleter(part, old);
    }
    slot = pointer;
}

// Each slot is emptied before its part is freed, so a later part's destruction sees the earlier
// ones as absent. A second call finds only nulls and frees nothing.
void World::FreeParts() {
    for (std::int32_t part = 0; part < kWorldPartCount; ++part) {
        void* pointer = std::exchange(parts_[static_cast<std::size_t>(part)], nullptr);
        if (part == kPartScriptHost) {
            // The script program belongs to the host, so the borrowed pointer is dropped before
            // the host goes.
            script_ = nullptr;
        }
        if (pointer != nullptr) {
            part_deleter(part, pointer);
        }
    }
    // The service views go last, so they still exist while the parts are being destroyed.
    views_.reset();
}

// Fills the record step by step, and the order carries dependencies: the building list needs the
// parameters, the script needs its host, the route finder needs the grid, and the script starts
// when the clock, player, radar and sound are in place. Parts made by an optional factory may stay
// absent.
void World::Build(ui::Cursor* cursor, ui::Input* input, std::string_view scenario_id, bool loading_game) {
    game::GameContext& context = game::GameContext::Get();
    // Comes first so that whatever the steps below call can already find this world in the
    // context.
    game::SetWorld(this);
    context.view.cursor = cursor;
    context.view.flags.fill(0);
    context.view.zoom = 0;
    input_ = input;
    views_ = std::make_unique<WorldServiceViews>(*this);

    loading = loading_game;
    startup = true;
    clock.speed = foundation::GetSpeedTable()[0];
    clock.speed_level = 0;

    content::ScenarioData scenario;
    std::string error;
    if (!content::ReadScenario(foundation::ActivePackRoot(), scenario_id, scenario, error)) {
        const std::string message = "Scenario: " + error + ". Import the game data again";
        // The text is passed as an argument, not as the format, so a percent sign in the error is
        // printed as it is.
        foundation::FatalError("%s", message.c_str());
    }
    map_id = scenario.map.substr(0, kMapIdLimit);
    grid_path = scenario.legacy_grid_path;

    BuildMapView(scenario);
    CopyScenarioTexts(scenario);

    ReplacePart(kPartMessages, object::MessageHandler::Construct().release());
    ReplacePart(kPartObjects, object::Manager::Construct().release());
    objects()->SetKeylines(static_cast<std::uint8_t>(GameVariable("GAME_KEYLINES") != 0));
    ReplacePart(kPartParams, content::WorldParams::Construct(scenario.guests).release());

    BuildManagers();
    // Needs the feedback manager, which BuildManagers has just made.
    for (const std::string& message : scenario.suppressed_messages) {
        feedback()->AddScenarioMessage(message);
    }
    ReadAvailableBuildings(scenario);
    CompileScript(scenario);
    BuildMap(scenario);
    StartClock();

    ReplacePart(kPartWeather, weather::Weather::Construct().release());
    breakdowns_allowed = true;
    litter_allowed = true;
    if (map_view() != nullptr) {
        map_view()->SetCameraTarget(scenario.start_view_x, scenario.start_view_y);
    }

    auto* new_player = new Player();
    new_player->name = u"Test Player";
    new_player->cash = kStartingCash;
    ReplacePart(kPartPlayer, new_player);
    boat_count = 0;

    BuildRadar(scenario);
    // Both the factory and its result may be null; the part then stays absent and its accessor
    // returns null.
    if (const auto factory = GetWorldPartFactories().scripted_sound; factory != nullptr) {
        if (std::unique_ptr<WorldScriptedSound> engine = factory()) {
            engine->ResetEngineState();
            engine->Load("");
            ReplacePart(kPartScriptedSound, engine.release());
        }
    }

    // CountUnbuilt follows the script's start, so buildings that exist by then are not counted as
    // unbuilt.
    StartScript();
    CountUnbuilt();

    if (const auto factory = GetWorldPartFactories().providers; factory != nullptr) {
        if (std::unique_ptr<WorldProviders> built = factory()) {
            ReplacePart(kPartProviders, built.release());
            providers()->Rebuild();
        }
    }
    if (WorldRenderer* renderer = GetWorldRenderer()) {
        context.view.zoom = renderer->ZoomLevel();
    }

    // Clears what the start-up steps may have added to the statistics and finances. The count from
    // CountUnbuilt lies outside both records and survives.
    statistics = GuestStatistics{};
    ClearFinanceValues(finances);
    // Cleared at the end because CompileScript and StartScript both read it.
    loading = false;
}

// Without a factory, or when it returns null, the world runs without a map view; this is why other
// code tests map_view() before use. The sea setting is then not applied either.
void World::BuildMapView(const content::ScenarioData& scenario) {
    const auto factory = GetWorldPartFactories().map_view;
    if (factory == nullptr) {
        return;
    }
    std::unique_ptr<WorldMapView> view = factory(scenario.legacy_map_table_path);
    if (view == nullptr) {
        return;
    }
    ReplacePart(kPartMapView, view.release());
    map_view()->ClearCacheReuse();
    if (!map_view()->LoadWaterAnimation(scenario.legacy_water_anim_path)) {
        char message[256];
        // snprintf cuts the text to the buffer, so a very long path shortens the message but
        // cannot overrun it.
        std::snprintf(message, sizeof message, "Couldn't load water animation - %s",
                      scenario.legacy_water_anim_path.c_str());
        foundation::FatalError("%s", message);
    }
    if (WorldRenderer* renderer = GetWorldRenderer()) {
        renderer->SetSeaEnabled(GameVariable("GAME_SEA") != 0);
    }
}

// An optional status text that the scenario lacks becomes an empty string, so readers of the texts
// need no separate test.
void World::CopyScenarioTexts(const content::ScenarioData& scenario) {
    texts.status_title = scenario.status_title.value_or("");
    texts.area = scenario.status_area.value_or("");
    texts.weather = scenario.status_weather.value_or("");
    texts.temperature = scenario.status_temperature.value_or("");
    texts.hazards = scenario.status_hazards.value_or("");
    texts.description = scenario.description;
    texts.objectives_title = scenario.objectives_title;
    // Counts all objectives although just the first four texts are kept. A scenario with six gives
    // a count of 6 and four stored texts, so a loop over texts.objectives must stop at the array's
    // size and not at this count.
    texts.objective_count = static_cast<std::uint32_t>(scenario.objective_texts.size());
    for (std::size_t i = 0; i < kStoredObjectiveTexts && i < scenario.objective_texts.size(); ++i) {
        texts.objectives[i] = scenario.objective_texts[i];
    }
    texts.title = scenario.title;
    objective_status.fill(0);
}

void World::BuildManagers() {
    ReplacePart(kPartFerry, FerryManager::Construct().release());
    ReplacePart(kPartEvents, EventManager::Construct().release());
    ReplacePart(kPartRepair, RepairManager::Create().release());
    ReplacePart(kPartCleaning, CleaningManager::Create().release());
    ReplacePart(kPartFeedback, FeedbackManager::Construct().release());
    ReplacePart(kPartScriptHost, object::WorldScriptHost::Construct());
    if (const auto factory = GetWorldPartFactories().construction_manager; factory != nullptr) {
        ReplacePart(kPartConstruction, factory().release());
    }
}

// Turns the scenario's building keys into ids, in their order and with repeats kept. Keys beyond
// the 128th are ignored.
void World::ReadAvailableBuildings(const content::ScenarioData& scenario) {
    available_building_count = 0;
    for (const std::string& key : scenario.available_buildings) {
        if (static_cast<std::size_t>(available_building_count) >= kAvailableBuildingLimit) {
            break;
        }
        available_buildings[static_cast<std::size_t>(available_building_count++)] = params()->GetBuildingId(key);
    }
}

void World::CompileScript(const content::ScenarioData& scenario) {
    const std::uint32_t length = script_host()->LoadScript(scenario.legacy_script_path.c_str());
    script_ = script_host()->WorldScriptProgram();
    if (loading) {
        map_share = 0.5f;
    } else {
        // Splits the loading bar between map and script by script length. An empty script leaves
        // the map the whole bar, about 72,745 characters leave it 0.75, and from about 145,489 on
        // the lower bound holds it at 0.5.
        map_share = static_cast<float>(std::max(0.5, 1.0 - static_cast<double>(length) * kScriptShareFactor * 0.5));
    }
    if (map_view() != nullptr) {
        map_view()->SetUpMap(32, 32, 128, map_share);
        map_view()->SetDepthOffsets(scenario.depth_plane_offset, scenario.depth_slant_offset);
    }
}

void World::BuildMap(const content::ScenarioData& scenario) {
    ReplacePart(kPartGrid, object::Grid::Create(128, 128, 64, scenario.legacy_height_path, scenario.height_scale,
                                                scenario.legacy_grid_path)
                               .release());
    ReplacePart(kPartPathTiles,
                object::PathTiles::Create(scenario.pavement_tileset, scenario.beach_edge_tileset).release());
    // Built from the grid made above, so the grid must come first. On destruction the route
    // finder, part 4, goes before the grid, part 5.
    ReplacePart(kPartRouteFinder, object::CreateRouteFinder(*grid()).release());
}

// Starts the game at nine in the morning of day 0. With a day of 480 seconds an hour lasts 20, so
// game_time is 180, day_time is 9 and the first staff check is due at 240, which is noon.
void World::StartClock() {
    day_length = DayLengthSeconds();
    const float length = static_cast<float>(day_length);
    const float hour = length * (1.0f / 24.0f);
    WorldGameCore* core = GetWorldGameCore();
    clock.game_start_time = core != nullptr ? core->GameClockSeconds() : 0.0f;
    clock.game_time = 9.0f * hour;
    clock.game_day = 0;
    clock.day_time = 9.0f * hour * (24.0f / length);
    // Both earlier hours start equal to the present one, so the first tick does not take the start
    // itself for a change of hour or day.
    clock.last_day_time = clock.day_time;
    clock.previous_day_time = clock.day_time;
    clock.delta_time = 0.0f;
    clock.next_staff_feedback_time = 9.0f * hour + 3.0f * hour;
}

void World::BuildRadar(const content::ScenarioData& scenario) {
    WorldRadar* radar = GetWorldRadar();
    if (radar == nullptr) {
        return;
    }
    if (scenario.radar.has_value()) {
        radar->Build(scenario.radar->x, scenario.radar->y, scenario.radar->image);
    } else {
        // A scenario without radar data still builds the radar, at the origin and without an
        // image.
        radar->Build(0, 0, std::nullopt);
    }
    radar->SetName(scenario.progress_dialog);
}

void World::StartScript() {
    if (script_ == nullptr) {
        return;
    }
    if (loading) {
        script_->StartLoadedGame();
    } else {
        // The script gets the part of the loading bar the map view left over: a map share of 0.75
        // gives it 0.25.
        script_->StartNewGame(1.0f - map_share);
    }
}

// Counts the building kinds that the scenario offers, that are outside the "other" category and of
// which none stands yet. The loop runs over kinds and not over the scenario's list, so a key
// listed twice counts once.
void World::CountUnbuilt() {
    startup = false;
    unbuilt_after_startup = 0;
    const content::WorldParams& table = *params();
    for (std::int32_t id = 0; id < table.building_count; ++id) {
        // Marks the end of the filled entries. Searching the whole array would also meet the
        // unused ones, which are zero, and wrongly find building id 0 in the list.
        const auto listed = available_buildings.begin() + available_building_count;
        if (std::find(available_buildings.begin(), listed, id) == listed) {
            continue;
        }
        const content::BuildingDefinition& definition = table.buildings[static_cast<std::size_t>(id)];
        if (definition.category != kOtherCategory &&
            objects()->CountNamed(definition.key.c_str()) == 0) {
            ++unbuilt_after_startup;
        }
    }
}

}  // namespace tdm::world
