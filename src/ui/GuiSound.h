// What the GUI manager asks of the sound: its samples at a relative volume
// and the music player's four calls (made at construction, told whether its
// panel is open, updated every frame, its play list destroyed at the end).
// The audio side implements it; a manager without one is silent, as in
// headless runs. Tests use tests/ui/fakes/FakeGuiSound.h.
//
// Main thread only.
#pragma once

#include <string_view>

namespace tdm::ui {

class GuiSound {
public:
    virtual ~GuiSound() = default;

    // Plays the sample at `volume` times the effects volume.
    virtual void PlaySample(std::string_view sample, float volume) = 0;

    // The music player.
    virtual void CreateMusicPlayer() = 0;
    virtual void SetMusicPanelOpen(bool open) = 0;
    virtual void UpdateMusicPlayer(float dt) = 0;
    virtual void DestroyMusicPlayer() = 0;
};

}  // namespace tdm::ui
