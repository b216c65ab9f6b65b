// What the GUI manager asks of the game core that owns it: the frame's
// clock, the sandbox flag, the resolution change and the screen-rebuild
// flag, the options, and the few values of the running world that the notice and the
// pointer tests read (whether there is one, whether it is paused, its speed
// factor), and what the controls and actions change through it: the game
// variables and the command queue, and what the actions ask of it: state
// requests, the scenario list and progress, the queue's report, object
// controls and the quit request. The game core implements it and hands it to the manager at
// construction; tests use tests/ui/fakes/FakeGuiGameCore.h.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "context/commands/CommandQueue.h"
#include "context/commands/GameCommand.h"
#include "context/commands/ObjectControl.h"

namespace tdm::foundation {
class Settings;
}  // namespace tdm::foundation

namespace tdm::ui {

class GuiGameCore {
public:
    virtual ~GuiGameCore() = default;

    // The current frame time in seconds (tooltips, the frame's update).
    virtual float FrameTime() = 0;
    // The game clock's seconds since start.
    virtual float ClockSeconds() = 0;
    // The running game is a sandbox game (no progress panel).
    virtual bool IsSandbox() = 0;
    // Changes the renderer's resolution now.
    virtual void ChangeResolution(std::int32_t width, std::int32_t height) = 0;
    // The game's options (dialog positions, resolution, cursor flag); null for none.
    virtual foundation::Settings* Settings() = 0;
    // Makes the game core build the screen anew at its next draw.
    virtual void RequestScreenRebuild() = 0;

    // The world: present, paused, and its speed factor (1 at normal speed).
    virtual bool WorldExists() = 0;
    virtual bool WorldPaused() = 0;
    virtual float WorldSpeedFactor() = 0;

    // The game variable as text; empty when it writes none.
    virtual std::u16string FormatGameVariable(std::string_view name) = 0;
    // Writes a game variable.
    virtual void SetGameVariable(std::string_view name, std::int32_t value) = 0;
    // Pushes a gameplay command on the command queue.
    virtual void PushCommand(game::GameCommand command) = 0;
    // A copy of the command queue's report (active flag, tick number).
    virtual game::CommandQueueReport QueueReport() = 0;
    // The object control of the keyword for the object (see
    // context/commands/ObjectControl.h); none, with *error set, when refused.
    virtual std::optional<game::ObjectControlCommand> MakeControlCommand(std::int32_t object,
                                                                         std::string_view keyword, float value,
                                                                         const char** error) = 0;

    // Game state 0..6 at the next update (1 main menu, 4 reset game, 5 load
    // game, 6 game won); other indexes are ignored.
    virtual void RequestGameState(std::int32_t index) = 0;
    // The scenario list shows the campaign (0) or the sandbox scenarios (1).
    virtual void SetSandboxMode(std::int32_t sandbox) = 0;
    // Resets the scenario progress, then saves it.
    virtual void ResetAndSaveProgress() = 0;
    // Asks the window layer to end the frame loop with the exit code.
    virtual void RequestQuit(std::int32_t exit_code) = 0;

    // What the variable texts and pictures read of the game core: the chosen
    // scenario (or sandbox) number, 0-based; whether the progress value of a
    // scenario has the flag (4 always available, 8 won); the game's version;
    // the whole hour and the minutes cut to a quarter (0, 15, 30, 45) of a
    // time of day in hours.
    virtual std::int32_t ScenarioNumber() = 0;
    virtual bool ScenarioHasFlag(std::int32_t scenario, std::int32_t flag) = 0;
    virtual float GameVersion() = 0;
    virtual std::int32_t HourOfTime(float hours) = 0;
    virtual std::int32_t QuarterOfTime(float hours) = 0;
    // The game's scenarios for the scenario list: their number and the name
    // of one (empty outside the list).
    virtual std::int32_t ScenarioCount() = 0;
    virtual std::u16string ScenarioName(std::int32_t index) = 0;
};

}  // namespace tdm::ui
