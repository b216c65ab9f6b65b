#pragma once

// The GUI's sound for tests: every call recorded as a line ("sample
// click_bad_01 1", "panel 1", "create", "destroy"); the music player's
// per-frame updates are counted instead, and the panel host given at
// creation is kept until the destroy call.

#include <string>
#include <vector>

#include "ui/GuiSound.h"

namespace tdm::ui::fakes {

class FakeGuiSound final : public GuiSound {
public:
    void PlaySample(std::string_view sample, float volume) override {
        calls.push_back("sample " + std::string(sample) + " " + std::to_string(volume).substr(0, 3));
    }
    void CreateMusicPlayer(audio::MusicPanelHost& panel_host) override {
        calls.emplace_back("create");
        host = &panel_host;
    }
    void SetMusicPanelOpen(bool open) override { calls.emplace_back(open ? "panel 1" : "panel 0"); }
    void UpdateMusicPlayer(float) override { ++updates; }
    void DestroyMusicPlayer() override {
        calls.emplace_back("destroy");
        host = nullptr;
    }

    std::vector<std::string> calls;
    int updates = 0;
    audio::MusicPanelHost* host = nullptr;
};

}  // namespace tdm::ui::fakes
