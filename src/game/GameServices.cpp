/*
 * Gives the lower layers their view of the game core: most calls read the current game or world
 * directly, while speed and pause changes go through the command queue. Missing objects read as
 * neutral values, so callers need no world or music player to ask.
 */
#include "game/GameServices.h"

#include "audio/MusicPlayer.h"
#include "game/Game.h"
#include "game/GameCommands.h"
#include "game/GameState.h"
#include "world/World.h"

namespace tdm::game {

namespace {

// The command kinds the world pushes.
constexpr std::int32_t kSetGameSpeedKind = 21;
constexpr std::int32_t kSetPausedKind = 22;

}  // namespace

GameClock* GameServices::Clock() { return &game_.clock; }

ui::GUIManager* GameServices::GuiManager() { return game_.gui.get(); }

audio::MusicPlayer* GameServices::MusicPlayer() { return game_.GuiMusicPlayer(); }

// 1 while every track plays regardless of its set, 0 with the day and night sets.
std::int32_t GameServices::MusicMode() {
    const audio::MusicPlayer* player = game_.GuiMusicPlayer();
    return player != nullptr ? player->AllTracks() : 0;
}

std::int32_t GameServices::SpeedLevel() {
    const world::World* world = GetWorld();
    return world != nullptr ? world->clock.speed_level : 0;
}

// All three conditions count. After a switch to the main menu is requested, the state index is
// still 0 until the switch takes effect, but the pending next state already makes this false.
bool GameServices::IsInGameplayState() {
    return game_.StateIndex() == kStateInGame && GetWorld() != nullptr && game_.NextState() == nullptr;
}

float GameServices::GameClockSeconds() const { return game_.clock.seconds; }

float GameServices::FrameDelta() const { return game_.clock.delta; }

void GameServices::PushCommand(std::int32_t kind, std::int32_t value) {
    switch (kind) {
        case kSetGameSpeedKind:
            QueueSetGameSpeed(value);
            break;
        case kSetPausedKind:
            QueueSetPaused(value);
            break;
        // Other kinds are dropped silently, so a new kind needs its own case here.
        default:
            break;
    }
}

// An unset variable and one whose value is 0 look the same to the caller.
std::int32_t GameServices::GameVariable(std::string_view name) const { return game_.GetVariable(name).value_or(0); }

void GameServices::CompleteScenario() { game_.Scenarios().CompleteScenario(); }

bool GameServices::Sandbox() const { return game_.scenarios.Sandbox() != 0; }

std::int32_t GameServices::ScenarioIndex() const { return game_.scenarios.SelectedScenario(); }

}  // namespace tdm::game
