// The running world: the one record that owns the simulation's eighteen parts
// and carries the clock, the power totals, the finances, the counts, the
// statistics, the vehicle circuits and the scenario's texts.
//
// The in-game state builds it for a scenario with World::Construct, which
// registers it as the game context's world and builds the parts in a fixed
// order: the map view, the message handler, the object manager, the world
// parameters, the managers, the world-script host, the world script, the
// grid, the path tiles, the route finder, the clock, the weather, the player,
// the radar, the scripted sound, the script's start-up state and the
// providers. World::Destruct frees the parts in part-number order 0-17 through
// the replaceable part deleter, so the objects (part 2) go before the managers
// that name them by id, then clears the game context's world.
//
// Objects enter the world only through creation messages addressed to it
// (receiver -2, data = class id) with a typed creation payload
// (WorldCreation.h); the world creates them through the object manager and
// answers the sender with the new id.
//
// The world reaches the subsystems above it through its part factories
// (WorldParts.h) and its service slots (WorldServices.h), and fills the object
// core's, the weather's and the managers' interfaces while it lives. One
// instance at a time; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "object/Message.h"
#include "object/WorldPoint.h"

namespace tdm::content {
class WorldParams;
struct ScenarioData;
}  // namespace tdm::content
namespace tdm::object {
struct Base;
class Manager;
class MessageHandler;
class Grid;
class RouteFinder;
class PathTiles;
class WorldScriptHost;
}  // namespace tdm::object
namespace tdm::weather {
class Weather;
}
namespace tdm::ui {
class Cursor;
class Input;
}  // namespace tdm::ui

