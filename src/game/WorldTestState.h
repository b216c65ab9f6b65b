// The in-game state: the state at index 0 of the state table, the only one
// in which a world exists.
//
// Entering it builds the world of the selected scenario (the campaign's or
// the sandbox's list), and for a new game sets up the resolution, the rain,
// the in-game screen, the music play list and the progress panel; a save
// load builds the world for loading instead, and the game core calls
// FinishLoad once the save's sections are read. While current it updates the
// world once per frame, keeps the three ambient loops (sea waves, crowd,
// crickets) in step with the view and the hour, plays the odd bird call, and
// brings the guests of every due boat or coach onto the island. Leaving it
// by any switch destroys the world.
//
// Every GUI, sound and music call goes through the game core's FrontEnd.
// The constructor installs the game's tables once per process
// (InstallGameTables, GameTables.h), so tests and both run modes share them.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/GameState.h"

namespace tdm::world {
class World;
struct BoatArrival;
}  // namespace tdm::world

namespace tdm::game {

class FrontEnd;
class Game;

// The arrival record of a due boat or coach, as this state reads it.
inline constexpr std::size_t kArrivalTypeSlots = 20;
struct ArrivalRecord {
    // The guests start with opinions taken from the resort rating.
    bool rating = false;
    std::int32_t total = 0;
    // Guests per guest type id.
    std::array<std::int32_t, kArrivalTypeSlots> counts{};
};
ArrivalRecord ToArrivalRecord(const world::BoatArrival& arrival);

// What the ambience follows in a frame: the share (0-1) of the visible tiles
// that are water, the hour of the game day and the guests the map view drew
// in its last frame.
struct AmbienceView {
    float water_share = 0.0f;
    float hour = 0.0f;
    std::int32_t guests_drawn = 0;
};

// At most this many guests board one arriving vehicle.
inline constexpr std::int32_t kMaxArrivalGuests = 300;

class WorldTestState : public GameState {
public:
    // Zeroed, counted; installs the game's tables; seeds the game random
    // numbers with the calendar time in seconds.
    WorldTestState(FrontEnd& front, Game& game);
    // Runs the exit steps while still active and destroys the world.
    ~WorldTestState() override;

    // The world's frame: RunUpdate.
    void Update() override;
    // World::Draw, respectively World::DrawObjectOverlays, on the world.
    void Draw() override;
    void PostDraw() override;
    void Enter() override;
    void Exit() override;
    // The layout of "in_game" for the settings' language.
    const char* ScreenId() override;
    // The map view's blocks are released for rebuilding, then it takes the
    // size and clamps its camera for the zoom.
    void OnResolutionChanged(std::int32_t width, std::int32_t height) override;

    // After a queued save load was applied to the world that Enter built for
    // loading: the stored resolution without a support check, the rain, the
    // in-game screen, the play list (night from 19:00), the progress panel.
    void FinishLoad();

    // The body of Update: sprite bank, world tick, ambience unless paused,
    // then a due arrival (also while paused).
    void RunUpdate();
    // The waves volume from the visible water share, then the crowd, the
    // crickets and maybe a bird.
    void UpdateAmbience(const AmbienceView& view);
    void UpdateCrowdAmbience(float waves_volume, const AmbienceView& view);
    void MaybePlayBird(float land_share, float hour);
    // Brings the record's vehicle and guests onto the island. A record whose
    // counts cannot give its total makes as many guests as the counts allow;
    // guests beyond kMaxArrivalGuests, or beyond the object manager's guest
    // limit, are not created (each logged). Logs "guests: N arrived by
    // ferry|bus" with the guests made.
    void SpawnArrivals(const ArrivalRecord& arrival);

    world::World* GetWorld() const { return world_.get(); }
    // The scenario the Game selected, from the campaign's or the sandbox's
    // list; a campaign that cannot be read or an index outside the list ends
    // the program.
    std::string SelectedScenarioName();

    // Set by the game core when it enters the state to apply a queued save
    // load; cleared by a requested switch to index 0.
    std::uint8_t load_flag = 0;
    std::int32_t waves_channel = 0;
    std::int32_t crowd_channel = 0;
    std::int32_t cricket_channel = 0;
    float crowd_level = 0.0f;
    // The game random numbers of the arrivals and the birds (0 to 32767);
    // tests put a sequence of their own here.
    int (*random)() = nullptr;

private:
    struct WorldDeleter {
        void operator()(world::World* world) const;
    };

    void EnterWorldScreen();
    void ApplyPlaylistMode();
    void ShowOrHideProgressPanel();
    void DestroyWorld();
    float HourOfDay() const;

    FrontEnd& front_;
    Game& game_;
    std::unique_ptr<world::World, WorldDeleter> world_;
};

}  // namespace tdm::game
