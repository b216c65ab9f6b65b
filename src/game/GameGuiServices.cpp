/*
 * Serves the GUI by forwarding its reads and requests to the game core, the current world, the
 * command queue and the window event pump. The core adapter holds nothing but the game reference,
 * so each read reflects the state at the time of the call. The sound adapter also owns the music
 * player, which exists only between its create and destroy calls; panel and update calls outside
 * that span do nothing.
 */
#include "game/GameGuiServices.h"

#include <filesystem>
#include <string>

#include "audio/MusicPlayer.h"
#include "audio/Playlist.h"
#include "audio/SoundSystem.h"
#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "foundation/Settings.h"
#include "game/Game.h"
#include "platform/WindowEventPump.h"
#include "world/World.h"

namespace tdm::game {

float GameGuiCore::FrameTime() { return game_.clock.delta; }

float GameGuiCore::ClockSeconds() { return game_.clock.seconds; }

bool GameGuiCore::IsSandbox() { return game_.scenarios.Sandbox() != 0; }

void GameGuiCore::ChangeResolution(std::int32_t width, std::int32_t height) { game_.ChangeResolution(width, height); }

foundation::Settings* GameGuiCore::Settings() { return game_.settings.get(); }

void GameGuiCore::RequestScreenRebuild() { game_.RequestScreenRebuild(); }

bool GameGuiCore::WorldExists() { return GetWorld() != nullptr; }

// Without a world this reads as not paused, so false alone does not mean that a world is running;
// WorldExists tells the two apart.
bool GameGuiCore::WorldPaused() {
    const world::World* world = GetWorld();
    return world != nullptr && world->clock.paused;
}

// Without a world the factor is 0, so anything scaled by it stands still.
float GameGuiCore::WorldSpeedFactor() {
    const world::World* world = GetWorld();
    return world != nullptr ? world->clock.speed : 0.0f;
}

std::u16string GameGuiCore::FormatGameVariable(std::string_view name) {
    // The game writes at most 12 units; an unwritten text reads as empty.
    char16_t buffer[16] = {};
    game_.FormatVariable(name, buffer);
    // Forces an end within the array, because the string constructor below reads up to the first
    // zero unit; the result can never exceed 15 units.
    buffer[15] = u'\0';
    return std::u16string(buffer);
}

void GameGuiCore::SetGameVariable(std::string_view name, std::int32_t value) { game_.SetVariable(name, value); }

void GameGuiCore::PushCommand(GameCommand command) { CommandQueue::Get().Push(std::move(command)); }

CommandQueueReport GameGuiCore::QueueReport() { return CommandQueue::Get().GetReport(); }

std::optional<ObjectControlCommand> GameGuiCore::MakeControlCommand(std::int32_t object, std::string_view keyword,
                                                                   float value, const char** error) {
    // The namespace qualifier is needed: inside the member function the bare name would find the
    // member itself and recurse. HourOfTime and QuarterOfTime below are qualified for the same
    // reason.
    return game::MakeControlCommand(object, keyword, value, error);
}

void GameGuiCore::RequestGameState(std::int32_t index) { game_.SetNextState(index); }

void GameGuiCore::SetSandboxMode(std::int32_t sandbox) { game_.scenarios.SetSandbox(sandbox); }

// The reset must come first, so that the save writes the cleared progress and not the old one.
void GameGuiCore::ResetAndSaveProgress() {
    game_.scenarios.ResetProgress();
    game_.scenarios.SaveProgress();
}

void GameGuiCore::RequestQuit(std::int32_t exit_code) { platform::RequestQuit(exit_code); }

GameGuiSound::GameGuiSound(Game& game) : game_(game) {}

// Defaulted here and not in the header, where MusicPlayer is only declared: deleting through the
// unique_ptr needs the complete type.
GameGuiSound::~GameGuiSound() = default;

void GameGuiSound::PlaySample(std::string_view sample, float volume) {
    if (game_.sound) {
        // A string_view need not end in a zero, so the name is copied to get a terminated C
        // string.
        const std::string name(sample);
        game_.sound->PlaySampleAtVolume(name.c_str(), volume, 0, 0.0f);
    }
}

void GameGuiSound::CreateMusicPlayer(audio::MusicPanelHost& host) {
    foundation::Settings* settings = game_.settings.get();
    if (settings == nullptr) {
        return;
    }
    std::filesystem::path directory = settings->Path.parent_path();
    // A settings path that is a bare file name has an empty parent; "." then stands for the
    // working directory.
    if (directory.empty()) {
        directory = ".";
    }
    player_ = std::make_unique<audio::MusicPlayer>(*settings, &host, std::move(directory),
                                                   audio::SoundSystemMusic(game_.sound.get()));
}

void GameGuiSound::SetMusicPanelOpen(bool open) {
    if (player_) {
        player_->SetPanelOpen(open);
    }
}

void GameGuiSound::UpdateMusicPlayer(float) {
    if (player_) {
        player_->Update();
    }
}

void GameGuiSound::DestroyMusicPlayer() {
    if (player_) {
        // The play list has to go while the player still exists. The reset then leaves the pointer
        // null, which makes a second call harmless.
        player_->DestroyPlaylist();
        player_.reset();
    }
}

}  // namespace tdm::game

// ---- What the variable texts and pictures read.
namespace tdm::game {

std::int32_t GameGuiCore::ScenarioNumber() { return game_.scenarios.SelectedScenario(); }

// Only the two progress flags named here are answered; any other flag value reads as false.
bool GameGuiCore::ScenarioHasFlag(std::int32_t scenario, std::int32_t flag) {
    return flag == kProgressWon ? game_.scenarios.ScenarioHasFlag8(scenario)
           : flag == kProgressAlwaysAvailable ? game_.scenarios.ScenarioHasFlag4(scenario)
                                              : false;
}

float GameGuiCore::GameVersion() { return kGameVersion; }

std::int32_t GameGuiCore::ScenarioCount() { return static_cast<std::int32_t>(game_.scenarios.ScenarioCount()); }

std::u16string GameGuiCore::ScenarioName(std::int32_t index) {
    // ScenarioCount returns a signed number, so negative indices compare correctly. With 5
    // scenarios, indices 0 to 4 give a name, while -1 and 5 give an empty text.
    if (index < 0 || index >= ScenarioCount()) {
        return {};
    }
    return std::u16string(game_.scenarios.ScenarioAt(index));
}

std::int32_t GameGuiCore::HourOfTime(float hours) { return game::HourOfTime(hours); }

std::int32_t GameGuiCore::QuarterOfTime(float hours) { return game::QuarterOfTime(hours); }

}  // namespace tdm::game
