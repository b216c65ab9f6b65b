// What the GUI manager asks of the sound: its samples at a relative volume
// and the music player's four calls (made at construction with the manager's
// panel host, told whether its panel is open, updated every frame, its play
// list and itself destroyed at the end). The game core implements it over
// its sound system and settings; a manager without one is silent, as in
// headless runs. Tests use tests/ui/fakes/FakeGuiSound.h.
//
// Main thread only.
#pragma once

#include <string_view>

namespace tdm::audio {
class MusicPanelHost;
}  // namespace tdm::audio

namespace tdm::ui {

class GuiSound {
public:
    virtual ~GuiSound() = default;

    // Plays the sample at `volume` times the effects volume.
    virtual void PlaySample(std::string_view sample, float volume) = 0;

    // The music player. `host` is the manager's and outlives the player:
    // DestroyMusicPlayer comes first.
    virtual void CreateMusicPlayer(audio::MusicPanelHost& host) = 0;
    virtual void SetMusicPanelOpen(bool open) = 0;
    virtual void UpdateMusicPlayer(float dt) = 0;
    virtual void DestroyMusicPlayer() = 0;
};

}  // namespace tdm::ui
