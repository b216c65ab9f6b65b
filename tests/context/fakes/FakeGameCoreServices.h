// A stand-in for the game core's side of the game context: answers with the
// values a test sets, counts the calls that matter and runs a test's action
// when the exit-time clean-up destroys it.
#pragma once

#include <cstdint>
#include <functional>

#include "context/GameContext.h"

namespace tdm::game::test {

class FakeGameCoreServices : public GameCoreServices {
public:
    GameClock* Clock() override { return clock; }
    ui::GUIManager* GuiManager() override { return gui_manager; }
    audio::MusicPlayer* MusicPlayer() override { return music_player; }
    std::int32_t MusicMode() override {
        ++music_mode_calls;
        return music_mode;
    }
    std::int32_t SpeedLevel() override { return speed_level; }
    bool IsInGameplayState() override { return in_gameplay; }
    void DestroyAtExit() override {
        if (on_destroy) {
            on_destroy();
        }
    }

    GameClock* clock = nullptr;
    ui::GUIManager* gui_manager = nullptr;
    audio::MusicPlayer* music_player = nullptr;
    std::int32_t music_mode = 0;
    int music_mode_calls = 0;
    std::int32_t speed_level = 0;
    bool in_gameplay = false;
    std::function<void()> on_destroy;
};

}  // namespace tdm::game::test
