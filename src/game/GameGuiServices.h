// What the GUI manager asks of the game core and of the sound, served by the
// game core: the frame's clock, the sandbox flag, the resolution, the
// screen-rebuild flag, the options, the running world's pause and speed, the
// game variables and the command queue (GameGuiCore); the sound system's samples and the music player
// (GameGuiSound). The game core owns one of each for as long as its GUI
// manager.
//
// The music player lives from the GUI manager's construction to its
// teardown: it plays through the game core's sound system, keeps its play
// list in the game core's settings and shows its panel through the
// manager's panel host. While it exists it is the world's music slot and
// the game context's music player (GetMusicPlayer).
//
// Main thread only.
#pragma once

#include <memory>

#include "ui/GuiGameCore.h"
#include "ui/GuiSound.h"

namespace tdm::audio {
class MusicPlayer;
}  // namespace tdm::audio

namespace tdm::game {

class Game;

class GameGuiCore final : public ui::GuiGameCore {
public:
    explicit GameGuiCore(Game& game) : game_(game) {}
    float FrameTime() override;
    float ClockSeconds() override;
    bool IsSandbox() override;
    void ChangeResolution(std::int32_t width, std::int32_t height) override;
    foundation::Settings* Settings() override;
    void RequestScreenRebuild() override;
    bool WorldExists() override;
    bool WorldPaused() override;
    float WorldSpeedFactor() override;
    // The game core's variables; an unknown name writes no text.
    std::u16string FormatGameVariable(std::string_view name) override;
    void SetGameVariable(std::string_view name, std::int32_t value) override;
    // The command queue of the game context.
    void PushCommand(GameCommand command) override;
    CommandQueueReport QueueReport() override;
    std::optional<ObjectControlCommand> MakeControlCommand(std::int32_t object, std::string_view keyword, float value,
                                                           const char** error) override;
    // Through the game core's state table (RequestGameState).
    void RequestGameState(std::int32_t index) override;
    // The scenario progress's sandbox flag, reloading the progress.
    void SetSandboxMode(std::int32_t sandbox) override;
    void ResetAndSaveProgress() override;
    // The window event pump's quit request.
    void RequestQuit(std::int32_t exit_code) override;

    // The variable texts' and pictures' reads.
    std::int32_t ScenarioNumber() override;
    bool ScenarioHasFlag(std::int32_t scenario, std::int32_t flag) override;
    float GameVersion() override;
    std::int32_t HourOfTime(float hours) override;
    std::int32_t QuarterOfTime(float hours) override;
    std::int32_t ScenarioCount() override;
    std::u16string ScenarioName(std::int32_t index) override;

private:
    Game& game_;
};

class GameGuiSound final : public ui::GuiSound {
public:
    explicit GameGuiSound(Game& game);
    ~GameGuiSound() override;
    GameGuiSound(const GameGuiSound&) = delete;
    GameGuiSound& operator=(const GameGuiSound&) = delete;

    void PlaySample(std::string_view sample, float volume) override;
    // Builds the player over the game core's settings (none without them),
    // in the settings file's directory, playing through the sound system.
    void CreateMusicPlayer(audio::MusicPanelHost& host) override;
    void SetMusicPanelOpen(bool open) override;
    void UpdateMusicPlayer(float dt) override;
    // Destroys the play list, then the player; the music is not stopped.
    void DestroyMusicPlayer() override;

    // The player; null before CreateMusicPlayer and after DestroyMusicPlayer.
    [[nodiscard]] audio::MusicPlayer* Player() const { return player_.get(); }

private:
    Game& game_;
    std::unique_ptr<audio::MusicPlayer> player_;
};

}  // namespace tdm::game
