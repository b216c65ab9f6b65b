// The in-game state's life: construction, entering for a new game or a save
// load, the frame, drawing and leaving.
#include "game/WorldTestState.h"

#include <ctime>
#include <string>

#include "content/scenario/CampaignDocument.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "game/FrontEnd.h"
#include "game/Game.h"
#include "game/GameCounters.h"
#include "game/GameTables.h"
#include "render/Renderer.h"
#include "weather/Weather.h"
#include "render/map/MapView.h"
#include "render/sprite/SpriteBank.h"
#include "world/World.h"
#include "world/managers/FerryManager.h"

namespace tdm::game {

namespace {

// Runs the in-game state from building the world to tearing it down. Enter constructs the world
// and, for a new game, goes straight on to the resolution, screen, music and first tick; for a
// save load it stops after construction and FinishLoad does the rest. RunUpdate then drives each
// frame: sprite bank, world, ambience, arrivals. The world is owned by world_, and the methods
// that can run without one test it first. Exit undoes the setup and clears the active flag that
// the destructor checks.
foundation::Counter g_calls(kCounterWorldTestStateCalls);

// The screen a new game falls back to when the renderer cannot show the
// stored resolution.
constexpr std::int32_t kFallbackWidth = 800;
constexpr std::int32_t kFallbackHeight = 600;
// The GUI mode of the in-game screen (the default mode).
constexpr std::int32_t kInGameGuiMode = 4;
// The play-list sets.
constexpr std::int32_t kSunSet = 0;
constexpr std::int32_t kMoonSet = 1;
constexpr std::int32_t kAllTracks = 2;
// The hour from which a loaded game plays the night's music.
constexpr float kNightMusicHour = 19.0f;

// The cast gives null for a world without a map view or with another kind of view, so callers test
// the result.
render::MapView* MapViewOf(const world::World* world) {
    return world != nullptr ? dynamic_cast<render::MapView*>(world->map_view()) : nullptr;
}

}  // namespace

// A world made by World::Construct has to end in World::Destruct, not in a plain delete.
void WorldTestState::WorldDeleter::operator()(world::World* world) const { world::World::Destruct(world); }

// Both references are stored, so the front end and the game have to outlive this state.
WorldTestState::WorldTestState(FrontEnd& front, Game& game)
    : GameState(kStateKinds[kStateInGame].name), random(&foundation::GameRand), front_(front), game_(game) {
    g_calls.Bump();
    InstallGameTables();
    foundation::GameSrand(static_cast<std::uint32_t>(std::time(nullptr)));
}

WorldTestState::~WorldTestState() {
    g_calls.Bump();
    // Exit clears the flag, so its steps do not run twice. The DestroyWorld that follows finds
    // nothing left after an Exit and otherwise frees a world still held.
    if (active) {
        Exit();
    }
    DestroyWorld();
}

void WorldTestState::DestroyWorld() {
    // The world's destruction clears the game context's world slot.
    world_.reset();
}

std::string WorldTestState::SelectedScenarioName() {
    content::CampaignData campaign;
    std::string error;
    if (!content::ReadCampaign(foundation::ActivePackRoot(), campaign, error)) {
        foundation::FatalError("Campaign: %s. Import the game data again", error.c_str());
    }
    const bool sandbox = game_.Scenarios().Sandbox() != 0;
    const std::vector<std::string>& list = sandbox ? campaign.sandbox_order : campaign.campaign_order;
    const std::int32_t index = game_.Scenarios().SelectedScenario();
    // A list of 12 accepts 0 to 11. The program ends here and not later, since the name returned
    // decides which world is built.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        foundation::FatalError("Campaign: no scenario %d in the %s list. Import the game data again", index,
                               sandbox ? "sandbox" : "campaign");
    }
    return list[static_cast<std::size_t>(index)];
}

void WorldTestState::Enter() {
    g_calls.Bump();
    active = true;
    front_.ShowGameCursor(false);
    // Depends on the sandbox flag and the selected index, so both have to be set before entering;
    // Exit sets the flag back to 0.
    const std::string scenario = SelectedScenarioName();
    if (load_flag != 0) {
        const std::string picture =
            "data/screens/loading_" + std::to_string(foundation::GameRand() % 2 + 1) + ".tga";
        game_.DrawLoadingImage(picture.c_str());
    }
    // Cleared before ApplyPlaylistMode reads it, so a new game in day-and-night mode begins with
    // the sun set.
    front_.SetMusicNight(false);
    // The old world has to go first. Passing the new one to reset alone would construct it before
    // the old one's destruction, which would then clear the context's world slot under the new
    // world.
    DestroyWorld();
    world_.reset(world::World::Construct(game_.cursor.get(), game_.input.get(), scenario, load_flag != 0));
    // From here until FinishLoad the state is active and holds a world, but the ambient loops and
    // the play list are not started yet.
    if (load_flag != 0) {
        return;
    }
    foundation::LogPrint("scenario %s started", scenario.c_str());
    foundation::Settings* settings = game_.settings.get();
    const std::int32_t width = settings != nullptr ? settings->ResolutionWidth : kFallbackWidth;
    const std::int32_t height = settings != nullptr ? settings->ResolutionHeight : kFallbackHeight;
    if (game_.renderer != nullptr && game_.renderer->IsModeSupported(width)) {
        front_.ChangeResolution(width, height);
    } else {
        front_.ChangeResolution(kFallbackWidth, kFallbackHeight);
        if (settings != nullptr) {
            // The fallback is stored as well, because FinishLoad applies the stored size without
            // asking the renderer.
            settings->ResolutionWidth = kFallbackWidth;
            settings->ResolutionHeight = kFallbackHeight;
            (void)settings->Save();
        }
    }
    weather::Weather::RandomizeRainDrops();
    EnterWorldScreen();
    ApplyPlaylistMode();
    ShowOrHideProgressPanel();
    // Ticks the world directly and not through RunUpdate, so no ambience is set and no arrival is
    // taken before the first regular frame.
    world_->Update();
    front_.StartPlaylist();
}