namespace tdm::world {

struct WorldScript;
class EventManager;
class FerryManager;
class RepairManager;
class CleaningManager;
class FeedbackManager;
class WorldMapView;
class WorldConstructionManager;
class WorldProviders;
class WorldScriptedSound;
class WorldServiceViews;
struct SceneryCreation;
struct BuildingCreation;
struct GuestCreation;
struct VehicleCreation;
struct TableCreation;
struct StaffCreation;
struct BuilderCreation;
struct SharkCreation;
struct PerformerCreation;

// The part numbers, in the order the destructor frees them.
enum WorldPart : std::int32_t {
    kPartProviders = 0,
    kPartPlayer = 1,
    kPartObjects = 2,
    kPartMessages = 3,
    kPartRouteFinder = 4,
    kPartGrid = 5,
    kPartParams = 6,
    kPartEvents = 7,
    kPartFerry = 8,
    kPartRepair = 9,
    kPartCleaning = 10,
    kPartFeedback = 11,
    kPartMapView = 12,
    kPartWeather = 13,
    kPartPathTiles = 14,
    kPartConstruction = 15,
    kPartScriptHost = 16,
    kPartScriptedSound = 17,
};
inline constexpr std::int32_t kWorldPartCount = 18;

// Frees the part of a number (0-17) by its own destroy operation.
using PartDeleter = void (*)(std::int32_t part, void* pointer);

inline constexpr std::size_t kMapIdLimit = 255;
inline constexpr std::size_t kAvailableBuildingLimit = 128;
inline constexpr std::size_t kStoredObjectiveTexts = 4;
inline constexpr std::size_t kCircuitCount = 2;
inline constexpr std::size_t kCircuitPointLimit = 40;
inline constexpr std::size_t kHistoryDays = 128;
inline constexpr std::int32_t kLitterLimit = 500;
inline constexpr float kStartingCash = 25000.0f;

// The player record (part 1).
struct Player {
    std::u16string name;
    float cash = 0.0f;
};

struct Clock {
    float game_start_time = 0.0f;
    float game_time = 0.0f;
    std::int32_t game_day = 0;
    float day_time = 0.0f;
    float last_day_time = 0.0f;
    float previous_day_time = 0.0f;
    float delta_time = 0.0f;
    float speed = 0.0f;
    std::int32_t speed_level = 0;
    float next_staff_feedback_time = 0.0f;
    bool paused = false;
    bool forced_paused = false;
};

struct Power {
    float power_use = 0.0f;
    float max_power = 0.0f;
    float current_power = 0.0f;
    float power_demand = 0.0f;
};

struct Finances {
    float income_today = 0.0f;
    float demolition_income_today = 0.0f;
    float fine_income_today = 0.0f;
    float accommodation_income_today = 0.0f;
    float attraction_income_today = 0.0f;
    float retail_income_today = 0.0f;
    float total_fines = 0.0f;
    float costs_today = 0.0f;
    float construction_cost_today = 0.0f;
    float scenery_cost_today = 0.0f;
    float wages_cost_today = 0.0f;
    float stock_cost_today = 0.0f;
    float average_profit = 0.0f;
    float average_cost = 0.0f;
    float average_income = 0.0f;
    std::array<float, kHistoryDays> profit_history{};  // newest day first
    std::array<float, kHistoryDays> income_history{};
    std::array<float, kHistoryDays> cost_history{};
};

// Per gender: [0] male, [1] female.
using GenderCounts = std::array<std::int32_t, 2>;

struct GuestStatistics {
    GenderCounts total_guest_arrivals{};
    GenderCounts total_guest_departures{};
    GenderCounts today_guest_arrivals{};
    GenderCounts today_guest_departures{};
    GenderCounts total_unhappy_departures{};
    GenderCounts today_unhappy_departures{};
    std::int32_t buildings_constructed = 0;
    std::int32_t different_buildings_constructed = 0;
    std::int32_t bars_constructed = 0;
    std::int32_t buildings_left_to_build = 0;
    float average_attractiveness = 0.0f;
    float average_beauty = 0.0f;
    float average_safety = 0.0f;
    std::int32_t party_count = 0;
    std::int32_t romance_count = 0;
    std::int32_t drunk_count = 0;
    std::int32_t guests_drowned = 0;
    std::int32_t guests_eaten = 0;
};

// The scenario's texts: each empty when the scenario lacks it.
struct ScenarioTexts {
    std::string status_title;
    std::string area;
    std::string weather;
    std::string temperature;
    std::string hazards;
    std::string description;
    std::string objectives_title;
    std::uint32_t objective_count = 0;  // all the scenario's objectives
    std::array<std::string, kStoredObjectiveTexts> objectives;  // only the first four
    std::string title;
};

// The view settings the tick's camera and hotkey steps keep (not saved).
struct ViewControls {
    bool hotkeys_suspended = false;  // the tick skips the hotkeys
    bool right_drag = false;         // a right-button drag scrolls the map
    bool debug_view = false;         // toggled by Shift+Alt+T
};

struct CircuitPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The world's record: every value of the world that is not a part. The save
// document's world section names these members. A plain copyable value, so
// a self-test can keep a copy and put it back.
struct WorldRecord {
    Clock clock;
    std::string map_id;
    bool startup = false;
    bool loading = false;
    std::int32_t available_building_count = 0;
    std::array<std::int32_t, kAvailableBuildingLimit> available_buildings{};
    bool breakdowns_allowed = false;
    bool litter_allowed = false;
    std::int32_t state = 0;
    std::uint32_t script_flags = 0;
    std::array<std::int32_t, 32> script_variables{};
    std::array<std::int32_t, 4> objective_status{};
    std::int32_t unbuilt_after_startup = 0;
    ScenarioTexts texts;
    std::array<std::int32_t, 5> boat_list{};
    std::int32_t boat_count = 0;
    std::array<std::array<CircuitPoint, kCircuitPointLimit>, kCircuitCount> circuits{};
    std::array<std::uint32_t, kCircuitCount> circuit_point_counts{};
    Power power;
    std::int32_t guests = 0;
    std::int32_t litter = 0;
    std::int32_t buildings = 0;
    float scenic_value = 0.0f;
    float water_contamination = 0.0f;
    GuestStatistics statistics;
    Finances finances;
    // The loading bar's share of the map view, set by construction.
    float map_share = 0.0f;
    // The scenario's map grid path (data/Scenario/<map>/<map>grid.dat).
    std::string grid_path;
    // The game parameter iDAY_LENGTH_IN_SECONDS, read by construction.
    std::int32_t day_length = 0;
    ViewControls view_controls;
    // Not saved: the demo time the world script set, and whether it did.
    float demo_time = 0.0f;
    std::uint8_t demo_time_set = 0;
};

class World : public WorldRecord {
public:
    // Builds the world of the scenario `scenario_id` (Algorithms of the
    // class comment) and registers it as the game context's world. With
    // `loading` it is built for a saved game: the map view gets half the
    // loading bar and the script starts in its loaded form. Does not return
    // on a fatal content error ("Scenario: ...", the water animation, the day
    // length, the catalogue, the world script).
    static World* Construct(ui::Cursor* cursor, ui::Input* input, std::string_view scenario_id, bool loading);
    // Frees the parts 0-17 through the part deleter, then the record, and
    // clears the game context's world. Null is allowed.
    static void Destruct(World* world);
    // The default part deleter: frees the part of the number by its own
    // destroy operation; other numbers do nothing.
    static void DestroyPart(std::int32_t part, void* pointer);
    // Installs a part deleter (null: the default) and returns the one it replaced.
    static PartDeleter SetPartDeleter(PartDeleter deleter);

    // Reads the pending save into this world, built with the loading flag.
    void Load();

