// What the GUI manager asks of the game core and of the sound, served by the
// game core: the frame's clock, the sandbox flag, the resolution, the
// screen-rebuild flag, the options and the running world's pause and speed
// (GameGuiCore); the sound system's samples and the music player's calls
// (GameGuiSound; the music player is not built yet, so its calls do
// nothing). The game core owns one of each for as long as its GUI manager.
//
// Main thread only.
#pragma once

#include "ui/GuiGameCore.h"
#include "ui/GuiSound.h"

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

private:
    Game& game_;
};

class GameGuiSound final : public ui::GuiSound {
public:
    explicit GameGuiSound(Game& game) : game_(game) {}
    void PlaySample(std::string_view sample, float volume) override;
    void CreateMusicPlayer() override {}
    void SetMusicPanelOpen(bool) override {}
    void UpdateMusicPlayer(float) override {}
    void DestroyMusicPlayer() override {}

private:
    Game& game_;
};

}  // namespace tdm::game