void WorldTestState::FinishLoad() {
    g_calls.Bump();
    if (const foundation::Settings* settings = game_.settings.get()) {
        front_.ChangeResolution(settings->ResolutionWidth, settings->ResolutionHeight);
    }
    weather::Weather::RandomizeRainDrops();
    EnterWorldScreen();
    ApplyPlaylistMode();
    // Hour 19.0 already counts as night, 18.9 does not. The hour comes from the world's clock, so
    // this has to wait until the save has been read into it.
    front_.SetMusicNight(HourOfDay() >= kNightMusicHour);
    front_.StartPlaylist();
    ShowOrHideProgressPanel();
}

void WorldTestState::EnterWorldScreen() {
    front_.SetGuiMode(kInGameGuiMode);
    front_.ShowScreen(ScreenId());
    front_.UpdateRadarView();
    // Has to come before the loops are started, or it would stop them too.
    front_.StopAllSounds();
    waves_channel = front_.PlayLoop("waves_loop");
    crowd_channel = front_.PlayLoop("crowdbig");
    cricket_channel = front_.PlayLoop("cricket_loop");
    // Matches the silent crowd channel. UpdateCrowdAmbience skips levels that hardly differ from
    // this value, so one kept from an earlier game could leave the new loop mute.
    crowd_level = 0.0f;
    front_.SetVolume(waves_channel, 0.0f);
    front_.SetVolume(crowd_channel, 0.0f);
    front_.SetVolume(cricket_channel, 0.0f);
    front_.ShowGameCursor(true);
    front_.ClearMouseRecords();
}

void WorldTestState::ApplyPlaylistMode() {
    const foundation::Settings* settings = game_.settings.get();
    // Missing settings count as day-and-night mode; only a stored mode of 0 plays all tracks.
    const bool day_and_night = settings == nullptr || settings->PlayListMode != 0;
    if (day_and_night) {
        front_.SetPlayAll(false);
        front_.EnableButton("MP3_Sun");
        front_.EnableButton("MP3_Moon");
        front_.SetPlaylistSet(front_.MusicNight() ? kMoonSet : kSunSet);
    } else {
        front_.SetPlayAll(true);
        front_.DisableButton("MP3_Sun");
        front_.DisableButton("MP3_Moon");
        front_.SetPlaylistSet(kAllTracks);
    }
}

void WorldTestState::ShowOrHideProgressPanel() {
    if (game_.Scenarios().Sandbox() != 0) {
        front_.HideProgressPanel();
    } else {
        front_.ShowProgressPanel();
    }
}

void WorldTestState::Exit() {
    g_calls.Bump();
    front_.StopAllSounds();
    front_.StopPlaylist();
    // A sandbox game has to set the flag again after this and before the next Enter, or the
    // campaign list is used.
    game_.Scenarios().SetSandbox(0);
    front_.ClearNewMessage();
    front_.HideProgressPanel();
    DestroyWorld();
    if (game_.renderer != nullptr) {
        game_.renderer->SetZoom(1);
    }
    active = false;
}

void WorldTestState::Update() {
    g_calls.Bump();
    RunUpdate();
}

void WorldTestState::RunUpdate() {
    if (!world_) {
        return;
    }
    if (render::SpriteBank* bank = GetSpriteBank()) {
        // Runs before the world's tick, so the sprites get the game time the previous tick left.
        bank->Update(world_->clock.game_time);
    }
    world_->Update();
    // Tested after the tick, so a pause that begins during it already holds the ambience in this
    // frame.
    if (!world_->clock.paused) {
        AmbienceView ambience;
        ambience.hour = HourOfDay();
        // Without a map view the zeros stay: the waves sink to their minimum of 0.05 and the land
        // share is 1.
        if (const render::MapView* view = MapViewOf(world_.get())) {
            ambience.water_share = static_cast<float>(view->VisibleSeaShare());
            ambience.guests_drawn = view->guests_drawn;
        }
        UpdateAmbience(ambience);
    }
    world::BoatArrival due;
    // Takes at most one arrival per frame; another one due waits for the next call.
    if (world::FerryManager* ferry = world_->ferry(); ferry != nullptr && ferry->PopDueBoat(due)) {
        SpawnArrivals(ToArrivalRecord(due));
    }
}

void WorldTestState::Draw() {
    g_calls.Bump();
    if (world_) {
        world_->Draw();
    }
}

void WorldTestState::PostDraw() {
    g_calls.Bump();
    if (world_) {
        world_->DrawObjectOverlays();
    }
}

const char* WorldTestState::ScreenId() {
    g_calls.Bump();
    return front_.LayoutFile(kStateKinds[kStateInGame].screen);
}

void WorldTestState::OnResolutionChanged(std::int32_t width, std::int32_t height) {
    g_calls.Bump();
    if (render::MapView* view = MapViewOf(world_.get())) {
        view->cache().ReleaseAllBlocks();
        view->SetScreenSize(width, height);
        // Comes after the new size is set, so that the camera is clamped against it.
        view->ClampCameraForZoom();
    }
}

// Without a world the hour is 0.0, which FinishLoad treats as day.
float WorldTestState::HourOfDay() const { return world_ ? world_->clock.day_time : 0.0f; }

}  // namespace tdm::game