    // Start-up steps: the drivers of the posts and the script functions, and
    // the probes of the hour and the random walkable point; true.
    static bool InstallTestDrivers();
    static bool RegisterProbeTests();
    // A record whose construction never ran: no parts, every member zero.
    // For the probes.
    static std::unique_ptr<World> ProbeRecord();

    // Messages addressed to the world (receiver -2), with the creation
    // payload of a creation message or null; true when handled.
    bool ReceiveMessage(const object::Message& message, const void* payload);
    // Stamps the message with the game time and delivers it at once through
    // the message handler, bypassing the queue and the pause.
    void PostPlaceCommand(const object::Message& message, const void* payload);
    // Creates the object of the creation message's class id (data 1-20) and
    // answers the sender with its id; false, posting nothing, otherwise.
    bool CreateObjectFromMessage(const object::Message& message, const void* payload);
    // The object of a class id made from its payload, or null (class 19 and
    // ids outside 1-20 give null). Also called directly by the test harness.
    object::Base* CreateObjectOfType(std::int32_t class_id, const void* payload);
    // The creators of each class (WorldCreation.h): the object or null (the
    // litter cap). Keys that name no type end the program in the lookups.
    object::Base* CreateScenery(const SceneryCreation& payload);
    object::Base* CreateBuilding(const BuildingCreation& payload);
    object::Base* CreateGuest(const GuestCreation& payload);
    object::Base* CreateVehicle(const VehicleCreation& payload);
    object::Base* CreateTable(const TableCreation& payload);
    // Staff kinds 0-5: ServiceStaff, Lifeguard, Mechanic, Cleaner, SecurityGuard, Rep.
    object::Base* CreateStaff(const StaffCreation& payload, std::int32_t kind);
    object::Base* CreateBuilder(const BuilderCreation& payload);
    // A StaffCreation payload; no key check and no change-state message.
    object::Base* CreateSnootyStaff(const void* payload);
    object::Base* CreateShark(const SharkCreation& payload);
    // Performer kinds 0-5: WeightLifter, Singer, Aerobic, Cabaret, Catwalk, WetTShirt.
    object::Base* CreatePerformer(const PerformerCreation& payload, std::int32_t kind);
    // Bookkeeping before an object is freed: dialogs, counts, statistics.
    void OnObjectDeleting(object::Base& object);
    // Post the message to every building, every object of a class, or every
    // person (classes 6-12, then guests); the message keeps the last receiver.
    void PostMessageToBuildings(object::Message& message);
    static void PostMessageToClass(object::MessageHandler& handler, std::uint8_t class_id, object::Message& message);
    void PostMessageToClassAlt(object::Message& message, std::uint8_t class_id);
    void PostMessageToHumans(object::Message& message);
    // The world-script functions 0-8; 7 and above 8 are fatal.
    void CallScriptFunction(std::uint32_t function);
    void SetBreakdownsAllowed(bool allowed) { breakdowns_allowed = allowed; }

    // The tick, once per frame (World.Tick.cpp): the clock, the managers,
    // the objects, the day cycle, the messages, the camera and the hotkeys.
    void Update();
    // Speed level 0-2 (the caller checks the range) and its factor.
    void SetGameSpeedLevel(std::int32_t level);
    static float GetSpeedFactorOfLevel(std::int32_t level);
    // Sets the factor alone (test harness).
    void SetSpeedFactor(float factor) { clock.speed = factor; }
    void UpdateObjects();
    void ProcessDeletedObjects();
    void UpdateDayCycle();
    void CheckMissingStaffFeedback();

    // Power and daily statistics (World.Power.cpp). The four totals of a
    // building list, every building whatever its state.
    Power SumBuildingPower(const std::vector<object::Base*>& buildings) const;
    // Stores the totals of the object manager's buildings, then sheds.
    void UpdateBuildingTotals();
    // One shedding attempt: the index of the shed building, or -1.
    std::int32_t ShedPowerLoad(const std::vector<object::Base*>& buildings);
    // Rolls the day's finances into the histories and averages.
    void RollDailyStats();
    // Sets power_use, max_power and current_power (test harness).
    void SetPowerTotals(float use, float max, float current);

    // Camera, zoom, hotkeys and drawing (World.Camera.cpp).
    void ApplyZoomRequest();
    void UpdateCameraInput();
    void UpdateHotkeys();
    void Draw();
    void DrawObjectOverlays();
    // The drivers of the missing-staff check and the daily roll; true.
    static bool InstallTickTestDrivers();
    static bool InstallDailyStatsTestDriver();

