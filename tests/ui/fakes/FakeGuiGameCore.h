#pragma once

// The game core as the GUI manager sees it, for tests: a frame time, a clock,
// the sandbox flag, the world's presence, pause and speed, the options and
// the game variables the test sets; resolution changes, rebuild requests,
// variable writes, pushed commands, state requests, scenario-list switches,
// progress resets and quit requests are recorded; the queue report is the
// test's.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "context/commands/CommandText.h"

#include "foundation/Settings.h"
#include "context/GameClock.h"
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
    std::u16string FormatGameVariable(std::string_view name) override {
        const auto found = variables.find(std::string(name));
        return found != variables.end() ? found->second : std::u16string();
    }
    void SetGameVariable(std::string_view name, std::int32_t value) override {
        written.emplace_back(std::string(name), value);
    }
    void PushCommand(game::GameCommand command) override {
        commands.push_back(game::FormatCommand(command));
        pushed.push_back(std::move(command));
    }
    game::CommandQueueReport QueueReport() override { return report; }
    std::optional<game::ObjectControlCommand> MakeControlCommand(std::int32_t object, std::string_view keyword,
                                                                 float value, const char** error) override {
        return game::MakeControlCommand(object, keyword, value, error);
    }
    void RequestGameState(std::int32_t index) override { states.push_back(index); }
    void SetSandboxMode(std::int32_t sandbox) override { sandbox_modes.push_back(sandbox); }
    void ResetAndSaveProgress() override { ++progress_resets; }
    void RequestQuit(std::int32_t exit_code) override { quits.push_back(exit_code); }

    float frame_time = 0.0f;
    float seconds = 0.0f;
    bool sandbox = false;
    bool world = true;
    bool paused = false;
    float speed = 1.0f;
    foundation::Settings* settings = nullptr;
    int rebuilds = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> resolutions;
    // The texts FormatGameVariable answers, by name.
    std::map<std::string, std::u16string> variables;
    // SetGameVariable's calls and the pushed commands in their text form.
    std::vector<std::pair<std::string, std::int32_t>> written;
    std::vector<std::u16string> scenarioNames;
    std::vector<std::string> commands;
    // The same commands as records, for a test that applies them.
    std::vector<game::GameCommand> pushed;
    game::CommandQueueReport report;
    std::vector<std::int32_t> states;
    std::vector<std::int32_t> sandbox_modes;
    int progress_resets = 0;
    std::vector<std::int32_t> quits;

    // The variable texts' and pictures' reads: the scenario number, the
    // progress flags by scenario, the version, and the clock split of the
    // game core (the same functions the game core uses).
    std::int32_t ScenarioCount() override { return static_cast<std::int32_t>(scenarioNames.size()); }
    std::u16string ScenarioName(std::int32_t index) override {
        return index >= 0 && static_cast<std::size_t>(index) < scenarioNames.size()
                   ? scenarioNames[static_cast<std::size_t>(index)]
                   : std::u16string();
    }
    std::int32_t ScenarioNumber() override { return scenario; }
    bool ScenarioHasFlag(std::int32_t index, std::int32_t flag) override {
        const auto found = progress.find(index);
        return found != progress.end() && (found->second & flag) != 0;
    }
    float GameVersion() override { return 1.1f; }
    std::int32_t HourOfTime(float hours) override { return game::HourOfTime(hours); }
    std::int32_t QuarterOfTime(float hours) override { return game::QuarterOfTime(hours); }
    std::int32_t scenario = 0;
    std::map<std::int32_t, std::int32_t> progress;
};

}  // namespace tdm::ui::fakes
