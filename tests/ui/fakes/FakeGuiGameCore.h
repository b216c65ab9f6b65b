#pragma once

// The game core as the GUI manager sees it, for tests: a frame time, a clock,
// the sandbox flag, the world's presence, pause and speed, and the options
// the test sets; resolution changes and rebuild requests are recorded.

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/Settings.h"
#include "ui/GuiGameCore.h"

namespace tdm::ui::fakes {

class FakeGuiGameCore final : public GuiGameCore {
public:
    float FrameTime() override { return frame_time; }
    float ClockSeconds() override { return seconds; }
    bool IsSandbox() override { return sandbox; }
    void ChangeResolution(std::int32_t width, std::int32_t height) override {
        resolutions.emplace_back(width, height);
    }
    foundation::Settings* Settings() override { return settings; }
    void RequestScreenRebuild() override { ++rebuilds; }
    bool WorldExists() override { return world; }
    bool WorldPaused() override { return paused; }
    float WorldSpeedFactor() override { return speed; }

    float frame_time = 0.0f;
    float seconds = 0.0f;
    bool sandbox = false;
    bool world = true;
    bool paused = false;
    float speed = 1.0f;
    foundation::Settings* settings = nullptr;
    int rebuilds = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> resolutions;
};

}  // namespace tdm::ui::fakes