    // Queries of the running world.
    static bool BuildingInScenario(const World& world, std::int32_t kind);
    static bool BuildingAllowed(const World& world, std::int32_t kind);
    static bool BuildingLockedByTree(const World& world, std::int32_t kind);
    static std::uint32_t CountBuildings(const World& world, std::int32_t kind);
    static std::uint32_t CountFinishedBuildings(const World& world, std::int32_t kind);
    // 0-100: the guests' mean happiness in percent; 96 and more read 100.
    static std::int32_t ResortRating(const World& world);
    static std::int32_t ComputeResortRating(const World& world);
    static std::int32_t Hour(const World& world);
    // A random point on a walkable cell of the game context's grid (z 0).
    static object::WorldPoint RandomWalkPoint();
    // The next (or previous) building in name order, cyclically; -1 when the
    // id is not a building.
    static std::int32_t AdjacentBuilding(std::int32_t id, bool forward);
    static std::int32_t AdjacentStaff(std::int32_t id, std::uint8_t class_id, bool forward);
    // Circuits 0 and 1 hold at most 40 points; other points are ignored.
    static void AddCircuitPoint(World& world, std::uint32_t circuit, std::int32_t x, std::int32_t y);
    static std::uint32_t CircuitPointCount(const World& world, std::uint32_t circuit);
    static const std::array<CircuitPoint, kCircuitPointLimit>& CircuitPoints(const World& world,
                                                                              std::uint32_t circuit);

    // The parts, owned through the part deleter (null: absent).
    WorldProviders* providers() const { return Part<WorldProviders>(kPartProviders); }
    Player* player() const { return Part<Player>(kPartPlayer); }
    object::Manager* objects() const { return Part<object::Manager>(kPartObjects); }
    object::MessageHandler* messages() const { return Part<object::MessageHandler>(kPartMessages); }
    object::RouteFinder* route_finder() const { return Part<object::RouteFinder>(kPartRouteFinder); }
    object::Grid* grid() const { return Part<object::Grid>(kPartGrid); }
    content::WorldParams* params() const { return Part<content::WorldParams>(kPartParams); }
    EventManager* events() const { return Part<EventManager>(kPartEvents); }
    FerryManager* ferry() const { return Part<FerryManager>(kPartFerry); }
    RepairManager* repair() const { return Part<RepairManager>(kPartRepair); }
    CleaningManager* cleaning() const { return Part<CleaningManager>(kPartCleaning); }
    FeedbackManager* feedback() const { return Part<FeedbackManager>(kPartFeedback); }
    WorldMapView* map_view() const { return Part<WorldMapView>(kPartMapView); }
    weather::Weather* weather() const { return Part<weather::Weather>(kPartWeather); }
    object::PathTiles* path_tiles() const { return Part<object::PathTiles>(kPartPathTiles); }
    WorldConstructionManager* construction() const { return Part<WorldConstructionManager>(kPartConstruction); }
    object::WorldScriptHost* script_host() const { return Part<object::WorldScriptHost>(kPartScriptHost); }
    WorldScriptedSound* scripted_sound() const { return Part<WorldScriptedSound>(kPartScriptedSound); }
    // The world-script program of the host, not owned; null only before the
    // script step of construction.
    WorldScript* script() const { return script_; }
    ui::Input* input() const { return input_; }

    // Replaces a part through the part deleter (the old one is freed first
    // under the same number). For tests and the owners of the upper parts.
    void ReplacePart(WorldPart part, void* pointer);
    void* PartPointer(WorldPart part) const { return parts_[static_cast<std::size_t>(part)]; }

    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

private:
    World();
    void Build(ui::Cursor* cursor, ui::Input* input, std::string_view scenario_id, bool loading);
    void BuildMapView(const content::ScenarioData& scenario);
    void CopyScenarioTexts(const content::ScenarioData& scenario);
    void BuildManagers();
    void ReadAvailableBuildings(const content::ScenarioData& scenario);
    void CompileScript(const content::ScenarioData& scenario);
    void BuildMap(const content::ScenarioData& scenario);
    void StartClock();
    void BuildRadar(const content::ScenarioData& scenario);
    void StartScript();
    void CountUnbuilt();
    // The world's state number, with the script's exit and entry lists.
    void ChangeScriptState(std::int32_t new_state);
    // Hands a message to the script's current state.
    void DispatchScriptMessage(const object::Message& message);
    void FreeParts();

    template <typename T>
    T* Part(WorldPart part) const {
        return static_cast<T*>(parts_[static_cast<std::size_t>(part)]);
    }

    // The parts by number, each of the type the accessors name.
    std::array<void*, kWorldPartCount> parts_{};
    WorldScript* script_ = nullptr;
    ui::Input* input_ = nullptr;
    // The interfaces the world fills for the object core, the weather and
    // the managers, registered while the world lives.
    std::unique_ptr<WorldServiceViews> views_;
};

// The game context's world, or null.
World* CurrentWorld();

}  // namespace tdm::world
