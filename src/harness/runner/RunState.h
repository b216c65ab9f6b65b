// The script run: start-up, the per-frame run loop and the end of a run.
//
// StartAutotest is an init step of the program: with TDM_SCRIPT unset or
// empty it does nothing; otherwise it loads the script (a ".list" only in a
// headless run), runs the start-up installers in their order and installs
// HarnessUpdate as the game core's update hook. Each update then counts a
// harness frame, runs the due commands (until one waits) and chains to the
// game's own update, unless a "step" ran the game itself in that frame.
//
// The run ends with "quit" (completed), an aborted wait or a headless
// refusal; a windowed run then asks the game window to close, and the
// program exits with AutotestExitCode. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/InitSequence.h"
#include "harness/runner/ScriptCommand.h"
#include "harness/runner/ScriptParser.h"

namespace tdm::game {
class Game;
}

namespace tdm::test {

struct RunState {
    bool setUp = false;
    bool headless = false;
    std::vector<std::filesystem::path> scripts;
    std::size_t listIndex = 0;
    std::vector<ScriptCommand> commands;
    std::size_t next = 0;
    std::int64_t waitDeadline = 0;   // steady milliseconds
    std::int64_t frameDeadline = 0;  // harness frame count
    bool stepped = false;
    bool ended = false;
    bool completed = false;
    std::vector<std::string> refused;
    void (*chained)(game::Game*) = nullptr;
    game::Game* game = nullptr;
    std::filesystem::path gameDirectory;
    std::filesystem::path captures;
    std::string pendingShot;
    std::string scriptName;  // the current script's file name, in located failure lines
};

// The process's one run.
[[nodiscard]] RunState& Run();

// The steady clock of the run loop (milliseconds); tests replace it. Returns
// the one replaced.
using HarnessClock = std::int64_t (*)();
HarnessClock SetHarnessClock(HarnessClock clock);
[[nodiscard]] std::int64_t HarnessNow();

// Makes `script` the current script of a running run (commands, refusals,
// name), with every per-script value of the run state back at its start.
void BeginScript(const std::filesystem::path& path, ParsedScript script);

[[nodiscard]] bool StartAutotest(const foundation::InitDirectory& game_directory);
void HarnessUpdate(game::Game* game);
void RunScriptCommands();
void EndAutotestRun();

[[nodiscard]] bool AutotestEnded();
[[nodiscard]] bool AutotestCompleted();
// Not ended, yet nothing left to run: every command done and no wait running
// (a script that ran out of commands without "quit").
[[nodiscard]] bool AutotestExhausted();
[[nodiscard]] std::size_t ScriptListSize();
[[nodiscard]] std::filesystem::path CurrentScriptPath();
[[nodiscard]] bool RunNextListedScript();
std::size_t RefuseInHeadless();

// The program's exit code of a script run: 0 completed without failures,
// 6 completed with failures, 5 aborted, refused or closed before "quit".
// 0 when no run was set up.
[[nodiscard]] int AutotestExitCode();

}  // namespace tdm::test
